/*
 * Draws either a small corner hint or the full list of controls into an ImGui draw list. Nothing
 * is kept between frames: each draw of the list rebuilds its rows from the input tables, with the
 * label helpers naming the bindings and append() joining the names into one cell. Layout is
 * written in units of a 720-pixel-high screen and scaled by the real height.
 */
#include "desktop/KeysOverlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>
#include <imgui.h>

#include "desktop/Draw2D.h"
#include "desktop/InputBindings.h"
#include "desktop/UiRenderer.h"

namespace desktop {

using namespace draw2d;

namespace {

// An empty label keeps a binding out of the list, since append() skips it. Right Shift is left out
// because left Shift already reads "Shift".
std::string keyLabel(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_UP: return "Up";
    case SDL_SCANCODE_DOWN: return "Down";
    case SDL_SCANCODE_LEFT: return "Left";
    case SDL_SCANCODE_RIGHT: return "Right";
    case SDL_SCANCODE_LSHIFT: return "Shift";
    case SDL_SCANCODE_RSHIFT: return "";
    case SDL_SCANCODE_AC_BACK: return "";
    default: return SDL_GetScancodeName(s);
  }
}

std::string padLabel(SDL_GameControllerButton b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "pad A";
    case SDL_CONTROLLER_BUTTON_B: return "pad B";
    case SDL_CONTROLLER_BUTTON_X: return "pad X";
    case SDL_CONTROLLER_BUTTON_Y: return "pad Y";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "d-pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "d-pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "d-pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "d-pad right";
    default: return "";
  }
}

// The label leaves out the direction, which the row's own text gives.
std::string axisLabel(const PadAxisBinding& a) {
  switch (a.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "left stick";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "right trigger";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "left trigger";
    default: return "";
  }
}

void append(std::string& to, const std::string& what) {
  // The test for repeats looks for a substring and minds case: with "Shift" in the cell, "S" would
  // count as already there.
  if (what.empty() || to.find(what) != std::string::npos) return;
  if (!to.empty()) to += ", ";
  to += what;
}

}  // namespace

void KeysOverlay::draw(ImDrawList& list, const UiRenderer& ui, glm::vec2 screen, bool shown, engine::InputDevice device) {
  const float unit = screen.y / 720.0f;
  TextPainter::Style style;
  style.scale = unit;
  style.rich = false;
  style.wrap = false;
  style.color = {1, 1, 1, 1};
  // Below 720 pixels of height the shadow stays one pixel instead of thinning away.
  style.shadow = std::max(1.0f, unit);

  if (!shown) {
    if (device == engine::InputDevice::Touch) return;
    const bool pad = device == engine::InputDevice::Pad;
    const float width = pad ? 170.0f : 118.0f;
    style.size = 15.0f;
    style.color.a = 0.9f;
    // Draw-list y grows downwards, so this is the bottom right corner. At 1280 x 720 the keys hint
    // spans (1150, 680) to (1268, 710).
    const glm::vec2 max(screen.x - 12.0f * unit, screen.y - 10.0f * unit);
    const glm::vec2 min = max - glm::vec2(width, 30) * unit;
    ui.sprites().draw(list, "panel-flat", {min, max, {0.05f, 0.06f, 0.09f, 0.55f}, unit});
    style.alignment = engine::Text::Alignment::MiddleCenter;
    ui.text().draw(list, pad ? "Back: buttons" : "F1: keys", min, max, style);
    return;
  }

  struct Row {
    std::string what, keys, pad;
  };
  std::vector<Row> rows;
  for (const ControlInfo& c : kControls) {
    Row r{std::string(c.label), "", ""};
    for (const KeyBinding& k : kKeyBindings) {
      if (k.control == c.control) append(r.keys, keyLabel(k.scancode));
    }
    for (const PadButtonBinding& b : kPadButtonBindings) {
      if (b.control == c.control) append(r.pad, padLabel(b.button));
    }
    for (const PadAxisBinding& a : kPadAxisBindings) {
      if (a.control == c.control) append(r.pad, axisLabel(a));
    }
    // The right stick is not in kPadAxisBindings, because it feeds an analogue tilt instead of
    // holding a control, so its label is added by hand.
    if (c.control == Control::TiltLeft || c.control == Control::TiltRight) append(r.pad, "right stick");
    rows.push_back(r);
  }
  // These rows have no entry in kControls. Their text must be kept in step by hand with
  // InputMapper::handle().
  rows.push_back({"Press on-screen buttons", "mouse (a finger)", "touch screen"});
  rows.push_back({"Fullscreen", "F11, Alt+Enter", ""});
  rows.push_back({"This list (the game waits)", "F1", "Back"});

  const float rowHeight = 30.0f * unit;
  // The panel grows with the table: 10 controls and 3 fixed rows give 86 + 390 = 476 units. Up to
  // 21 rows fit in the 720 available.
  const glm::vec2 size(780.0f * unit, (86.0f + static_cast<float>(rows.size()) * 30.0f) * unit);
  const glm::vec2 min = screen * 0.5f - size * 0.5f;
  const glm::vec2 max = min + size;
  // Dims the whole screen; it comes first because later shapes in the list paint over it.
  list.AddRectFilled(ImVec2(0, 0), iv(screen), pack({0, 0, 0, 0.45f}));
  ui.sprites().draw(list, "panel", {min, max, {0.12f, 0.14f, 0.2f, 0.96f}, unit});

  style.size = 26.0f;
  style.bold = true;
  style.alignment = engine::Text::Alignment::UpperLeft;
  ui.text().draw(list, "Keys and controls", min + glm::vec2(28, 18) * unit, max, style);
  style.size = 17.0f;
  style.bold = false;
  const float columns[3] = {28.0f, 300.0f, 560.0f};
  float y = min.y + 62.0f * unit;
  style.color = {0.65f, 0.75f, 0.9f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    const char* head[3] = {"", "Keyboard", "Game controller"};
    // Cells start at their column but run to the panel's edge, so the column offsets alone keep
    // them apart.
    ui.text().draw(list, head[i], glm::vec2(min.x + columns[i] * unit, y), glm::vec2(max.x, y + rowHeight), style);
  }
  y += rowHeight * 0.9f;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Every other row gets a stripe, drawn before its text so as to lie under it. It runs from 4
    // units above y to 24 below, leaving a small gap in the 30-unit row.
    if (i % 2 == 0) list.AddRectFilled(ImVec2(min.x + 16 * unit, y - 4 * unit), ImVec2(max.x - 16 * unit, y + rowHeight - 6 * unit), pack({1, 1, 1, 0.05f}), 6 * unit);
    style.color = {1, 1, 1, 1};
    ui.text().draw(list, rows[i].what, glm::vec2(min.x + columns[0] * unit, y), glm::vec2(max.x, y + rowHeight), style);
    style.color = {1.0f, 0.85f, 0.4f, 1.0f};
    ui.text().draw(list, rows[i].keys, glm::vec2(min.x + columns[1] * unit, y), glm::vec2(max.x, y + rowHeight), style);
    style.color = {0.6f, 0.9f, 1.0f, 1.0f};
    ui.text().draw(list, rows[i].pad, glm::vec2(min.x + columns[2] * unit, y), glm::vec2(max.x, y + rowHeight), style);
    y += rowHeight;
  }
}

}  // namespace desktop
