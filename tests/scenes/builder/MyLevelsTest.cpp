// My levels: a name the player types is kept apart from the file, so the
// level stays verified and keeps its ghost; a deleted level takes its best
// time, medal, score, ghost and verification with it, so the next level in
// its slot starts clean. Both ask first on the screen, whose prompt has the
// keyboard while it is up.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/builder/PieceSettings.h"
#include "game/builder/PlayerLevelFolder.h"
#include "game/replay/BestTimes.h"
#include "game/state/LevelRecords.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/BuilderSession.h"
#include "scenes/builder/DraftLevelFile.h"
#include "scenes/builder/MyLevels.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using scenes::MyLevels;

namespace {

// Checks that renaming and deleting a player's level keep its scattered data in step. A level is a
// slot file in the level folder, a best-run file in the replays folder, and several values in the
// key-value store, some keyed by slot and others by the level number derived from it. The fixture
// points both folders into a temporary root and can fill all of these for one slot. Two tests call
// MyLevels directly and compare files and keys before and after; the last goes through the menu by
// button clicks and keys.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MyLevelsTest : public testing_support::EngineFixture {
protected:
  // Both services are pointed into the test's own root before a level is saved. The replays folder
  // is created here because the fake best runs are written with a plain stream, which would fail
  // without it; the levels folder is left to the folder's own write.
  MyLevelsTest()
      : dir(fs::temp_directory_path() /
            ("stunt-my-levels-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir);
    folder().folder = dir / "levels";
    bestTimes().folder = dir / "replays";
    fs::create_directories(dir / "replays");
  }
  ~MyLevelsTest() override { fs::remove_all(dir); }

  // Returns the engine's own service by reference, so the path set in the constructor is the one
  // the tested code uses.
  builder::PlayerLevelFolder& folder() { return engine().service<builder::PlayerLevelFolder>(); }
  replay::BestTimes& bestTimes() { return engine().service<replay::BestTimes>(); }

  /// A level of three pieces saved in `slot`, verified, with a best run and its records.
  void saveLevelWithRecords(int slot, const std::string& name) {
    builder::LevelDraft d;
    d.name = name;
    for (auto k : {builder::PieceKind::Straight, builder::PieceKind::Curve, builder::PieceKind::Straight}) {
      d.pieces.push_back(builder::PieceSettings::defaults(k));
    }
    std::string error;
    // An ASSERT here leaves just this helper: the calling test goes on, and its own checks then
    // fail as well.
    ASSERT_TRUE(folder().write(slot, scenes::DraftLevelFile::write(d, builder::PlayerLevelFolder::numberOf(slot)), error)) << error;
    // Marked after the write, since the verification speaks for the file that is in the slot.
    MyLevels::markVerified(engine(), slot, true);
    const int number = builder::PlayerLevelFolder::numberOf(slot);
    // The stored 3 reads back as Medal::Gold. The same run's time is stored twice, as 41000 under
    // the records' key and as 41.0 under the best times' key, so a delete has both to clear.
    store().setInt(LevelRecords::medalKey(0, number), 3);
    store().setInt(LevelRecords::scoreKey(0, number), 1200);
    store().setInt(LevelRecords::timeKey(0, number), 41000);
    store().setFloat(replay::BestTimes::key(0, number), 41.0f);
    // The content is a placeholder: the tests look only at whether this file exists.
    std::ofstream(bestTimes().file(0, number)) << "a best run";
  }

  fs::path dir;
};

TEST_F(MyLevelsTest, ANameIsTidiedAndKeptApartFromTheFile) {
  struct Case {
    std::string typed;
    std::optional<std::string> kept;
  };
  // Outer blanks and control characters go, and a name with nothing left gives nullopt. The limit
  // is 24 characters, not bytes: the accented case keeps 4 characters plus 20 x, which makes 24
  // characters in 26 bytes, and no letter is cut in half. Slashes and dots stay, because the name
  // is not used as a path.
  for (const Case& c : {Case{"  Loop the loop  ", "Loop the loop"}, Case{"\x01Jump\x7f\n", "Jump"}, Case{"", std::nullopt},
                        Case{"   ", std::nullopt}, Case{std::string(30, 'a'), std::string(24, 'a')},
                        Case{"\xc3\xa9t\xc3\xa9 " + std::string(30, 'x'), "\xc3\xa9t\xc3\xa9 " + std::string(20, 'x')},
                        Case{"../../etc/passwd", "../../etc/passwd"}}) {
    EXPECT_EQ(MyLevels::tidyName(c.typed), c.kept) << c.typed;
  }

  saveLevelWithRecords(0, "First");
  // The raw bytes before the rename; finding them unchanged afterwards is what shows that the new
  // name lives outside the file.
  const std::string before = readAll(folder().file(0));
  ASSERT_TRUE(MyLevels::load(engine(), 0)->verified);
  // A name that tidies to nothing is turned down, and the level keeps the name it had.
  EXPECT_FALSE(MyLevels::rename(engine(), 0, "   ")) << "nothing to call it";
  ASSERT_TRUE(MyLevels::rename(engine(), 0, "../Canyon run"));
  const auto renamed = MyLevels::load(engine(), 0);
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->level.name, "../Canyon run");
  EXPECT_TRUE(renamed->verified) << "the file the bot finished is the same file";
  EXPECT_EQ(readAll(folder().file(0)), before);
  EXPECT_EQ(folder().slots(), (std::vector<int>{0})) << "a name is never a path";

