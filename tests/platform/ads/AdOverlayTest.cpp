/*
 * Runs the ad overlay in a live engine and checks that it outlives a scene load, comes back after
 * being destroyed, and keeps its place in the stacking order against a game's own canvases. Tests
 * that need a banner call showBanner first, which starts the ad service and waits out the fill
 * delay. Presses are judged through the UI hit test, so what counts is which widget is on top at a
 * point.
 */
#include "AdsFixture.h"

namespace ads_testing {
namespace {

class AdOverlayTest : public AdsFixture {
protected:
  void showBanner() {
    start();
    ads().showBanner(0);
    run(ads().settings().fillLatencySeconds + 0.05);
    ASSERT_NE(overlayPart("Banners/SmallBanner"), nullptr);
  }
};

TEST_F(AdOverlayTest, SurvivesSceneLoads) {
  engine().registerScene(1, "Next", [](engine::Scene& s) { s.createObject("Thing"); });
  showBanner();
  engine::GameObject* root = engine().find("AdOverlay");
  engine().loadScene(1);
  frames(2);
  EXPECT_EQ(engine().activeScene().name(), "Next");
  // Comparing pointers asks for the same object carried across the load; a lookup by name alone
  // would also accept a rebuilt one.
  EXPECT_EQ(engine().find("AdOverlay"), root);
  EXPECT_NE(overlayPart("Banners/SmallBanner"), nullptr);
}

TEST_F(AdOverlayTest, ComesBackWhenDestroyed) {
  showBanner();
  engine().find("AdOverlay")->destroy();
  // The frames let the destruction go through and the overlay be rebuilt with its banner. The
  // canvas count below then rules out a second copy.
  frames(2);
  EXPECT_NE(overlayPart("Banners/SmallBanner"), nullptr);
  EXPECT_EQ(engine().findObjectsOfType<engine::Canvas>().size(), 4u) << "one overlay, a canvas per layer";
}

// A game's modal dialogue stands between the banners and the full-screen
// ads: a press on it is never taken by a banner over it, and an
// interstitial still covers it.
TEST_F(AdOverlayTest, GameDialoguesStandBetweenTheBannersAndTheFullScreenAds) {
  showBanner();
  engine::GameObject& game = object("GameDialogue");
  // One step above the banners is the closest a dialogue can stand to them.
  game.addComponent<engine::Canvas>().sortOrder = ads::AdOverlay::kBannerSortOrder + 1;
  engine::GameObject& cover = object("Cover", &game);
  cover.addComponent<engine::RectTransform>().stretchToParent();
  int gamePresses = 0;
  cover.addComponent<engine::Button>().onClick.push_back([&] { ++gamePresses; });

  const engine::Rect banner = screenRect(*overlayPart("Banners/SmallBanner"));
  // pick only reports what a press would hit and nothing here clicks, so gamePresses stays at 0.
  const engine::UiHitTest::Hit onBanner = engine::UiHitTest::pick(engine(), screen(), banner.center());
  EXPECT_EQ(onBanner.widget, cover.getComponent<engine::Button>()) << "the dialogue is over the banner";

  ads().showInterstitial(1);
  run(0.1);
  ASSERT_TRUE(ads().interstitialShown());
  EXPECT_NE(engine::UiHitTest::pick(engine(), screen(), banner.center()).widget, cover.getComponent<engine::Button>())
      << "an interstitial covers the dialogue";
  EXPECT_EQ(gamePresses, 0);
}

TEST_F(AdOverlayTest, TakesPressesBeforeTheGame) {
  engine::GameObject& game = object("GameCanvas");
  game.addComponent<engine::Canvas>().sortOrder = 100;
  engine::GameObject& cover = object("Cover", &game);
  cover.addComponent<engine::RectTransform>().stretchToParent();
  int gamePresses = 0;
  cover.addComponent<engine::Button>().onClick.push_back([&] { ++gamePresses; });

  bridge().callStatic("showExitDialog");
  frames(1);
  // The cover fills the game's canvas, so press would fail here if the dialog stood below sort
  // order 100.
  press("Dialogs/ExitDialog/Box/No");
  EXPECT_EQ(gamePresses, 0);
  EXPECT_FALSE(bridge().exitDialogShown());
}

}  // namespace
}  // namespace ads_testing
