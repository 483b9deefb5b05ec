// The local ad services' cards, as the menu shows them, advertise the game's
// own levels and vehicles, and never the machinery behind them (placements,
// ad units).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/services/AdsUtility.h"
#include "game/state/GameConstant.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/BannerNetwork.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/SceneIndex.h"
#include "scenes/vehicles/VehicleCatalog.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Collects the texts that the ad overlay has in sight in a running scene and checks what they
// name. The constructor puts the static state and the stored flags in order before a scene loads;
// each test then brings up its scene, runs until the ads are due, gathers the strings with adTexts
// and judges them with namesOwnContent. Both tests first assert that an ad is up and that its
// texts are not empty, because a check that a phrase is absent would pass on an empty list.
class HouseAds : public testing_support::EngineFixture {
protected:
  HouseAds() {
    // Statics outlive a test's engine, so values from an earlier test in the same process would
    // carry over.
    GameConstant::resetStatics();
    AdsUtility::ad_Counter = 0;
    scenes::registerGameScenes(engine());
    store().setInt("ConsentAccepted", 1);
    store().setInt("newDownload", 1);
  }
  /// The texts of the ad overlay's part `part` ("FullScreen", "Banners") in sight.
  std::vector<std::string> adTexts(const std::string& part) {
    std::vector<std::string> out;
    GameObject* overlay = engine().find("AdOverlay");
    // A missing overlay yields an empty list rather than a failure, which leaves it to the caller
    // to assert that there are texts.
    if (!overlay) return out;
    // The walk calls itself for each child, which is why it is a std::function captured by
    // reference and not a plain auto lambda.
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
      // Returning here drops the whole branch, so texts below a hidden object or one queued for
      // destruction are not counted either.
      if (!go.activeInHierarchy() || go.destroyQueued()) return;
      if (auto* t = go.getComponent<engine::Text>(); t && !t->text.empty()) out.push_back(t->text);
      for (engine::Transform* child : go.transform().children()) walk(child->gameObject());
    };
    if (engine::Transform* layer = overlay->transform().find(part)) walk(layer->gameObject());
    return out;
  }
  static bool namesOwnContent(const std::string& text) {
    // The spaces and the small letter matter: "Racing level 1:" matches, while a text that begins
    // with "Level 1" does not.
    if (text.find(" level ") != std::string::npos) return true;
    for (const std::string& name : scenes::VehicleCatalog::names()) {
      if (text.find(name) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(HouseAds, InterstitialAndLargeBannerShowOurLevelsAndVehiclesAndNoPlacementOrUnit) {
  engine().loadSceneNow(scenes::kSplash);
  engine().loadSceneNow(scenes::kMenu);
  run(1.5);  // the services have started and an interstitial is ready
  ASSERT_TRUE(engine().find("PlayButton")->getComponent<engine::Button>()->click());
  run(1.0);
  auto& ads = engine().service<ads::AdMediationService>();
  ASSERT_TRUE(ads.interstitialShown()) << "mode selection opens behind an interstitial";
  ASSERT_FALSE(engine().service<ads::BannerNetwork>().banners().empty()) << "and the large banner";

  const std::vector<std::string> card = adTexts("FullScreen");
  const std::vector<std::string> banners = adTexts("Banners");
  ASSERT_FALSE(card.empty());
  ASSERT_FALSE(banners.empty());
  // One matching text is enough for each ad, since a card may also carry texts that name no level
  // or vehicle.
  bool cardNamesContent = false, bannerNamesContent = false;
  for (const std::string& t : card) cardNamesContent = cardNamesContent || namesOwnContent(t);
  for (const std::string& t : banners) bannerNamesContent = bannerNamesContent || namesOwnContent(t);
  EXPECT_TRUE(cardNamesContent) << "the interstitial advertises a level or a vehicle";
  EXPECT_TRUE(bannerNamesContent) << "so does the large banner";
  for (const auto* texts : {&card, &banners}) {
    for (const std::string& t : *texts) {
      EXPECT_EQ(t.find("Placement"), std::string::npos) << t;
      EXPECT_EQ(t.find("Interstitial"), std::string::npos) << t;
      // The unit is read from the service's own settings, so the check follows the configured
      // value.
      EXPECT_EQ(t.find(ads.settings().largeBannerAdUnit), std::string::npos) << t;
      EXPECT_EQ(t.find("x600"), std::string::npos) << t;
    }
  }
}

TEST_F(HouseAds, ALevelsBannerNeverAdvertisesTheLevelBeingPlayed) {
  scenes::startInLevel(engine(), 0, 1, 0);
  run(1.5);
  ASSERT_TRUE(engine().service<ads::AdMediationService>().bannerShown()) << "the small banner is up in the level";
  const std::vector<std::string> banners = adTexts("Banners");
  ASSERT_FALSE(banners.empty());
  bool namesContent = false;
  for (const std::string& t : banners) {
    namesContent = namesContent || namesOwnContent(t);
    // The colon ends the number, so "Racing level 10:" is not mistaken for level 1.
    EXPECT_EQ(t.find("Racing level 1:"), std::string::npos) << t;
  }
  EXPECT_TRUE(namesContent) << "the banner advertises another level or a vehicle";
}

}  // namespace
