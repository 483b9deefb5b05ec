/*
 * Runs the track builder: turns buttons, keys and taps into edits of a draft level, and shows,
 * saves, drives, verifies and exchanges that draft. Edits go to editor_ and then through changed,
 * which marks the session unsaved, stops a running bot, refreshes the view and stores the draft;
 * choosing a piece only refreshes. BuilderSession carries draft, selection and camera view between
 * scenes: awake reads it and keepSession writes it. Saving, driving, verifying and exporting start
 * with DraftLevelFile::check and use the level or text it returns. Each frame update collects bot
 * results and picked files before it reads input.
 */
#include "scenes/builder/TrackBuilderScreen.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "game/builder/PieceSettings.h"
#include "game/builder/PlayerLevelFolder.h"
#include "game/gameplay/Medal.h"
#include "game/services/AdsUtility.h"
#include "game/state/GameConstant.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/engine/ui/UiHitTest.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/BuilderSession.h"
#include "scenes/builder/LevelFileExchange.h"
#include "scenes/builder/MyLevels.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"

namespace scenes {
namespace {

using builder::PieceKind;
using builder::PlayerLevelFolder;

/// Pixels a finger may move and still tap a piece.
constexpr float kTapPixels = 10;
/// Metres from the camera at which the markers stand at their own size.
constexpr float kMarkerSizeAt = 60;
/// Pixels from a piece's middle a tap still chooses it.
constexpr float kPickPixels = 60;
/// Metres: the nearest a fitted view comes.
constexpr float kFitAtLeast = 90;

void clickSound() {
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

// At least one pixel each way, because callers divide by the height.
glm::vec2 screenOf(engine::Engine& e) {
  return {static_cast<float>(std::max(1, e.device().screenWidth())), static_cast<float>(std::max(1, e.device().screenHeight()))};
}

// Cuts fractions off: 125.9 seconds reads 2:05.
std::string seconds(float s) { return fmt::format("{}:{:02}", static_cast<int>(s) / 60, static_cast<int>(s) % 60); }

std::string numberText(float v) {
  return std::abs(v - std::round(v)) < 0.01f ? fmt::format("{:.0f}", v) : fmt::format("{:.1f}", v);
}

const char* unitOf(const char* parameter) {
  const std::string p = parameter;
  return (p == "angle" || p == "bank") ? " deg" : " m";
}

}  // namespace

void TrackBuilderScreen::awake() {
  // The builder's bars fill the screen's edges: no banner over them.
  AdsUtility::hideBanner();
  AdsUtility::hideBigBanner();
  BuilderSession& session = engine().service<BuilderSession>();
  auto& folder = engine().service<PlayerLevelFolder>();
  // Remembered before the flag is cleared, since it decides at the end of awake whether the whole
  // road is framed.
  const bool opened = session.openSlot;
  if (session.openSlot) {
    // The request is used up here; a later return to the builder finds the flag down and goes on
    // with the draft in the session instead of reading the file again.
    session.openSlot = false;
    session.draft.reset();
    session.dirty = false;
    if (session.slot) {
      std::string why;
      std::optional<MyLevel> mine = MyLevels::load(engine(), *session.slot);
      std::optional<builder::LevelDraft> draft = mine ? DraftLevelFile::read(mine->level, why) : std::nullopt;
      if (draft) {
        session.draft = std::move(*draft);
      } else {
        spdlog::warn("My level {} cannot be opened in the builder: {}", *session.slot, mine ? why : "it does not load");
        // Forgetting the slot sends the fresh draft made below to a free slot when it is saved,
        // not over the file that could not be opened.
        session.slot.reset();
      }
    }
  }
  if (!session.draft) {
    builder::LevelDraft fresh;
    // Slots count from 0 and names from 1: free slot 4 gives "My level 5". With no slot free the
    // name is "My level 1", and it is save that reports the lack.
    fresh.name = fmt::format("My level {}", folder.freeSlot().value_or(0) + 1);
    fresh.mode = GameConstant::selectedMode == 1 ? 1 : 0;
    fresh.pieces.push_back(builder::PieceSettings::defaults(PieceKind::Straight));
    session.draft = fresh;
    session.selected = 0;
    session.view = {};
  }
  // A file picked while the builder was not open is not for this level.
  engine().service<engine::FileShare>().take();
  editor_.open(*session.draft);
  // The selection goes in after open, because it is an index into the pieces of the draft just
  // opened.
  editor_.select(session.selected);
  if (camera) {
    camera->view = session.view.view;
    camera->focus = session.view.focus;
    camera->distance = session.view.distance;
    camera->yaw = session.view.yaw;
    camera->pitch = session.view.pitch;
  }
  refresh();
  // A level opened (or a fresh one) is seen whole; back from a test drive the
  // view is as it was left.
  if (opened || session.view.focus == glm::vec3(0.0f)) frameRoad();
  if (camera) camera->apply();
}

// Stores the draft however the scene ends, and cancels the bot because no screen is left to take
// its result.
void TrackBuilderScreen::onDestroy() {
  keepSession();
  verifier_.cancel();
}

void TrackBuilderScreen::keepSession() {
  BuilderSession& session = engine().service<BuilderSession>();
  session.draft = editor_.draft();
  session.selected = editor_.selected();
  if (camera) session.view = {camera->view, camera->focus, camera->distance, camera->yaw, camera->pitch};
}

// A level without a slot borrows the test drive's number, so it can be checked and exported before
// its first save.
int TrackBuilderScreen::numberForFile() {
  const auto& slot = engine().service<BuilderSession>().slot;
  return slot ? PlayerLevelFolder::numberOf(*slot) : PlayerLevelFolder::kTestDriveNumber;
}

glm::vec3 TrackBuilderScreen::pieceCentre(int piece) const {
  // centres_ is as the last refresh left it, so callers refresh before asking. An index outside
  // it, such as the -1 of a chosen start, gives the start's position.
  if (piece >= 0 && static_cast<std::size_t>(piece) < centres_.size()) return centres_[static_cast<std::size_t>(piece)];
  return editor_.draft().start;
}

// ---- Edits ----

void TrackBuilderScreen::choosePiece(PieceKind kind) {
  clickSound();
  editor_.choose(kind);
  refresh();
}

void TrackBuilderScreen::adjust(std::size_t parameter, int steps) {
  clickSound();
  editor_.adjust(parameter, steps);
  changed();
}

void TrackBuilderScreen::place() {
  clickSound();
  if (!editor_.place()) {
    showStatus(fmt::format("A level holds at most {} pieces", builder::DraftEditor::kMaxPieces), true);
    return;
  }
  // This has to come before lookAt: the refresh inside it works out the middle of the piece just
  // placed.
  changed();
  if (camera) camera->lookAt(pieceCentre(editor_.selected()));
}

void TrackBuilderScreen::removePiece() {
  clickSound();
  // removeSelected tells whether a piece went; if none did, the level is not marked unsaved and a
  // running bot is left alone. Undo, redo and clearItems follow the same rule.
  if (editor_.removeSelected()) changed();
}

void TrackBuilderScreen::undo() {
  clickSound();
  if (editor_.undo()) changed();
}

void TrackBuilderScreen::redo() {
  clickSound();
  if (editor_.redo()) changed();
}

void TrackBuilderScreen::selectNext(int step) {
  clickSound();
  editor_.selectNext(step);
  // The palette follows the chosen piece's kind. At the start (-1) there is no piece to index, so
  // the palette stays.
  if (editor_.selected() >= 0) editor_.choose(editor_.draft().pieces[static_cast<std::size_t>(editor_.selected())].kind);
  refresh();
  if (camera) camera->lookAt(pieceCentre(editor_.selected()));
}

void TrackBuilderScreen::selectStart() {
  clickSound();
  editor_.select(-1);
  refresh();
  if (camera) camera->lookAt(editor_.draft().start);
}

void TrackBuilderScreen::addItem(builder::ItemKind kind) {
  clickSound();
  // Asked before addItem, so that a refusal from addItem can be put down to the gap.
  if (editor_.selected() < 0) {
    showStatus("Choose a piece first: items stand on pieces", true);
    return;
  }
  if (!editor_.addItem(kind)) {
    showStatus("A gap has no road to carry items", true);
    return;
  }
  changed();
}

void TrackBuilderScreen::clearItems() {
  clickSound();
  if (editor_.clearItems()) changed();
}

void TrackBuilderScreen::moveStart(glm::vec3 by) {
  clickSound();
  editor_.moveStart(by);
  changed();
  if (camera) camera->lookAt(editor_.draft().start);
}

void TrackBuilderScreen::turnStart(float degrees) {
  clickSound();
  editor_.turnStart(degrees);
  changed();
}

void TrackBuilderScreen::nextTheme() {
  clickSound();
  // Goes round: the last theme, kThemes - 1, is followed by theme 0.
  editor_.setTheme(static_cast<builder::Theme>((static_cast<int>(editor_.draft().theme) + 1) % builder::kThemes));
  changed();
}

void TrackBuilderScreen::switchMode() {
  clickSound();
  // Swaps 0 and 1, and so relies on the mode being one of the two, as awake makes sure for a fresh
  // draft.
  editor_.setMode(1 - editor_.draft().mode);
  changed();
}

void TrackBuilderScreen::changeClock(float s) {
  clickSound();
  editor_.changeClock(s);
  changed();
}

void TrackBuilderScreen::toggleScenery() {
  clickSound();
  editor_.toggleScenery();
  changed();
}

void TrackBuilderScreen::toggleView() {
  clickSound();
  if (camera) camera->toggleView();
  refresh();
}

void TrackBuilderScreen::zoom(float factor) {
  clickSound();
  if (camera) camera->zoom(factor);
}

void TrackBuilderScreen::fitView() {
  clickSound();
  frameRoad();
}

void TrackBuilderScreen::frameRoad() {
  if (!camera) return;
  const builder::LevelDraft& draft = editor_.draft();
  // Both corners begin at the start, so the box is valid even when the draft gives no road at all.
  glm::vec3 low = draft.start, high = draft.start;
  for (const SegmentPath& path : RoadCentreline::trace(DraftLevelFile::trackOf(draft))) {
    for (const RoadFrame& f : path.frames) {
      low = glm::min(low, f.position);
      high = glm::max(high, f.position);
    }
  }
  // A gap's path may have no frames, so the joints between pieces are counted as well and keep its
  // two ends in view.
  for (const RoadFrame& joint : DraftLevelFile::pieceJoints(draft)) {
    low = glm::min(low, joint.position);
    high = glm::max(high, joint.position);
  }
  const glm::vec2 screen = screenOf(engine());
  const glm::vec2 canvasSize = canvas ? canvas->canvasSize(screen) : screen;
  // The share of the canvas the panels leave free, on each axis: panels covering 480 of 1600 leave
  // 0.7. The floor of 0.2 keeps it above zero when the panels cover nearly everything.
  const glm::vec2 room = glm::max(glm::vec2(0.2f), (canvasSize - panelsCover) / canvasSize);
  camera->frame(low, high, screen.x / screen.y, room);
  // A level of a piece or two is not seen from a finger's width away.
  camera->distance = std::max(camera->distance, kFitAtLeast);
  // The distance may have been raised after frame set it, so the camera is applied from the final
  // values.
  camera->apply();
}

void TrackBuilderScreen::changed() {
  // Set before refresh, which reads it for the "not saved" note and to decide whether the verified
  // mark may show.
  engine().service<BuilderSession>().dirty = true;
  status_.clear();  // what the last save or run said is about the level before this change
  // The bot is driving a copy of the level as it was before this edit, and its time would not
  // count for the new one.
  verifier_.cancel();
  refresh();
  keepSession();
}

// ---- Save, test drive, verify ----

void TrackBuilderScreen::save() {
  clickSound();
  BuilderSession& session = engine().service<BuilderSession>();
  auto& folder = engine().service<PlayerLevelFolder>();
  // A level that has a slot keeps it. The slot found for a new one stays local until the file is
  // written, so a failed save leaves the session without a slot.
  std::optional<int> slot = session.slot;
  if (!slot) slot = folder.freeSlot();
  if (!slot) {
    showStatus("Every level slot is taken: delete a level to make room", true);
    return;
  }
  // The check is made with the slot's own number, because a file whose number is not its slot's is
  // left out of My levels.
  const DraftCheck check = DraftLevelFile::check(editor_.draft(), PlayerLevelFolder::numberOf(*slot));
  if (!check.level) {
    // Nothing the loader refuses is saved.
    showStatus("Not saved: " + check.message, true);
    return;
  }
  std::string error;
  if (!folder.write(*slot, check.text, error)) {
    spdlog::error("My level not saved: {}", error);
    showStatus("Not saved: " + error, true);
    return;
  }
  session.slot = slot;
  session.dirty = false;
  // A file the bot finished stays verified only while it is the same file.
  MyLevels::markVerified(engine(), *slot, editor_.draft().medals.has_value() &&
                                              engine().store().getString(MyLevels::verifiedKey(*slot), "") ==
                                                  MyLevels::fingerprint(check.text));
  spdlog::info("My level saved: {} ({} pieces)", folder.file(*slot).string(), editor_.draft().pieces.size());
  refresh();
  // Comes after refresh, which may write its own text over an earlier error in the status line.
  showStatus(fmt::format("Saved: \"{}\" is under My levels of {}", editor_.draft().name,
                         editor_.draft().mode == 0 ? "Racing" : "Mega Ramp"),
             false);
}

void TrackBuilderScreen::testDrive(bool fromChosenPiece) {
  clickSound();
  // With the start chosen, selected() is -1 and the drive begins at piece 0, like a drive of the
  // whole level.
  const int from = fromChosenPiece ? std::max(0, editor_.selected()) : 0;
  DraftCheck check = DraftLevelFile::check(editor_.draft(), PlayerLevelFolder::kTestDriveNumber, from);
  if (!check.level) {
    showStatus("Cannot drive it yet: " + check.message, true);
    refresh();
    return;
  }
  // Stored before the scene changes, so that the return to the builder finds the same draft,
  // selection and view.
  keepSession();
  // The checked level is moved out, so check.level is not to be read after this line. Level, mode
  // and number are all in place before the load.
  engine().service<BuilderSession>().testDrive = std::move(check.level);
  GameConstant::selectedMode = editor_.draft().mode;
  engine().store().setInt("Selected_level", PlayerLevelFolder::kTestDriveNumber);
  spdlog::info("Test drive of \"{}\" from piece {}", editor_.draft().name, from + 1);
  engine().loadScene(kGameplay);
}

void TrackBuilderScreen::verify() {
  clickSound();
  if (!LevelVerifier::available()) {
    showStatus("Verifying needs the desktop game: the bot cannot drive in the browser", true);
    return;
  }
  // Pressing again during a run does nothing, so the file the bot was given is not written over
  // under it.
  if (verifier_.running()) return;
  const DraftCheck check = DraftLevelFile::check(editor_.draft(), numberForFile());
  if (!check.level) {
    showStatus("Cannot verify: " + check.message, true);
    return;
  }
  auto& folder = engine().service<PlayerLevelFolder>();
  if (folder.folder.empty()) {
    showStatus("Cannot verify: this run keeps nothing on disk", true);
    return;
  }
  // The bot drives a copy: the saved level changes only once it has passed.
  const std::filesystem::path work = folder.folder.parent_path() / "verify";
  std::error_code ec;
  std::filesystem::create_directories(work, ec);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the bot is started on it.
  std::ofstream(work / "draft.json") << check.text;
  std::string error;
  verifier_.program = verifierProgram;
  if (!verifier_.start(work / "draft.json", work, error)) {
    showStatus("Cannot verify: " + error, true);
    return;
  }
  // The run goes on in the background: update polls for its outcome and passes it to finishVerify.
  showStatus("The bot is driving your level...", false);
}

void TrackBuilderScreen::finishVerify(const VerifyOutcome& outcome) {
  if (!outcome.passed) {
    spdlog::info("Level not verified: {}", outcome.why);
    showStatus("Not verified: the bot " + (outcome.why.empty() ? std::string("did not finish") : outcome.why), true);
    return;
  }
  const MedalTimes medals = DraftLevelFile::medalsFromRun(outcome.runTime, editor_.draft().totalTime);
  // The medal times go into the draft before save, so that the file and the fingerprint made from
  // its text come from the draft that has them.
  editor_.setMedals(medals);
  save();
  BuilderSession& session = engine().service<BuilderSession>();
  if (session.slot && !session.dirty) MyLevels::markVerified(engine(), *session.slot, true);
  refresh();
  // Shown last, in place of the "Saved" line that save has just put up.
  showStatus(fmt::format("Verified: the bot finished in {}. Gold {} s, silver {} s, bronze {} s",
                         formatRunTime(outcome.runTime), numberText(medals.gold), numberText(medals.silver),
                         numberText(medals.bronze)),
             false);
  spdlog::info("Level verified: bot time {:.2f} s", outcome.runTime);
}

// ---- Export and import ----

void TrackBuilderScreen::openExport() {
  clickSound();
  const auto& slot = engine().service<BuilderSession>().slot;
  // Numbered from 1 for the player: slot 2 becomes stunt-drive-level-3.json, and 0 marks a level
  // without a slot.
  const std::string name = fmt::format("stunt-drive-level-{}.json", slot ? *slot + 1 : 0);
  auto& share = engine().service<engine::FileShare>();
  if (share.available()) {
    // The platform's own download: the game names the file.
    const DraftCheck check = DraftLevelFile::check(editor_.draft(), numberForFile());
    if (!check.level) {
      showStatus("Not exported: " + check.message, true);
      return;
    }
    share.download(name, check.text);
    spdlog::info("Level offered as a download: {} ({} bytes)", name, check.text.size());
    showStatus("Exported as " + name, false);
    return;
  }
  // Without a platform download the player types a path instead; this is only its suggested
  // beginning, and confirmFile does the writing.
  path_ = "~/" + name;
  fileMode_ = FileMode::Export;
  // A yes given in an earlier prompt does not carry over to this one.
  confirmAsked_ = false;
  if (fileTitle) fileTitle->text = "<b>EXPORT THIS LEVEL TO</b>";
  showFileMessage("Type where to write it, then OK");
  if (fileDialog) fileDialog->setActive(true);
  typeIntoPath();
}

// Takes one of three ways: the platform's picker at once, the picker after an OK when there are
// unsaved changes, or a typed path where there is no picker.
void TrackBuilderScreen::openImport() {
  clickSound();
  confirmAsked_ = false;
  if (engine().service<engine::FileShare>().available()) {
    // The platform's own file picker; asked first when the table has changes.
    if (!engine().service<BuilderSession>().dirty) {
      openPicker();
      return;
    }
    // In this mode the prompt is a plain yes or no: update takes no typing for it, and confirmFile
    // goes straight to the picker.
    fileMode_ = FileMode::Pick;
    if (fileTitle) fileTitle->text = "<b>IMPORT A LEVEL</b>";
    if (filePathText) filePathText->text = "A level file (.json) of yours: it becomes a new level";
    showFileMessage("The level on the table has changes not saved: OK chooses a file all the same");
    if (fileDialog) fileDialog->setActive(true);
    return;
  }
  path_ = "~/";
  fileMode_ = FileMode::Import;
  if (fileTitle) fileTitle->text = "<b>IMPORT A LEVEL FROM</b>";
  showFileMessage("Type the level file's path, then OK: it becomes a new level of yours");
  if (fileDialog) fileDialog->setActive(true);
  typeIntoPath();
}

void TrackBuilderScreen::openPicker() {
  // Only opens the picker. The chosen file turns up in a later frame, when update takes it and
  // calls importPicked; the size limit is the level loader's own.
  engine().service<engine::FileShare>().openPicker(".json,application/json", LevelLoader::kMaxFileBytes);
}

void TrackBuilderScreen::closeFile() {
  // With the mode back at None, update sends keys and taps to the level again.
  fileMode_ = FileMode::None;
  confirmAsked_ = false;
  if (fileDialog) fileDialog->setActive(false);
}

void TrackBuilderScreen::showFileMessage(const std::string& text) {
  if (fileMessageText) fileMessageText->text = text;
}

void TrackBuilderScreen::typeIntoPath() {
  if (filePathText) filePathText->text = path_ + "_";
}

void TrackBuilderScreen::confirmFile() {
  clickSound();
  if (fileMode_ == FileMode::Pick) {
    closeFile();
    openPicker();
    return;
  }
  // An empty path is ignored and the prompt stays open.
  if (path_.empty()) return;
  const std::filesystem::path file = LevelFileExchange::resolve(path_);
  if (fileMode_ == FileMode::Export) {
    const DraftCheck check = DraftLevelFile::check(editor_.draft(), numberForFile());
    if (!check.level) {
      showFileMessage("Not exported: " + check.message);
      return;
    }
    std::string error;
    // The first OK passes false, and a file already there comes back as Exists; the second passes
    // true and replaces it. Editing the path clears confirmAsked_ in update, so the yes holds only
    // for the path it was asked about.
    switch (LevelFileExchange::exportTo(file, check.text, confirmAsked_, error)) {
      case LevelFileExchange::Written::Exists:
        confirmAsked_ = true;
        showFileMessage("There is a file there already: OK again replaces it");
        return;
      case LevelFileExchange::Written::Failed: showFileMessage("Not exported: " + error); return;
      case LevelFileExchange::Written::Done: break;
    }
    spdlog::info("Level exported to {}", file.string());
    closeFile();
    showStatus("Exported to " + file.string(), false);
    return;
  }
  if (fileMode_ == FileMode::Import) {
    BuilderSession& session = engine().service<BuilderSession>();
    // The same two-step yes guards unsaved work, and it is asked before the file is read.
    if (session.dirty && !confirmAsked_) {
      confirmAsked_ = true;
      showFileMessage("The level on the table has changes not saved: OK again imports all the same");
      return;
    }
    std::string error;
    std::optional<LevelFileExchange::Imported> imported = LevelFileExchange::importFrom(file, error);
    // An empty string means the level was taken and the prompt closed by takeImport; otherwise the
    // reason is shown and the prompt stays open for another path.
    if (imported) error = takeImport(std::move(*imported), file.string());
    if (!error.empty()) {
      spdlog::info("Level not imported: {}", error);
      showFileMessage("Not imported: " + error);
      confirmAsked_ = false;
    }
  }
}

void TrackBuilderScreen::importPicked(engine::FileShare::Picked picked) {
  // The name is the player's file's own, shown in messages only.
  const std::string name = picked.name.empty() ? std::string("the file") : picked.name.substr(0, 80);
  std::string error;
  std::optional<LevelFileExchange::Imported> imported =
      LevelFileExchange::importBytes(std::move(picked.bytes), picked.size, name, error);
  // The picker leaves no path prompt to write in, so a refusal goes to the status line.
  if (imported) error = takeImport(std::move(*imported), name);
  if (!error.empty()) {
    spdlog::info("Level not imported: {}", error);
    showStatus("Not imported: " + error, true);
  }
}

std::string TrackBuilderScreen::takeImport(LevelFileExchange::Imported imported, const std::string& source) {
  // An import is a new level of the player's: it never takes an old one's place.
  const std::optional<int> slot = engine().service<PlayerLevelFolder>().freeSlot();
  // Both refusals, no free slot and a draft the check turns down, return before the editor is
  // touched, so the level on the table stays as it was.
  if (!slot) return "every level slot is taken";
  builder::LevelDraft& draft = imported.draft;
  draft.medals.reset();  // the bot verifies it here, not where it came from
  const DraftCheck check = DraftLevelFile::check(draft, PlayerLevelFolder::numberOf(*slot));
  if (!check.level) return check.message;
  BuilderSession& session = engine().service<BuilderSession>();
  editor_.open(draft);
  // Without a slot, save looks for a free one. The dirty flag goes up so that the test after it
  // can tell the result: save lowers it only once the file is written.
  session.slot.reset();
  session.dirty = true;
  closeFile();
  save();
  frameRoad();
  spdlog::info("Level imported from {}{}", source,
               imported.leftOut.empty() ? "" : fmt::format(", leaving out {}", fmt::join(imported.leftOut, ", ")));
  if (!session.slot || session.dirty) return {};  // not saved: the status line says why
  std::string said = fmt::format("Imported \"{}\" as a new level of yours", draft.name);
  if (!imported.leftOut.empty()) said += fmt::format(", leaving out what the builder cannot show: {}", fmt::join(imported.leftOut, ", "));
  showStatus(said, false);
  // Empty as well when the save failed, because the draft is on the table by then and the caller
  // must not report it as refused.
  return {};
}

void TrackBuilderScreen::back() {
  clickSound();
  keepSession();
  engine().loadScene(kMenu);
}

// ---- Showing it ----

void TrackBuilderScreen::showStatus(const std::string& text, bool bad) {
  status_ = text;
  // Kept so that refresh can tell a fault, which it replaces once the level is good again, from
  // news that should stay.
  statusBad_ = bad;
  if (statusText) {
    statusText->text = text;
    statusText->color = bad ? engine::Color::rgb8(255, 120, 100) : engine::Color::rgb8(200, 240, 200);
  }
}

void TrackBuilderScreen::refresh() {
  const builder::LevelDraft& draft = editor_.draft();
  // Choosing a piece or a palette kind changes no level: it is read and
  // built again only when it changed.
  const int number = numberForFile();
  // The number is compared too: a first save moves it from the test drive's to the slot's with the
  // draft unchanged, and check_ was made for the old one.
  if (!shownDraft_ || !(*shownDraft_ == draft) || shownNumber_ != number) {
    check_ = DraftLevelFile::check(draft, number);
    // The preview keeps what the change left as it was.
    if (check_.level) preview_.show(gameObject().scene(), *check_.level);
    // Where the pieces are: the preview's road, or (a level the loader
    // refuses, which the preview does not show) the draft's own.
    TrackRun run;
    std::vector<SegmentPath> traced;
    // After a failed check the preview still holds the last good road, whose pieces may not match
    // the draft, so the draft's own road is traced.
    if (!check_.level || preview_.road().empty()) {
      run = DraftLevelFile::trackOf(draft);
      traced = RoadCentreline::trace(run);
    }
    const std::vector<SegmentPath>& paths = traced.empty() ? preview_.road() : traced;
    // One middle per path, in road order: pieceCentre and pick use the index here as the index of
    // the piece.
    centres_.clear();
    glm::vec3 from = draft.start;  // where the piece begins
    for (const SegmentPath& path : paths) {
      // A gap's middle is half way across it.
      centres_.push_back(path.frames.empty() ? (from + path.end.position) * 0.5f : RoadCentreline::at(path, 0.5f).position);
      // The next piece begins where this one ends. A gap from x 100 to x 130 gets its middle, 115,
      // from these two ends.
      from = path.end.position;
    }
    shownDraft_ = draft;
    shownNumber_ = number;
  }

  // Markers: the chosen piece, the start, and the piece the loader refuses.
  if (selectionMarker) {
    selectionMarker->setActive(editor_.selected() >= 0);
    selectionMarker->transform().setPosition(pieceCentre(editor_.selected()));
  }
  if (startMarker) {
    startMarker->transform().setPosition(draft.start);
    startMarker->transform().setEulerAngles({0, draft.heading, 0});
  }
  if (errorMarker) {
    // A refusal with a piece below zero points at no single piece, so the message stands without a
    // marker.
    errorMarker->setActive(!check_.level && check_.piece >= 0);
    errorMarker->transform().setPosition(pieceCentre(check_.piece));
  }

  if (check_.level) {
    // Replaces a fault or an empty line only, so a message such as "Saved" survives a refresh that
    // follows from choosing pieces.
    if (statusBad_ || status_.empty()) showStatus("Ready to drive: " + std::to_string(draft.pieces.size()) + " pieces", false);
  } else {
    showStatus(check_.message, true);
  }

  const auto& session = engine().service<BuilderSession>();
  bool verified = false;
  // With unsaved changes the file is not what is on the table, so its verification is not shown
  // and the file is not read.
  if (session.slot && !session.dirty) {
    if (const auto mine = MyLevels::load(engine(), *session.slot)) verified = mine->verified;
  }
  if (levelText) {
    levelText->text = fmt::format("<b>{}</b>\n{} pieces  {}  {}  clock {}  {}{}", draft.name, draft.pieces.size(),
                                  draft.mode == 0 ? "Racing" : "Mega Ramp", builder::displayName(draft.theme),
                                  seconds(draft.totalTime), verified ? "VERIFIED" : "not verified",
                                  session.dirty || !session.slot ? ", not saved" : "");
  }
  const builder::DraftPiece& palette = editor_.palette();
  if (paletteText) paletteText->text = std::string("<b>") + builder::displayName(palette.kind) + "</b>";
  const auto& params = builder::PieceSettings::parameters(palette.kind);
  for (std::size_t i = 0; i < parameterRows.size(); ++i) {
    // The rows are shared by all kinds of piece: those beyond the kind's own parameters are
    // hidden.
    if (parameterRows[i]) parameterRows[i]->setActive(i < params.size());
    if (i < params.size() && i < parameterTexts.size() && parameterTexts[i]) {
      // field is a pointer to a member of DraftPiece, so .* reads that parameter's value from the
      // palette piece.
      parameterTexts[i]->text = fmt::format("{} {}{}", params[i].name, numberText(palette.*params[i].field), unitOf(params[i].name));
    }
  }
  for (std::size_t k = 0; k < paletteMarks.size(); ++k) {
    // The marks have to be stored in the order of PieceKind, since the index is compared with the
    // kind's value.
    if (paletteMarks[k]) paletteMarks[k]->setActive(static_cast<int>(k) == static_cast<int>(palette.kind));
  }
  if (selectionText) {
    if (editor_.selected() < 0) {
      selectionText->text = fmt::format("Start: heading {:.0f} deg, {:.0f} m up", draft.heading, draft.start.y);
    } else {
      const builder::DraftPiece& p = draft.pieces[static_cast<std::size_t>(editor_.selected())];
      std::string items;
      for (const builder::DraftItem& item : p.items) items += std::string(items.empty() ? "" : ", ") + builder::displayName(item.kind);
      selectionText->text = fmt::format("Piece {} of {}: {}{}", editor_.selected() + 1, draft.pieces.size(),
                                        builder::displayName(p.kind), items.empty() ? "" : " with " + items);
    }
  }
  // The text names the view a press leads to, not the one in use.
  if (viewText && camera) viewText->text = camera->view == builder::BuilderCamera::View::TopDown ? "ORBIT" : "TOP";
}

// Chooses by distance on the screen to the middles of the pieces and to the start, not by the
// shapes drawn: a tap near the end of a long piece may be nearer to its neighbour's middle.
void TrackBuilderScreen::pick(glm::vec2 screenPoint) {
  if (!camera) return;
  const engine::Camera* cam = camera->gameObject().getComponent<engine::Camera>();
  if (!cam) return;
  const glm::vec2 screen = screenOf(engine());
  const glm::mat4 viewProjection = cam->projectionMatrix(screen.x / screen.y) * cam->viewMatrix();
  // -2 means nothing is near enough, since -1 already stands for the start.
  int best = -2;
  float bestDistance = kPickPixels;
  const auto consider = [&](int piece, glm::vec3 at) {
    const glm::vec4 clip = viewProjection * glm::vec4(at, 1.0f);
    // A point behind the camera would be mirrored onto the screen by the division by w, so it is
    // passed over.
    if (clip.w <= 0) return;
    // Takes -1..1 to pixels: clip x 0 on a screen 1280 wide lands at 640. y is not flipped, so
    // screenPoint has to run the same way as clip y.
    const glm::vec2 px = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
    const float d = glm::length(px - screenPoint);
    // Only a strictly nearer point wins, so the start, considered first, keeps a tie, and a point
    // exactly kPickPixels away is not chosen.
    if (d < bestDistance) {
      bestDistance = d;
      best = piece;
    }
  };
  consider(-1, editor_.draft().start);
  for (std::size_t i = 0; i < centres_.size(); ++i) consider(static_cast<int>(i), centres_[i]);
  if (best == -2) return;
  clickSound();
  editor_.select(best);
  if (best >= 0) editor_.choose(editor_.draft().pieces[static_cast<std::size_t>(best)].kind);
  refresh();
}

void TrackBuilderScreen::update() {
  // Polled ahead of the file prompt's early return, so a bot that finishes while a path is being
  // typed is still heard.
  if (auto outcome = verifier_.poll()) finishVerify(*outcome);
  if (auto picked = engine().service<engine::FileShare>().take()) importPicked(std::move(*picked));
  // The markers keep their size on the screen as the view comes and goes.
  if (camera) {
    // At 180 metres the markers are three times their size; within kMarkerSizeAt they are not made
    // smaller.
    const float scale = std::max(1.0f, camera->distance / kMarkerSizeAt);
    for (auto* marker : {&selectionMarker, &errorMarker, &startMarker}) {
      if (*marker) (*marker)->transform().setLocalScale(glm::vec3(scale));
    }
  }

  const engine::Input& input = engine().service<engine::Input>();
  if (fileMode_ != FileMode::None) {
    // The prompt has the keyboard: nothing typed edits the level (and
    // before the browser's picker there is no path to type).
    const bool path = fileMode_ != FileMode::Pick;
    if (path && !input.typedText().empty()) {
      path_ += input.typedText();
      confirmAsked_ = false;
      typeIntoPath();
    }
    if (path && input.getKeyDown(engine::Key::Backspace) && !path_.empty()) {
      // One letter back, not one byte: the path is UTF-8.
      std::size_t cut = path_.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(path_[cut]) & 0xC0) == 0x80) --cut;
      path_.resize(cut);
      confirmAsked_ = false;
      typeIntoPath();
    }
    if (input.getKeyDown(engine::Key::Enter)) confirmFile();
    if (input.backKeyDown()) closeFile();
    // Leaves before the taps and shortcuts below, even when the prompt closed in this very frame,
    // so the Enter that confirms a file does not place a piece as well.
    return;
  }
  // A tap on the level (a finger that came down off the controls and hardly
  // moved) chooses the piece under it.
  for (const engine::Touch& t : input.touches()) {
    // Only a lone finger that lands off the controls starts a tap; its id is kept so that other
    // fingers cannot finish it.
    if (t.phase == engine::TouchPhase::Began && input.touchCount() == 1 &&
        !engine::UiHitTest::pick(engine(), screenOf(engine()), t.position)) {
      pressedAt_ = t.position;
      pressedFinger_ = t.fingerId;
    } else if (t.fingerId == pressedFinger_ && pressedAt_) {
      // Moving more than kTapPixels or adding a second finger forgets the press, so a drag or a
      // pinch chooses nothing when it ends.
      if (glm::length(t.position - *pressedAt_) > kTapPixels || input.touchCount() > 1) {
        pressedAt_.reset();
      } else if (t.phase == engine::TouchPhase::Ended) {
        pick(t.position);
        pressedAt_.reset();
      }
    }
  }

