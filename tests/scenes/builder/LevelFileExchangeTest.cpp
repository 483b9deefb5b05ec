// Sharing a level as a file: an export never replaces a file unasked; an
// import is outside input, refused with its reason unless the loader accepts
// it and the builder can edit it, and it becomes a new level, never an old
// one's place.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/builder/PieceSettings.h"
#include "game/builder/PlayerLevelFolder.h"
#include "platform/engine/input/Input.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/DraftLevelFile.h"
#include "scenes/builder/LevelFileExchange.h"
#include "scenes/builder/TrackBuilderScreen.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using builder::PieceKind;
using scenes::LevelFileExchange;

namespace {

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

class LevelFileExchangeTest : public testing_support::EngineFixture {
protected:
  LevelFileExchangeTest()
      : dir(fs::temp_directory_path() /
            ("stunt-exchange-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir);
    fs::create_directories(dir / "shared");
    engine().service<builder::PlayerLevelFolder>().folder = dir / "levels";
  }
  ~LevelFileExchangeTest() override { fs::remove_all(dir); }

  builder::LevelDraft threePieces() {
    builder::LevelDraft d;
    d.name = "Shared";
    for (PieceKind k : {PieceKind::Straight, PieceKind::Curve, PieceKind::Straight}) d.pieces.push_back(builder::PieceSettings::defaults(k));
    return d;
  }

  scenes::TrackBuilderScreen& openBuilder() {
    scenes::registerGameScenes(engine());
    engine().loadSceneNow(scenes::kBuilder);
    return *engine().findObjectOfType<scenes::TrackBuilderScreen>();
  }
  /// Clears the prompt's path and types `text`, a frame at a time as keys come.
  void typePath(const std::string& text) {
    auto& input = engine().service<engine::Input>();
    for (int i = 0; i < 200; ++i) {
      input.pressKey(engine::Key::Backspace);
      frames(1);
      input.releaseKey(engine::Key::Backspace);
      frames(1);
    }
    input.typeText(text);
    frames(1);
  }
  void pressEnter() {
    auto& input = engine().service<engine::Input>();
    input.pressKey(engine::Key::Enter);
    frames(1);
    input.releaseKey(engine::Key::Enter);
    frames(1);
  }
  std::string promptSays() { return engine().find("FileDialogMessage")->getComponent<engine::Text>()->text; }

  fs::path dir;
};

TEST_F(LevelFileExchangeTest, ImportRefusesWhatTheLoaderOrTheBuilderCannotTakeWithItsReason) {
  const fs::path shared = dir / "shared";
  const std::string good = scenes::DraftLevelFile::write(threePieces(), 500);
  // Two roads: a level the builder did not make.
  nlohmann::json twoRoads = nlohmann::json::parse(good);
  twoRoads["tracks"].push_back(twoRoads["tracks"][0]);
  twoRoads["tracks"][1]["start"] = {30, 0, 0};
  std::ofstream(shared / "two-roads.json") << twoRoads.dump();
  std::ofstream(shared / "not-json.json") << "{ nope";
  std::ofstream(shared / "bad-field.json") << std::string(good).replace(good.find("\"totalTime\""), 11, "\"totalTme\"");
  {
    std::ofstream big(shared / "big.json");
    big << std::string(9 * 1024 * 1024, ' ');
  }
  std::ofstream(shared / "good.json") << good;
  struct Case {
    const char* file;
    const char* says;
  };
  for (const Case c : {Case{"two-roads.json", "it has 2 roads"}, Case{"not-json.json", "not-json.json"},
                       Case{"bad-field.json", "totalTme: unknown field"}, Case{"big.json", "over the limit"},
                       Case{".", "not a regular file"}, Case{"missing.json", "cannot be read"}}) {
    std::string error;
    EXPECT_FALSE(LevelFileExchange::importFrom(shared / c.file, error)) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
  }
  std::string error;
  const auto draft = LevelFileExchange::importFrom(shared / "good.json", error);
  ASSERT_TRUE(draft) << error;
  EXPECT_EQ(draft->pieces, threePieces().pieces);
}

TEST_F(LevelFileExchangeTest, AnExportAsksBeforeReplacingAFile) {
  const fs::path file = dir / "shared" / "mine.json";
  std::string error;
  EXPECT_EQ(LevelFileExchange::exportTo(file, "first", false, error), LevelFileExchange::Written::Done) << error;
  EXPECT_EQ(LevelFileExchange::exportTo(file, "second", false, error), LevelFileExchange::Written::Exists);
  EXPECT_EQ(readAll(file), "first");
  EXPECT_EQ(LevelFileExchange::exportTo(file, "second", true, error), LevelFileExchange::Written::Done) << error;
  EXPECT_EQ(readAll(file), "second");
  EXPECT_EQ(LevelFileExchange::exportTo(dir / "nowhere" / "x.json", "x", true, error), LevelFileExchange::Written::Failed);
  EXPECT_NE(error.find("no folder"), std::string::npos) << error;
  EXPECT_EQ(LevelFileExchange::resolve("~/a.json"), fs::path(std::getenv("HOME")) / "a.json");
}

TEST_F(LevelFileExchangeTest, ThePromptExportsImportsAsANewLevelAndAsksFirst) {
  scenes::TrackBuilderScreen& screen = openBuilder();
  const fs::path file = dir / "shared" / "typed.json";
  screen.openExport();
  typePath(file.string());
  EXPECT_EQ(screen.typedPath(), file.string());
  pressEnter();
  ASSERT_TRUE(fs::exists(file)) << promptSays();
  const std::string exported = readAll(file);

  // Again to the same file: asked first, replaced on the second OK.
  screen.place();
  screen.openExport();
  typePath(file.string());
  pressEnter();
  EXPECT_NE(promptSays().find("OK again replaces it"), std::string::npos) << promptSays();
  EXPECT_EQ(readAll(file), exported);
  pressEnter();
  EXPECT_NE(readAll(file), exported);

  // A refused file is refused with its reason and makes no level.
  std::ofstream(dir / "shared" / "broken.json") << "[1, 2";
  screen.openImport();
  typePath((dir / "shared" / "broken.json").string());
  pressEnter();  // the draft on the table is not saved: asked first
  pressEnter();
  EXPECT_NE(promptSays().find("Not imported"), std::string::npos) << promptSays();
  EXPECT_TRUE(engine().service<builder::PlayerLevelFolder>().slots().empty());

  // The good one becomes a new saved level, on the table.
  engine().service<builder::PlayerLevelFolder>().write(0, "{}", *std::make_unique<std::string>());
  typePath(file.string());
  pressEnter();  // still not saved: asked again
  pressEnter();
  EXPECT_EQ(engine().service<builder::PlayerLevelFolder>().slots(), (std::vector<int>{0, 1}))
      << "slot 0 is left as it was; " << promptSays() << " / " << engine().find("BuilderStatus")->getComponent<engine::Text>()->text;
  EXPECT_EQ(readAll(engine().service<builder::PlayerLevelFolder>().file(0)), "{}");
  EXPECT_EQ(screen.editor().draft().pieces.size(), 2u);
}

}  // namespace
