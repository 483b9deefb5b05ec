// A level run through the real gameplay scene: level picked, car spawned at
// the spawn point, the nitrous offer, the countdown and driving.

#include <algorithm>

#include <gtest/gtest.h>

#include "scenes/levels/LevelLoader.h"

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/RenderSettings.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/SceneIndex.h"
#include "platform/ads/AdMediationService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

namespace {

// Loads levels into the gameplay scene and follows their start: the level chosen from the saved
// values, the car spawned, the nitrous offer answered, the countdown and the driving controls.
// Tests step time to just before and just after a deadline and look at the controller on both
// sides. Offers and skips are answered by calling the controller's methods directly, not through
// the buttons. Saved choices have to be written before the scene loads, because the start reads
// them. Several tests also search the recent log lines, and clear them first where an older line
// could match.
class LevelStartFlow : public testing_support::EngineFixture {
protected:
  LevelStartFlow() {
    // Static state outlives the engine of a single test, so it is put back before the scenes are
    // registered and a level is loaded.
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
  }
  void startLevel(int mode, int level, int vehicle) { scenes::startInLevel(engine(), mode, level, vehicle); }
  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }
  // Follows VM without a check, so a scene holding a VehicleMenu must be loaded first. Until the
  // spawn the result is null, which tests use to show that no car has come yet.
  engine::GameObject* car() { return VehicleMenu::VM->spawnedVehicle(); }
  std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const auto& e : engine().service<analytics::AnalyticsService>().events()) names.push_back(e.name);
    return names;
  }
};

TEST_F(LevelStartFlow, SpawnsOfferCountsDownAndDrives) {
  startLevel(1, 2, 3);  // mode 1 level 2 has no cutscene
  EXPECT_EQ(GameConstant::nosCount, 0);
  // 0.9 and then 0.2 seconds bracket the one-second wait of a level without an opening: no car at
  // 0.9, a car and the offer at 1.1.
  run(0.9);
  EXPECT_EQ(car(), nullptr);
  run(0.2);
  ASSERT_NE(car(), nullptr);
  EXPECT_EQ(car()->name(), "Monster Truck");
  EXPECT_TRUE(controller().WatchVideoDialogue_Nos->activeSelf());

  controller().SkipButton_NosDuialgue();
  EXPECT_FALSE(controller().WatchVideoDialogue_Nos->activeSelf());
  // The same bracketing for the countdown, which starts when the offer is answered: the controls
  // are still hidden at 4.7 seconds and up at 4.9.
  run(4.7);
  EXPECT_FALSE(controller().controls->activeSelf());
  run(0.2);
  EXPECT_TRUE(controller().controls->activeSelf());

  const float z0 = car()->transform().position().z;
  // The key is never released, so it stays down for the whole three seconds. Forward is towards
  // greater z on this level.
  engine().service<engine::Input>().pressKey(engine::Key::Up);
  run(3);
  EXPECT_GT(car()->transform().position().z, z0 + 10) << "the car drives forward";
}

}  // namespace

namespace {

TEST_F(LevelStartFlow, AbsentLevelKeyPlaysLevelOneAndLogsItsStart) {
  GameConstant::selectedMode = 0;
  // The scenes are loaded directly because startLevel() would choose a level number, and this case
  // needs the store without one.
  engine().loadSceneNow(scenes::kSplash);
  engine().loadSceneNow(scenes::kGameplay);
  EXPECT_EQ(controller().selectedLevel_Prefs, 1);
  ASSERT_TRUE(controller().currentArchitecture);
  EXPECT_EQ(controller().currentArchitecture->gameObject().name(), "Level_0_1");
  // The lists are indexed by level number, so entry 1 is level 1. Mode 0 plays from stuntLevels
  // although its events end in Racing; mode 1 plays from racingLevels and logs MegaRamp.
  EXPECT_TRUE(controller().stuntLevels[1]->activeSelf());
  EXPECT_FALSE(controller().stuntLevels[2]->activeSelf());
  EXPECT_EQ(events(), std::vector<std::string>{"User_Started_1_Racing"});
}

TEST_F(LevelStartFlow, ModeOneLogsMegaRamp) {
  startLevel(1, 1, 0);
  EXPECT_EQ(events(), std::vector<std::string>{"User_Started_1_MegaRamp"});
  EXPECT_EQ(controller().currentArchitecture->gameObject().name(), "Level_1_1");
}

TEST_F(LevelStartFlow, LevelWithoutASceneObjectGoesBackToTheMenu) {
  struct Case {
    int mode, level;
  };
  // One number past the last level, one negative, zero in the other mode, and a mode that has no
  // levels at all.
  for (const Case c : {Case{0, 99}, Case{0, -1}, Case{1, 0}, Case{2, 1}}) {
    startLevel(c.mode, c.level, 0);
    EXPECT_FALSE(controller().currentArchitecture) << c.mode << "/" << c.level;
    // The missing level is noticed during the load, but the change to the menu needs one more
    // frame.
    frames(1);
    EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kMenu) << c.mode << "/" << c.level;
  }
}

