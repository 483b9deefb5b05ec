#include "scenes/builder/MyLevelsScreen.h"

#include <algorithm>

#include "game/builder/PlayerLevelFolder.h"
#include "game/gameplay/Medal.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/state/LevelRecords.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/BuilderSession.h"
#include "scenes/builder/MyLevels.h"
#include "scenes/ui/UiBuilder.h"
#include "scenes/ui/UiPalette.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using namespace palette;

/// Tiles in a row, and the most the screen shows (the newest are last).
constexpr int kColumns = 4;
constexpr int kMostShown = 11;

void clickSound() {
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

}  // namespace

GameObject& buildMyLevelsScreen(UiBuilder& ui, GameObject& canvas, Menus_Script_Handler& menu, int mode, GameObject& levelList) {
  engine::Engine* engine = &menu.engine();
  engine::Ref<Menus_Script_Handler> h(menu);
  const std::string id = std::to_string(mode);
  GameObject& screen = ui.group(canvas, "MyLevels_" + id, Place::fill());
  engine::Ref<GameObject> self(screen), list(levelList);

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

  std::vector<MyLevel> levels = MyLevels::list(*engine, mode);
  if (static_cast<int>(levels.size()) > kMostShown) levels.erase(levels.begin(), levels.end() - kMostShown);
  const auto tilePlace = [](int i) {
    const float x = 0.06f + (0.56f / kColumns) * (static_cast<float>(i % kColumns) + 0.5f);
    const float y = -190.0f - static_cast<float>(i / kColumns) * 150.0f;
    return Place{{x, 1.0f}, {0.5f, 1.0f}, {0, y}, {164, 136}, false, 0};
  };
  int i = 0;
  for (const MyLevel& mine : levels) {
    const int number = mine.level.number;
    const std::string tile = "MyLevelButton_" + id + "_" + std::to_string(mine.slot);
    engine::Button& b = ui.button(screen, tile, tilePlace(i), "", [h, self, number] {
      self->setActive(false);
      h->PlayLevel(number);
    }, mode == 0 ? kOrange : kBlue);
    ui.text(b.gameObject(), tile + "_Name", Place::at({0.5f, 1.0f}, {156, 40}, {0, -26}), "<b>" + mine.level.name + "</b>", 18,
            Color::white());
    ui.text(b.gameObject(), tile + "_Verified", Place::center({170, 26}, {0, 2}), mine.verified ? "VERIFIED" : "not verified", 15,
            mine.verified ? Color::rgb8(200, 255, 200) : Color::rgb8(255, 235, 210));
    const Medal medal = LevelRecords::bestMedal(engine->store(), mode, number);
    const std::optional<float> best = LevelRecords::bestTime(engine->store(), mode, number);
    std::string mark = medal == Medal::None ? "" : medalName(medal);
    if (best) mark += (mark.empty() ? "" : "  ") + formatRunTime(*best);
    ui.text(b.gameObject(), tile + "_Best", Place::center({170, 24}, {0, -24}), mark, 15,
            medal == Medal::None ? Color::white() : medalColor(medal));
    const int slot = mine.slot;
    ui.button(b.gameObject(), tile + "_Edit", Place::at({0.5f, 0.0f}, {90, 30}, {0, 20}), "EDIT", [engine, slot] {
      clickSound();
      engine->service<BuilderSession>().editNext(slot);
      engine->loadScene(kBuilder);
    }, kGrey);
    ++i;
  }
  engine::Button& fresh = ui.button(screen, "MyLevels_" + id + "_NewButton", tilePlace(i), "+ NEW LEVEL", [engine, mode] {
    clickSound();
    GameConstant::selectedMode = mode;
    engine->service<BuilderSession>().editNext(std::nullopt);
    engine->loadScene(kBuilder);
  }, kGreen);
  fresh.gameObject().transform().child(0).gameObject().getComponent<engine::Text>()->fontSize = 24;
  if (levels.empty()) {
    ui.text(screen, "MyLevels_" + id + "_Empty", Place{{0.06f, 0.5f}, {0.0f, 0.5f}, {0, -40}, {700, 60}},
            "Levels you build and save appear here.", 24, kInk, engine::Text::Alignment::MiddleLeft);
  }
  screen.setActive(false);

  // The level list's way in, in the row of its video offers (clear of the
  // banner's place at the right): over the tiles, Up would reach it before
  // the first row of levels.
  engine::Button& way = ui.button(levelList, "MyLevelsButton_" + id, Place{{0.62f, 0.0f}, {0.0f, 0.5f}, {0, 116}, {230, 84}}, "MY LEVELS", [self, list] {
    clickSound();
    list->setActive(false);
    self->setActive(true);
  }, kGreen);
  way.gameObject().transform().child(0).gameObject().getComponent<engine::Text>()->fontSize = 26;
  return screen;
}

}  // namespace scenes