  // A stored name that is not one (outside input) is left unused.
  store().setString(MyLevels::nameKey(0), std::string(200, 'z'));
  // An overlong stored name is ignored, not shortened: a typed name of 30 letters is cut to 24,
  // but these 200 give way to the name inside the file.
  EXPECT_EQ(MyLevels::load(engine(), 0)->level.name, "First");
}

TEST_F(MyLevelsTest, ADeletedLevelTakesItsRecordsAndTheNextInItsSlotStartsClean) {
  // Both levels get the same kinds of records, so a delete that cleared too much would show up on
  // slot 1.
  saveLevelWithRecords(0, "Old");
  saveLevelWithRecords(1, "Kept");
  // Without this rename there might be no stored name, and the later check that its key is gone
  // would prove nothing.
  MyLevels::rename(engine(), 0, "Old renamed");
  auto& session = engine().service<scenes::BuilderSession>();
  // Puts the level on the builder's table as saved and unchanged, so the effect of the delete on
  // the session can be seen.
  session.slot = 0;
  session.dirty = false;
  const int number = builder::PlayerLevelFolder::numberOf(0);
  // Confirms that the seeded records are readable first; otherwise finding no medal after the
  // delete would mean little.
  ASSERT_EQ(LevelRecords::bestMedal(store(), 0, number), Medal::Gold);

  MyLevels::remove(engine(), 0);
  EXPECT_FALSE(fs::exists(folder().file(0)));
  EXPECT_FALSE(fs::exists(bestTimes().file(0, number))) << "its ghost";
  // The records and the best time are keyed by level number, the verification and the name by
  // slot, so a delete has to work with both.
  for (const std::string& key : {LevelRecords::medalKey(0, number), LevelRecords::scoreKey(0, number),
                                 LevelRecords::timeKey(0, number), replay::BestTimes::key(0, number),
                                 MyLevels::verifiedKey(0), MyLevels::nameKey(0)}) {
    EXPECT_FALSE(store().hasKey(key)) << key;
  }
  // The slot is an optional that the delete empties, and dirty turns true, so the draft counts as
  // unsaved work.
  EXPECT_FALSE(session.slot) << "the level on the builder's table is no longer saved anywhere";
  EXPECT_TRUE(session.dirty);
  EXPECT_EQ(folder().freeSlot(), 0);
  EXPECT_TRUE(MyLevels::load(engine(), 1)->verified) << "the other level is untouched";
  EXPECT_TRUE(fs::exists(bestTimes().file(0, builder::PlayerLevelFolder::numberOf(1))));

  // A new level in the freed slot: no medal, no time, not verified, its own name.
  builder::LevelDraft fresh;
  fresh.name = "New";
  fresh.pieces.push_back(builder::PieceSettings::defaults(builder::PieceKind::Straight));
  std::string error;
  // Just the file is written this time. Any medal, time, name or verification found below would be
  // left over from the deleted level.
  ASSERT_TRUE(folder().write(0, scenes::DraftLevelFile::write(fresh, number), error)) << error;
  const auto mine = MyLevels::load(engine(), 0);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->level.name, "New");
  EXPECT_FALSE(mine->verified);
  EXPECT_EQ(LevelRecords::bestMedal(store(), 0, number), Medal::None);
  // No time comes back as an empty result, not as zero.
  EXPECT_FALSE(LevelRecords::bestTime(store(), 0, number));
}

