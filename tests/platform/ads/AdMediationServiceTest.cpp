/*
 * Drives the ad mediation service through its start, rewarded videos, banners, interstitials and
 * native ads. A test makes a request, runs time past the configured delay, and then reads the
 * outcome from the service's state, the overlay objects or the call log. Videos and banners are
 * filled only after the start has been reported, so most tests call start() first. A subscriber
 * added before each test counts rewards, and the tests compare that counter at chosen moments of a
 * video.
 */
#include <string>

#include "AdsFixture.h"
#include "platform/engine/ui/Text.h"

namespace ads_testing {
namespace {

class AdMediationServiceTest : public AdsFixture {
protected:
  int rewards = 0;

  // Subscribes before the test body runs, so a reward raised too early, inside a call, is counted
  // as well.
  void SetUp() override {
    ads().onRewardedVideoShown().subscribe([this] { ++rewards; });
  }

  // Waits slightly longer than the fill delay but does not check the result, so tests that expect
  // no fill can use it too. The service must have been started, or the load just waits.
  void loadVideo(int placement = 4) {
    ads().loadRewardedVideo(placement);
    run(ads().settings().fillLatencySeconds + 0.05);
  }
};

TEST_F(AdMediationServiceTest, StartIsReportedLaterAndKeepsTheConsentFlag) {
  int started = 0;
  ads().onInitialized().subscribe([&] { ++started; });
  ads().initialize(true);
  EXPECT_EQ(started, 0) << "raised inside the call";
  EXPECT_FALSE(ads().initialized());
  // The small margin puts the check past the delay instead of exactly on it, where rounding of the
  // frame times could decide the result.
  run(ads().settings().initializationSeconds + 0.05);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ads().consent(), true);
  ads().initialize(true);
  run(1.0);
  EXPECT_EQ(started, 1) << "a second start is not reported";
}

TEST_F(AdMediationServiceTest, ConsentRefusedIsKeptToo) {
  start(false);
  run(3.0);
  EXPECT_EQ(ads().consent(), false);
}

TEST_F(AdMediationServiceTest, WatchedVideoRewardsOnceAfterItsEndInRealTime) {
  start();
  loadVideo();
  ASSERT_TRUE(ads().isRewardedVideoAvailable(4));
  // In scaled time the video would take 100,000 times as long, so the reward can arrive below only
  // if the countdown runs on unscaled time.
  time().setTimeScale(0.00001);  // the game stands frozen behind the offer
  const double length = ads().settings().rewardedVideoSeconds;

  ads().showRewardedVideo(4);
  EXPECT_EQ(rewards, 0) << "raised inside the call";
  EXPECT_FALSE(ads().isRewardedVideoAvailable(4)) << "a video plays once";
  run(length - 0.5);
  EXPECT_EQ(rewards, 0);
  ASSERT_NE(overlayPart("FullScreen/RewardedVideo"), nullptr);
  // Half a second is left and the text says 1, so the remaining time is rounded up. The next 0.6 s
  // goes 0.1 s past the end and brings the reward.
  EXPECT_EQ(overlayPart("FullScreen/RewardedVideo/Countdown/Text")->getComponent<engine::Text>()->text,
            "Reward in 1 s");
  run(0.6);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(overlayPart("FullScreen/RewardedVideo/Close/Caption")->getComponent<engine::Text>()->text, "Close");
  // The finished video stays open until its close button is pressed. Neither waiting another full
  // length nor closing it may raise the reward again.
  run(length);
  EXPECT_EQ(rewards, 1) << "once";
  press("FullScreen/RewardedVideo/Close");
  frames(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(ads().rewardedVideoPlaying());
  EXPECT_EQ(overlayPart("FullScreen/RewardedVideo"), nullptr);
}

TEST_F(AdMediationServiceTest, NoRewardWithoutAWatchedVideo) {
  enum class Case { NoFill, NeverLoaded, OtherPlacement, ClosedEarly, ShowTwice };
  for (Case c : {Case::NoFill, Case::NeverLoaded, Case::OtherPlacement, Case::ClosedEarly, Case::ShowTwice}) {
    SCOPED_TRACE(static_cast<int>(c));
    // All rounds share one service, so a video left open and the rewards of the round before must
    // be cleared first. No round leaves placement 4 loaded, which would spoil the next one.
    ads().closeRewardedVideo();
    rewards = 0;
    ads().settings().rewardedVideoFill = c != Case::NoFill;
    start();
    if (c != Case::NeverLoaded) loadVideo(c == Case::OtherPlacement ? 3 : 4);
    if (c == Case::NoFill || c == Case::NeverLoaded || c == Case::OtherPlacement) {
      EXPECT_FALSE(ads().isRewardedVideoAvailable(4));
    }
    ads().showRewardedVideo(4);
    if (c == Case::ClosedEarly) {
      // One second in is before the end, so the close button gives up the reward; this relies on
      // the video lasting longer than that.
      run(1.0);
      press("FullScreen/RewardedVideo/Close");
    }
    if (c == Case::ShowTwice) {
      // A second show of the same placement finds nothing ready.
      run(ads().settings().rewardedVideoSeconds + 0.1);
      ASSERT_EQ(rewards, 1);
      ads().closeRewardedVideo();
      // The first viewing earned its reward. Clearing the counter makes the final check cover the
      // second show alone.
      rewards = 0;
      ads().showRewardedVideo(4);
    }
    // Twice the video's length leaves time for a wrongly granted reward to turn up.
    run(ads().settings().rewardedVideoSeconds * 2);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(ads().rewardedVideoPlaying());
  }
}

TEST_F(AdMediationServiceTest, RequestsBeforeTheStartWaitForIt) {
  ads().loadRewardedVideo(4);
  ads().showBanner(0);
  ads().showInterstitial(1);
  // Time passes without a start, so the checks show that the requests are held and not merely
  // slow. After the start the video and the banner are filled without being requested again.
  run(2.0);
  EXPECT_FALSE(ads().isRewardedVideoAvailable(4));
  EXPECT_EQ(ads().bannerShown(), std::nullopt);
  EXPECT_EQ(ads().interstitialShown(), std::nullopt) << "nothing to show before the start";
  start();
  run(ads().settings().fillLatencySeconds + 0.05);
  EXPECT_TRUE(ads().isRewardedVideoAvailable(4));
  EXPECT_EQ(ads().bannerShown(), 0);
  EXPECT_NE(overlayPart("Banners/SmallBanner"), nullptr);
}

TEST_F(AdMediationServiceTest, InterstitialCoversTheScreenUntilClosed) {
  start();
  // No call loads an interstitial; waiting out the fill delay after the start is enough to have
  // one ready.
  run(ads().settings().fillLatencySeconds + 0.05);
  ads().showInterstitial(3);
  ads().showInterstitial(2);  // one at a time
  frames(1);
  EXPECT_EQ(ads().interstitialShown(), 3);
  ASSERT_NE(overlayPart("FullScreen/Interstitial"), nullptr);
  press("FullScreen/Interstitial/Card/Close");
  frames(1);
  EXPECT_EQ(ads().interstitialShown(), std::nullopt);
  EXPECT_EQ(overlayPart("FullScreen/Interstitial"), nullptr);
  // The log also holds the refused show of placement 2, so it records what was asked and not what
  // appeared. The button's press arrives as closeInterstitial().
  EXPECT_EQ(calls(), (std::vector<std::string>{"ads.initialize(true)", "ads.showInterstitial(3)",
                                               "ads.showInterstitial(2)", "ads.closeInterstitial()"}));
}

// The card stood pinned to the bottom-left corner, and the close button's
// caption was made at size 0, so the player saw a blank button.
TEST_F(AdMediationServiceTest, InterstitialCardIsCentredAndItsCloseButtonSaysSo) {
  start();
  run(ads().settings().fillLatencySeconds + 0.05);
  ads().showInterstitial(3);
  frames(1);
  engine::GameObject* card = overlayPart("FullScreen/Interstitial/Card");
  ASSERT_NE(card, nullptr);
  const engine::Rect r = screenRect(*card);
  EXPECT_NEAR(r.center().x, screen().x / 2, 1.0f);
  EXPECT_NEAR(r.center().y, screen().y / 2, 1.0f);
  // A card wider than the screen could be centred too; a left edge above zero rules that out.
  EXPECT_GT(r.x, 0.0f);
  const engine::Text* caption = overlayPart("FullScreen/Interstitial/Card/Close/Caption")->getComponent<engine::Text>();
  EXPECT_EQ(caption->text, "Close");
  EXPECT_GE(caption->fontSize, 20);
}

TEST_F(AdMediationServiceTest, NativeAdFollowsItsElementAndGoesWithIt) {
  engine::GameObject& canvasObject = object("Menu");
  canvasObject.addComponent<engine::Canvas>();
  engine::GameObject& slot = object("Slot", &canvasObject);
  auto& rt = slot.addComponent<engine::RectTransform>();
  // With anchors and pivot at the bottom-left corner, the anchored position is the corner of the
  // rect itself, so the expected numbers can be read off directly.
  rt.setAnchors({0.0f, 0.0f});
  rt.pivot = {0.0f, 0.0f};
  rt.anchoredPosition = {100.0f, 50.0f};
  rt.sizeDelta = {300.0f, 200.0f};

  ads().showNativeAd(slot, 2);
  frames(1);
  engine::GameObject* box = overlayPart("Banners/NativeAd2");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(screenRect(*box), (engine::Rect{100.0f, 50.0f, 300.0f, 200.0f}));

  // Moving the element is enough: the box must follow within a frame, without a second
  // showNativeAd().
  rt.anchoredPosition = {400.0f, 60.0f};
  frames(1);
  EXPECT_EQ(screenRect(*overlayPart("Banners/NativeAd2")), (engine::Rect{400.0f, 60.0f, 300.0f, 200.0f}));

  slot.destroy();
  frames(2);
  EXPECT_EQ(overlayPart("Banners/NativeAd2"), nullptr);
  EXPECT_FALSE(ads().nativeAdShown(2));
}

}  // namespace
}  // namespace ads_testing