TEST_F(LevelStartFlow, LightingComesFromTheLevel) {
  startLevel(0, 2, 0);
  const auto& render = engine().service<engine::RenderSettings>();
  // Expected values are read from the level itself, so editing its colours or sky does not break
  // the test. The reference holds only as long as this scene stays loaded.
  const LevelArchitechture& level = *controller().currentArchitecture;
  EXPECT_EQ(render.fogColor, level.fog_Color);
  EXPECT_EQ(render.ambientSkyColor, level.skycolor);
  EXPECT_EQ(render.skybox, level.skyBox);
  frames(1);
  EXPECT_TRUE(level.directional_light->activeSelf());
  EXPECT_FALSE(controller().mainCamera->transform().child(0).gameObject().activeSelf()) << "no rain in this level";
}

// The level paints the car with the colour and decal saved as the player's
// choice for it. A saved choice the car does not own, or that is none of its
// entries (a save the game did not write), falls back to entry 0 with a log line.
TEST_F(LevelStartFlow, PaintAndDecalAreTheSavedChoiceWhenOwnedElseTheFirstEntry) {
  struct Case {
    int vehicle, colour, decal;
    bool owned;
    const char* logged;  ///< the fallback's log line, or null
  };
  // The order of the first two cases matters. Ownership is saved and stays for the rest of the
  // test, so vehicle 2 must be tried without owning colour 3 before it is given it. The last case
  // uses values outside the lists at both ends, 99 and -1.
  for (const Case c : {Case{2, 3, 2, false, "does not own colour 3"}, Case{2, 3, 2, true, nullptr},
                       Case{6, 1, 1, true, nullptr}, Case{4, 99, -1, false, "selectedColor4 99 is not one of"}}) {
    SCOPED_TRACE(c.vehicle);
    if (c.owned) {
      GameConstant::SetColorStatus(c.vehicle, c.colour);
      GameConstant::SetDecleStatus(c.vehicle, c.decal);
    }
    GameConstant::SetSelectedColor(c.vehicle, c.colour);
    GameConstant::SetSelectedDecle(c.vehicle, c.decal);
    // Without this a fallback line from an earlier case could satisfy the check of a later one.
    engine::log::clearRecentLines();
    startLevel(0, 2, c.vehicle);
    frames(1);
    const auto& colours = *controller().colorsOf(c.vehicle);
    const auto& decals = *controller().declesOf(c.vehicle);
    const auto v = static_cast<std::size_t>(c.vehicle);
    // For vehicle 2 with colour 3 this expects entry 3 when it is owned and entry 0 when it is
    // not; the decal below follows the same rule.
    EXPECT_EQ(controller().CarMaterials[v]->color, colours[c.owned ? static_cast<std::size_t>(c.colour) : 0]);
    EXPECT_EQ(controller().Car_Decle_Materials[v]->mainTexture, decals[c.owned ? static_cast<std::size_t>(c.decal) : 0]);
    if (c.logged) {
      EXPECT_TRUE(engine::log::recentlyLogged(c.logged)) << c.logged;
    }
  }
  // Vehicles count from 0 but the colour lists are named from 1, so vehicle 6 uses Car7_Color. The
  // addresses are compared, since two lists could hold equal colours.
  EXPECT_EQ(&*controller().colorsOf(6), &controller().Car7_Color);
}

TEST_F(LevelStartFlow, SavedVehicleOutOfRangeDrivesVehicleZero) {
  startLevel(1, 2, 0);
  // The first start settles mode and level. The saved car is then replaced and the scene loaded
  // directly, as startLevel() brings a vehicle of its own.
  store().setInt("selectedCar", 9);
  engine().loadSceneNow(scenes::kGameplay);
  run(1.1);
  EXPECT_EQ(GameConstant::vehicleNo, 0);
  ASSERT_NE(car(), nullptr);
  EXPECT_TRUE(engine::log::recentlyLogged("Saved vehicle 9 is not one of 0..6"));
}

