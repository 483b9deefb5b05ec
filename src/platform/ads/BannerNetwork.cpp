/*
 * Takes banners from creation through loading to their result. A load request only stamps the
 * banner with a due time and the current frame; the per-frame pass later settles it, raises the
 * matching event and then brings the drawings into step. The list shares ownership of each banner
 * until it is destroyed, so a banner lives on even if the game drops its own pointer.
 */
#include "platform/ads/BannerNetwork.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/ads/AdCallLog.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdOverlay.h"

namespace ads {

BannerNetwork::BannerNetwork(engine::Engine& engine)
    : engine_(engine),
      calls_(engine.service<AdCallLog>()),
      mediation_(engine.service<AdMediationService>()),
      overlay_(engine.service<AdOverlay>()) {}

BannerNetwork::~BannerNetwork() {
  // The game may hold a banner longer than the engine lives.
  for (auto& b : banners_) b->network_ = nullptr;
}

std::shared_ptr<BannerView> BannerNetwork::createBanner(std::string adUnitId, AdSize size, int x, int y) {
  // Formatted first, because the next line moves adUnitId away.
  calls_.record(fmt::format("banner.create({}, {}x{}, {}, {})", adUnitId, size.width, size.height, x, y));
  std::shared_ptr<BannerView> banner(new BannerView(*this, std::move(adUnitId), size, x, y));
  banners_.push_back(banner);
  return banner;
}

// Puts even a loaded banner back to Loading, so its drawing goes until the new load succeeds.
// hidden_ is left alone: a banner hidden earlier stays hidden once loaded.
void BannerNetwork::loadAd(BannerView& banner, const AdRequest& request) {
  calls_.record(fmt::format("banner.load({})", request.describe()));
  banner.lastRequest_ = request;
  banner.state_ = BannerView::State::Loading;
  // A request at 10.0 with a latency of 0.5 falls due at 10.5; a negative latency counts as 0.
  banner.loadDue_ = engine_.time().unscaledTime() + std::max(0.0, mediation_.settings().fillLatencySeconds);
  banner.loadFrame_ = engine_.time().frameCount();
}

void BannerNetwork::hide(BannerView& banner) {
  calls_.record("banner.hide()");
  banner.hidden_ = true;
}

void BannerNetwork::show(BannerView& banner) {
  calls_.record("banner.show()");
  banner.hidden_ = false;
}

void BannerNetwork::destroy(BannerView& banner) {
  calls_.record("banner.destroy()");
  banner.state_ = BannerView::State::Destroyed;
  banner.network_ = nullptr;
  banner.loaded_.clear();
  banner.failedToLoad_.clear();
  if (auto* view = banner.view_.get()) view->destroy();
  banner.view_.reset();
  // Comes last, because it may release the final owner and end the banner's life.
  std::erase_if(banners_, [&](const auto& b) { return b.get() == &banner; });
}

void BannerNetwork::afterUpdate() {
  const double now = engine_.time().unscaledTime();
  const std::uint64_t frame = engine_.time().frameCount();
  // A handler may create or destroy banners: walk a copy.
  const auto banners = banners_;
  for (const auto& b : banners) {
    // The frame test holds a load with no latency back to a later frame. A banner destroyed by an
    // earlier handler is still in the copy, but its state is no longer Loading.
    if (b->state_ == BannerView::State::Loading && frame > b->loadFrame_ && now >= b->loadDue_) finishLoad(*b);
  }
  syncView();
}

void BannerNetwork::finishLoad(BannerView& banner) {
  const AdsSettings& s = mediation_.settings();
  std::string error;
  if (banner.adUnitId_.empty()) {
    error = "Invalid ad unit id";
  } else if (banner.size_.width <= 0 || banner.size_.height <= 0) {
    error = fmt::format("Invalid ad size {}x{}", banner.size_.width, banner.size_.height);
  } else if (!s.largeBannerFill) {
    error = "No fill";
  }
  if (error.empty()) {
    // Set before the event, so that a handler sees the result and can call loadAd() again without
    // its Loading being overwritten.
    banner.state_ = BannerView::State::Loaded;
    banner.loaded_.raise("BannerNetwork", "onLoaded");
  } else {
    spdlog::info("Banner network: {} failed to load: {}", banner.adUnitId_, error);
    banner.state_ = BannerView::State::Failed;
    banner.failedToLoad_.raise("BannerNetwork", "onFailedToLoad", error);
  }
}

}  // namespace ads
