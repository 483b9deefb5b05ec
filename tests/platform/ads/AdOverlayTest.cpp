/*
 * Checks that the overlay object outlives the game's scenes and wins presses over the game's own
 * canvases. Each test puts a banner or dialog on the overlay, disturbs it with a scene load, a
 * destroy or a competing canvas, and looks the parts up again by path after a frame or two.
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
  EXPECT_EQ(engine().find("AdOverlay"), root);
  EXPECT_NE(overlayPart("Banners/SmallBanner"), nullptr);
}

TEST_F(AdOverlayTest, ComesBackWhenDestroyed) {
  showBanner();
  engine().find("AdOverlay")->destroy();
  frames(2);
  EXPECT_NE(overlayPart("Banners/SmallBanner"), nullptr);
  // Exactly one canvas means the overlay was rebuilt in place of the old one and not added beside
  // it.
  EXPECT_EQ(engine().findObjectsOfType<engine::Canvas>().size(), 1u);
}

TEST_F(AdOverlayTest, TakesPressesBeforeTheGame) {
  engine::GameObject& game = object("GameCanvas");
  // A full-screen game button at this high order would take the press if the overlay did not come
  // first.
  game.addComponent<engine::Canvas>().sortOrder = 100;
  engine::GameObject& cover = object("Cover", &game);
  cover.addComponent<engine::RectTransform>().stretchToParent();
  int gamePresses = 0;
  cover.addComponent<engine::Button>().onClick.push_back([&] { ++gamePresses; });

  bridge().callStatic("showExitDialog");
  frames(1);
  press("Dialogs/ExitDialog/Box/No");
  EXPECT_EQ(gamePresses, 0);
  EXPECT_FALSE(bridge().exitDialogShown());
}

}  // namespace
}  // namespace ads_testing
