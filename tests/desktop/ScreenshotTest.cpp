// Saving a screenshot: every write error is a failure, and nothing is created
// beyond the file asked for.

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "desktop/Screenshot.h"

namespace fs = std::filesystem;
using desktop::Screenshot;

namespace {

Screenshot smallPicture() {
  Screenshot s;
  s.width = 4;
  s.height = 2;
  s.rgba.assign(4 * 2 * 4, 200);
  return s;
}

TEST(Screenshot, SavesAPngWhereAsked) {
  const fs::path file = fs::temp_directory_path() / ("shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(smallPicture().savePng(file));
  EXPECT_GT(fs::file_size(file), 8u);
  fs::remove(file);
}

TEST(Screenshot, AFullDeviceIsAFailure) { EXPECT_FALSE(smallPicture().savePng("/dev/full")); }

TEST(Screenshot, AMissingFolderIsRefusedNotCreated) {
  const fs::path folder = fs::temp_directory_path() / ("no-such-folder-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  EXPECT_FALSE(smallPicture().savePng(folder / "deeper" / "shot.png"));
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
