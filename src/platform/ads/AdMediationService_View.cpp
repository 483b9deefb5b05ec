// The mediation service's house ads on the ad overlay. Each sync makes
// what should be on screen match the service's state, so a view destroyed
// from outside (a scene load took the overlay) comes back the next frame.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdOverlay.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace ads {
namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Alignment;

const Color kAdPanel = Color::rgb8(28, 36, 52);
const Color kAdAccent = Color::rgb8(255, 196, 0);
const Color kAdText = Color::white();
const Color kDim = Color(0.0f, 0.0f, 0.0f, 0.85f);

// Sizes here are in the overlay canvas's units, not pixels; its reference screen is 1280x720.
constexpr glm::vec2 kBannerSize{468.0f, 60.0f};
constexpr glm::vec2 kCloseSize{150.0f, 56.0f};
// Negative because the close buttons are pinned by their top-right corner: this moves them 20
// units left and 20 down, into the card or screen.
constexpr glm::vec2 kCloseOffset{-20.0f, -20.0f};

// Finds a child made by the builders below, by its name.
GameObject* part(GameObject& view, std::string_view path) {
  // Walks one name per pass: "Progress/Fill" first finds "Progress" and leaves "Fill", then finds
  // "Fill" and leaves an empty path, which ends the loop. A missing step gives null, and an empty
  // path gives the view itself.
  GameObject* at = &view;
  while (at && !path.empty()) {
    const auto slash = path.find('/');
    engine::Transform* t = at->transform().find(path.substr(0, slash));
    at = t ? &t->gameObject() : nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

// A part that is missing or carries no Text is passed over silently, so the paths used below must
// match the names given when the view was built.
void setText(GameObject& view, std::string_view path, const std::string& text) {
  if (GameObject* go = part(view, path)) {
    if (auto* label = go->getComponent<engine::Text>()) label->text = text;
  }
}

}  // namespace

// Goes by the object name "Close", which both full-screen views give their button, and not by the
// caption, which reads "Skip" while a video plays. The video is looked at first. Until a sync has
// built the view there is no button to find, and the result is null.
engine::Button* AdMediationService::closeControl() {
  for (const engine::Ref<GameObject>* view : {&videoView_, &interstitialView_}) {
    GameObject* v = AdOverlay::alive(*view);
    if (!v) continue;
    for (engine::Button* b : v->getComponentsInChildren<engine::Button>()) {
      if (b->gameObject().name() == "Close") return b;
    }
  }
  return nullptr;
}

// The order also settles who draws from the house ads first: views built in the same pass call
// nextHouseAd() in this sequence.
void AdMediationService::syncView() {
  syncBanner();
  syncInterstitial();
  syncVideo();
  syncNativeAds();
}

void AdMediationService::syncBanner() {
  const std::optional<int> placement = bannerShown();
  if (!placement) {
    AdOverlay::remove(bannerView_);
    return;
  }
  // An unchanged banner keeps its view and its house ad. Another placement falls through to a
  // rebuild, which takes the next house ad.
  if (AdOverlay::alive(bannerView_) && bannerViewPlacement_ == *placement) return;
  AdOverlay::remove(bannerView_);
  // The empty rect is only a placeholder; pin() below replaces it with the real size, at the
  // middle of the bottom edge.
  GameObject& strip = overlay_.panel(overlay_.layer(AdOverlay::Layer::Banners), "SmallBanner", {}, kAdPanel);
  AdOverlay::pin(strip, {0.5f, 0.0f}, {0.5f, 0.0f}, kBannerSize);
  GameObject& badge = overlay_.panel(strip, "Badge", {8.0f, 14.0f, 44.0f, 32.0f}, kAdAccent);
  overlay_.label(badge, "Text", "AD", 20, kAdPanel, Align::MiddleCenter).bold = true;
  // Clear of the badge at the left.
  GameObject& title = overlay_.element(strip, "TitleBox", {60.0f, 0.0f, kBannerSize.x - 66.0f, kBannerSize.y});
  overlay_.label(title, "Title", nextHouseAd().headline, 20, kAdText, Align::MiddleCenter, 4.0f).bold = true;
  bannerView_ = strip;
  bannerViewPlacement_ = *placement;
}

void AdMediationService::syncInterstitial() {
  if (!interstitial_) {
    AdOverlay::remove(interstitialView_);
    return;
  }
  // The view is built once and then left alone, so nextHouseAd() is called once per view and the
  // text doesn't change from frame to frame.
  if (AdOverlay::alive(interstitialView_)) return;
  GameObject& view = overlay_.backdrop(overlay_.layer(AdOverlay::Layer::FullScreen), "Interstitial", kDim);
  GameObject& card = overlay_.panel(view, "Card", {}, kAdPanel);
  AdOverlay::stretch(card, 48.0f);
  overlay_.label(card, "Badge", "Advertisement", 26, kAdAccent, Align::UpperLeft, 24.0f).bold = true;
  const AdsSettings::HouseAd ad = nextHouseAd();
  GameObject& body = overlay_.element(card, "Body", {});
  AdOverlay::pin(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {900.0f, 300.0f});
  overlay_.label(body, "Title", ad.headline, 52, kAdText, Align::MiddleCenter).bold = true;
  overlay_.label(card, "Detail", ad.detail, 28, kAdText.withAlpha(0.8f), Align::LowerCenter, 40.0f);
  // The handler holds the service's own pointer, so the service has to outlive this button.
  engine::Button& close = overlay_.button(card, "Close", {}, "Close", [this] { closeInterstitial(); });
  AdOverlay::pin(close.gameObject(), {1.0f, 1.0f}, {1.0f, 1.0f}, kCloseSize, kCloseOffset);
  interstitialView_ = view;
}

// Builds the view when there is none, then on each call moves the bar, and rewrites the texts when
// the number shown changes.
void AdMediationService::syncVideo() {
  if (!video_) {
    AdOverlay::remove(videoView_);
    return;
  }
  GameObject* view = AdOverlay::alive(videoView_);
  if (!view) {
    GameObject& v = overlay_.backdrop(overlay_.layer(AdOverlay::Layer::FullScreen), "RewardedVideo", Color::black());
    overlay_.label(v, "Badge", "Rewarded video", 26, kAdAccent, Align::UpperLeft, 24.0f).bold = true;
    const AdsSettings::HouseAd ad = nextHouseAd();
    GameObject& body = overlay_.element(v, "Body", {});
    AdOverlay::pin(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {900.0f, 260.0f});
    overlay_.label(body, "Title", ad.headline, 44, kAdText, Align::MiddleCenter).bold = true;
    overlay_.label(v, "Detail", ad.detail, 24, kAdText.withAlpha(0.7f), Align::LowerCenter, 130.0f);
    GameObject& countdown = overlay_.element(v, "Countdown", {});
    // Hung by its top edge 50 units below the centre, it covers 50 to 110 units below the middle,
    // under the centred title.
    AdOverlay::pin(countdown, {0.5f, 0.5f}, {0.5f, 1.0f}, {800.0f, 60.0f}, {0.0f, -50.0f});
    overlay_.label(countdown, "Text", "", 32, kAdText, Align::MiddleCenter);
    // The bar fills as the video plays.
    GameObject& track = overlay_.panel(v, "Progress", {}, Color::rgb8(70, 70, 70));
    // The bar lies 90 to 104 units above the bottom edge; the inset of 130 on "Detail" keeps that
    // text above it.
    AdOverlay::pin(track, {0.5f, 0.0f}, {0.5f, 0.0f}, {900.0f, 14.0f}, {0.0f, 90.0f});
    GameObject& fill = overlay_.stretched(track, "Fill");
    auto& bar = fill.addComponent<engine::Image>();
    bar.color = kAdAccent;
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.raycastTarget = false;
    engine::Button& close = overlay_.button(v, "Close", {}, "Skip", [this] { closeRewardedVideo(); });
    AdOverlay::pin(close.gameObject(), {1.0f, 1.0f}, {1.0f, 1.0f}, kCloseSize, kCloseOffset);
    videoView_ = v;
    // No shown value is ever -1, so the texts of a new view are always written below. Without
    // this, a view rebuilt within the same second would keep its empty countdown.
    videoViewSeconds_ = -1;
    view = &v;
  }
  const int left = rewardedVideoSecondsLeft();
  const double length = std::max(0.0, settings_.rewardedVideoSeconds);
  // A length of zero or less counts as fully played, which also avoids dividing by zero. With a
  // length of 30 and 12 seconds gone the bar stands at 0.4.
  const double played = length > 0 ? std::clamp((now() - video_->startedAt) / length, 0.0, 1.0) : 1.0;
  if (GameObject* fill = part(*view, "Progress/Fill")) {
    fill->getComponent<engine::Image>()->setFillAmount(video_->finished ? 1.0f : static_cast<float>(played));
  }
  // 0 is kept for a finished video. If the time is up but the finished flag isn't set yet, the
  // countdown stays at 1, so the step to 0 always changes the number and lets the final texts
  // through.
  const int shown = video_->finished ? 0 : std::max(1, left);
  if (shown == videoViewSeconds_) return;
  videoViewSeconds_ = shown;
  setText(*view, "Countdown/Text", video_->finished ? "Reward earned" : fmt::format("Reward in {} s", shown));
  // Only the caption changes; the object stays named "Close", as closeControl() needs.
  setText(*view, "Close/Caption", video_->finished ? "Close" : "Skip");
}

void AdMediationService::syncNativeAds() {
  for (auto it = nativeAds_.begin(); it != nativeAds_.end();) {
    NativeAd& ad = it->second;
    GameObject* element = AdOverlay::alive(ad.element);
    if (!element) {
      // Its element is gone, and the ad with it.
      AdOverlay::remove(ad.view);
      // erase() hands back the next entry, so this branch must not advance the iterator itself.
      it = nativeAds_.erase(it);
      continue;
    }
    // An element that is inactive or outside a Canvas loses its view but keeps its entry, so the
    // ad returns, with the next house ad, once the element can be seen again.
    const std::optional<engine::Rect> screen =
        element->activeInHierarchy() ? overlay_.screenRectOf(*element) : std::nullopt;
    if (!screen) {
      AdOverlay::remove(ad.view);
      ++it;
      continue;
    }
    // Goes through screen pixels because the element's Canvas may be scaled differently from the
    // overlay's.
    const engine::Rect rect = overlay_.fromScreenPixels(*screen);
    GameObject* view = AdOverlay::alive(ad.view);
    if (!view) {
      GameObject& box = overlay_.panel(overlay_.layer(AdOverlay::Layer::Banners),
                                       fmt::format("NativeAd{}", it->first), rect, Color::rgb8(246, 246, 240));
      GameObject& badge = overlay_.panel(box, "Badge", {}, kAdAccent);
      AdOverlay::pin(badge, {0.0f, 1.0f}, {0.0f, 1.0f}, {64.0f, 24.0f}, {6.0f, -6.0f});
      overlay_.label(badge, "Text", "Ad", 16, kAdPanel, Align::MiddleCenter).bold = true;
      // 18% of the height, held between 12 and 30: a box 100 high gets 18, one 300 high would get
      // 54 and is cut to 30. The size is chosen when the view is built and isn't revised if the
      // element is resized later.
      const int size = static_cast<int>(std::clamp(rect.height * 0.18f, 12.0f, 30.0f));
      const AdsSettings::HouseAd house = nextHouseAd();
      overlay_.label(box, "Title", house.headline, size, kAdPanel, Align::MiddleCenter, 8.0f).bold = true;
      overlay_.label(box, "Detail", house.detail, std::max(10, size / 2), kAdPanel.withAlpha(0.7f), Align::LowerCenter, 6.0f);
      ad.view = box;
    } else {
      // Runs on every sync, which is how the ad follows an element that moves or changes size.
      AdOverlay::place(*view, rect);
    }
    ++it;
  }
}

}  // namespace ads
