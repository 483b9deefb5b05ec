// The track builder played as a player plays it: ten pieces with a jump and a
// checkpoint built by clicking its controls, saved, test-driven, found under
// My levels and driven there with its ghost; and verified by the bot, which
// marks a level verified only when it finishes it.

#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/builder/PieceSettings.h"
#include "game/builder/PlayerLevelFolder.h"
#include "platform/engine/Engine.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/DraftLevelFile.h"
#include "scenes/builder/MyLevels.h"
#include "scenes/builder/TrackBuilderScreen.h"
#include "scenes/levels/LevelLoader.h"
#include "support/EngineFixture.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using builder::PieceKind;

namespace {

fs::path freshDir(const std::string& what) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-builder-" + what + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TrackBuilder, TenPiecesWithAJumpAndACheckpointAreBuiltSavedTestDrivenAndPlayedFromMyLevels) {
  const fs::path dir = freshDir("play");
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--script", "tests/scripts/build_level.txt",
                                                            "--seconds", "100", "--data-dir", dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string log = readAll(dir / "stunt-drive.log");
  EXPECT_EQ(log.find("input script"), std::string::npos) << "every scripted click found its control\n" << log;
  std::size_t at = 0;
  for (const std::string line :
       {"Scene loaded: 3 (Builder)", "My level saved: ", "(10 pieces)", "Test drive of \"My level 1\" from piece 1",
        "Scene loaded: 2 (GamePlay)", "level complete (level 999, mode 0)", "Scene loaded: 3 (Builder)",
        "Scene loaded: 1 (Menu)", "Scene loaded: 2 (GamePlay)", "level complete (level 500, mode 0)",
        "Scene loaded: 2 (GamePlay)", "Ghost of the best run"}) {
    const auto found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << log;
    at = found;
  }
  // The best time is stored once its recording is on disk, which a worker
  // thread finishes at its own pace: before the ghost it drives, but not
  // necessarily before the next run's scene has loaded.
  const auto finished = log.find("level complete (level 500, mode 0)");
  const auto best = log.find("New best time on mode 0 level 500", finished);
  ASSERT_NE(best, std::string::npos) << log;
  EXPECT_LT(best, log.find("Ghost of the best run", finished)) << log;
  // What was saved is an ordinary level file with the jump and the checkpoint.
  const scenes::LevelLoadResult saved = scenes::LevelLoader::loadFile(dir / "levels" / "level_0.json");
  ASSERT_TRUE(saved.level) << saved.error;
  ASSERT_EQ(saved.level->tracks.size(), 1u);
  const auto& pieces = saved.level->tracks[0].segments;
  ASSERT_EQ(pieces.size(), 11u) << "ten pieces and the finish straight";
  EXPECT_EQ(pieces[2].kind, scenes::SegmentKind::Kicker);
  EXPECT_EQ(pieces[3].kind, scenes::SegmentKind::Gap);
  EXPECT_EQ(saved.level->checkpoints.size(), 1u);
  EXPECT_EQ(saved.level->number, 500);
  // A player's level pays no coins: the balance is the welcome gift's.
  EXPECT_NE(log.find("Level reward stored: balance 500 -> 500"), std::string::npos) << log;
  fs::remove_all(dir);
}

builder::LevelDraft draft(std::initializer_list<PieceKind> kinds) {
  builder::LevelDraft d;
  for (PieceKind k : kinds) d.pieces.push_back(builder::PieceSettings::defaults(k));
  return d;
}

/// Long enough that no car flies it from a standing start on level road.
builder::LevelDraft withUnjumpableGap() {
  builder::LevelDraft d = draft({PieceKind::Straight, PieceKind::Gap, PieceKind::Straight});
  d.pieces[1].length = 60;
  d.pieces[1].rise = 0;
  return d;
}