  using engine::Key;
  const bool control = input.getKey(Key::Control);
  static constexpr Key kDigits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5,
                                    Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9, Key::Digit0};
  for (int k = 0; k < 10; ++k) {
    // Keys 1 to 9 give kinds 0 to 8 and key 0 gives kind 9, so reordering PieceKind moves the
    // shortcuts.
    if (input.getKeyDown(kDigits[k])) choosePiece(static_cast<PieceKind>(k));
  }
  if (input.getKeyDown(Key::G)) choosePiece(PieceKind::Gap);
  if (input.getKeyDown(Key::Enter) || input.getKeyDown(Key::Space)) place();
  // A pad's A arrives as Shift: alone, it steps through the palette's kinds.
  if (input.getKeyDown(Key::Shift) && !input.getKey(Key::Tab)) {
    // After the last kind the palette starts again at kind 0.
    choosePiece(static_cast<PieceKind>((static_cast<int>(editor_.palette().kind) + 1) % builder::kPieceKinds));
  }
  if (input.getKeyDown(Key::Backspace)) removePiece();
  if (control && input.getKeyDown(Key::Z)) undo();
  if (control && input.getKeyDown(Key::Y)) redo();
  if (input.getKeyDown(Key::Tab)) selectNext(input.getKey(Key::Shift) ? -1 : 1);
  if (input.getKeyDown(Key::V)) toggleView();
  if (input.getKeyDown(Key::F)) fitView();
  // F5 drives from the first piece, whichever piece is chosen.
  if (input.getKeyDown(Key::F5)) testDrive(false);
  if (input.backKeyDown()) back();
}

}  // namespace scenes
