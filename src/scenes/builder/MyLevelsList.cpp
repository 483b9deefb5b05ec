/*
 * Lays out one mode's saved levels as a grid of buttons and runs the prompt that renames or
 * deletes them. Listing throws the old group of tiles away and builds a new one from the files; a
 * tile's small buttons open the prompt for its slot, and a confirmed prompt changes the level,
 * closes and lists again. The prompt's state is asking_, slot_ and name_: update does nothing
 * while asking_ is None, and closePrompt gives the keyboard back. Enabling the component lists the
 * levels, disabling it closes the prompt.
 */
#include "scenes/builder/MyLevelsList.h"

#include <fmt/format.h>

#include "game/builder/PlayerLevelFolder.h"
#include "game/gameplay/Medal.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/replay/BestTimes.h"
#include "game/state/GameConstant.h"
#include "game/state/LevelRecords.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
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
// Eleven tiles and the new-level button make twelve places, three full rows of kColumns.
constexpr int kMostShown = 11;

void clickSound() {
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

engine::Button& tileButton(UiBuilder& ui, GameObject& tile, const std::string& name, float x, const std::string& caption,
                           std::function<void()> onClick, Color color) {
  // x counts from the middle of the tile's bottom edge: the offsets -54, 0 and 54 used below leave
  // 4 between buttons 50 wide.
  engine::Button& b = ui.button(tile, name, Place::at({0.5f, 0.0f}, {50, 30}, {x, 20}), caption, std::move(onClick), color);
  b.gameObject().transform().child(0).gameObject().getComponent<engine::Text>()->fontSize = 12;
  return b;
}

}  // namespace

void MyLevelsList::onEnable() { relist(); }

// A screen hidden with its prompt still open has to leave typing mode too, which closePrompt sees
// to.
void MyLevelsList::onDisable() { closePrompt(); }

void MyLevelsList::relist() {
  if (tiles_) {
    // Out of sight at once; gone at the end of the frame.
    tiles_->setActive(false);
    tiles_->destroy();
  }
  if (!tilesParent) return;
  UiBuilder ui(gameObject().scene());
  GameObject& tiles = ui.group(*tilesParent, "MyLevels_" + std::to_string(mode) + "_Tiles", Place::fill());
  tiles_ = tiles;
  // The click handlers run long after this call has returned, so they capture the engine pointer,
  // Refs and plain numbers by value, and no local by reference.
  engine::Engine* e = &engine();
  engine::Ref<Menus_Script_Handler> h = menu;
  engine::Ref<MyLevelsList> self(*this);
  engine::Ref<GameObject> screen(gameObject());
  const std::string id = std::to_string(mode);

  std::vector<MyLevel> levels = MyLevels::list(*e, mode);
  // The list is in slot order and is cut at the front: of 13 levels the two with the lowest slots
  // get no tile.
  if (static_cast<int>(levels.size()) > kMostShown) levels.erase(levels.begin(), levels.end() - kMostShown);
  const auto tilePlace = [](int i) {
    // x is a share of the parent's width: a column is 0.14 wide and the tile sits in its middle,
    // so column 0 is at 0.13 and column 3 at 0.55. Tile 5 falls in column 1 of the second row, at
    // y -340.
    const float x = 0.06f + (0.56f / kColumns) * (static_cast<float>(i % kColumns) + 0.5f);
    const float y = -190.0f - static_cast<float>(i / kColumns) * 150.0f;
    return Place{{x, 1.0f}, {0.5f, 1.0f}, {0, y}, {164, 136}, false, 0};
  };
  int i = 0;
  for (const MyLevel& mine : levels) {
    // Playing and the records go by the level's number; the file, the builder and the prompt go by
    // its slot.
    const int number = mine.level.number;
    const std::string tile = "MyLevelButton_" + id + "_" + std::to_string(mine.slot);
    engine::Button& b = ui.button(tiles, tile, tilePlace(i), "", [h, screen, number] {
      screen->setActive(false);
      h->PlayLevel(number);
    }, mode == 0 ? kOrange : kBlue);
    ui.text(b.gameObject(), tile + "_Name", Place::at({0.5f, 1.0f}, {156, 40}, {0, -26}), "<b>" + mine.level.name + "</b>", 17,
            Color::white());
    ui.text(b.gameObject(), tile + "_Verified", Place::center({170, 26}, {0, 6}), mine.verified ? "VERIFIED" : "not verified", 15,
            mine.verified ? Color::rgb8(200, 255, 200) : Color::rgb8(255, 235, 210));
    const Medal medal = LevelRecords::bestMedal(e->store(), mode, number);
    const std::optional<float> best = LevelRecords::bestTime(e->store(), mode, number);
    std::string mark = medal == Medal::None ? "" : medalName(medal);
    // Two spaces part the medal from the time; a time without a medal stands alone.
    if (best) mark += (mark.empty() ? "" : "  ") + replay::formatRunTime(*best);
    ui.text(b.gameObject(), tile + "_Best", Place::center({170, 24}, {0, -18}), mark, 15,
            medal == Medal::None ? Color::white() : medalColor(medal));
    const int slot = mine.slot;
    tileButton(ui, b.gameObject(), tile + "_Edit", -54, "EDIT", [e, slot] {
      clickSound();
      // The builder reads the session as its scene wakes, so the slot is handed over before the
      // load.
      e->service<BuilderSession>().editNext(slot);
      e->loadScene(kBuilder);
    }, kGrey);
    tileButton(ui, b.gameObject(), tile + "_Rename", 0, "RENAME", [self, slot] { self->openRename(slot); }, kGrey);
    tileButton(ui, b.gameObject(), tile + "_Delete", 54, "DELETE", [self, slot] { self->openDelete(slot); }, kRed);
    ++i;
  }
  const int m = mode;
  // After the loop i is the count of tiles, so this button takes the next place: the first when
  // there are no levels, the twelfth when the most are shown.
  engine::Button& fresh = ui.button(tiles, "MyLevels_" + id + "_NewButton", tilePlace(i), "+ NEW LEVEL", [e, m] {
    clickSound();
    // A fresh draft takes its mode from selectedMode, so it is set before the builder loads;
    // nullopt asks for a level without a slot.
    GameConstant::selectedMode = m;
    e->service<BuilderSession>().editNext(std::nullopt);
    e->loadScene(kBuilder);
  }, kGreen);
  fresh.gameObject().transform().child(0).gameObject().getComponent<engine::Text>()->fontSize = 24;
  if (levels.empty()) {
    ui.text(tiles, "MyLevels_" + id + "_Empty", Place{{0.06f, 0.5f}, {0.0f, 0.5f}, {0, -40}, {700, 60}},
            "Levels you build and save appear here.", 24, kInk, engine::Text::Alignment::MiddleLeft);
  }
}

