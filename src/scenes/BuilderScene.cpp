// The track builder's scene: the level as it is built, seen from above or
// orbiting, with the piece palette at the left, items, the level's settings
// and the start at the right, the edit controls along the bottom and save,
// test drive and verify at the top. Every control has a name an input
// script can click.

#include <memory>
#include <string>

#include "game/builder/BuilderCamera.h"
#include "game/builder/LevelDraft.h"
#include "game/builder/PieceSettings.h"
#include "game/menu/CanvasFit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "scenes/SceneBuilders.h"
#include "scenes/builder/TrackBuilderScreen.h"
#include "scenes/ui/UiBuilder.h"
#include "scenes/ui/UiPalette.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Alignment;
using Screen = engine::Ref<TrackBuilderScreen>;
using namespace palette;

/// Canvas units of the side panels and the bars.
constexpr float kSideWidth = 250;
// Also the offset of the status strip under the bar, and part of the height reported in
// panelsCover.
constexpr float kTopHeight = 64;
// The selection strip stands on the bar at this height, and panelsCover counts it too.
constexpr float kBottomHeight = 66;
/// The level's line in the top bar: from the menu button to the import
/// button (660 + 100 units from the right of the 1280 units the canvas is
/// at least wide), less a gap.
constexpr float kLevelTextWidth = 1280 - 760 - 112 - 12;

/// A pole with a ball on top, `height` metres, standing at its object's origin.
GameObject& marker(engine::Scene& scene, const std::string& name, Color color, float height) {
  // The pole and the ball share one material, so a change of its colour shows on both.
  auto material = std::make_shared<engine::Material>();
  material->name = name;
  material->color = color;
  GameObject& root = scene.createObject(name);
  GameObject& pole = scene.createObject(name + "Pole", root);
  // The cylinder is centred on its object, so lifting it by half its height puts its foot at the
  // root: a pole of 8 m has its centre at 4.
  pole.transform().setLocalPosition({0, height / 2, 0});
  auto& p = pole.addComponent<engine::MeshRenderer>();
  p.mesh = {engine::Mesh::Kind::Cylinder, {0.6f, height, 0.6f}};
  p.material = material;
  p.castShadows = false;
  GameObject& ball = scene.createObject(name + "Ball", root);
  // The ball is centred on the tip of the pole, at the full height.
  ball.transform().setLocalPosition({0, height, 0});
  auto& b = ball.addComponent<engine::MeshRenderer>();
  b.mesh = {engine::Mesh::Kind::Sphere, {2.4f, 2.4f, 2.4f}};
  b.material = material;
  b.castShadows = false;
  return root;
}

/// The start: a green pole and, ahead of it, a bar showing where the road heads.
GameObject& startMarker(engine::Scene& scene) {
  GameObject& root = marker(scene, "StartMarker", Color::rgb8(60, 220, 90), 8);
  auto material = std::make_shared<engine::Material>();
  material->color = Color::rgb8(60, 220, 90);
  GameObject& arrow = scene.createObject("StartMarkerHeading", root);
  // The bar is 10 long and centred 5 ahead, so it runs from the pole to 10 along +z, the root's
  // heading. At 0.4 up and 0.4 thick, its underside stays 0.2 above the origin.
  arrow.transform().setLocalPosition({0, 0.4f, 5});
  auto& r = arrow.addComponent<engine::MeshRenderer>();
  r.mesh = {engine::Mesh::Kind::Box, {1.2f, 0.4f, 10}};
  r.material = material;
  return root;
}

// A button whose caption is sized to its height: 45% of it, cut to a whole number and at most 20.
// A button 48 high gets 20 (21.6 capped), one 35 high gets 15. The label is looked up as a child
// called after the button plus "Label"; if there is none, the font size is left alone.
engine::Button& small(UiBuilder& ui, GameObject& parent, const std::string& name, const Place& place,
                      const std::string& caption, std::function<void()> onClick, Color color = kGrey) {
  engine::Button& b = ui.button(parent, name, place, caption, std::move(onClick), color);
  if (auto* label = b.gameObject().transform().find(name + "Label")) {
    label->gameObject().getComponent<engine::Text>()->fontSize = static_cast<int>(std::min(20.0f, place.size.y * 0.45f));
  }
  return b;
}

