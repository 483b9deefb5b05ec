// Every screen of the menu, of a level run and of the track builder, on a wide, an old 4:3, an
// ultra-wide and an upright screen, with the ads the flow asks for: no two
// texts are drawn over each other and no control lies under a banner.

#include <ostream>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/services/AdsUtility.h"
#include "game/state/GameConstant.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/TrackBuilderScreen.h"
#include "support/EngineFixture.h"
#include "support/ScreenLayout.h"

namespace {

using engine::GameObject;

struct Screen {
  const char* name;
  int width, height;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

class ScreenLayout : public testing_support::EngineFixture, public ::testing::WithParamInterface<Screen> {
protected:
  ScreenLayout() {
    GameConstant::resetStatics();
    AdsUtility::ad_Counter = 0;
    scenes::registerGameScenes(engine());
    device().setScreenSize(GetParam().width, GetParam().height, 96.0f);
  }

  glm::vec2 screen() const { return {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}; }

  /// Fails with every fault of the screen as it stands; returns the layout.
  testing_support::ScreenLayout expectTidy(const std::string& what) {
    const testing_support::ScreenLayout layout = testing_support::layOut(engine(), screen());
    EXPECT_FALSE(layout.texts.empty()) << what << ": nothing to read, so nothing was checked";
    for (const std::string& fault : layout.faults()) ADD_FAILURE() << what << ": " << fault;
    return layout;
  }

