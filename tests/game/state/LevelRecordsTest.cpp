// The best medal, score and time of each level: only ever improved, kept in
// the save file across a restart, and a bad stored value is no record.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/state/LevelRecords.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/engine/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

TEST(LevelRecords, ARecordIsOnlyEverImproved) {
  engine::MemoryStore store;
  store.setInts(LevelRecords::improvements(store, 1, 4, Medal::Silver, 1200, 42.5f));
  struct Case {
    const char* what;
    Medal medal;
    int score;
    float seconds;
    Medal bestMedal;
    int bestScore;
    float bestTime;
  };
  // Each run after the first, in order, and the records it leaves.
  const Case runs[] = {
      {"worse in every way", Medal::Bronze, 800, 50.0f, Medal::Silver, 1200, 42.5f},
      {"no medal, no score", Medal::None, 0, 70.0f, Medal::Silver, 1200, 42.5f},
      {"a better score only", Medal::Bronze, 1500, 48.0f, Medal::Silver, 1500, 42.5f},
      {"gold and faster", Medal::Gold, 100, 30.25f, Medal::Gold, 1500, 30.25f},
      {"silver again", Medal::Silver, 900, 41.0f, Medal::Gold, 1500, 30.25f},
  };
  for (const Case& run : runs) {
    store.setInts(LevelRecords::improvements(store, 1, 4, run.medal, run.score, run.seconds));
    EXPECT_EQ(LevelRecords::bestMedal(store, 1, 4), run.bestMedal) << run.what;
    EXPECT_EQ(LevelRecords::bestScore(store, 1, 4), run.bestScore) << run.what;
    ASSERT_TRUE(LevelRecords::bestTime(store, 1, 4)) << run.what;
    EXPECT_NEAR(*LevelRecords::bestTime(store, 1, 4), run.bestTime, 0.001f) << run.what;
  }
  // Records are the level's own: the same number in the other mode has none.
  EXPECT_EQ(LevelRecords::bestMedal(store, 0, 4), Medal::None);
  EXPECT_FALSE(LevelRecords::bestTime(store, 0, 4));
  EXPECT_TRUE(LevelRecords::improvements(store, 1, 4, Medal::Gold, 1500, 30.25f).empty()) << "an equal run changes nothing";
}

TEST(LevelRecords, KeptInTheSaveFileAcrossARestart) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-records-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    auto store = engine::SqliteStore::open(dir / "stunt-drive.db");
    ASSERT_TRUE(store);
    store->setInts(LevelRecords::improvements(*store, 0, 7, Medal::Gold, 2400, 31.5f));
  }
  {
    auto store = engine::SqliteStore::open(dir / "stunt-drive.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(LevelRecords::bestMedal(*store, 0, 7), Medal::Gold);
    EXPECT_EQ(LevelRecords::bestScore(*store, 0, 7), 2400);
    ASSERT_TRUE(LevelRecords::bestTime(*store, 0, 7));
    EXPECT_NEAR(*LevelRecords::bestTime(*store, 0, 7), 31.5f, 0.001f);
    // A slower bronze after the restart keeps the gold.
    store->setInts(LevelRecords::improvements(*store, 0, 7, Medal::Bronze, 10, 60.0f));
  }
  auto store = engine::SqliteStore::open(dir / "stunt-drive.db");
  ASSERT_TRUE(store);
  EXPECT_EQ(LevelRecords::bestMedal(*store, 0, 7), Medal::Gold);
  EXPECT_EQ(LevelRecords::bestScore(*store, 0, 7), 2400);
  store.reset();
  fs::remove_all(dir);
}

TEST(LevelRecords, AStoredValueOutOfItsRangeIsNoRecord) {
  engine::MemoryStore store;
  store.setInt(LevelRecords::medalKey(0, 2), 7);
  store.setInt(LevelRecords::scoreKey(0, 2), -50);
  store.setInt(LevelRecords::timeKey(0, 2), 0);
  EXPECT_EQ(LevelRecords::bestMedal(store, 0, 2), Medal::None);
  EXPECT_EQ(LevelRecords::bestScore(store, 0, 2), 0);
  EXPECT_FALSE(LevelRecords::bestTime(store, 0, 2));
  // The next run writes good records over them.
  store.setInts(LevelRecords::improvements(store, 0, 2, Medal::Bronze, 300, 44.0f));
  EXPECT_EQ(store.getInt(LevelRecords::medalKey(0, 2)), 1);
  EXPECT_EQ(store.getInt(LevelRecords::scoreKey(0, 2)), 300);
  EXPECT_EQ(store.getInt(LevelRecords::timeKey(0, 2)), 44000);
}

TEST(LevelRecords, TheBestRunKeepersTimeIsReadFirst) {
  engine::MemoryStore store;
  store.setInt(LevelRecords::timeKey(1, 3), 20000);
  store.setFloat("BestTime_1_3", 18.75f);
  ASSERT_TRUE(LevelRecords::bestTime(store, 1, 3));
  EXPECT_FLOAT_EQ(*LevelRecords::bestTime(store, 1, 3), 18.75f);
  store.setFloat("BestTime_1_3", -2.0f);  // not a time: the level's own is read
  EXPECT_FLOAT_EQ(*LevelRecords::bestTime(store, 1, 3), 20.0f);
}

}  // namespace