/// Top left of a panel, `x`, `y` units in (y down).
Place topLeft(float x, float y, glm::vec2 size) { return Place{{0.0f, 1.0f}, {0.0f, 1.0f}, {x, -y}, size, false, 0}; }

// Lays out the top bar and the status strip below it, and hands the screen the two texts it writes
// to, levelText and statusText. The menu button and the level's line hang from the left edge, the
// other buttons from the right edge, so a wider canvas only opens the gap between them.
void buildTopBar(UiBuilder& ui, GameObject& canvas, TrackBuilderScreen& s) {
  // The click handlers copy this Ref. Capturing the local by reference would leave them dangling
  // as soon as the function returns.
  Screen h(s);
  // The bar is centred and 4000 wide, so it reaches both edges of any canvas up to that width
  // without being resized.
  engine::Image& bar = ui.panel(canvas, "BuilderTopBar", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {4000, kTopHeight}}, kPanel);
  (void)bar;
  small(ui, canvas, "BuilderBackButton", topLeft(10, 8, {90, 48}), "MENU", [h] { h->back(); });
  // Two lines (the name, then the rest) in the room left of the first
  // control on the right.
  s.levelText =
      ui.text(canvas, "BuilderLevelText", topLeft(112, 4, {kLevelTextWidth, 56}), "", 15, Color::white(), Align::MiddleLeft);
  // From here leftward each button's offset is the previous offset plus the previous width plus a
  // gap of 10: 10 + 120 + 10 = 140, then 140 + 150 + 10 = 300, and so on to 660. Widening one
  // means moving all those to its left, and kLevelTextWidth with them.
  small(ui, canvas, "VerifyButton", Place{{1.0f, 1.0f}, {1.0f, 1.0f}, {-10, -8}, {120, 48}}, "VERIFY", [h] { h->verify(); },
        kBlue);
  small(ui, canvas, "DriveFromHereButton", Place{{1.0f, 1.0f}, {1.0f, 1.0f}, {-140, -8}, {150, 48}}, "DRIVE FROM HERE",
        [h] { h->testDrive(true); }, kOrange);
  small(ui, canvas, "TestDriveButton", Place{{1.0f, 1.0f}, {1.0f, 1.0f}, {-300, -8}, {130, 48}}, "TEST DRIVE",
        [h] { h->testDrive(false); }, kOrange);
  small(ui, canvas, "SaveButton", Place{{1.0f, 1.0f}, {1.0f, 1.0f}, {-440, -8}, {100, 48}}, "SAVE", [h] { h->save(); }, kGreen);
  // In a browser these are its download and its file picker; on the desktop a prompt for a path.
  small(ui, canvas, "ExportButton", Place{{1.0f, 1.0f}, {1.0f, 1.0f}, {-550, -8}, {100, 48}}, "EXPORT", [h] { h->openExport(); });
  small(ui, canvas, "ImportButton", Place{{1.0f, 1.0f}, {1.0f, 1.0f}, {-660, -8}, {100, 48}}, "IMPORT", [h] { h->openImport(); });
  // The strip hangs directly under the bar. Its height of 34 is counted again by hand in
  // panelsCover.
  engine::Image& strip =
      ui.panel(canvas, "BuilderStatusBar", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -kTopHeight}, {4000, 34}}, Color(0, 0, 0, 0.55f));
  // Without this the strip, as wide as the screen, would take clicks meant for the level behind
  // it.
  strip.raycastTarget = false;
  // The text is a child of the canvas, not of the strip, so it repeats the strip's offset; 2 lower
  // and 30 high, it sits in the middle of the 34.
  s.statusText = ui.text(canvas, "BuilderStatus", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -kTopHeight - 2}, {1240, 30}}, "", 17,
                         Color::white());
}

