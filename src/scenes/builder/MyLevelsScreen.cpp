/*
 * Builds the hidden full-screen page of one mode's own levels, and the button on the mode's level
 * list that leads to it. The page is put together back to front: shade, title and back button, an
 * empty area for tiles, then the prompt. A MyLevelsList added to the page receives the mode, the
 * menu and these parts, and from there fills the tiles and runs the prompt itself. Page and level
 * list take turns by their active flags.
 */
#include "scenes/builder/MyLevelsScreen.h"

#include "game/menu/Menus_Script_Handler.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/builder/MyLevelsList.h"
#include "scenes/ui/UiBuilder.h"
#include "scenes/ui/UiPalette.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using namespace palette;

void clickSound() {
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

}  // namespace

// Object names carry the mode's number, so pages built for different modes on one canvas keep
// distinct names.
GameObject& buildMyLevelsScreen(UiBuilder& ui, GameObject& canvas, Menus_Script_Handler& menu, int mode, GameObject& levelList) {
  // The button handlers outlive this function's reference parameters, so they hold Refs instead.
  engine::Ref<Menus_Script_Handler> h(menu);
  const std::string id = std::to_string(mode);
  GameObject& screen = ui.group(canvas, "MyLevels_" + id, Place::fill());
  engine::Ref<GameObject> self(screen), list(levelList);

  // The shade only darkens what lies behind; it is no target for taps.
  ui.image(screen, "MyLevels_" + id + "_Shade", Place::fill(), sprite("panel-flat"), Color(0.02f, 0.03f, 0.06f, 0.7f))
      .raycastTarget = false;
  engine::Text& title = ui.text(screen, "MyLevels_" + id + "_Title", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {180, -104}, {700, 70}},
                                std::string("<b>MY LEVELS - ") + (mode == 0 ? "RACING" : "MEGA RAMP") + "</b>", 40, Color::white(),
                                engine::Text::Alignment::MiddleLeft);
  title.outline = true;
  ui.button(screen, "MyLevels_" + id + "_BackButton", Place::at({0.0f, 1.0f}, {84, 84}, {66, -62}), "", [self, list] {
    clickSound();
    self->setActive(false);
    list->setActive(true);
  }, kPanel, "icon-back");

  // The tiles, built by the list each time the screen opens; the prompt over them.
  GameObject& tiles = ui.group(screen, "MyLevels_" + id + "_TileArea", Place::fill());
  engine::Image& backdrop = ui.panel(screen, "MyLevels_" + id + "_Prompt", Place::fill(), Color(0, 0, 0, 0.6f));
  GameObject& box = ui.panel(backdrop.gameObject(), "MyLevels_" + id + "_PromptBox", Place::center({760, 300}), kPanel).gameObject();
  // Until tilesParent is set, relist returns without building anything, so the component does no
  // work before it is wired.
  auto& levels = screen.addComponent<MyLevelsList>();
  levels.mode = mode;
  levels.menu = h;
  levels.tilesParent = tiles;
  levels.prompt = backdrop.gameObject();
  levels.promptTitle = ui.text(box, "MyLevels_" + id + "_PromptTitle", Place::at({0.5f, 1.0f}, {700, 50}, {0, -40}), "", 28,
                             Color::white());
  engine::Image& field = ui.panel(box, "MyLevels_" + id + "_PromptField", Place::center({700, 56}, {0, 30}), Color::rgb8(10, 12, 18));
  levels.promptName = ui.text(field.gameObject(), "MyLevels_" + id + "_PromptName", Place::fill(12), "", 22,
                            Color::rgb8(255, 240, 200), engine::Text::Alignment::MiddleLeft);
  levels.promptMessage = ui.text(box, "MyLevels_" + id + "_PromptMessage", Place::center({700, 40}, {0, -28}), "", 18, kInk);
  engine::Ref<MyLevelsList> l(levels);
  // OK plays no click of its own because confirm does; CANCEL plays one because closePrompt is
  // silent.
  ui.button(box, "MyLevels_" + id + "_PromptOk", Place::row(0.35f, 24, {200, 56}), "OK", [l] { l->confirm(); }, kGreen);
  ui.button(box, "MyLevels_" + id + "_PromptCancel", Place::row(0.65f, 24, {200, 56}), "CANCEL", [l] {
    clickSound();
    l->closePrompt();
  }, kGrey);
  // The prompt is switched off by its own flag as well as the page's, so opening the page later
  // shows the tiles without it.
  backdrop.gameObject().setActive(false);
  screen.setActive(false);
  menu.levelListScreens.emplace_back(screen, levelList);

  // The level list's way in, in the row of its video offers (clear of the
  // banner's place at the right): over the tiles, Up would reach it before
  // the first row of levels.
  engine::Button& way = ui.button(levelList, "MyLevelsButton_" + id, Place{{0.62f, 0.0f}, {0.0f, 0.5f}, {0, 116}, {230, 84}}, "MY LEVELS", [self, list] {
    clickSound();
    list->setActive(false);
    self->setActive(true);
  }, kGreen);
  // The caption is the button's first child, and its size is set there once the button exists.
  way.gameObject().transform().child(0).gameObject().getComponent<engine::Text>()->fontSize = 26;
  return screen;
}

}  // namespace scenes