TEST_F(LevelStartFlow, SkippingTheCutsceneSpawnsOnce) {
  startLevel(1, 1, 1);  // the four-shot opening
  run(2);
  EXPECT_EQ(car(), nullptr);
  controller().SkipButtonClicked();
  ASSERT_NE(car(), nullptr);
  engine::Ref<engine::GameObject> first(car());
  controller().SkipButton_NosDuialgue();
  // With the two seconds before the skip this makes 17, past the roughly 16 the opening takes, so
  // its own ending has had the chance to spawn a second car or repeat the offer.
  run(15);  // the opening's sequence runs to its end
  EXPECT_EQ(car(), first.get());
  // Comparing pointers shows only which car the menu remembers; counting the tag also finds a
  // second one left standing in the scene.
  EXPECT_EQ(engine().findAllWithTag("Player").size(), 1u);
  EXPECT_FALSE(controller().WatchVideoDialogue_Nos->activeSelf()) << "the offer is not shown again";
  EXPECT_FALSE(controller().currentArchitecture->cutscene->activeSelf());
}

TEST_F(LevelStartFlow, FirstLevelOpeningShowsItsFourShotsThenSpawns) {
  startLevel(1, 1, 0);
  frames(1);
  engine::GameObject& cutscene = *controller().currentArchitecture->cutscene;
  // The shots are the children of the cutscene object in playing order, so an index picks one.
  auto shotOn = [&](std::size_t i) { return cutscene.transform().child(i).gameObject().activeSelf(); };
  EXPECT_TRUE(cutscene.activeSelf());
  EXPECT_TRUE(shotOn(0));
  run(3.1);
  EXPECT_TRUE(shotOn(1));
  EXPECT_FALSE(shotOn(0));
  run(13);
  EXPECT_FALSE(cutscene.activeSelf());
  EXPECT_NE(car(), nullptr);
  EXPECT_TRUE(controller().WatchVideoDialogue_Nos->activeSelf());
}

TEST_F(LevelStartFlow, CountdownTakesItsTimeEvenWhileTheGameIsFrozen) {
  startLevel(1, 2, 0);
  run(1.1);
  engine().time().setTimeScale(0.00001);
  controller().SkipButton_NosDuialgue();
  // At this time scale 4.75 real seconds are less than a ten-thousandth of a second of game time,
  // so a countdown on the scaled clock would hardly have begun. Here it is already at its last
  // picture, and 0.1 seconds later it is gone.
  run(4.75);
  EXPECT_TRUE(controller().ready->gameObject().activeSelf());
  EXPECT_EQ(controller().ready->sprite, controller().countDown[3]);
  run(0.1);
  EXPECT_FALSE(controller().ready->gameObject().activeSelf());
  EXPECT_TRUE(controller().controls->activeSelf());
  EXPECT_TRUE(controller().gp_1->activeSelf());
  EXPECT_TRUE(controller().gp_3->activeSelf());
  EXPECT_FALSE(controller().gp_2->activeSelf());
  EXPECT_FALSE(controller().mainCamera_Air->activeSelf());
}

}  // namespace

namespace {

TEST_F(LevelStartFlow, WatchingTheNitrousVideoGivesThreeChargesThenTheCountdown) {
  store().setInt("ConsentAccepted", 1);  // answered on an earlier launch
  startLevel(1, 2, 0);
  run(1.1);
  // Starting from one charge tells setting from adding: the reward must leave 3, not 4.
  GameConstant::nosCount = 1;
  controller().WatchVideo_Nos_Clicked();
  EXPECT_TRUE(controller().WatchVideoDialogue_Nos->activeSelf()) << "no reward before the video has run";
  run(6);  // the video plays its five seconds of real time
  EXPECT_TRUE(controller().WatchVideoDialogue_Nos->activeSelf()) << "the reward waits for the ad to close";
  engine().service<ads::AdMediationService>().closeRewardedVideo();
  frames(1);
  EXPECT_FALSE(controller().WatchVideoDialogue_Nos->activeSelf());
  EXPECT_EQ(GameConstant::nosCount, 3);
  EXPECT_EQ(controller().boostText->text, "3");
  EXPECT_TRUE(controller().ready->gameObject().activeSelf()) << "the countdown runs";
  EXPECT_EQ(events().back(), "WatchVideo_Nos_Clicked");
}


}  // namespace