// Builds the left panel from top to bottom: a button for each piece kind, the line naming the
// choice, three parameter rows and the place button. The screen receives the marks, rows and texts
// in lists whose order matters, since it has nothing else to tell their entries apart by.
void buildPalette(UiBuilder& ui, GameObject& canvas, TrackBuilderScreen& s) {
  Screen h(s);
  GameObject& panel = ui.panel(canvas, "PiecePalette", Place{{0.0f, 0.5f}, {0.0f, 0.5f}, {0, -12}, {kSideWidth, 520}}, kPanel)
                          .gameObject();
  ui.text(panel, "PiecePaletteTitle", topLeft(12, 6, {220, 30}), "<b>PIECES</b>", 20, kInk, Align::MiddleLeft);
  // Two columns 118 apart and rows 44 apart: kind 3 lands at x 128, y 84. Twelve kinds end at y
  // 298, just above the choice line at 312; a thirteenth would run into it.
  for (int k = 0; k < builder::kPieceKinds; ++k) {
    const auto kind = static_cast<builder::PieceKind>(k);
    const float x = 10 + static_cast<float>(k % 2) * 118;
    const float y = 40 + static_cast<float>(k / 2) * 44;
    engine::Button& b = small(ui, panel, std::string("Piece_") + builder::fileName(kind), topLeft(x, y, {112, 38}),
                              builder::displayName(kind), [h, kind] { h->choosePiece(kind); }, kBlue);
    // The negative inset lets the frame stand 3 units outside the button, so it surrounds the
    // caption instead of covering it.
    engine::Image& mark = ui.image(b.gameObject(), std::string("Piece_") + builder::fileName(kind) + "_Chosen", Place::fill(-3),
                                   sprite("frame"), Color::rgb8(255, 214, 60));
    // The frame lies over the whole button and would otherwise catch its clicks.
    mark.raycastTarget = false;
    // Added in the order of the kinds, so a mark's index is the number of its PieceKind.
    s.paletteMarks.emplace_back(mark.gameObject());
  }
  s.paletteText = ui.text(panel, "PaletteChoice", topLeft(12, 312, {226, 28}), "", 19, Color::white(), Align::MiddleLeft);
  // The row number is also the index passed to adjust() and the position in parameterRows and
  // parameterTexts, so the three must stay in step. The last row ends at 344 + 84 + 38 = 466,
  // clear of the place button at 472.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    // The text and both buttons are children of the row, so switching the row off hides all three
    // together.
    GameObject& row = ui.group(panel, "ParamRow_" + n, topLeft(0, 344 + static_cast<float>(i) * 42, {kSideWidth, 38}));
    s.parameterRows.emplace_back(row);
    s.parameterTexts.emplace_back(ui.text(row, "ParamText_" + n, topLeft(12, 0, {130, 38}), "", 16, kInk, Align::MiddleLeft));
    small(ui, row, "ParamDown_" + n, topLeft(146, 2, {44, 34}), "-", [h, i] { h->adjust(i, -1); });
    small(ui, row, "ParamUp_" + n, topLeft(196, 2, {44, 34}), "+", [h, i] { h->adjust(i, 1); });
  }
  small(ui, panel, "PlaceButton", topLeft(10, 472, {230, 42}), "PLACE PIECE", [h] { h->place(); }, kGreen);
}

