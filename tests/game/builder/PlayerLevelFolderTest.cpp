// The player's level files: names made by the game, written whole.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/builder/PlayerLevelFolder.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

// Gives each test a scratch directory of its own and points the engine's folder service at a
// subfolder of it.
class PlayerLevelFolderTest : public testing_support::EngineFixture {
protected:
  PlayerLevelFolderTest() {
    // The test's name keeps the cases apart; clearing first removes what an interrupted run under
    // the same name left behind.
    dir = fs::temp_directory_path() / ("stunt-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // "levels" is deliberately not created: listing must cope with a missing folder, and the first
    // write has to make it.
    folder().folder = dir / "levels";
  }
  ~PlayerLevelFolderTest() override { fs::remove_all(dir); }
  builder::PlayerLevelFolder& folder() { return engine().service<builder::PlayerLevelFolder>(); }
  fs::path dir;
};

TEST_F(PlayerLevelFolderTest, WritesWholeFilesInTheirSlotsAndFindsTheNextFree) {
  std::string error;
  EXPECT_TRUE(folder().slots().empty());  // no folder yet
  ASSERT_TRUE(folder().write(0, "{\"a\": 1}", error)) << error;
  ASSERT_TRUE(folder().write(2, "{}", error)) << error;
  ASSERT_TRUE(folder().write(0, "{\"a\": 2}", error)) << error;  // over the old one
  EXPECT_EQ(folder().slots(), (std::vector<int>{0, 2}));
  // Slots 0 and 2 are taken, so the gap between them is handed out before 3.
  EXPECT_EQ(folder().freeSlot(), 1);
  std::ifstream in(folder().file(0));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"a\": 2}");
  // Nothing is left beside the files.
  int entries = 0;
  // Each regular file adds one, so a temporary file left by any of the three writes would raise
  // the count above 2.
  for (const auto& e : fs::directory_iterator(folder().folder)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 2);
  EXPECT_TRUE(folder().remove(2));
  EXPECT_EQ(folder().slots(), (std::vector<int>{0}));
}

TEST_F(PlayerLevelFolderTest, OnlyTheGamesOwnNamesAreSlots) {
  fs::create_directories(folder().folder);
  // Only level_4.json counts. A leading zero, a sign, a missing number or a suffix after .json
  // rules a name out, and 499 is well formed but still no slot.
  for (const char* name : {"level_07.json", "level_-1.json", "level_499.json", "level_3.json.tmp-12", "notes.json",
                           "level_.json", "level_4.json"}) {
    std::ofstream(folder().folder / name) << "{}";
  }
  EXPECT_EQ(folder().slots(), (std::vector<int>{4}));
  std::string error;
  // kSlots itself is already out of range, and the refusal must come with a message.
  EXPECT_FALSE(folder().write(builder::PlayerLevelFolder::kSlots, "{}", error));
  EXPECT_FALSE(error.empty());
}

TEST(PlayerLevelNumbers, PlayerLevelsAreNumberedApartFromTheShippedOnes) {
  using builder::PlayerLevelFolder;
  // Slot to level number and back must return the same slot; a number outside the players' range,
  // or the test drive's, gives an empty result.
  EXPECT_EQ(PlayerLevelFolder::slotOf(PlayerLevelFolder::numberOf(7)), 7);
  EXPECT_FALSE(PlayerLevelFolder::slotOf(15));
  EXPECT_FALSE(PlayerLevelFolder::slotOf(PlayerLevelFolder::kTestDriveNumber));
}
