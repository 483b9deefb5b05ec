// The paint shop in the real program: a fresh install clicked into the
// showroom buys its second colour with the welcome gift, and the save file
// holds the purchase and the balance after the program ends.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/engine/store/SqliteStore.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

TEST(PaintShop, AColourBoughtWithTheWelcomeGiftIsInTheSaveAfterTheRun) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-paint-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--script", "tests/scripts/showroom_paint.txt",
                                                            "--seconds", "9", "--data-dir", dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream file(dir / "stunt-drive.log");
  const std::string log((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(log.find("input script"), std::string::npos) << "every scripted click found its control\n" << log;
  EXPECT_NE(log.find("colour 1 of vehicle 0 bought for 500 coins"), std::string::npos) << log;
  {
    auto save = engine::SqliteStore::open(dir / "stunt-drive.db");
    EXPECT_EQ(save->getInt("COLOR_STATUS_0_1"), 1);
    EXPECT_EQ(save->getInt("totalCoins_Earned", -1), 0) << "the welcome gift paid for it";
    EXPECT_FALSE(save->hasKey("DECLE_STATUS_0_2")) << "a decal previewed is not bought";
  }
  fs::remove_all(dir);
}

}  // namespace
