// The shipped level files are read once per process: a start in a level, the
// menu after it and the level again all build from that one reading.

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/state/GameConstant.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/SceneIndex.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/ShippedLevels.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

class ShippedLevelsTest : public testing_support::EngineFixture {
protected:
  ShippedLevelsTest() {
    // A copy of the levels, so that the test can take them away.
    fs::create_directories(assets_ / "levels");
    for (const auto& entry : fs::directory_iterator(scenes::LevelLoader::defaultFolder())) {
      fs::copy_file(entry.path(), assets_ / "levels" / entry.path().filename());
    }
    setenv("STUNT_DRIVE_ASSETS", assets_.c_str(), 1);
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
  }
  ~ShippedLevelsTest() override {
    unsetenv("STUNT_DRIVE_ASSETS");
    fs::remove_all(assets_);
  }
  fs::path assets_ = fs::temp_directory_path() / ("stunt-shipped-" + std::to_string(::getpid()));
};

TEST_F(ShippedLevelsTest, EachFileIsReadOnceForTheWholeRun) {
  scenes::startInLevel(engine(), 0, 3, 0);
  run(1);
  ASSERT_NE(engine().find("Level_0_3"), nullptr) << "the level was built from the copy";
  const std::size_t levels = scenes::ShippedLevels::get().levels.size();
  const auto files = static_cast<std::size_t>(std::distance(fs::directory_iterator(assets_ / "levels"), fs::directory_iterator()));
  ASSERT_EQ(levels, files) << "every shipped level file was read";
  ASSERT_GE(levels, 30u) << "fifteen levels a mode";

  // Gone from the disk: what the menu and the next level show was read before.
  for (const auto& entry : fs::directory_iterator(assets_ / "levels")) fs::remove(entry.path());
  engine().loadScene(scenes::kMenu);
  run(1);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  EXPECT_NE(scene().findByName("LevelButton_0_15"), nullptr) << "the menu lists the levels read at start";
  EXPECT_NE(scene().findByName("LevelButton_1_15"), nullptr);
  engine().loadScene(scenes::kGameplay);
  run(1);
  EXPECT_NE(engine().find("Level_0_3"), nullptr);
  EXPECT_EQ(&scenes::ShippedLevels::get(), &scenes::ShippedLevels::get());
}

}  // namespace
