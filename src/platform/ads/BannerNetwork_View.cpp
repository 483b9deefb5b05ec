// The large banners' house ads on the ad overlay, kept in step with the
// banners every frame: the screen's size or density may change under them.

#include <algorithm>


#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/BannerNetwork.h"
#include "platform/engine/ui/Text.h"

namespace ads {

// Brings each banner's drawing in line with its state: a banner out of view loses its drawing, one
// already drawn is only moved, and one without a live drawing gets a new one.
void BannerNetwork::syncView() {
  for (const auto& b : banners_) {
    if (!b->visible()) {
      AdOverlay::remove(b->view_);
      continue;
    }
    const engine::Rect rect = overlay_.fromDensityIndependent(static_cast<float>(b->x_), static_cast<float>(b->y_),
                                                              static_cast<float>(b->size_.width),
                                                              static_cast<float>(b->size_.height));
    // Leaving here keeps the house ad chosen when the drawing was made; going on would take
    // another from the rotation on each pass.
    if (engine::GameObject* view = AdOverlay::alive(b->view_)) {
      AdOverlay::place(*view, rect);
      continue;
    }
    using Align = engine::Text::Alignment;
    const engine::Color ink = engine::Color::rgb8(28, 36, 52);
    engine::GameObject& box =
        overlay_.panel(overlay_.layer(AdOverlay::Layer::Banners), "LargeBanner", rect, engine::Color::rgb8(236, 242, 250));
    engine::GameObject& badge = overlay_.panel(box, "Badge", {}, engine::Color::rgb8(255, 196, 0));
    AdOverlay::pin(badge, {0.0f, 1.0f}, {0.0f, 1.0f}, {64.0f, 24.0f}, {6.0f, -6.0f});
    overlay_.label(badge, "Text", "Ad", 16, ink, Align::MiddleCenter).bold = true;
    // Title size follows the banner's width within 12 to 36: a width of 320 gives 28.8, cut to 28,
    // and the detail line gets 28 * 2 / 3 = 18, never under 10.
    const int size = static_cast<int>(std::clamp(rect.width * 0.09f, 12.0f, 36.0f));
    const AdsSettings::HouseAd ad = mediation_.nextHouseAd();
    overlay_.label(box, "Title", ad.headline, size, ink, Align::MiddleCenter, 12.0f).bold = true;
    overlay_.label(box, "Detail", ad.detail, std::max(10, size * 2 / 3), ink.withAlpha(0.75f), Align::LowerCenter, 12.0f);
    // Remembered so that the next pass finds the drawing and moves it instead of stacking a second
    // one.
    b->view_ = box;
  }
}

}  // namespace ads
