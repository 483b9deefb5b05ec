/*
 * Checks two device implementations: the desktop one, with its address filter and its launching of
 * an opener, and the one that just notes requests. Launching is tested end to end: a shell script
 * named xdg-open sits in a private directory at the head of PATH, the device starts it, and the
 * test reads back the arguments it wrote. PATH belongs to the whole process, so the fixture saves
 * it before a test and puts it back afterwards. The opener runs alongside the test, which
 * therefore waits for its output file.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/engine/device/DesktopDevice.h"
#include "platform/engine/device/RecordingDevice.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct AddressCase {
  std::string address;
  bool openable;
};

class OpenableAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddress, OnlyWebAndMailAddressesWithoutControlCharacters) {
  EXPECT_EQ(isOpenableAddress(GetParam().address), GetParam().openable);
}

// UTF-8 text such as ß passes, but the bytes c2 9b encode the control character U+009B and are
// refused. That literal is split because a hex escape would otherwise swallow the digits 31. The
// last case gives a length of 26 so that the NUL at index 20 and text after it stay in the string;
// without it the string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableAddress,
    ::testing::Values(AddressCase{"https://example.com", true}, AddressCase{"http://example.com/a?b=1&c=$(x)", true},
                      AddressCase{"HTTPS://EXAMPLE.COM/", true}, AddressCase{"mailto:team@example.com", true},
                      AddressCase{"MailTo:team@example.com?subject=Stunt%20Drive", true},
                      AddressCase{"https://example.com/straße", true}, AddressCase{"", false},
                      AddressCase{"https://", false}, AddressCase{"mailto:", false},
                      AddressCase{"http:example.com", false}, AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:alert(1)", false}, AddressCase{"ftp://example.com", false},
                      AddressCase{"example.com", false}, AddressCase{"/usr/bin/xterm", false},
                      AddressCase{"--help", false}, AddressCase{"-https://example.com", false},
                      AddressCase{" https://example.com", false}, AddressCase{"xhttps://example.com", false},
                      AddressCase{"https://example.com/\n--manual", false},
                      AddressCase{"https://example.com/\ttab", false}, AddressCase{"https://example.com/\x7f", false},
                      AddressCase{"https://example.com/\xc2\x9b" "31m", false},
                      AddressCase{std::string("https://example.com/\0hidden", 26), false}));

// Puts a stand-in xdg-open first on PATH; it writes its arguments to a file.
class FakeOpener : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id plus counter gives each test its own directory, also when several test processes
    // run at once.
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() / ("stunt-device-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
    const fs::path script = dir_ / "xdg-open";
    // The script writes to args.tmp and then renames it, so once args exists it is complete. It
    // prints the argument count and then each argument, each followed by a bar: one argument u
    // gives 1|u|. The temporary stream closes at the end of this statement, before the script can
    // be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << (dir_ / "args.tmp").string() << "'\nmv '"
                          << (dir_ / "args.tmp").string() << "' '" << output().string() << "'\n";
    // Without the execute bit the PATH lookup would not run the script.
    fs::permissions(script, fs::perms::owner_all);
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    const char* path = std::getenv("PATH");
    oldPath_ = path != nullptr ? path : "";
    setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    // With an error code, a failed cleanup does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path output() const { return dir_ / "args"; }

  /// What the opener was given, once it has run (empty if it never does).
  std::string waitForArguments() const {
    // Polls up to 500 times at 10 ms, so it gives up after about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(output()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(output());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
  std::string oldPath_;
};

TEST_F(FakeOpener, AnAddressReachesTheOpenerAsOneUntouchedArgument) {
  DesktopDevice device;
  // Holds characters a shell would act on. Had the address gone through a shell, the touch command
  // would leave a file named pwned in the current directory.
  const std::string address = "https://example.com/?a=1&b=$(touch pwned);c='x' \"y\"";
  device.openURL(address);
  EXPECT_EQ(device.runningOpeners(), 1u);
  EXPECT_EQ(waitForArguments(), "1|" + address + "|");
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(FakeOpener, ARefusedAddressStartsNothing) {
  DesktopDevice device;
  device.openURL("file:///etc/passwd");
  device.openURL("--version");
  EXPECT_EQ(device.runningOpeners(), 0u);
  // There is no event to wait for when nothing should happen, so a wrongly started opener gets 50
  // ms to leave its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(output()));
}

TEST(DesktopDeviceTest, AnswersForTheDesktop) {
  DesktopDevice device;
  EXPECT_EQ(device.screenWidth(), 1280);
  EXPECT_EQ(device.screenHeight(), 720);
  EXPECT_EQ(device.screenDpi(), 96.0f);
  EXPECT_GT(device.systemMemoryMB(), 0);
  EXPECT_EQ(device.platformName(), "Linux");
  EXPECT_EQ(device.packageIdentifier(), "com.stuntdrive.game");
  EXPECT_EQ(device.productName(), "Stunt Drive");

  device.setScreenSize(1920, 1080, 144.0f);
  // A zero width or a negative dpi refuses the whole call. The 800 by 600 of the next call is not
  // taken either, so 1920 by 1080 at 144 stays.
  device.setScreenSize(0, 1080, 144.0f);
  device.setScreenSize(800, 600, -1.0f);
  EXPECT_EQ(device.screenWidth(), 1920);
  EXPECT_EQ(device.screenHeight(), 1080);
  EXPECT_EQ(device.screenDpi(), 144.0f);

  EXPECT_FALSE(device.quitRequested());
  device.quit();
  EXPECT_TRUE(device.quitRequested());
}

TEST(RecordingDeviceTest, RecordsWhatTheGameAskedFor) {
  RecordingDevice device;
  EXPECT_EQ(device.screenWidth(), 1280);
  EXPECT_EQ(device.screenHeight(), 720);
  EXPECT_EQ(device.screenDpi(), 96.0f);
  EXPECT_EQ(device.packageIdentifier(), DesktopDevice().packageIdentifier());

  device.openURL("https://example.com/more-games");
  // The desktop device refuses this address; here it is recorded all the same, in call order, so a
  // test sees exactly what was asked for.
  device.openURL("file:///not/checked/here");
  device.vibrate();
  device.vibrate();
  device.quit();
  device.setScreenSize(1600, 800, 320.0f);
  EXPECT_EQ(device.openedUrls, (std::vector<std::string>{"https://example.com/more-games", "file:///not/checked/here"}));
  EXPECT_EQ(device.vibrations, 2);
  EXPECT_TRUE(device.quitRequested());
  EXPECT_EQ(device.screenWidth(), 1600);
  EXPECT_EQ(device.screenDpi(), 320.0f);
}

}  // namespace
}  // namespace engine
