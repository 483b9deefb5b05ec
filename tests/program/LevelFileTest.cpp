// --level-file end to end: a good file plays headless, a bad one is refused
// with the loader's message naming the field.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/RunProgram.h"

namespace fs = std::filesystem;
using testing_support::runProgram;

namespace {

// Each test gets a fresh directory that serves both as the place for its level files and as the
// program's data directory, so the log and any save can be looked up there afterwards.
class LevelFileRun : public ::testing::Test {
protected:
  LevelFileRun() { fs::create_directories(dir_); }
  ~LevelFileRun() override { fs::remove_all(dir_); }

  // The temporary stream is flushed and closed at the end of its statement, so the file is
  // complete on disk before the returned path reaches the program.
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path file = dir_ / name;
    std::ofstream(file) << text;
    return file;
  }
  // Gives the whole log as text, or an empty string if the file can't be opened. A check that
  // something is absent would pass on that empty string, so pair it with one that expects some
  // text.
  std::string log() {
    std::ifstream in(dir_ / "stunt-drive.log");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The process id alone is enough here: tests in one process run in turn, and the destructor
  // clears the directory before the next fixture is built.
  fs::path dir_ = fs::temp_directory_path() / ("stunt-drive-level-file-" + std::to_string(::getpid()));
};

TEST_F(LevelFileRun, GoodFilePlaysItsLevelAndSavesNothing) {
  const fs::path file = write("draft.json", R"({
    "format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "Draft Jump", "mode": 1, "number": 42, "totalTime": 30,
    "spawnPoint": {"position": [0, 1, 0]},
    "tracks": [{"start": [0, 0, -10], "pieces": [{"piece": "straight", "length": 60}, {"piece": "kicker", "length": 8, "angle": 15}]}],
    "fallVolumes": [{"position": [0, -6, 0], "size": [400, 4, 400]}]
  })");
  auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--level-file", file.string(), "--vehicle", "2", "--seconds", "3",
                                           "--data-dir", dir_.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string text = log();
  EXPECT_NE(text.find("Scene loaded: 2 (GamePlay)"), std::string::npos) << text;
  // Number 42 and mode 1 appear only in the draft's JSON, not among the arguments, so this line
  // proves they were read from the file.
  EXPECT_NE(text.find("User_Started_42_MegaRamp"), std::string::npos) << "the file's own mode and number" << text;
  EXPECT_EQ(text.find("going back to the menu"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(dir_ / "stunt-drive.db")) << "a draft's run keeps nothing";
}

TEST_F(LevelFileRun, BadFileOrPathIsRefusedWithOneLineNamingTheField) {
  struct Case {
    std::string file;  ///< empty: a path with no file
    std::string says;
  };
  // The first four entries are written out as bad0.json to bad3.json; the fifth has no text and
  // stands for a path where nothing exists. The third also lacks a spawn point, yet the message
  // expected is the one about its number.
  const std::vector<Case> cases = {
      {R"({"format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "X", "mode": 0, "number": 3, "spawnPoint": {"position": [0, 1, 0]},
          "tracks": [{"start": [0, 0, 0], "pieces": [{"piece": "curve", "radius": 40, "angle": 0}]}],
          "fallVolumes": [{"position": [0, -6, 0], "size": [400, 4, 400]}]})",
       "tracks[0].pieces[0].angle: a curve must turn"},
      {R"({"format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "X", "mode": 0, "number": 3, "spawnPoint": {"position": [0, 1, 0]},
          "tracks": [{"start": [0, 0, 0], "pieces": [{"piece": "straight", "length": 40}]}],
          "fallVolumes": [{"position": [0, -6, 0], "size": [400, 4, 400]}], "scenery": [{"kind": "palm", "position": [0, 0, 0]}]})",
       "scenery[0].kind: unknown scenery \"palm\""},
      {R"({"format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "X", "mode": 0})", "number: missing"},
      {"{\"format\": 1,", "not valid JSON"},
      {"", "--level-file: no such file"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // absent.json must never be written by this fixture, or the last case would stop testing a
    // missing file.
    const fs::path file = cases[i].file.empty() ? dir_ / "absent.json" : write("bad" + std::to_string(i) + ".json", cases[i].file);
    auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--level-file", file.string(), "--data-dir", dir_.string()});
    EXPECT_EQ(r.exitCode, 2) << cases[i].says;
    EXPECT_NE(r.output.find(cases[i].says), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(file.string()), std::string::npos) << "the message names the file: " << r.output;
    // One newline in the captured output means one line in total, so extra logging on refusal
    // would fail this too.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

}  // namespace
