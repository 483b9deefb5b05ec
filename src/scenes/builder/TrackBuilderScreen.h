#pragma once
// The builder scene's controller: the operations its controls call (the
// palette, placing, undo, items, the start, the level's settings, save, test
// drive, verify), the level shown as it is built, markers at the chosen
// piece, the start and the piece the loader refuses, and the status line
// that says why. Every change is read by the level loader at once, so what
// the screen shows is what the saved file will be.
//
// Keys: 1..9, 0 choose the first ten pieces and G the gap, Shift the next
// kind (a pad's A), Enter or Space (a pad's X) places,
// Backspace deletes, Control+Z / Control+Y undo and redo, Tab and
// Shift+Tab choose the next and previous piece, V switches the view, F fits
// the whole road in it,
// F5 test drives, Escape goes back to the menu (the draft is kept). While
// the export / import prompt is up, typing goes to its path, Enter is OK and
// Escape closes it.

#include <optional>
#include <string>
#include <vector>

#include "game/builder/BuilderCamera.h"
#include "game/builder/DraftEditor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/file/FileShare.h"
#include "platform/engine/ui/Text.h"
#include "scenes/builder/DraftLevelFile.h"
#include "scenes/builder/LevelFileExchange.h"
#include "scenes/builder/DraftPreview.h"
#include "scenes/builder/LevelVerifier.h"

namespace scenes {

class TrackBuilderScreen : public engine::Component {
public:
  // Scene settings.
  engine::Ref<builder::BuilderCamera> camera;
  engine::Ref<engine::Text> statusText;     ///< what is wrong, or what just happened
  engine::Ref<engine::Text> levelText;      ///< the level's name, pieces, mode, theme, clock, verified
  engine::Ref<engine::Text> paletteText;    ///< the palette's piece
  std::vector<engine::Ref<engine::GameObject>> parameterRows;  ///< one per parameter a piece can have
  std::vector<engine::Ref<engine::Text>> parameterTexts;
  engine::Ref<engine::Text> selectionText;  ///< the chosen piece and what stands on it
  engine::Ref<engine::Text> viewText;       ///< the view switch's caption
  std::vector<engine::Ref<engine::GameObject>> paletteMarks;  ///< by piece kind: shown on the palette's kind
  engine::Ref<engine::GameObject> selectionMarker;
  engine::Ref<engine::GameObject> errorMarker;
  engine::Ref<engine::GameObject> startMarker;
  engine::Ref<engine::GameObject> fileDialog;  ///< the export / import prompt
  engine::Ref<engine::Text> fileTitle;
  engine::Ref<engine::Text> filePathText;      ///< the path being typed
  engine::Ref<engine::Text> fileMessageText;   ///< why not, or what pressing OK again does
  /// The builder's canvas, and the canvas units its side panels and its
  /// bars cover across and down: what is left shows the level.
  engine::Ref<engine::Canvas> canvas;
  glm::vec2 panelsCover{0.0f};
  /// The program whose --verify-level drives the bot; empty: this one.
  std::filesystem::path verifierProgram;

  // What the controls call.
  void choosePiece(builder::PieceKind kind);
  void adjust(std::size_t parameter, int steps);
  void place();
  void removePiece();
  void undo();
  void redo();
  void selectNext(int step);
  void selectStart();
  void addItem(builder::ItemKind kind);
  void clearItems();
  void moveStart(glm::vec3 by);
  void turnStart(float degrees);
  void nextTheme();
  void switchMode();
  void changeClock(float seconds);
  void toggleScenery();
  void toggleView();
  void zoom(float factor);
  /// The view frames the whole road (also when a level is opened).
  void fitView();
  /// Saves to the draft's slot (a new one the first time).
  void save();
  /// From the start, or from the chosen piece.
  void testDrive(bool fromChosenPiece);
  void verify();
  void back();
  /// Export and import: the platform's download and file picker where it
  /// has them (a browser), else the prompt for a path to export the level
  /// to, or to import one from.
  void openExport();
  void openImport();
  /// OK: exports or imports the typed path (a second OK replaces what a
  /// first one asked about).
  void confirmFile();
  void closeFile();
  /// The path typed so far (tests type through the engine's input).
  const std::string& typedPath() const { return path_; }

  const builder::DraftEditor& editor() const { return editor_; }
  const DraftCheck& lastCheck() const { return check_; }
  const DraftPreview& preview() const { return preview_; }
  bool verifying() const { return verifier_.running(); }

  void awake() override;
  void update() override;
  void onDestroy() override;

private:
  void changed();
  void refresh();
  void frameRoad();
  void showStatus(const std::string& text, bool bad);
  void keepSession();
  void finishVerify(const VerifyOutcome& outcome);
  void pick(glm::vec2 screenPoint);
  void typeIntoPath();
  void showFileMessage(const std::string& text);
  void openPicker();
  void importPicked(engine::FileShare::Picked picked);
  /// Makes `imported` a new level of the player's, on the table and saved;
  /// why not, or empty.
  std::string takeImport(LevelFileExchange::Imported imported, const std::string& source);
  int numberForFile();
  glm::vec3 pieceCentre(int piece) const;

  builder::DraftEditor editor_;
  DraftCheck check_;
  std::vector<glm::vec3> centres_;
  DraftPreview preview_;
  /// The draft and number the preview shows.
  std::optional<builder::LevelDraft> shownDraft_;
  int shownNumber_ = -1;
  LevelVerifier verifier_;
  std::string status_;
  bool statusBad_ = false;
  /// Where a finger came down on the level, to tell a tap from a drag.
  std::optional<glm::vec2> pressedAt_;
  int pressedFinger_ = -1;
  /// Pick: the browser's picker, once the player has said yes to leaving changes.
  enum class FileMode { None, Export, Import, Pick };
  FileMode fileMode_ = FileMode::None;
  std::string path_;
  /// OK was pressed once on a path that asks: a second OK goes ahead.
  bool confirmAsked_ = false;
};

}  // namespace scenes