namespace {

TEST_F(LevelStartFlow, SkipAndAnswerWithinTheFirstSecondGiveOneOfferAndOneCountdown) {
  startLevel(1, 2, 0);  // no opening: the one-second initialisation is still due
  run(0.5);
  // The two lines counted below are only kept when the log level is info, so it is lowered for
  // this stretch and set back to warn afterwards.
  engine::log::initConsoleOnly("info");
  engine::log::clearRecentLines();
  controller().SkipButtonClicked();
  ASSERT_TRUE(controller().WatchVideoDialogue_Nos->activeSelf());
  run(0.3);
  controller().SkipButton_NosDuialgue();
  // The clock now stands at 1.8 seconds, so the initialisation due at one second has passed after
  // both the skip and the answer, and must not bring the offer back.
  run(1);
  EXPECT_FALSE(controller().WatchVideoDialogue_Nos->activeSelf()) << "the offer is not shown again";
  // This comes one second into the running countdown, where a second start would show as a second
  // log line.
  controller().SkipButton_NosDuialgue();  // a second answer
  run(5);
  const std::vector<std::string> lines = engine::log::recentLines();
  engine::log::initConsoleOnly("warn");
  auto count = [&lines](const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&text](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(count("Nitrous offer shown"), 1);
  EXPECT_EQ(count("Countdown started"), 1);
  EXPECT_TRUE(controller().controls->activeSelf());
}

TEST_F(LevelStartFlow, SkipOnALevelWithoutAnOpeningJustSpawns) {
  startLevel(1, 2, 0);
  run(0.5);
  engine::log::clearRecentLines();
  controller().SkipButtonClicked();
  EXPECT_NE(car(), nullptr);
  // Skipping with no opening to skip is an ordinary case and must not leave a complaint in the
  // log.
  EXPECT_TRUE(engine::log::recentLines().empty());
  run(1);
  EXPECT_EQ(engine().findAllWithTag("Player").size(), 1u) << "the one-second spawn does not spawn again";
}

}  // namespace

namespace {

TEST_F(LevelStartFlow, OpeningWhoseLevelIsGoneEndsWithALoggedMissingReference) {
  // The opening runs on the controller but reads the level's description;
  // once the level is destroyed it must fail a check, not read freed memory.
  startLevel(0, 1, 0);
  // One second in, the opening is under way, so the level disappears beneath a sequence that still
  // has steps to do.
  run(1);
  controller().currentArchitecture->gameObject().destroy();
  // Long enough for the sequence to reach its next use of the level, where it stops with the
  // logged error and so never gets to the spawn.
  run(20);
  EXPECT_TRUE(engine::log::recentlyLogged("GamePlayScript_Handler.sequence: missing reference to LevelArchitechture"));
  EXPECT_EQ(car(), nullptr);
}

}  // namespace

namespace {

// The scene holds the played level whole and every other level as an empty
// root: one level's meshes and colliders in memory, not twenty.
TEST_F(LevelStartFlow, OnlyThePlayedLevelIsBuilt) {
  startLevel(1, 3, 0);
  frames(2);
  const GamePlayScript_Handler& c = controller();
  int built = 0, others = 0;
  for (const auto* list : {&c.stuntLevels, &c.racingLevels}) {
    for (const auto& level : *list) {
      // Level numbers index these lists, so they can have empty entries, which count neither as
      // built nor as others.
      if (!level) continue;
      const bool played = level.get() == c.racingLevels[3].get();
      // An empty root has no children, so the child count tells a built level from a placeholder.
      EXPECT_EQ(level->transform().childCount() > 0, played) << level->name();
      EXPECT_EQ(level->activeSelf(), played) << level->name();
      (played ? built : others) += 1;
    }
  }
  EXPECT_EQ(built, 1);
  EXPECT_GT(others, 0) << "the other levels still stand, to be named when a saved level is missing";
}

// A saved level the mode lacks goes back to the menu, naming the levels it has
// (numbers start at 1 and need not be contiguous).
TEST_F(LevelStartFlow, SavedLevelTheModeLacksNamesTheLevelsItHas) {
  // The expected list comes from the level folder itself, so adding a level needs no change here.
  // Levels 1, 2 and 4, for example, would give \"1, 2, 4\".
  std::string has;
  for (const auto& l : scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder()).levels) {
    if (l.mode == 0) has += (has.empty() ? "" : ", ") + std::to_string(l.number);
  }
  // Zero lies just below the first valid number and 99 far above the last, so both ends are tried.
  for (const int level : {0, 99}) {
    engine::log::clearRecentLines();
    startLevel(0, level, 0);
    frames(2);
    EXPECT_TRUE(engine::log::recentlyLogged("Saved level " + std::to_string(level) +
                                            " is not a level of mode 0 (it has " + has + "); going back to the menu"));
    EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  }
}

}  // namespace
