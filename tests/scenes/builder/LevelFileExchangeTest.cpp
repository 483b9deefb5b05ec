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
#include "platform/engine/file/FileShare.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Text.h"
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

// Checks the exchange of builder levels with outside files at three depths: direct calls to
// LevelFileExchange, the builder screen's path prompt, and the download and picker hooks of the
// FileShare service. The fixture gives each test a temporary root, with a shared folder for
// exchanged files and a levels folder for saved slots, so a test starts with no saved level. The
// prompt tests must open the builder scene first and then drive it through the input service, with
// frames run between key events. Results are read back from the files on disk, the folder's slot
// list, the messages on screen and the editor's draft.
std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

class LevelFileExchangeTest : public testing_support::EngineFixture {
protected:
  // The process id and the test's name go into the path, so tests running side by side do not
  // share files. Anything an aborted run left there is cleared first. The shared folder is created
  // because the tests write into it with plain streams, which do not make folders; the levels
  // folder is just named here, so the slot list must cope with a folder that does not exist yet.
  LevelFileExchangeTest()
      : dir(fs::temp_directory_path() /
            ("stunt-exchange-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir);
    fs::create_directories(dir / "shared");
    engine().service<builder::PlayerLevelFolder>().folder = dir / "levels";
  }
  // Runs also when an ASSERT has ended the test body early, so a failed test leaves no files
  // behind.
  ~LevelFileExchangeTest() override { fs::remove_all(dir); }

  // Builds an equal draft on each call, so a test can call it again for the expected pieces
  // instead of keeping a copy.
  builder::LevelDraft threePieces() {
    builder::LevelDraft d;
    d.name = "Shared";
    for (PieceKind k : {PieceKind::Straight, PieceKind::Curve, PieceKind::Straight}) d.pieces.push_back(builder::PieceSettings::defaults(k));
    return d;
  }

  // The scenes have to be registered before one can be loaded by its index. The lookup is
  // dereferenced unchecked, so the builder scene must hold a TrackBuilderScreen.
  scenes::TrackBuilderScreen& openBuilder() {
    scenes::registerGameScenes(engine());
    engine().loadSceneNow(scenes::kBuilder);
    return *engine().findObjectOfType<scenes::TrackBuilderScreen>();
  }
  /// Clears the prompt's path and types `text`, a frame at a time as keys come.
  void typePath(const std::string& text) {
    auto& input = engine().service<engine::Input>();
    // The press and the release each get a frame, so that every round counts as a new key press.
    // 200 rounds bound the path the prompt may start with: a longer one would keep its beginning
    // in front of the typed text.
    for (int i = 0; i < 200; ++i) {
      input.pressKey(engine::Key::Backspace);
      frames(1);
      input.releaseKey(engine::Key::Backspace);
      frames(1);
    }
    input.typeText(text);
    frames(1);
  }
  // Running a frame after the release lets two calls in a row count as two separate presses, which
  // the ask-first steps rely on.
  void pressEnter() {
    auto& input = engine().service<engine::Input>();
    input.pressKey(engine::Key::Enter);
    frames(1);
    input.releaseKey(engine::Key::Enter);
    frames(1);
  }
  // Call it only while the prompt is up: neither the lookup nor the text component is checked for
  // null.
  std::string promptSays() { return engine().find("FileDialogMessage")->getComponent<engine::Text>()->text; }

  fs::path dir;
};

TEST_F(LevelFileExchangeTest, ImportRefusesWhatTheLoaderOrTheBuilderCannotTakeWithItsReason) {
  const fs::path shared = dir / "shared";
  // The accepted text is the base of the two altered files below, so each of those is refused for
  // its one change; importing it untouched at the end proves the base itself is good.
  const std::string good = scenes::DraftLevelFile::write(threePieces(), 500);
  // Two roads: a level the builder did not make.
  nlohmann::json twoRoads = nlohmann::json::parse(good);
  twoRoads["tracks"].push_back(twoRoads["tracks"][0]);
  // Moves the copied road to x = 30, so the two roads do not start at the same place.
  twoRoads["tracks"][1]["start"] = {30, 0, 0};
  std::ofstream(shared / "two-roads.json") << twoRoads.dump();
  std::ofstream(shared / "not-json.json") << "{ nope";
  // The search string is 11 characters with its quotes, which is the length replaced. The edit is
  // made on a copy, so the good text stays whole. Were the field absent, find would give npos and
  // replace would throw, so the case cannot pass by accident.
  std::ofstream(shared / "bad-field.json") << std::string(good).replace(good.find("\"totalTime\""), 11, "\"totalTme\"");
  {
    // The inner scope closes the stream, so all 9 MiB (9437184 bytes) are on disk before the
    // import looks at the size.
    std::ofstream big(shared / "big.json");
    big << std::string(9 * 1024 * 1024, ' ');
  }
  std::ofstream(shared / "good.json") << good;
  struct Case {
    const char* file;
    const char* says;
  };
  // The case "." names the shared folder itself, and missing.json is not written anywhere above.
  // For not-json.json just the file's name is looked for, which leaves the parser's wording free
  // to change.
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
  // Compares the pieces alone; the draft's name is not checked here.
  EXPECT_EQ(draft->draft.pieces, threePieces().pieces);
  EXPECT_TRUE(draft->leftOut.empty()) << "a builder's own file loses nothing";
}

// The bytes a page's file picker hands over are read under the same rules.
TEST_F(LevelFileExchangeTest, PickedBytesAreReadUnderTheSameCapAndRules) {
  const std::string good = scenes::DraftLevelFile::write(threePieces(), 500);
  struct Case {
    std::string bytes;
    // The size the page states for the file, passed apart from the bytes so that the two can
    // disagree.
    std::uintmax_t size;
    const char* says;  ///< nullptr: taken
  };
  const std::uintmax_t cap = 8 * 1024 * 1024;
  // The over-limit case passes 8388609 bytes with a stated size of 9437184, so its lengths
  // disagree as well; expecting the limit as the reason fixes that the cap is judged before
  // completeness. The last case hands over 10 bytes of a longer file. In "{ nope" the size of 6 is
  // right, so its content is what gets it refused.
  for (const Case& c : {Case{good, good.size(), nullptr}, Case{"{ nope", 6, "picked.json"},
                        Case{std::string(cap + 1, ' '), 9 * 1024 * 1024, "over the limit of 8388608 bytes (8 MiB)"},
                        Case{good.substr(0, 10), good.size(), "not handed over whole"}}) {
    std::string error;
    const auto imported = LevelFileExchange::importBytes(c.bytes, c.size, "picked.json", error);
    if (!c.says) {
      ASSERT_TRUE(imported) << error;
      EXPECT_EQ(imported->draft.pieces, threePieces().pieces);
      continue;
    }
    EXPECT_FALSE(imported) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// What the builder cannot show is named, not dropped in silence.
TEST_F(LevelFileExchangeTest, AnImportSaysWhatItLeavesOut) {
  nlohmann::json file = nlohmann::json::parse(scenes::DraftLevelFile::write(threePieces(), 500));
  // The copies below need a first entry to copy. The file's own entries are not reported as left
  // out: just the two copies are counted.
  ASSERT_FALSE(file["pieces"].empty());
  nlohmann::json extra = file["pieces"][0];
  file["pieces"].push_back(extra);
  file["pieces"].push_back(extra);
  file["rain"] = true;
  std::string error;
  // Dumping the same value twice gives the same text, so the stated size matches the bytes.
  const auto imported = LevelFileExchange::importBytes(file.dump(), file.dump().size(), "extra.json", error);
  ASSERT_TRUE(imported) << error;
  // The whole list is compared, so the order, the count in the wording and the absence of further
  // entries are all fixed.
  EXPECT_EQ(imported->leftOut, (std::vector<std::string>{"2 pieces off the road", "its rain"}));
}

TEST_F(LevelFileExchangeTest, AnExportAsksBeforeReplacingAFile) {
  const fs::path file = dir / "shared" / "mine.json";
  std::string error;
  // The third argument is the permission to replace. Without it an existing file gives Exists and
  // keeps its content, as the read after the second call shows.
  EXPECT_EQ(LevelFileExchange::exportTo(file, "first", false, error), LevelFileExchange::Written::Done) << error;
  EXPECT_EQ(LevelFileExchange::exportTo(file, "second", false, error), LevelFileExchange::Written::Exists);
  EXPECT_EQ(readAll(file), "first");
  EXPECT_EQ(LevelFileExchange::exportTo(file, "second", true, error), LevelFileExchange::Written::Done) << error;
  EXPECT_EQ(readAll(file), "second");
  // Permission to replace is given here, so the missing folder is what makes it fail.
  EXPECT_EQ(LevelFileExchange::exportTo(dir / "nowhere" / "x.json", "x", true, error), LevelFileExchange::Written::Failed);
  EXPECT_NE(error.find("no folder"), std::string::npos) << error;
  // A leading ~ stands for the home folder. The test reads HOME itself, so that variable must be
  // set where it runs.
  EXPECT_EQ(LevelFileExchange::resolve("~/a.json"), fs::path(std::getenv("HOME")) / "a.json");
}

TEST_F(LevelFileExchangeTest, ThePromptExportsImportsAsANewLevelAndAsksFirst) {
  scenes::TrackBuilderScreen& screen = openBuilder();
  const fs::path file = dir / "shared" / "typed.json";
  screen.openExport();
  typePath(file.string());
  // Equality also proves that the backspaces removed the whole path the prompt had started with.
  EXPECT_EQ(screen.typedPath(), file.string());
  pressEnter();
  ASSERT_TRUE(fs::exists(file)) << promptSays();
  // Kept as the state before the extra piece, to tell an untouched file from a replaced one
  // further down.
  const std::string exported = readAll(file);

  // Again to the same file: asked first, replaced on the second OK.
  screen.place();
  // The piece just placed makes the new export differ from the old one; without it the last
  // comparison could not show a replacement.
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
  // Still empty although the draft was exported twice: exporting does not save it to a slot.
  EXPECT_TRUE(engine().service<builder::PlayerLevelFolder>().slots().empty());

  // The good one becomes a new saved level, on the table.
  engine().service<builder::PlayerLevelFolder>().write(0, "{}", *std::make_unique<std::string>());
  // The refusal left the prompt open, so a new path is typed without opening the import again.
  // Slot 0 is now taken by a dummy file, which the import has to step around.
  typePath(file.string());
  pressEnter();  // still not saved: asked again
  pressEnter();
  EXPECT_EQ(engine().service<builder::PlayerLevelFolder>().slots(), (std::vector<int>{0, 1}))
      << "slot 0 is left as it was; " << promptSays() << " / " << engine().find("BuilderStatus")->getComponent<engine::Text>()->text;
  EXPECT_EQ(readAll(engine().service<builder::PlayerLevelFolder>().file(0)), "{}");
  // The start piece and the one placed before the second export: the file read back is the
  // replaced one.
  EXPECT_EQ(screen.editor().draft().pieces.size(), 2u);
}

// In a browser: EXPORT hands the page the file's bytes and a name of the
// game's; IMPORT opens the page's picker (asking first over unsaved changes)
// and the bytes it hands back become a new level, or are refused with why.
TEST_F(LevelFileExchangeTest, ThePlatformsDownloadAndPickerExportAndImport) {
  auto& share = engine().service<engine::FileShare>();
  std::vector<std::pair<std::string, std::string>> downloads;
  int pickers = 0;
  // Both hooks capture locals of this test by reference, so they must not be called after its body
  // returns. With them set, the screen hands over bytes or opens the picker instead of asking for
  // a path.
  share.download = [&](const std::string& name, const std::string& bytes) { downloads.emplace_back(name, bytes); };
  share.openPicker = [&](const std::string& accept, std::uintmax_t maxBytes) {
    EXPECT_EQ(accept.find(".json"), 0u);
    EXPECT_EQ(maxBytes, 8u * 1024 * 1024);
    ++pickers;
  };
  scenes::TrackBuilderScreen& screen = openBuilder();
  const auto status = [&] { return engine().find("BuilderStatus")->getComponent<engine::Text>()->text; };
  screen.place();
  screen.openExport();
  ASSERT_EQ(downloads.size(), 1u) << status();
  EXPECT_EQ(downloads[0].first, "stunt-drive-level-0.json");
  EXPECT_EQ(nlohmann::json::parse(downloads[0].second)["tracks"][0]["pieces"].size(), 3u) << "two pieces and the finish";
  EXPECT_FALSE(engine().find("FileDialog")) << "no prompt for a path";

  // The draft has been downloaded but not saved to a slot, so it still counts as unsaved and the
  // question comes first.
  screen.openImport();
  frames(1);
  EXPECT_EQ(pickers, 0) << "the changes on the table are not saved: asked first";
  EXPECT_NE(promptSays().find("not saved"), std::string::npos) << promptSays();
  screen.confirmFile();
  EXPECT_EQ(pickers, 1);

  // The stated 5 is the true length of the bytes, so the refusal is for the content. A frame is
  // run before the status is read.
  share.deliver({"broken.json", "[1, 2", 5});
  frames(1);
  EXPECT_NE(status().find("Not imported: broken.json"), std::string::npos) << status();
  EXPECT_TRUE(engine().service<builder::PlayerLevelFolder>().slots().empty());

  // Round trip: the downloaded bytes come back as the picked file. The refused file took no slot,
  // so this one gets slot 0.
  share.deliver({"mine.json", downloads[0].second, downloads[0].second.size()});
  frames(1);
  EXPECT_EQ(engine().service<builder::PlayerLevelFolder>().slots(), (std::vector<int>{0})) << status();
  EXPECT_NE(status().find("Imported"), std::string::npos) << status();
  // The file's road has three pieces, but its finish does not come back as a piece of the draft,
  // which leaves two.
  EXPECT_EQ(screen.editor().draft().pieces.size(), 2u);
  screen.openImport();
  EXPECT_EQ(pickers, 2) << "saved: nothing to ask";
}

}  // namespace