// Builds the right panel in three sections: items for the piece, the level's settings and the
// start. It gives the screen no references to keep; its controls only call the screen's methods.
void buildSettings(UiBuilder& ui, GameObject& canvas, TrackBuilderScreen& s) {
  Screen h(s);
  GameObject& panel =
      ui.panel(canvas, "BuilderSettings", Place{{1.0f, 0.5f}, {1.0f, 0.5f}, {0, -12}, {kSideWidth, 520}}, kPanel).gameObject();
  ui.text(panel, "ItemsTitle", topLeft(12, 6, {220, 28}), "<b>ON THE PIECE</b>", 18, kInk, Align::MiddleLeft);
  struct Item {
    const char* name;
    builder::ItemKind kind;
  };
  // The order here is the order on the panel, left to right and then down. Seven items leave the
  // eighth cell, at x 128, y 156, to the clear button below; an eighth item would land on top of
  // it.
  const Item items[] = {{"Item_Nitrous", builder::ItemKind::Nitrous},     {"Item_Time", builder::ItemKind::TimeBonus},
                        {"Item_Checkpoint", builder::ItemKind::Checkpoint}, {"Item_Stunt", builder::ItemKind::StuntZone},
                        {"Item_Gravity", builder::ItemKind::LowGravity},   {"Item_FlameRing", builder::ItemKind::FlameRing},
                        {"Item_Crates", builder::ItemKind::Crates}};
  for (std::size_t i = 0; i < std::size(items); ++i) {
    // A copy for the handler to keep, since the table is gone when this function returns.
    const builder::ItemKind kind = items[i].kind;
    small(ui, panel, items[i].name, topLeft(10 + static_cast<float>(i % 2) * 118, 36 + static_cast<float>(i / 2) * 40, {112, 35}),
          builder::displayName(kind), [h, kind] { h->addItem(kind); }, kOrange);
  }
  small(ui, panel, "ClearItemsButton", topLeft(128, 156, {112, 35}), "Clear items", [h] { h->clearItems(); });

  ui.text(panel, "LevelTitle", topLeft(12, 200, {220, 28}), "<b>LEVEL</b>", 18, kInk, Align::MiddleLeft);
  small(ui, panel, "ThemeButton", topLeft(10, 230, {112, 35}), "Theme", [h] { h->nextTheme(); }, kBlue);
  small(ui, panel, "ModeButton", topLeft(128, 230, {112, 35}), "Mode", [h] { h->switchMode(); }, kBlue);
  small(ui, panel, "ClockDownButton", topLeft(10, 270, {112, 35}), "Clock -10 s", [h] { h->changeClock(-10); });
  small(ui, panel, "ClockUpButton", topLeft(128, 270, {112, 35}), "Clock +10 s", [h] { h->changeClock(10); });
  small(ui, panel, "SceneryButton", topLeft(10, 310, {230, 35}), "Scenery on / off", [h] { h->toggleScenery(); });

  ui.text(panel, "StartTitle", topLeft(12, 352, {220, 28}), "<b>START</b>", 18, kInk, Align::MiddleLeft);
  struct Move {
    const char* name;
    const char* caption;
    glm::vec3 by;
  };
  // The order places the buttons like a compass, in rows of three: North above South in the
  // middle, West and East at the sides, with Lower and Raise in the corners below. North is +z and
  // East is +x; a click moves 10 along the ground but only 2 in height.
  const Move moves[] = {{"StartLeftButton", "West", {-10, 0, 0}}, {"StartAheadButton", "North", {0, 0, 10}},
                        {"StartRightButton", "East", {10, 0, 0}}, {"StartDownButton", "Lower", {0, -2, 0}},
                        {"StartBackButton", "South", {0, 0, -10}}, {"StartUpButton", "Raise", {0, 2, 0}}};
  // Three columns of 74 with gaps of 4 end at x 240, level with the wider buttons; the second row
  // ends at 457, above the turn buttons at 462.
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    const glm::vec3 by = moves[i].by;
    small(ui, panel, moves[i].name, topLeft(10 + static_cast<float>(i % 3) * 78, 382 + static_cast<float>(i / 3) * 40, {74, 35}),
          moves[i].caption, [h, by] { h->moveStart(by); });
  }
  small(ui, panel, "StartTurnLeftButton", topLeft(10, 462, {112, 35}), "Turn left", [h] { h->turnStart(-15); });
  small(ui, panel, "StartTurnRightButton", topLeft(128, 462, {112, 35}), "Turn right", [h] { h->turnStart(15); });
}

