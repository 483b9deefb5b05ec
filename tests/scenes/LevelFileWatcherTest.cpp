// A level file played straight from disk and watched: a save rebuilds the
// level, a bad save shows the loader's message on screen and keeps what plays,
// a mended file plays again.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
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
  // The game's static state outlives a single test, so it is reset before anything is loaded. The
  // scenes have to be registered before a test starts a level.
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
  /// Runs `seconds`, then on until a load the watcher started on its worker
  /// is taken up and the scene it asks for is built.
  void runAndSettle(double seconds) {
    run(seconds);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (watcher().loading() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      frames(1);
    }
    ASSERT_FALSE(watcher().loading()) << "the load never finished";
    frames(2);
  }

  fs::path dir_ = fs::temp_directory_path() / ("stunt-drive-watch-" + std::to_string(::getpid()));
  // Built from the folder path, so it must stay declared after it: members are initialised in the
  // order of their declaration.
  fs::path file_ = dir_ / "draft.json";
};

TEST_F(LevelFileWatcherTest, SavingTheFileRebuildsTheLevel) {
  write(levelText(1));
  open();
  runAndSettle(1);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  EXPECT_NE(engine().find("Level_1_7"), nullptr);
  EXPECT_EQ(engine().find("Level_1_1"), nullptr) << "only the file's level is built";
  EXPECT_TRUE(hasPiece(0));
  EXPECT_FALSE(hasPiece(1));
  object("LeftFromBefore");

  write(levelText(2));
  runAndSettle(1);
  EXPECT_EQ(watcher().reloads(), 1);
  EXPECT_EQ(engine().find("LeftFromBefore"), nullptr) << "the scene was built again";
  EXPECT_TRUE(hasPiece(1)) << "from the file as saved";
  EXPECT_EQ(panel(), nullptr);

  runAndSettle(2);
  EXPECT_EQ(watcher().reloads(), 1) << "an unchanged file is not reloaded again";
}

TEST_F(LevelFileWatcherTest, BadSaveShowsTheErrorAndKeepsPlayingUntilMended) {
  write(levelText(1));
  open();
  runAndSettle(1);
  object("LeftFromBefore");

  write(levelText(1, "\"soon\""));
  runAndSettle(1);
  ASSERT_NE(panel(), nullptr) << "the loader's message is on screen";
  EXPECT_NE(panelMessage().find("totalTime: expected a number"), std::string::npos) << panelMessage();
  EXPECT_NE(panelMessage().find(file_.string()), std::string::npos) << panelMessage();
  EXPECT_NE(engine().find("LeftFromBefore"), nullptr) << "the level that plays is kept";
  EXPECT_TRUE(hasPiece(0));
  EXPECT_EQ(watcher().reloads(), 0);

  fs::remove(file_);  // an editor that writes a new file in its place
  runAndSettle(1);
  ASSERT_NE(panel(), nullptr);
  EXPECT_NE(panelMessage().find("cannot be read"), std::string::npos) << panelMessage();

  write(levelText(3));
  runAndSettle(1);
  EXPECT_EQ(panel(), nullptr) << "the panel goes once the file loads";
  EXPECT_EQ(watcher().reloads(), 1);
  EXPECT_TRUE(hasPiece(2));
}

TEST_F(LevelFileWatcherTest, BadFileAtStartWaitsInTheMenusThenPlaysOnceMended) {
  write("{\"format\": 1, \"name\": \"Draft\", \"mode\": 1, \"number\": 7, \"spawnPoint\": {\"position\": [0, 1]}}");
  open();
  runAndSettle(1);
  ASSERT_NE(panel(), nullptr);
  EXPECT_NE(panelMessage().find("spawnPoint.position: expected an array of 3 numbers"), std::string::npos)
      << panelMessage();
  run(8);  // the splash hands over to the menu; the message stays with it
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  EXPECT_NE(panel(), nullptr);

  write(levelText(1));
  runAndSettle(1);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  EXPECT_EQ(GameConstant::selectedMode, 1);
  EXPECT_EQ(store().getInt("Selected_level", 0), 7);
  EXPECT_NE(engine().find("Level_1_7"), nullptr);
}

}  // namespace

namespace {

TEST_F(LevelFileWatcherTest, APipeADeviceOrAnOversizedFileIsRefusedWithoutStoppingTheGame) {
  write(levelText(1));
  open();
  runAndSettle(1);
  object("LeftFromBefore");
  const fs::path big = dir_ / "big.json";
  std::ofstream(big) << std::string(scenes::LevelLoader::kMaxFileBytes + 1, ' ');
  const struct {
    std::function<void(const fs::path&)> saveAs;
    std::string says;
  } cases[] = {
      // Nobody ever writes to the pipe: reading it would wait for ever.
      {[](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file (a named pipe)"},
      // Reading it would never end, and fill the memory on the way.
      {[](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "not a regular file (a device)"},
      {[&](const fs::path& f) { fs::create_symlink(big, f); }, "over the limit of 8388608 bytes (8 MiB)"},
  };
  for (const auto& c : cases) {
    fs::remove(file_);
    c.saveAs(file_);
    runAndSettle(1);
    ASSERT_NE(panel(), nullptr) << c.says;
    EXPECT_NE(panelMessage().find(c.says), std::string::npos) << panelMessage();
    EXPECT_NE(engine().find("LeftFromBefore"), nullptr) << "the level that plays is kept";
  }
  fs::remove(file_);
  write(levelText(2));
  runAndSettle(1);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(watcher().reloads(), 1);
}

TEST_F(LevelFileWatcherTest, ALongFileIsReadOffTheFrameWhileTheOldLevelPlays) {
  write(levelText(1));
  open();
  runAndSettle(1);
  object("LeftFromBefore");

  // Some megabytes of pieces that end in a slip: read and parsed whole before
  // the slip is found.
  std::string text = levelText(30000);
  text.back() = ',';
  write(text);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!watcher().loading() && std::chrono::steady_clock::now() < giveUp) frames(1);
  ASSERT_TRUE(watcher().loading()) << "the change was never seen";
  int framesWhileLoading = 0;
  while (watcher().loading() && std::chrono::steady_clock::now() < giveUp) {
    frames(1);
    ++framesWhileLoading;
    ASSERT_NE(engine().find("LeftFromBefore"), nullptr) << "the old level plays on";
  }
  EXPECT_GT(framesWhileLoading, 1) << "the game's frames went on while the file was read";
  runAndSettle(0);
  ASSERT_NE(panel(), nullptr);
  EXPECT_NE(panelMessage().find("not valid JSON"), std::string::npos) << panelMessage();
  EXPECT_NE(engine().find("LeftFromBefore"), nullptr);
}

}  // namespace