// On the screen: RENAME takes typed letters (Escape and Space are the
// field's, not the menu's) and DELETE asks before it deletes.
TEST_F(MyLevelsTest, TheScreenRenamesAndDeletesAfterAsking) {
  saveLevelWithRecords(0, "Mine");
  store().setInt("ConsentAccepted", 1);
  store().setInt("newDownload", 1);
  scenes::registerGameScenes(engine());
  // The splash scene is loaded before the menu because it sets up what lives across scenes.
  engine().loadSceneNow(scenes::kSplash);
  engine().loadSceneNow(scenes::kMenu);
  run(0.6);
  auto& ads = engine().service<ads::AdMediationService>();
  // Clicks by object name and then lets the menu run on before the next step. An ASSERT in here
  // ends the lambda, not the test.
  const auto click = [&](const std::string& name) {
    engine::GameObject* go = engine().find(name);
    ASSERT_TRUE(go && go->getComponent<engine::Button>()) << "no active button " << name;
    ASSERT_TRUE(go->getComponent<engine::Button>()->click()) << name;
    frames(1);
    // A click may bring up an interstitial; it is closed so that it cannot stand in the way of the
    // next click.
    if (ads.interstitialShown()) ads.closeInterstitial();
    run(0.6);
  };
  // A missing object gives "(none)", so a comparison fails with a readable value instead of
  // dereferencing null. An object that is found must have a Text.
  const auto text = [&](const std::string& name) {
    engine::GameObject* go = engine().find(name);
    return go ? go->getComponent<engine::Text>()->text : std::string("(none)");
  };
  auto& input = engine().service<engine::Input>();
  const auto key = [&](engine::Key k) {
    input.pressKey(k);
    frames(1);
    input.releaseKey(k);
    frames(1);
  };
  click("PlayButton");
  click("RacingModeButton");
  click("MyLevelsButton_0");
  ASSERT_EQ(text("MyLevelButton_0_0_Name"), "<b>Mine</b>");

  click("MyLevelButton_0_0_Rename");
  ASSERT_TRUE(engine().find("MyLevels_0_Prompt"));
  // Four backspaces for the four letters of "Mine", the name the field starts with.
  for (int i = 0; i < 4; ++i) key(engine::Key::Backspace);
  input.typeText("Hill climb");
  key(engine::Key::Space);  // typed as a letter above; the menu must not take it
  input.pressBack();
  frames(1);
  EXPECT_FALSE(engine().find("MyLevels_0_Prompt")) << "Escape closes the prompt";
  EXPECT_TRUE(engine().find("MyLevels_0")) << "and only the prompt: My levels stays open";
  EXPECT_FALSE(engine().find("MainMenu")) << "the menu did not go back to its main screen";
  EXPECT_EQ(text("MyLevelButton_0_0_Name"), "<b>Mine</b>") << "closed, nothing renamed";

  // Same four backspaces: the text typed before Escape was thrown away and the field starts from
  // "Mine" again. Had it been kept, letters would remain in front and the final name would not
  // match.
  click("MyLevelButton_0_0_Rename");
  for (int i = 0; i < 4; ++i) key(engine::Key::Backspace);
  input.typeText("Hill climb");
  // Gives the field a frame to take the typed text before Enter confirms it.
  frames(1);
  key(engine::Key::Enter);
  EXPECT_FALSE(engine().find("MyLevels_0_Prompt"));
  // The tile shows the new name at once, without leaving My levels; the next check reads the
  // stored name.
  EXPECT_EQ(text("MyLevelButton_0_0_Name"), "<b>Hill climb</b>");
  EXPECT_EQ(MyLevels::load(engine(), 0)->level.name, "Hill climb");

  click("MyLevelButton_0_0_Delete");
  // The question has to name what is lost along with the level.
  EXPECT_NE(text("MyLevels_0_PromptMessage").find("best time, medal and ghost"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder().file(0))) << "asked first";
  click("MyLevels_0_PromptOk");
  EXPECT_FALSE(fs::exists(folder().file(0)));
  EXPECT_FALSE(engine().find("MyLevelButton_0_0")) << "its tile is gone";
  EXPECT_TRUE(engine().find("MyLevels_0_Empty"));

  // The back key leaves My levels for its level list (not the main menu under My levels).
  input.pressBack();
  frames(1);
  EXPECT_FALSE(engine().find("MyLevels_0"));
  EXPECT_TRUE(engine().find("LevelButton_0_1"));
  EXPECT_FALSE(engine().find("MainMenu"));
}

}  // namespace
