// The game binary end to end: a headless start, its command line and its errors.

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/RunProgram.h"

namespace fs = std::filesystem;
using testing_support::runProgram;

namespace {

// Starts the built game as a child process and judges it from outside, by its exit code, its
// printed output and the files it leaves in its data directory. freshDir gives such a directory a
// path made of a test's own name and the process id, and deletes what is there without creating
// it, so a run begins with no save or log. The tests expect exit 0 when the game ran to its end, 2
// when the command line or script is refused, and 1 when a screenshot cannot be written. Tests
// about an existing save first run the game for one frame to create the database, then open it
// through SQLite before the run they judge.
fs::path freshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("stunt-drive-test-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

TEST(CommandLine, HeadlessRunGoesFromSplashToMenuAndLogsBoth) {
  const fs::path dir = freshDir("headless");
  auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--seconds", "2", "--data-dir", dir.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::ifstream log(dir / "stunt-drive.log");
  // The empty braces stand for the end-of-stream iterator, so the whole log is read. A log that
  // was never written gives an empty string, and the searches below then fail and print it.
  std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("Scene loaded: 0 (Splash)"), std::string::npos) << text;
  EXPECT_NE(text.find("Scene loaded: 1 (Menu)"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(dir / "stunt-drive.db"));
  fs::remove_all(dir);
}

TEST(CommandLine, HelpListsEveryOption) {
  auto r = runProgram(STUNT_DRIVE_BINARY, {"--help"});
  EXPECT_EQ(r.exitCode, 0);
  // The options are listed by hand, so a new one is covered only once its name is added here. The
  // search runs over the whole help text and does not care about order.
  for (const char* option : {"--headless", "--seconds", "--frames", "--script", "--data-dir", "--log-level", "--help"}) {
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
  }
}

TEST(CommandLine, HeadlessRunLoadsNoWindowSoundOrGpuLibrary) {
  const fs::path dir = freshDir("headless-libraries");
  // The dynamic loader lists every library it starts.
  auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--frames", "1", "--data-dir", dir.string()}, {"LD_DEBUG=libs"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // These two checks keep the test from passing on nothing: with no loader report in the output,
  // none of the names below would be found and every check in the loop would hold. They are fatal
  // for that reason.
  ASSERT_NE(r.output.find("calling init:"), std::string::npos) << "the loader reported nothing:\n" << r.output;
  ASSERT_NE(r.output.find("libsqlite3"), std::string::npos) << "the game's own libraries are listed:\n" << r.output;
  // Names are matched as substrings, so a versioned file such as libSDL2-2.0.so.0 counts as well.
  // A library named here must stay out of the game binary's own link dependencies, since the
  // loader would then report it even for a single headless frame.
  for (const char* library : {"stunt-drive-window", "libSDL2", "libepoxy", "libGL", "libEGL", "libX11", "libasound",
                              "libpulse", "libwayland"}) {
    EXPECT_EQ(r.output.find(library), std::string::npos) << library << " loaded headless";
  }
  fs::remove_all(dir);
}

TEST(CommandLine, BadInputGivesOneLineErrorAndNonZeroExit) {
  struct Case {
    std::vector<std::string> args;
    // A fragment of the expected message, not the whole line; it should name the option or value
    // at fault so that another error cannot satisfy the case.
    std::string says;
  };
  // 18446744073709551615 is 2^64 - 1, which would become -1 if cut to a signed 32-bit number;
  // 1e400 is too large for a double, while -1.7976931348623157e308 is still finite and so must
  // fail on its range instead. The row for level 16 depends on the level files: adding a sixteenth
  // level to mode 0 makes that input valid and the row fail. The rows that list only levels 1 and
  // 2 match the start of a longer list and are not affected.
  const std::vector<Case> cases = {
      {{"--no-such-option"}, "--no-such-option"},
      {{"--headless", "--seconds", "-3"}, "--seconds"},
      {{"--headless", "--data-dir", "/proc/stunt-drive-cannot-be-here"}, "data directory"},
      {{"--headless", "--log-level", "loud"}, "--log-level"},
      // Numbers that are not finite would never end the run.
      {{"--headless", "--seconds", "nan"}, "--seconds: value nan is not a finite number"},
      {{"--headless", "--seconds", "1e400"}, "--seconds: value 1e400 is not a finite number"},
      {{"--screenshot", "shot.png", "--at", "nan"}, "--at: value nan is not a finite number"},
      // Range errors quote the value typed and the real bounds.
      {{"--headless", "--seconds", "-1.7976931348623157e308"}, "value -1.7976931348623157e308 must be above 0"},
      {{"--headless", "--at", "-0.5", "--screenshot", "shot.png"}, "value -0.5 must be at least 0"},
      {{"--headless", "--frames", "18446744073709551615"}, "not in range 1 to 2147483647"},
      {{"--headless", "--level", "18446744073709551615"}, "not in range 0 to 999"},
      // A level the mode does not have.
      {{"--headless", "--mode", "0", "--level", "99"}, "--level 99: mode 0 has levels 1, 2"},
      {{"--headless", "--mode", "1", "--level", "0"}, "--level 0: mode 1 has levels 1, 2"},
      {{"--headless", "--level", "16"}, "--level 16: mode 0 has levels 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15"},
      // Options that would otherwise be silently ignored.
      {{"--headless", "--at", "1"}, "--at requires --screenshot"},
      // The screenshot makes no folders.
      {{"--screenshot", "/stunt-drive-no-such-folder/shot.png"}, "folder /stunt-drive-no-such-folder does not exist"},
      // An empty path would mean "none" or "the default" without a word.
      {{"--headless", "--level-file", ""}, "--level-file: an empty path names nothing"},
      {{"--headless", "--data-dir", ""}, "--data-dir: an empty path names nothing"},
      {{"--screenshot", "", "--at", "1"}, "--screenshot: an empty path names nothing"},
      // A flag is there or not; a value given to it is a typing error.
      {{"--headless", "--autopilot=2"}, "--autopilot is a flag and takes no value"},
      {{"--headless", "--stats=0"}, "--stats is a flag and takes no value"},
      // Something that is there but is no level file.
      {{"--headless", "--level-file", "/dev/null"}, "--level-file: /dev/null is not a regular file"},
      {{"--headless", "--level-file", "/tmp"}, "--level-file: /tmp is not a regular file"},
      // A moment no run reaches.
      {{"--screenshot", "shot.png", "--at", "1e300"}, "--at: value 1e300 is past the longest run the game makes (86400 s"},
      {{"--headless", "--seconds", "86401"}, "--seconds: value 86401 is past the longest run the game makes (86400 s"},
  };
  for (const auto& c : cases) {
    auto r = runProgram(STUNT_DRIVE_BINARY, c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // Exactly one newline means that the message ends its line and that no usage text or log
    // output comes with it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

}  // namespace

namespace {

TEST(CommandLine, BadScriptIsRejectedWithItsLine) {
  const fs::path file = fs::temp_directory_path() / ("bad-script-" + std::to_string(::getpid()) + ".txt");
  // The first line is valid and the second has an unknown command, so the expected ":2:" shows
  // that lines are counted from 1 and that the error points at the faulty line, not at the start
  // of the file.
  std::ofstream(file) << "at 1 hold Up\nat 2 jump\n";
  auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--script", file.string(), "--data-dir",
                                           freshDir("script").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(file.string() + ":2:"), std::string::npos) << r.output;
  fs::remove(file);
}

TEST(CommandLine, ScriptCanQuitTheGame) {
  const fs::path file = fs::temp_directory_path() / ("quit-script-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file) << "at 0.5 quit\n";
  const fs::path dir = freshDir("quit");
  // Neither --seconds nor --frames is given, so the script's quit is what has to end this run.
  auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--script", file.string(), "--data-dir", dir.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::ifstream log(dir / "stunt-drive.log");
  std::string text((std::istreambuf_iterator<char>(log)), {});
  // Headless time advances by a fixed sixtieth of a second per frame, so quitting at 0.5 s gives
  // 0.5 x 60 = 30 frames however fast the machine is.
  EXPECT_NE(text.find("Headless run ended after 30 frames"), std::string::npos) << text;
  fs::remove(file);
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(CommandLine, PrintAnalyticsListsTheEventsOfThisRun) {
  const fs::path dir = freshDir("analytics");
  // Both runs share one data directory, because the run number is carried on from the first to the
  // second. That is why the directory is removed only after the loop.
  for (int run = 0; run < 2; ++run) {
    auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", "1", "--level", "2", "--seconds", "1",
                                             "--print-analytics", "--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // "<run>  <time>  <name>" lines; the second run lists only its own start.
    const std::regex line(R"((^|\n)(\d+)  \S+  (\S+))");
    std::vector<std::string> listed;
    for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), line); it != std::sregex_iterator(); ++it) {
      // Group 2 is the run number and group 3 the event name; group 1 is only the start of the
      // line, and the time between them is left out because it differs from run to run.
      listed.push_back((*it)[2].str() + " " + (*it)[3].str());
    }
    // The whole list is compared, so an extra event fails as well as a missing one. In the second
    // pass run is 1 and the expected entry is "2 User_Started_2_MegaRamp": the first 2 is the run
    // number, the second the level.
    EXPECT_EQ(listed, std::vector<std::string>{std::to_string(run + 1) + " User_Started_2_MegaRamp"}) << r.output;
  }
  fs::remove_all(dir);
}

}  // namespace

namespace {

// Returns an empty string when the log is missing. A check that some text is absent would then
// pass, so pair it with one for text that must be there.
std::string readLog(const fs::path& dir) {
  std::ifstream log(dir / "stunt-drive.log");
  return std::string((std::istreambuf_iterator<char>(log)), {});
}

// The level start's diagnostic lines are for developers: a player's log at the
// default level stays free of them, --log-level debug shows them.
TEST(CommandLine, LevelStartDiagnosticsAreDebugLines) {
  for (const std::string level : {"info", "debug"}) {
    const fs::path dir = freshDir("diagnostics-" + level);
    auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", "0", "--level", "2", "--seconds", "6", "--log-level",
                                             level, "--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string text = readLog(dir);
    const bool debug = level == "debug";
    for (const char* line : {"Hide Banner and Log Screen Event Call Sent", "delay changed: 11"}) {
      EXPECT_EQ(text.find(std::string("[info] ") + line), std::string::npos) << text;
      // One comparison serves both passes: at info level the line must be absent, at debug level
      // it must be present.
      EXPECT_EQ(text.find(std::string("[debug] ") + line) != std::string::npos, debug) << line << "\n" << text;
    }
    // The newline in the pattern limits it to lines that hold nothing but a number; without it, a
    // message that merely starts with a digit would match.
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(\[info\] \d+\n)"))) << text;
    EXPECT_EQ(std::regex_search(text, std::regex(R"(\[debug\] 2\n)")), debug) << text;
    fs::remove_all(dir);
  }
}

}  // namespace

namespace {

TEST(CommandLine, ALogThatCannotBeOpenedGoesToStandardErrorAndTheGamePlays) {
  const fs::path dir = freshDir("log-is-a-folder");
  // A folder in the log's place makes opening it fail even for root, whom file permissions would
  // not stop.
  fs::create_directories(dir / "stunt-drive.log");
  auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--seconds", "1", "--data-dir", dir.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string warning = "logging to standard error only";
  EXPECT_NE(r.output.find(warning), std::string::npos) << r.output;
  // The first and the last match are at the same place only when there is one match. Two failed
  // searches would be equal too, so the check above has to come first.
  EXPECT_EQ(r.output.find(warning), r.output.rfind(warning)) << "said once";
  EXPECT_NE(r.output.find("Scene loaded: 1 (Menu)"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(dir / "stunt-drive.db")) << "the save is kept as ever";
  fs::remove_all(dir);
}

TEST(CommandLine, ScreenshotThatCannotBeWrittenIsExitOne) {
  const fs::path dir = freshDir("screenshot-full");
  // /dev/full can be opened, but writes to it fail as on a full disk, so this reaches the failure
  // while writing and not the one while opening.
  auto r = testing_support::runDrawingProgram(STUNT_DRIVE_BINARY,
                                              {"--screenshot", "/dev/full", "--at", "0.2", "--data-dir", dir.string()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("Screenshot /dev/full: cannot write the file"), std::string::npos) << r.output;
  // The success line carries the [info] tag before the same path; it must not appear once the
  // write has failed.
  EXPECT_EQ(r.output.find("[info] Screenshot /dev/full"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

TEST(CommandLine, FramesEndAWindowedRun) {
  const fs::path dir = freshDir("window-frames");
  auto r = testing_support::runDrawingProgram(STUNT_DRIVE_BINARY, {"--frames", "5", "--data-dir", dir.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string text = readLog(dir);
  // The log words the end of a headless run differently, so this also shows that the windowed loop
  // ran and stopped at exactly five frames.
  EXPECT_NE(text.find("Window run ended after 5 frames"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace

namespace {

// Another program holding the save file locked for the whole run: the game
// waits a while, then plays on with a store in memory, and says so.
TEST(CommandLine, ASaveFileLockedByAnotherProgramStillPlays) {
  const fs::path dir = freshDir("locked-store");
  // This run creates the database and its store table, which the statement below needs.
  ASSERT_EQ(runProgram(STUNT_DRIVE_BINARY, {"--headless", "--frames", "1", "--data-dir", dir.string()}).exitCode, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "stunt-drive.db").c_str(), &other), SQLITE_OK);
  // In SQLite's write-ahead mode an exclusive transaction alone still lets others read; the
  // exclusive locking mode shuts readers out too. The DELETE matches no row, so it uses the table
  // without changing the save.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM store WHERE 0;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(other);
  auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--seconds", "2", "--data-dir", dir.string()});
  // The connection must stay open until the game has ended, because closing it rolls the open
  // transaction back and releases the lock.
  sqlite3_close(other);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string text = readLog(dir);
  EXPECT_NE(text.find("Playing on with a store in memory"), std::string::npos) << text;
  EXPECT_NE(text.find("Scene loaded: 1 (Menu)"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace

namespace {

/// Runs the game with `dir` read-only for it: as root (whom permissions do
/// not stop) under a read-only bind mount of its own, otherwise with the
/// folder's write permission taken away. Nothing when neither can be done.
std::optional<testing_support::ProgramResult> runWithReadOnlyDir(const fs::path& dir, std::vector<std::string> args) {
  if (::geteuid() != 0) {
    // Read and execute still let the game enter the folder and open its files, but no new file,
    // such as a log, can be created in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto r = runProgram(STUNT_DRIVE_BINARY, args);
    // Write permission comes back before returning, or the caller could not delete the folder's
    // contents.
    fs::permissions(dir, fs::perms::owner_all);
    return r;
  }
  // With sh -c, the first argument after the script is $0, here the folder, and the rest are $@,
  // the game and its arguments. The game starts only if the mount worked, and exec puts it in the
  // shell's place, so the exit code seen is the game's own.
  const std::string bind = R"(mount --bind -o ro "$0" "$0" && exec "$@")";
  // A trial of the mount alone, so that a system which forbids it is told apart from a game that
  // fails. unshare -m gives the process its own mount namespace, so the read-only mount ends with
  // it and the real folder stays writable.
  if (runProgram("/usr/bin/unshare", {"-m", "sh", "-c", R"(mount --bind -o ro "$0" "$0")", dir.string()}).exitCode != 0) {
    return std::nullopt;
  }
  // {"--headless"} becomes -m sh -c, the script, the folder, the game's path, --headless. The
  // folder must come right before the game's path to land in $0.
  args.insert(args.begin(), {"-m", "sh", "-c", bind, dir.string(), STUNT_DRIVE_BINARY});
  return runProgram("/usr/bin/unshare", args);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A save on a read-only disk is still the player's: the game plays from it,
// says once that this run is not saved, and leaves the folder as it was.
TEST(CommandLine, AReadOnlyDataDirectoryPlaysFromItsSaveWithoutSaving) {
  const fs::path dir = freshDir("read-only");
  ASSERT_EQ(runProgram(STUNT_DRIVE_BINARY, {"--headless", "--frames", "1", "--data-dir", dir.string()}).exitCode, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "stunt-drive.db").c_str(), &db), SQLITE_OK);
  // A plain INSERT fails if the key already exists, so this also relies on the one-frame run
  // having stored no balance.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO store (key, type, value) VALUES ('totalCoins_Earned', 1, 1234)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  // Taken after the close, since closing the last connection folds any write-ahead file into the
  // database; an earlier copy could lack the inserted row.
  const std::string save = readFile(dir / "stunt-drive.db");

  const auto r = runWithReadOnlyDir(dir, {"--headless", "--mode", "0", "--level", "1", "--vehicle", "0", "--autopilot",
                                          "--seconds", "120", "--print-analytics", "--data-dir", dir.string()});
  if (!r) GTEST_SKIP() << "no way to make a folder read-only here";
  // The two leading spaces are the column gap of the analytics listing, so the same name elsewhere
  // in the output does not count.
  EXPECT_NE(r->output.find("  User_Completed_1_Racing"), std::string::npos) << "the run's events, kept in memory\n" << r->output;
  EXPECT_EQ(r->exitCode, 0) << r->output;
  EXPECT_NE(r->output.find("completed"), std::string::npos) << r->output;
  // 1234 saved coins plus the level's reward of 2000 make 3234; a game that ignored the save would
  // show 2000.
  EXPECT_NE(r->output.find("coins 3234"), std::string::npos) << "counted on from the saved balance\n" << r->output;
  const std::string notice = "Progress will not be saved this run: the save folder cannot be written to";
  EXPECT_NE(r->output.find(notice), std::string::npos) << r->output;
  EXPECT_EQ(r->output.find(notice), r->output.rfind(notice)) << "said once";
  EXPECT_NE(r->output.find("logging to standard error only"), std::string::npos) << r->output;
  // Compared byte for byte, so even a write that left the balance alone would show.
  EXPECT_EQ(readFile(dir / "stunt-drive.db"), save);
  EXPECT_FALSE(fs::exists(dir / "stunt-drive.db-wal"));
  fs::remove_all(dir);
}

}  // namespace