  engine::Button& button(const std::string& name) {
    GameObject* go = engine().find(name);
    if (!go || !go->getComponent<engine::Button>()) throw std::runtime_error("no active button " + name);
    return *go->getComponent<engine::Button>();
  }
  void click(const std::string& name) {
    ASSERT_TRUE(button(name).click()) << name << " could not be pressed";
    frames(1);
  }
  ads::AdMediationService& ads() { return engine().service<ads::AdMediationService>(); }
  /// The player closes the interstitial the flow asked for.
  void closeInterstitial() {
    if (ads().interstitialShown()) ads().closeInterstitial();
    frames(1);
  }
  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }
  /// From mode selection, each mode's level list in turn, back to mode
  /// selection through the play button (and its interstitial) after each.
  void visitBothLevelLists() {
    for (const char* mode : {"RacingModeButton", "MegaRampModeButton"}) {
      click(mode);
      run(0.6);
      expectTidy(std::string("level list of ") + mode);
      click(std::string(mode) == "RacingModeButton" ? "LevelSelection_RacingBackButton" : "LevelSelection_MegaRampBackButton");
      click("PlayButton");
      run(0.6);
      closeInterstitial();
      run(0.6);
    }
  }
};

TEST_P(ScreenLayout, MenuScreens) {
  engine().loadSceneNow(scenes::kSplash);
  engine().loadSceneNow(scenes::kMenu);
  run(0.6);
  ASSERT_TRUE(engine().find("ConsentBox")) << "a fresh install asks the privacy question";
  ASSERT_FALSE(engine().find("WelcomeBonus")) << "the welcome gift waits for the answer";
  expectTidy("consent");
  click("ConsentYesButton");
  run(0.2);
  ASSERT_TRUE(engine().find("WelcomeBonus")) << "the welcome gift shows once the question is answered";
  expectTidy("main menu with the welcome gift");
  run(4.0);
  expectTidy("main menu");

  click("SettingsButton");
  expectTidy("settings");
  click("SettingsCloseButton");

  click("ExitButton");
  run(0.6);
  ASSERT_TRUE(ads().interstitialShown());
  expectTidy("exit dialogue with its interstitial");
  closeInterstitial();
  expectTidy("exit dialogue");
  Menus_Script_Handler::msh->closeExitDialogue();
  frames(1);

  click("PlayButton");
  run(0.6);
  expectTidy("mode selection with its interstitial");
  closeInterstitial();
  run(0.6);  // the large banner has loaded
  const auto modes = expectTidy("mode selection");
  EXPECT_FALSE(modes.banners.empty()) << "the large banner stands beside mode selection";

  visitBothLevelLists();

  click("RacingModeButton");
  click("LevelButton_0_1");
  run(0.6);
  closeInterstitial();
  run(0.6);
  expectTidy("showroom");
  click("ShowroomRightButton");
  run(0.3);
  expectTidy("showroom, a locked vehicle");
  run(2.0);  // the arrows rest a moment after a press
  click("ShowroomLeftButton");
  run(2.1);

  click("PaintButton");
  expectTidy("paint shop");
  click("ColorSwatch_0_1");
  click("DecleSwatch_0_1");
  expectTidy("paint shop, a colour and a decal for sale");
}

// The next-level control of the results opens the menu on mode selection;
// the menu's loading overlay then brings the small banner back up, under
// the play flow's screens.
TEST_P(ScreenLayout, MenuReopenedFromALevel) {
  store().setInt("ConsentAccepted", 1);
  store().setInt("newDownload", 1);
  GameConstant::screenNo = 1;
  engine().loadSceneNow(scenes::kSplash);
  engine().loadSceneNow(scenes::kMenu);
  run(0.6);
  closeInterstitial();
  run(0.6);
  ASSERT_TRUE(ads().bannerShown()) << "the small banner is up";
  expectTidy("mode selection");
  visitBothLevelLists();
}

TEST_P(ScreenLayout, LevelRunScreens) {
  scenes::startInLevel(engine(), 1, 2, 0);  // no opening
  run(1.1);
  ASSERT_TRUE(controller().WatchVideoDialogue_Nos->activeInHierarchy());
  expectTidy("nitrous offer");
  controller().SkipButton_NosDuialgue();
  run(1.5);
  expectTidy("countdown");
  run(3.4);

  // A stunt scored in a stunt zone that is also a checkpoint: the score,
  // the stunt's name, its message and "Position Saved!" at once.
  controller().StuntCal();
  controller().positionSavedText->setActive(true);
  if (GameObject* stunt = engine().find("StuntText")) {
    stunt->getComponent<engine::Text>()->text = "Back Flip x2 + Barrel Roll\n+ Air Time 2.4 s";
  }
  frames(1);
  const auto driving = expectTidy("driving with messages up");
  EXPECT_TRUE(driving.findText("PositionSaved")) << "the checkpoint's message is in sight";
  EXPECT_TRUE(driving.findText("StuntUI")) << "the stunt's message is in sight";
  controller().positionSavedText->setActive(false);
  run(6.1);

  click("PauseButton");
  run(0.6);
  closeInterstitial();
  expectTidy("pause");
  click("ResumeButton");

  controller().tutorialimage->setActive(true);
  frames(1);
  expectTidy("tutorial");
  click("TutorialOk");

  for (GamePlayScript_Handler::Object* offer : {&controller().WatchVideoDialogue_Time, &controller().WatchVideoDialogue_Revive}) {
    (*offer)->setActive(true);
    frames(1);
    expectTidy((*offer)->name());
    (*offer)->setActive(false);
  }

  controller().level_complete_test = true;
  run(8.0);
  closeInterstitial();
  ASSERT_TRUE(controller().LevelCompleteCanvas->activeInHierarchy());
  expectTidy("results");
}

TEST_P(ScreenLayout, FailureScreen) {
  scenes::startInLevel(engine(), 1, 2, 0);
  run(1.1);
  controller().SkipButton_NosDuialgue();
  run(4.9);
  controller().level_fail_test = true;
  run(3.0);
  closeInterstitial();
  ASSERT_TRUE(controller().level_fail->activeInHierarchy());
  expectTidy("failure");
}

// The rewarded video the nitrous offer plays, and the rating prompt the
// first completion of level 4 shows before its results.
TEST_P(ScreenLayout, RewardedVideoAndRatingPrompt) {
  scenes::startInLevel(engine(), 1, 4, 0);
  // Its opening shots play first.
  for (int i = 0; i < 60 && !controller().WatchVideoDialogue_Nos->activeInHierarchy(); ++i) run(0.5);
  ASSERT_TRUE(controller().WatchVideoDialogue_Nos->activeInHierarchy());
  click("WatchVideoDialogue_NosWatch");
  run(1.0);
  ASSERT_TRUE(ads().rewardedVideoPlaying());
  expectTidy("rewarded video");
  ads().closeRewardedVideo();
  run(0.5);
  if (controller().WatchVideoDialogue_Nos->activeInHierarchy()) controller().SkipButton_NosDuialgue();
  run(4.9);
  controller().level_complete_test = true;
  run(1.0);
  ASSERT_TRUE(controller().rate_us_dialoug->activeInHierarchy());
  expectTidy("rating prompt");
}

// The track builder with a level on the table, its file prompt, and the
// status line saying why a piece is refused.
TEST_P(ScreenLayout, TrackBuilder) {
  engine().loadSceneNow(scenes::kBuilder);
  frames(1);
  auto& builder = *engine().findObjectOfType<scenes::TrackBuilderScreen>();
  for (int i = 0; i < 4; ++i) builder.place();
  frames(1);
  ASSERT_EQ(builder.editor().draft().pieces.size(), 5u);
  expectTidy("track builder");
  builder.choosePiece(builder::PieceKind::QuarterPipe);
  builder.place();
  frames(1);
  ASSERT_FALSE(builder.lastCheck().level) << "a quarter pipe is refused, so the status line says why";
  expectTidy("track builder, a piece refused");
  builder.openImport();
  frames(1);
  expectTidy("track builder's file prompt");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Values(Screen{"Wide16x9", 1280, 720}, Screen{"Old4x3", 1024, 768},
                                           Screen{"UltraWide21x9", 2520, 1080}, Screen{"Upright", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
