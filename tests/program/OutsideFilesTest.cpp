// Files named on the command line are read only when they are regular files
// under their cap: a device, a pipe or a huge file gets one line and exit 2,
// at once, never a hang or a crash.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/RunProgram.h"

namespace fs = std::filesystem;
using testing_support::runProgram;

namespace {

class OutsideFiles : public ::testing::Test {
protected:
  OutsideFiles() {
    fs::create_directories(dir_);
    // Nobody ever writes to it: a read would wait for ever.
    EXPECT_EQ(::mkfifo(fifo_.c_str(), 0600), 0) << "the test needs a named pipe";
    fs::create_symlink("/dev/zero", zero_);
    std::ofstream(big_) << std::string(9 * 1024 * 1024, '#');
  }
  ~OutsideFiles() override { fs::remove_all(dir_); }

  fs::path dir_ = fs::temp_directory_path() / ("stunt-drive-outside-" + std::to_string(::getpid()));
  fs::path fifo_ = dir_ / "pipe.txt";
  fs::path zero_ = dir_ / "zero.json";
  fs::path big_ = dir_ / "big.json";
};

TEST_F(OutsideFiles, ADeviceAPipeOrAHugeFileIsRefusedWithOneLine) {
  const struct {
    std::string option;
    fs::path file;
    std::string says;
  } cases[] = {
      {"--script", "/dev/zero", "/dev/zero: cannot read the input script: not a regular file (a device)"},
      {"--script", zero_, "not a regular file (a device)"},
      {"--script", fifo_, "not a regular file (a named pipe)"},
      {"--script", big_, "is 9437184 bytes, over the limit of 1048576 bytes (1 MiB)"},
      {"--level-file", big_, "is 9437184 bytes, over the limit of 8388608 bytes (8 MiB)"},
  };
  for (const auto& c : cases) {
    auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", c.option, c.file.string(), "--data-dir", dir_.string()});
    EXPECT_EQ(r.exitCode, 2) << c.option << " " << c.file << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

}  // namespace