// Lays out the edit controls from the left edge in slots 92 wide, then the strip above the bar
// that describes the selection. The screen receives viewText and selectionText to write to.
void buildBottomBar(UiBuilder& ui, GameObject& canvas, TrackBuilderScreen& s) {
  Screen h(s);
  ui.panel(canvas, "BuilderBottomBar", Place{{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {4000, kBottomHeight}}, kPanel);
  struct Control {
    const char* name;
    const char* caption;
    std::function<void()> onClick;
    Color color;
  };
  // The position in this list is the slot on the bar. The two zoom factors nearly undo each other:
  // 0.7 x 1.4 = 0.98, so one click each way comes back to within 2%.
  const std::vector<Control> controls = {
      {"UndoButton", "UNDO", [h] { h->undo(); }, kGrey},
      {"RedoButton", "REDO", [h] { h->redo(); }, kGrey},
      {"DeleteButton", "DELETE", [h] { h->removePiece(); }, kRed},
      {"PrevPieceButton", "< PIECE", [h] { h->selectNext(-1); }, kGrey},
      {"NextPieceButton", "PIECE >", [h] { h->selectNext(1); }, kGrey},
      {"ChooseStartButton", "START", [h] { h->selectStart(); }, kGrey},
      {"ZoomInButton", "ZOOM +", [h] { h->zoom(0.7f); }, kGrey},
      {"ZoomOutButton", "ZOOM -", [h] { h->zoom(1.4f); }, kGrey},
  };
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // A button 48 high set 9 up leaves 9 above it as well in the bar's 66.
    small(ui, canvas, controls[i].name, Place{{0.0f, 0.0f}, {0.0f, 0.0f}, {10 + static_cast<float>(i) * 92, 9}, {86, 48}},
          controls[i].caption, controls[i].onClick, controls[i].color);
  }
  // Slots 8 and 9 are written out by hand after the eight listed controls, so a control added to
  // the list would cover this button unless both are moved along. It stays out of the list because
  // its label is needed below.
  engine::Button& view = small(ui, canvas, "ViewButton", Place{{0.0f, 0.0f}, {0.0f, 0.0f}, {10 + 8 * 92, 9}, {86, 48}}, "ORBIT",
                               [h] { h->toggleView(); }, kBlue);
  // The caption is handed to the screen so it can change with the view. The lookup uses the
  // button's name plus "Label" and has no fallback, so renaming the button means changing this
  // string too.
  s.viewText = view.gameObject().transform().find("ViewButtonLabel")->gameObject().getComponent<engine::Text>();
  small(ui, canvas, "FitViewButton", Place{{0.0f, 0.0f}, {0.0f, 0.0f}, {10 + 9 * 92, 9}, {86, 48}}, "FIT", [h] {
    h->fitView();
  }, kBlue);
  // The strip's lower edge rests on the top of the bar. Its height of 32 is the last term of
  // panelsCover.
  engine::Image& strip = ui.panel(canvas, "SelectionStrip", Place{{0.5f, 0.0f}, {0.5f, 0.0f}, {0, kBottomHeight}, {760, 32}},
                                  Color(0, 0, 0, 0.55f));
  strip.raycastTarget = false;
  s.selectionText = ui.text(strip.gameObject(), "SelectionText", Place::fill(), "", 16, Color::white());
}

