// Files from outside are read only when regular and under their cap, and a
// path to anything else is refused at once, never waited on.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/file/BoundedFile.h"

namespace fs = std::filesystem;
using engine::BoundedFile;

namespace {

// Writes small files, pipes and links into a scratch directory and reads them back through
// BoundedFile::read with a byte cap, checking either the bytes or the exact error text. The
// fixture creates the directory before each test and removes it with its contents afterwards, and
// the process id in its name keeps test processes running side by side apart. A test passes the
// path returned by write() straight to read() or links to it.
class BoundedFileTest : public testing::Test {
protected:
  BoundedFileTest() { fs::create_directories(dir_); }
  ~BoundedFileTest() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before the path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  fs::path dir_ = fs::temp_directory_path() / ("stunt-bounded-" + std::to_string(::getpid()));
};

TEST_F(BoundedFileTest, RegularFilesUpToTheCapAreReadWhole) {
  const struct {
    std::string text;
    std::uintmax_t cap;
  } cases[] = {{"", 10}, {"abc", 10}, {"0123456789", 10}, {std::string("a\0b", 3), 3}};
  for (const auto& c : cases) {
    const BoundedFile r = BoundedFile::read(write("f", c.text), c.cap);
    // bytes is set even for the empty file, and a file exactly as long as its cap is still
    // accepted.
    ASSERT_TRUE(r.bytes) << r.error;
    EXPECT_EQ(*r.bytes, c.text);
  }
}

TEST_F(BoundedFileTest, AFileOverTheCapIsRefusedNamingTheLimit) {
  // One byte too many: 2 * 1024 * 1024 is 2097152, and the file has 2097153.
  const BoundedFile r = BoundedFile::read(write("big", std::string(2 * 1024 * 1024 + 1, 'x')), 2 * 1024 * 1024);
  EXPECT_FALSE(r.bytes);
  EXPECT_EQ(r.error, "is 2097153 bytes, over the limit of 2097152 bytes (2 MiB)");
}

TEST_F(BoundedFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  const fs::path fifo = dir_ / "pipe";
  // A plain blocking open for reading would wait here until a writer appeared, hanging the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << "the test needs a named pipe";  // nobody ever writes to it
  const fs::path zero = dir_ / "zero.json";
  // The link has an ordinary file name but leads to a device that never reaches an end of file.
  fs::create_symlink("/dev/zero", zero);
  const fs::path gone = dir_ / "gone";
  fs::create_symlink(dir_ / "nothing", gone);
  const struct {
    fs::path path;
    std::string error;
  } cases[] = {{fifo, "not a regular file (a named pipe)"},
               {zero, "not a regular file (a device)"},
               {dir_, "not a regular file (a directory)"},
               {gone, "cannot be read: No such file or directory"},
               {dir_ / "missing", "cannot be read: No such file or directory"}};
  for (const auto& c : cases) {
    const BoundedFile r = BoundedFile::read(c.path, 1 << 20);
    EXPECT_FALSE(r.bytes) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
  }
}

TEST_F(BoundedFileTest, ASymlinkToARegularFileIsFollowed) {
  const fs::path link = dir_ / "link.json";
  fs::create_symlink(write("real.json", "{}"), link);
  const BoundedFile r = BoundedFile::read(link, 10);
  ASSERT_TRUE(r.bytes) << r.error;
  EXPECT_EQ(*r.bytes, "{}");
}

}  // namespace
