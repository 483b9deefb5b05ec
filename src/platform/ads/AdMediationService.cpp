/*
 * Simulates a mediated ad service on the engine's clock, covering full-screen interstitials, a
 * small banner, rewarded videos and native ads. Public calls record themselves in the call log and
 * change state at once, while waits end in afterUpdate, which also raises the events. A fill goes
 * from None through Loading to Ready, and loads requested before initialization completes stay
 * pending until then. Interstitials and rewarded videos exclude each other, so one full-screen ad
 * is up at a time.
 */
#include "platform/ads/AdMediationService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/ads/AdCallLog.h"
#include "platform/ads/AdOverlay.h"

namespace ads {
namespace {

// An infinite ready time keeps a request in Loading without ever falling due, until the start
// gives it a real one.
constexpr double kNotStarted = std::numeric_limits<double>::infinity();
// Simulated frames add up 1/60 s steps; a wait that is over must not miss
// its frame by a rounding error.
constexpr double kTimeSlack = 1e-6;

// Negative, NaN and infinite settings all become zero, so a bad value means no wait rather than
// one that never ends.
double seconds(double setting) { return std::isfinite(setting) ? std::max(0.0, setting) : 0.0; }

}  // namespace

AdMediationService::AdMediationService(engine::Engine& engine)
    : engine_(engine), calls_(engine.service<AdCallLog>()), overlay_(engine.service<AdOverlay>()) {}

double AdMediationService::now() const { return engine_.time().unscaledTime(); }
std::uint64_t AdMediationService::frame() const { return engine_.time().frameCount(); }

// Calling this again on a pending request restarts its wait from the current time and frame.
void AdMediationService::startLoading(Pending& p) {
  p.state = Fill::Loading;
  p.readyAt = initialized_ ? now() + seconds(settings_.fillLatencySeconds) : kNotStarted;
  p.frame = frame();
}

bool AdMediationService::due(const Pending& p) const {
  // The frame test makes even a zero wait last until a later frame, so a result never arrives in
  // the frame of its request. With a ready time of 10.5, a clock at 10.4999999 already counts.
  return p.state == Fill::Loading && frame() > p.frame && now() + kTimeSlack >= p.readyAt;
}

AdsSettings::HouseAd AdMediationService::nextHouseAd() {
  const auto& ads = settings_.houseAds;
  // An empty list falls back to the app name, which also avoids a modulo by zero below.
  if (ads.empty()) return {settings_.appName, ""};
  return ads[nextHouseAd_++ % ads.size()];
}

// --- Start -------------------------------------------------------------------

void AdMediationService::initialize(bool consent) {
  calls_.record(fmt::format("ads.initialize({})", consent));
  consent_ = consent;
  // A repeated call still updates the consent above, but neither restarts the wait nor leads to a
  // second initialized event.
  if (initialized_ || starting_) return;
  starting_ = Pending{Fill::Loading, now() + seconds(settings_.initializationSeconds), frame()};
}

// --- Interstitials -------------------------------------------------------------

void AdMediationService::showInterstitial(int placement) {
  calls_.record(fmt::format("ads.showInterstitial({})", placement));
  if (interstitial_ || video_) {
    spdlog::info("Ads: interstitial at placement {} not shown: a full-screen ad is up", placement);
  } else if (interstitialFill_.state != Fill::Ready) {
    spdlog::info("Ads: no interstitial ready for placement {}", placement);
  } else {
    interstitial_ = placement;
    // This takes the fill out of Ready while the current ad is still up, so each fill is shown
    // once.
    startLoading(interstitialFill_);  // the next one
  }
}

void AdMediationService::closeInterstitial() {
  if (!interstitial_) return;
  calls_.record("ads.closeInterstitial()");
  interstitial_.reset();
}

// --- Small banner ----------------------------------------------------------------

void AdMediationService::showBanner(int placement) {
  calls_.record(fmt::format("ads.showBanner({})", placement));
  // Only the first request loads. A later call just changes the placement, and hiding keeps the
  // fill, so a banner shown again needs no new wait.
  if (!bannerPlacement_ && bannerFill_.state == Fill::None) startLoading(bannerFill_);
  bannerPlacement_ = placement;
}

void AdMediationService::hideBanner() {
  calls_.record("ads.hideBanner()");
  bannerPlacement_.reset();
}

std::optional<int> AdMediationService::bannerShown() const {
  // Empty while the banner is still loading, even though a placement has been requested.
  return bannerFill_.state == Fill::Ready ? bannerPlacement_ : std::nullopt;
}

// --- Rewarded videos ---------------------------------------------------------------

bool AdMediationService::isRewardedVideoAvailable(int placement) {
  calls_.record(fmt::format("ads.isRewardedVideoAvailable({})", placement));
  // A lookup with find keeps a mere question from adding an entry for the placement.
  auto it = rewarded_.find(placement);
  return it != rewarded_.end() && it->second.state == Fill::Ready;
}

void AdMediationService::loadRewardedVideo(int placement) {
  calls_.record(fmt::format("ads.loadRewardedVideo({})", placement));
  Pending& p = rewarded_[placement];
  // A placement already Loading or Ready is left alone, so repeated calls cannot push back its
  // ready time.
  if (p.state == Fill::None) startLoading(p);
}

void AdMediationService::showRewardedVideo(int placement) {
  calls_.record(fmt::format("ads.showRewardedVideo({})", placement));
  auto it = rewarded_.find(placement);
  if (video_ || interstitial_) {
    spdlog::info("Ads: rewarded video at placement {} not shown: a full-screen ad is up", placement);
  } else if (it == rewarded_.end() || it->second.state != Fill::Ready) {
    spdlog::info("Ads: no rewarded video ready for placement {}", placement);
  } else {
    it->second.state = Fill::None;  // a video plays once; the game asks for the next
    video_ = Video{placement, now(), frame(), false};
  }
}

void AdMediationService::closeRewardedVideo() {
  if (!video_) return;
  calls_.record("ads.closeRewardedVideo()");
  if (!video_->finished) spdlog::info("Ads: rewarded video closed before its end; no reward");
  video_.reset();
}

int AdMediationService::rewardedVideoSecondsLeft() const {
  if (!video_ || video_->finished) return 0;
  const double left = seconds(settings_.rewardedVideoSeconds) - (now() - video_->startedAt);
  // Rounds up, so 17.6 seconds left reads as 18. Subtracting the slack first keeps 17.0000004 at
  // 17 instead of jumping to 18.
  return std::max(0, static_cast<int>(std::ceil(left - kTimeSlack)));
}

// --- State -----------------------------------------------------------------------

AdMediationService::State AdMediationService::state() const {
  return {initialized_, consent_, starting_, interstitialFill_, interstitial_, bannerPlacement_, bannerFill_, rewarded_, video_};
}

// Ready times, start times and frame numbers are absolute clock readings, so they only make sense
// against a clock that continues from the snapshot. Native ads are not part of it.
void AdMediationService::restore(const State& s) {
  initialized_ = s.initialized;
  consent_ = s.consent;
  starting_ = s.starting;
  interstitialFill_ = s.interstitialFill;
  interstitial_ = s.interstitial;
  bannerPlacement_ = s.bannerPlacement;
  bannerFill_ = s.bannerFill;
  rewarded_ = s.rewarded;
  video_ = s.video;
}

// --- Native ads -------------------------------------------------------------------

void AdMediationService::showNativeAd(engine::GameObject& element, int placement) {
  calls_.record(fmt::format("ads.showNativeAd({}, {})", element.name(), placement));
  NativeAd& ad = nativeAds_[placement];
  // A placement holds one native ad, so the former view goes before the new element takes over.
  AdOverlay::remove(ad.view);
  ad.element = element;
}

void AdMediationService::hideNativeAd(int placement) {
  calls_.record(fmt::format("ads.hideNativeAd({})", placement));
  auto it = nativeAds_.find(placement);
  if (it == nativeAds_.end()) return;
  AdOverlay::remove(it->second.view);
  nativeAds_.erase(it);
}

// --- The frame -----------------------------------------------------------------------

void AdMediationService::afterUpdate() {
  if (starting_ && due(*starting_)) {
    starting_.reset();
    // Must be set before the startLoading calls below, which would otherwise assign the infinite
    // ready time again.
    initialized_ = true;
    spdlog::info("Ads: mediation started (personalised ads {})", consent_.value_or(false) ? "allowed" : "refused");
    // Requests made before the start begin loading now.
    startLoading(interstitialFill_);
    // The interstitial loads unasked, but the banner and videos only if requested. Their new frame
    // stamp also keeps the checks further down from filling them in this same pass.
    if (bannerFill_.state == Fill::Loading) startLoading(bannerFill_);
    for (auto& [placement, p] : rewarded_) {
      if (p.state == Fill::Loading) startLoading(p);
    }
    // Raised after the loop over the videos, since a handler may call loadRewardedVideo and so add
    // to that map.
    initializedEvent_.raise("AdMediationService", "onInitialized");
  }

  if (due(interstitialFill_)) interstitialFill_.state = settings_.interstitialFill ? Fill::Ready : Fill::None;
  if (due(bannerFill_)) bannerFill_.state = Fill::Ready;
  for (auto& [placement, p] : rewarded_) {
    if (!due(p)) continue;
    if (settings_.rewardedVideoFill) {
      p.state = Fill::Ready;
    } else {
      spdlog::info("Ads: no rewarded video to fill placement {}", placement);
      // Back to None, so that a later loadRewardedVideo can try again.
      p.state = Fill::None;
    }
  }

  if (video_ && !video_->finished && frame() > video_->frame &&
      now() - video_->startedAt + kTimeSlack >= seconds(settings_.rewardedVideoSeconds)) {
    // Set before the event so that it is raised once per video. A handler may close the video,
    // hence the placement is logged first and video_ is not read here afterwards.
    video_->finished = true;
    spdlog::info("Ads: rewarded video at placement {} watched to its end", video_->placement);
    rewardedShownEvent_.raise("AdMediationService", "onRewardedVideoShown");
  }

  syncView();
}

}  // namespace ads
