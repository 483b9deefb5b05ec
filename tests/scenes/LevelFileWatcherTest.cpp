// A level file played straight from disk and watched: a save rebuilds the
// level, a bad save shows the loader's message on screen and keeps what plays,
// a mended file plays again.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/levels/LevelFileWatcher.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

/// A small level of mode 1, number 7, with `boxes` track pieces and `clock` seconds.
std::string levelText(int boxes, const std::string& clock = "60") {
  std::string pieces;
  for (int i = 0; i < boxes; ++i) {
    pieces += (i ? ", " : "") + std::string(R"({"shape": "box", "position": [0, -0.5, )") + std::to_string(i * 40) +
              R"(], "size": [12, 1, 40]})";
  }
  return R"({"format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "Draft", "mode": 1, "number": 7, "totalTime": )" + clock +
         R"(, "spawnPoint": {"position": [0, 1, 0]}, "drivingLine": [[0, 1, 0], [0, 1, 100]],)" +
         R"( "fallVolumes": [{"position": [0, -6, 100], "size": [400, 4, 400]}], "pieces": [)" + pieces + "]}";
}

class LevelFileWatcherTest : public testing_support::EngineFixture {
protected:
  LevelFileWatcherTest() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    fs::create_directories(dir_);
  }
  ~LevelFileWatcherTest() override { fs::remove_all(dir_); }

  void write(const std::string& text) { std::ofstream(file_, std::ios::trunc) << text; }
  scenes::LevelFileWatcher& watcher() { return engine().service<scenes::LevelFileWatcher>(); }
  /// Opens the file as a windowed run does, and starts its level when it loads.
  void open() {
    watcher().open(file_, true);
    watcher().startPlaying(0);
  }
  engine::GameObject* panel() { return engine().find("LevelFileError"); }
  std::string panelMessage() {
    engine::GameObject* go = engine().find("LevelFileErrorMessage");
    return go ? go->getComponent<engine::Text>()->text : "";
  }
  bool hasPiece(int i) { return engine().find("Piece" + std::to_string(i)) != nullptr; }

  fs::path dir_ = fs::temp_directory_path() / ("stunt-drive-watch-" + std::to_string(::getpid()));
  fs::path file_ = dir_ / "draft.json";
};

TEST_F(LevelFileWatcherTest, SavingTheFileRebuildsTheLevel) {
  write(levelText(1));
  open();
  run(1);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  EXPECT_NE(engine().find("Level_1_7"), nullptr);
  EXPECT_EQ(engine().find("Level_1_1"), nullptr) << "only the file's level is built";
  EXPECT_TRUE(hasPiece(0));
  EXPECT_FALSE(hasPiece(1));
  object("LeftFromBefore");

  write(levelText(2));
  run(1);
  EXPECT_EQ(watcher().reloads(), 1);
  EXPECT_EQ(engine().find("LeftFromBefore"), nullptr) << "the scene was built again";
  EXPECT_TRUE(hasPiece(1)) << "from the file as saved";
  EXPECT_EQ(panel(), nullptr);

  run(2);
  EXPECT_EQ(watcher().reloads(), 1) << "an unchanged file is not reloaded again";
}

TEST_F(LevelFileWatcherTest, BadSaveShowsTheErrorAndKeepsPlayingUntilMended) {
  write(levelText(1));
  open();
  run(1);
  object("LeftFromBefore");

  write(levelText(1, "\"soon\""));
  run(1);
  ASSERT_NE(panel(), nullptr) << "the loader's message is on screen";
  EXPECT_NE(panelMessage().find("totalTime: expected a number"), std::string::npos) << panelMessage();
  EXPECT_NE(panelMessage().find(file_.string()), std::string::npos) << panelMessage();
  EXPECT_NE(engine().find("LeftFromBefore"), nullptr) << "the level that plays is kept";
  EXPECT_TRUE(hasPiece(0));
  EXPECT_EQ(watcher().reloads(), 0);

  fs::remove(file_);  // an editor that writes a new file in its place
  run(1);
  ASSERT_NE(panel(), nullptr);
  EXPECT_NE(panelMessage().find("cannot be read"), std::string::npos) << panelMessage();

  write(levelText(3));
  run(1);
  EXPECT_EQ(panel(), nullptr) << "the panel goes once the file loads";
  EXPECT_EQ(watcher().reloads(), 1);
  EXPECT_TRUE(hasPiece(2));
}

TEST_F(LevelFileWatcherTest, BadFileAtStartWaitsInTheMenusThenPlaysOnceMended) {
  write("{\"format\": 1, \"name\": \"Draft\", \"mode\": 1, \"number\": 7, \"spawnPoint\": {\"position\": [0, 1]}}");
  open();
  run(1);
  ASSERT_NE(panel(), nullptr);
  EXPECT_NE(panelMessage().find("spawnPoint.position: expected an array of 3 numbers"), std::string::npos)
      << panelMessage();
  run(8);  // the splash hands over to the menu; the message stays with it
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  EXPECT_NE(panel(), nullptr);

  write(levelText(1));
  run(1);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  EXPECT_EQ(GameConstant::selectedMode, 1);
  EXPECT_EQ(store().getInt("Selected_level", 0), 7);
  EXPECT_NE(engine().find("Level_1_7"), nullptr);
}

}  // namespace