void MyLevelsList::openRename(int slot) {
  clickSound();
  const std::optional<MyLevel> mine = MyLevels::load(engine(), slot);
  if (!mine) return relist();  // gone meanwhile
  asking_ = Asking::Rename;
  slot_ = slot;
  // Typing carries on from the present name, and Backspace takes letters off its end.
  name_ = mine->level.name;
  if (promptTitle) promptTitle->text = "<b>RENAME THIS LEVEL</b>";
  if (promptMessage) {
    promptMessage->text = fmt::format("Type its new name (at most {} letters), then OK", MyLevels::kMaxNameLength);
  }
  showName();
  if (prompt) prompt->setActive(true);
  engine().service<engine::Input>().setTyping(true);
}

// Goes on even when the level no longer loads, showing the file's name instead, so a file that
// went bad after it was listed can still be deleted.
void MyLevelsList::openDelete(int slot) {
  clickSound();
  const std::optional<MyLevel> mine = MyLevels::load(engine(), slot);
  asking_ = Asking::Delete;
  slot_ = slot;
  if (promptTitle) promptTitle->text = "<b>DELETE THIS LEVEL?</b>";
  if (promptName) promptName->text = mine ? mine->level.name : fmt::format("level_{}.json", slot);
  if (promptMessage) promptMessage->text = "It goes for good, with its best time, medal and ghost: OK deletes it";
  if (prompt) prompt->setActive(true);
  engine().service<engine::Input>().setTyping(true);  // Enter is OK, Escape closes
}

void MyLevelsList::confirm() {
  clickSound();
  if (asking_ == Asking::Rename) {
    // A refused name returns before closePrompt, so the prompt stays up with slot_ and name_ as
    // they were and the player can type on.
    if (!MyLevels::rename(engine(), slot_, name_)) {
      if (promptMessage) promptMessage->text = "Give it a name: a letter at least";
      return;
    }
  } else if (asking_ == Asking::Delete) {
    MyLevels::remove(engine(), slot_);
  } else {
    return;
  }
  closePrompt();
  relist();
}

void MyLevelsList::closePrompt() {
  // Without an open prompt nothing is touched, so onDisable does not switch off a typing mode that
  // this list did not switch on.
  if (asking_ == Asking::None) return;
  asking_ = Asking::None;
  if (prompt) prompt->setActive(false);
  engine().service<engine::Input>().setTyping(false);
}

void MyLevelsList::appendTyped(const std::string& typed) {
  // What a name cannot keep (control characters, letters past the most) is
  // not shown as typed either.
  std::size_t letters = 0;
  // Counts the bytes that begin a UTF-8 letter: continuation bytes look like 10xxxxxx, so a letter
  // stored as C3 A9 counts once.
  for (const char c : name_) letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  for (std::size_t i = 0; i < typed.size();) {
    // end moves past the continuation bytes, so a letter is kept whole or dropped whole.
    std::size_t end = i + 1;
    while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) ++end;
    const auto lead = static_cast<unsigned char>(typed[i]);
    if (lead >= 0x20 && lead != 0x7F && (lead & 0xC0) != 0x80 && letters < MyLevels::kMaxNameLength) {
      name_.append(typed, i, end - i);
      ++letters;
    }
    i = end;
  }
}

void MyLevelsList::showName() {
  // The underscore is a cursor in the shown text only; name_ is stored without it.
  if (promptName) promptName->text = name_ + "_";
}

void MyLevelsList::update() {
  if (asking_ == Asking::None) return;
  const engine::Input& input = engine().service<engine::Input>();
  if (asking_ == Asking::Rename) {
    if (!input.typedText().empty()) {
      appendTyped(input.typedText());
      showName();
    }
    if (input.getKeyDown(engine::Key::Backspace) && !name_.empty()) {
      // One letter back, not one byte: the name is UTF-8.
      std::size_t cut = name_.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(name_[cut]) & 0xC0) == 0x80) --cut;
      name_.resize(cut);
      showName();
    }
  }
  if (input.getKeyDown(engine::Key::Enter)) confirm();
  if (input.backKeyDown()) {
    clickSound();
    closePrompt();
  }
}

}  // namespace scenes