TEST(TrackBuilder, TheVerifyRunPassesOnlyALevelTheBotFinishes) {
  const fs::path dir = freshDir("verify");
  struct Case {
    const char* what;
    builder::LevelDraft level;
    int exitCode;
    bool passed;
  };
  const std::vector<Case> cases = {
      {"a straight road", draft({PieceKind::Straight, PieceKind::Straight, PieceKind::Straight}), 0, true},
      {"a gap no car can jump", withUnjumpableGap(), 1, false},
  };
  for (const Case& c : cases) {
    const fs::path file = dir / "level.json";
    std::ofstream(file) << scenes::DraftLevelFile::write(c.level, 500);
    auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--verify-level", file.string(), "--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.output;
    const auto brace = r.output.find('{');
    ASSERT_NE(brace, std::string::npos) << c.what << "\n" << r.output;
    const nlohmann::json j = nlohmann::json::parse(r.output.substr(brace, r.output.find('\n', brace) - brace), nullptr, false);
    ASSERT_TRUE(j.is_object()) << r.output;
    EXPECT_EQ(j.value("passed", !c.passed), c.passed) << c.what << "\n" << r.output;
    if (c.passed) {
      EXPECT_GT(j.value("runTime", 0.0f), 1.0f) << "the bot drove the road";
    }
  }
  fs::remove_all(dir);
}

class BuilderVerify : public testing_support::EngineFixture {
protected:
  BuilderVerify() : dir(freshDir("screen")) {
    engine().service<builder::PlayerLevelFolder>().folder = dir / "levels";
    scenes::registerGameScenes(engine());
    engine().loadSceneNow(scenes::kBuilder);
    screen().verifierProgram = STUNT_DRIVE_BINARY;
  }
  ~BuilderVerify() override { fs::remove_all(dir); }
  scenes::TrackBuilderScreen& screen() { return *engine().findObjectOfType<scenes::TrackBuilderScreen>(); }
  /// Steps frames until the bot's run has ended (it runs in a process of its own).
  void waitForTheBot() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (screen().verifying() && std::chrono::steady_clock::now() < until) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    frames(1);
    ASSERT_FALSE(screen().verifying()) << "the bot's run did not end";
  }
  std::string status() { return engine().find("BuilderStatus")->getComponent<engine::Text>()->text; }
  fs::path dir;
};

TEST_F(BuilderVerify, AFinishedRunVerifiesAndSetsTheMedalsAndAnyEditEndsIt) {
  // The fresh draft is one straight; two more make a road to drive.
  screen().choosePiece(PieceKind::Straight);
  screen().place();
  screen().place();
  ASSERT_TRUE(screen().lastCheck().level) << screen().lastCheck().message;
  screen().verify();
  ASSERT_TRUE(screen().verifying()) << status();
  ASSERT_NO_FATAL_FAILURE(waitForTheBot());
  EXPECT_NE(status().find("Verified"), std::string::npos) << status();
  const auto mine = scenes::MyLevels::list(engine(), 0);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_TRUE(mine[0].verified);
  const MedalTimes medals = mine[0].level.medals;
  EXPECT_LT(medals.gold, 20.0f) << "set from the bot's run of 120 m, not the clock's placeholders";
  EXPECT_LT(medals.silver, medals.bronze);

  screen().place();
  screen().save();
  EXPECT_FALSE(scenes::MyLevels::list(engine(), 0).at(0).verified) << "the level changed after the bot drove it";
}

TEST_F(BuilderVerify, ALevelTheBotCannotFinishIsNotVerified) {
  screen().choosePiece(PieceKind::Gap);
  screen().adjust(0, 30);  // 14 + 30 x 2 m: far beyond a jump from level road
  screen().place();
  screen().choosePiece(PieceKind::Straight);
  screen().place();
  ASSERT_TRUE(screen().lastCheck().level) << screen().lastCheck().message;
  screen().save();
  screen().verify();
  ASSERT_NO_FATAL_FAILURE(waitForTheBot());
  EXPECT_NE(status().find("Not verified"), std::string::npos) << status();
  const auto mine = scenes::MyLevels::list(engine(), 0);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_FALSE(mine[0].verified);
}

}  // namespace
