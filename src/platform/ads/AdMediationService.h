#pragma once
// The advertising mediation service, run locally: interstitials, the small
// banner, native ads over UI elements and rewarded videos, each by placement
// index, drawn as house ads on the ad overlay. One per engine:
// engine.service<ads::AdMediationService>().
//
// initialize(consent) starts it; onInitialized() is raised
// AdsSettings::initializationSeconds of real time later. Until then
// interstitials find nothing ready, and the small banner and rewarded-video
// loads asked for wait for the start.
//
// Rewarded videos: loadRewardedVideo(p) makes one ready at placement p
// AdsSettings::fillLatencySeconds later (never with rewardedVideoFill off).
// showRewardedVideo(p) plays a ready one full screen for
// AdsSettings::rewardedVideoSeconds of real time, so it runs while the game
// stands frozen at a tiny time scale. Only a video that has run to its end
// raises onRewardedVideoShown(), once; closing it early grants nothing.
//
// Events are raised from afterUpdate() on the main thread, a frame or more
// after the call that caused them, never inside it. Every call is recorded in
// the AdCallLog as "ads.<call>(<arguments>)".

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdsSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace engine {
class Button;
}

namespace ads {

class AdCallLog;
class AdOverlay;

class AdMediationService final : public engine::EngineService {
public:
  explicit AdMediationService(engine::Engine& engine);

  /// The configuration; change it before the calls it should affect.
  AdsSettings& settings() { return settings_; }
  const AdsSettings& settings() const { return settings_; }

  // What the game reads.
  const std::string& appName() const { return settings_.appName; }
  const std::string& rateUsUrl() const { return settings_.rateUsUrl; }
  const std::string& moreAppsUrl() const { return settings_.moreAppsUrl; }
  const std::string& supportEmail() const { return settings_.supportEmail; }

  /// Starts the service. The consent flag (personalised ads allowed) is kept;
  /// a later call updates it but raises no second onInitialized().
  void initialize(bool consent);
  bool initialized() const { return initialized_; }
  /// The flag of the last initialize(), none before the first.
  std::optional<bool> consent() const { return consent_; }
  AdEvent<>& onInitialized() { return initializedEvent_; }

  /// Full screen until closed. Nothing is shown when none is ready, or when a
  /// full-screen ad is already up.
  void showInterstitial(int placement);
  void closeInterstitial();
  /// The placement of the interstitial on screen.
  std::optional<int> interstitialShown() const { return interstitial_; }

  /// The small banner strip; showing it at another placement moves it.
  void showBanner(int placement);
  void hideBanner();
  /// The placement of the banner on screen (it needs the start and a fill).
  std::optional<int> bannerShown() const;

  bool isRewardedVideoAvailable(int placement);
  void loadRewardedVideo(int placement);
  void showRewardedVideo(int placement);
  /// The video's close control. Before its end, the video is given up.
  void closeRewardedVideo();
  bool rewardedVideoPlaying() const { return video_.has_value(); }
  /// Whole seconds left to play, rounded up; 0 once it has run to its end.
  int rewardedVideoSecondsLeft() const;
  AdEvent<>& onRewardedVideoShown() { return rewardedShownEvent_; }

  /// A native ad over the screen rectangle of `element` (a UI object inside
  /// a Canvas), following it while it lives; one per placement, a second
  /// show at a placement replaces the first.
  void showNativeAd(engine::GameObject& element, int placement);
  void hideNativeAd(int placement);
  bool nativeAdShown(int placement) const { return nativeAds_.count(placement) != 0; }

  void afterUpdate() override;

  /// The house ad the next drawn ad shows (AdsSettings::houseAds in turn).
  AdsSettings::HouseAd nextHouseAd();

  enum class Fill : std::uint8_t { None, Loading, Ready };
  /// A load: what it holds and when (real seconds, frame) it was asked for.
  struct Pending {
    Fill state = Fill::None;
    double readyAt = 0;  ///< may be infinite: waiting for the start
    std::uint64_t frame = 0;
  };
  struct Video {
    int placement = 0;
    double startedAt = 0;
    std::uint64_t frame = 0;
    bool finished = false;
  };
  /// What decides the service's next answers to the game: started or not,
  /// what is loaded or loading, which full-screen ad is up. A replay starts
  /// its level run from the state the recorded run started from (times are
  /// on the engine's clocks, which the replay restores too).
  struct State {
    bool initialized = false;
    std::optional<bool> consent;
    std::optional<Pending> starting;
    Pending interstitialFill;
    std::optional<int> interstitial;
    std::optional<int> bannerPlacement;
    Pending bannerFill;
    std::map<int, Pending> rewarded;
    std::optional<Video> video;
  };
  State state() const;
  /// Takes the service to `s`; the overlay follows at the next frame.
  void restore(const State& s);

  /// The close control of the full-screen ad that is up, or null: what a
  /// player presses (the driving bot too) to close it.
  engine::Button* closeControl();

private:
  struct NativeAd {
    engine::Ref<engine::GameObject> element;
    engine::Ref<engine::GameObject> view;
  };

  double now() const;
  std::uint64_t frame() const;
  void startLoading(Pending& p);
  bool due(const Pending& p) const;
  void endVideo();
  void syncView();
  void syncBanner();
  void syncInterstitial();
  void syncVideo();
  void syncNativeAds();

  engine::Engine& engine_;
  AdCallLog& calls_;
  AdOverlay& overlay_;
  AdsSettings settings_;
  std::size_t nextHouseAd_ = 0;

  bool initialized_ = false;
  std::optional<bool> consent_;
  std::optional<Pending> starting_;
  AdEvent<> initializedEvent_;

  Pending interstitialFill_;
  std::optional<int> interstitial_;
  std::optional<int> bannerPlacement_;
  Pending bannerFill_;
  std::map<int, Pending> rewarded_;
  std::optional<Video> video_;
  AdEvent<> rewardedShownEvent_;
  std::map<int, NativeAd> nativeAds_;

  engine::Ref<engine::GameObject> bannerView_;
  int bannerViewPlacement_ = -1;
  engine::Ref<engine::GameObject> interstitialView_;
  engine::Ref<engine::GameObject> videoView_;
  int videoViewSeconds_ = -1;
};

}  // namespace ads
