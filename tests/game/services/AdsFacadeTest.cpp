// The game's ad and analytics facades over the local services.

#include <gtest/gtest.h>

#include "game/services/AdsUtility.h"
#include "game/services/BigBannerAd.h"
#include "game/services/ConsentScript.h"
#include "game/services/CustomAnalytics.h"
#include "platform/ads/AdCallLog.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/NativeBridge.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

namespace {

// Calls the static ad and analytics facades and checks what reached the local services, mostly by
// reading back the text entries of the ad call log. The request counter is static and outlives a
// test, so the constructor sets it to zero. It also creates the banner component that the tests
// later reach through BigBannerAd::Instance().
class AdsFacade : public testing_support::EngineFixture {
protected:
  AdsFacade() {
    AdsUtility::ad_Counter = 0;
    object("BigBannerAd").addComponent<BigBannerAd>();
  }
  ads::AdCallLog& calls() { return engine().service<ads::AdCallLog>(); }
};

TEST_F(AdsFacade, EveryThirdInterstitialGoesToPlacementZero) {
  // The counter goes 1, 2, back to 0, then 1. The third request asked for placement 3, but that
  // number is dropped in favour of 0.
  for (int placement : {1, 5, 3, 2}) AdsUtility::showAd(placement);
  EXPECT_EQ(calls().matching("ads.showInterstitial"),
            (std::vector<std::string>{"ads.showInterstitial(1)", "ads.showInterstitial(5)", "ads.showInterstitial(0)",
                                      "ads.showInterstitial(2)"}));
  EXPECT_EQ(AdsUtility::ad_Counter, 1);
}

TEST_F(AdsFacade, ExitAdAsTheThirdRequestShowsTheDialogAndPlacementZero) {
  AdsUtility::showAd(1);
  AdsUtility::showAd(1);
  // The exit ad counts on the same counter as showAd, so two ordinary requests and this one make
  // three.
  AdsUtility::showExitAd();
  EXPECT_TRUE(engine().service<ads::NativeBridge>().exitDialogShown());
  EXPECT_EQ(calls().matching("ads.showInterstitial").back(), "ads.showInterstitial(0)");
  EXPECT_EQ(AdsUtility::ad_Counter, 0);
}

TEST_F(AdsFacade, LargeBannerGeometry) {
  // At 320 dpi two pixels make one layout unit, so the screen is 800x400 units. The right banner
  // fits as 494 + 266 + 40 = 800, and both sides are centred vertically as 100 + 200 + 100 = 400.
  device().setScreenSize(1600, 800, 320);
  AdsUtility::showBigBanner(BigBannerPosition::Left);
  AdsUtility::showBigBanner(BigBannerPosition::Right);
  // A value that is neither Left nor Right still creates a banner, placed at 0, 0.
  AdsUtility::showBigBanner(static_cast<BigBannerPosition>(7));
  EXPECT_EQ(calls().matching("banner.create"),
            (std::vector<std::string>{"banner.create(stunt-drive-large-banner, 266x200, 40, 100)",
                                      "banner.create(stunt-drive-large-banner, 266x200, 494, 100)",
                                      "banner.create(stunt-drive-large-banner, 266x200, 0, 0)"}));
  AdsUtility::hideBigBanner();
  EXPECT_EQ(BigBannerAd::Instance().bannerView, nullptr);
}

TEST_F(AdsFacade, ConsentDecidesWhetherLargeBannerRequestsArePersonalised) {
  auto& consentObject = object("Consent");
  // The test never assigns dilog itself, so the child is in place before the script is added.
  object("Dialog", &consentObject);
  auto& consent = consentObject.addComponent<ConsentScript>();
  frames(1);
  EXPECT_TRUE(consent.dilog->activeSelf());
  consent.No();
  AdsUtility::showBigBanner(BigBannerPosition::Right);
  consent.Yes();
  AdsUtility::showBigBanner(BigBannerPosition::Right);
  // Each answer affects the banner requested after it: refusal adds npa=1 to the request, and
  // agreement removes it again.
  EXPECT_EQ(calls().matching("banner.load"), (std::vector<std::string>{"banner.load(npa=1)", "banner.load()"}));
  EXPECT_FALSE(consent.dilog->activeSelf());
}

TEST_F(AdsFacade, ALaterLaunchStartsTheServiceWithTheStoredAnswer) {
  for (bool answer : {false, true}) {
    // ConsentAccepted is 1 in both rounds; the answer itself is in ConsentGiven.
    store().setInt("ConsentAccepted", 1);
    store().setInt("ConsentGiven", answer ? 1 : 0);
    auto& consentObject = object("Consent");
    object("Dialog", &consentObject);
    consentObject.addComponent<ConsentScript>();
    frames(1);
    EXPECT_EQ(engine().service<ads::AdMediationService>().consent(), answer);
    EXPECT_EQ(BigBannerAd::Instance().m_consent, answer);
    // The frame that follows completes the removal, so the next round starts with a new consent
    // object.
    consentObject.destroy();
    frames(1);
  }
}

TEST_F(AdsFacade, NoRewardedVideoShowsTheToast) {
  engine().service<ads::AdMediationService>().settings().rewardedVideoFill = false;
  AdsUtility::showRewardedVideo();
  frames(1);
  EXPECT_EQ(engine().service<ads::NativeBridge>().toast(), std::optional<std::string>(AdsUtility::noVideoToast));
  EXPECT_EQ(calls().matching("ads.showRewardedVideo").size(), 0u);
  // With no video to show, the log still holds exactly one load request.
  EXPECT_EQ(calls().matching("ads.loadRewardedVideo").size(), 1u);
}

TEST_F(AdsFacade, FeedbackMailEscapesSpacesAsPercent20) {
  // A plus in the input becomes %2B, which keeps it distinct from a space.
  EXPECT_EQ(AdsUtility::MyEscapeURL("a b+c"), "a%20b%2Bc");
  AdsUtility::sendFeedbackEmail("help@example.org");
  ASSERT_EQ(device().openedUrls.size(), 1u);
  EXPECT_EQ(device().openedUrls[0],
            "mailto:help@example.org?subject=Issues%20With%3A%20Stunt%20Drive%20Platform%3A%20Linux"
            "&body=Please%20Type%20Your%20Feedback%20Below");
}

TEST_F(AdsFacade, AnalyticsEventsUseUnderscoresAndSwallowFailures) {
  auto& service = engine().service<analytics::AnalyticsService>();
  CustomAnalytics::logDesignEvent("a b");
  ASSERT_EQ(service.events().size(), 1u);
  EXPECT_EQ(service.events()[0].name, "a_b");
  service.failWith("disk full");
  // The service now fails, and the facade must turn that into a log entry instead of letting an
  // exception reach the game.
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("Return_Home"));
  EXPECT_TRUE(engine::log::recentlyLogged("Analytics: Error in Analytics: "));
}

}  // namespace