/// The export / import prompt: a title, the path as it is typed, a line
/// for what the game says about it, OK and Cancel.
void buildFileDialog(UiBuilder& ui, TrackBuilderScreen& s) {
  Screen h(s);
  // The prompt has a canvas of its own, apart from the panels, so it needs its own CanvasFit to
  // scale the way they do.
  GameObject& canvas = ui.canvas("BuilderFileCanvas", 40);
  canvas.addComponent<CanvasFit>().canvases = {engine::Ref<engine::Canvas>(*canvas.getComponent<engine::Canvas>())};
  engine::Image& backdrop = ui.panel(canvas, "FileDialog", Place::fill(), Color(0, 0, 0, 0.6f));
  GameObject& box = ui.panel(backdrop.gameObject(), "FileDialogBox", Place::center({860, 300}), kPanel).gameObject();
  s.fileTitle = ui.text(box, "FileDialogTitle", Place::at({0.5f, 1.0f}, {800, 50}, {0, -40}), "", 28, Color::white());
  // The field is a plain panel with a text on it, not an input control: the typed path appears
  // only as the screen writes it to filePathText.
  engine::Image& field = ui.panel(box, "FilePathField", Place::center({800, 56}, {0, 30}), Color::rgb8(10, 12, 18));
  s.filePathText =
      ui.text(field.gameObject(), "FilePathText", Place::fill(12), "", 22, Color::rgb8(255, 240, 200), Align::MiddleLeft);
  s.fileMessageText = ui.text(box, "FileDialogMessage", Place::center({800, 40}, {0, -28}), "", 18, kInk);
  small(ui, box, "FileOkButton", Place::row(0.35f, 24, {200, 56}), "OK", [h] { h->confirmFile(); }, kGreen);
  small(ui, box, "FileCancelButton", Place::row(0.65f, 24, {200, 56}), "CANCEL", [h] { h->closeFile(); });
  // The screen is given the backdrop rather than the canvas: the box and all its controls hang
  // below it, so one switch shows or hides the whole prompt.
  s.fileDialog = backdrop.gameObject();
  backdrop.gameObject().setActive(false);
}

}  // namespace

// Puts the scene together in the order its references need: the camera, the canvas, the sleeping
// controller, then the markers and panels that fill in the controller's fields, and last the
// controller's waking. A new control that the screen reads when it wakes has to be built before
// that final step.
void buildBuilderScene(engine::Scene& scene) {
  GameObject& cameraObject = scene.createObject("BuilderCamera");
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.fieldOfView = 60;
  camera.farClipPlane = 6000;
  cameraObject.addComponent<engine::AudioListener>();
  auto& view = cameraObject.addComponent<builder::BuilderCamera>();

  UiBuilder ui(scene);
  GameObject& canvas = ui.canvas("BuilderCanvas", 0);
  // On a screen narrower than 16:9 (4:3, a phone held upright) the canvas
  // matches widths, so the bars' controls keep their room.
  canvas.addComponent<CanvasFit>().canvases = {engine::Ref<engine::Canvas>(*canvas.getComponent<engine::Canvas>())};
  // Built before its controller wakes, so the controller finds them in place.
  GameObject& controller = scene.createObject("TrackBuilder");
  // This has to come before addComponent: on an active object the screen would wake at once, with
  // its references still empty.
  controller.setActive(false);
  auto& s = controller.addComponent<TrackBuilderScreen>();
  s.camera = view;
  s.canvas = *canvas.getComponent<engine::Canvas>();
  // The room the panels take from the view: both side panels across (2 x 250 = 500), and the two
  // bars with their strips down (64 + 34 + 66 + 32 = 196). The 34 and 32 repeat the strips'
  // heights and must change with them.
  s.panelsCover = {2 * kSideWidth, kTopHeight + 34 + kBottomHeight + 32};
  // The three markers differ in height as well as colour (10, 16 and 8), so their balls sit at
  // different levels when they share a spot.
  s.selectionMarker = marker(scene, "SelectionMarker", Color::rgb8(255, 214, 60), 10);
  s.errorMarker = marker(scene, "ErrorMarker", Color::rgb8(235, 50, 40), 16);
  s.startMarker = startMarker(scene);
  buildTopBar(ui, canvas, s);
  buildPalette(ui, canvas, s);
  buildSettings(ui, canvas, s);
  buildBottomBar(ui, canvas, s);
  buildFileDialog(ui, s);
  // Every field set above is in place by now, so the screen can use them all from its first call.
  controller.setActive(true);
}

}  // namespace scenes
