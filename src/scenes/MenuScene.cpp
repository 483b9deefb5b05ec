#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "game/menu/CanvasFit.h"
#include "game/menu/MenuNavigator.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/ShownWithAny.h"
#include "game/replay/BestTimes.h"
#include "game/replay/GhostCar.h"
#include "game/services/ConsentScript.h"
#include "game/gameplay/Medal.h"
#include "game/state/LevelRecords.h"
#include "game/state/MyStoreHandler.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/store/SaveStatus.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/SceneBuilders.h"
#include "scenes/HouseAds.h"
#include "scenes/SceneIndex.h"
#include "scenes/ShowroomScreen.h"
#include "scenes/builder/MyLevelsScreen.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/ShippedLevels.h"
#include "scenes/menu/MenuBackdrop.h"
#include "scenes/ui/CanvasOrder.h"
#include "scenes/ui/LevelLoadingScreen.h"
#include "scenes/ui/UiBuilder.h"
#include "scenes/ui/UiPalette.h"
#include "scenes/vehicles/VehicleCatalog.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Alignment;
using Controller = engine::Ref<Menus_Script_Handler>;

using namespace palette;

/// Level buttons in a row of the level lists: at most five, and a short
/// list still spreads over three columns so its tiles stay square-ish.
constexpr int kLevelColumnsMax = 5;
constexpr int kLevelColumnsMin = 3;
/// Tallest a level tile gets; with many rows they share kLevelListHeight.
constexpr float kLevelButtonSize = 210;
constexpr float kLevelButtonGap = 20;
/// Height between the title bar and the video offers, in canvas units.
constexpr float kLevelListHeight = 400;
/// Fraction of the screen's height the tiles are centred on.
constexpr float kLevelListCentreY = 0.52f;

/// The consent prompt: ConsentScript on its object, the dialog as first child.
/// The question is a page of its own, over the banners and opaque: nothing
/// of the menu shows around its box in pieces (a screen, a banner, the
/// welcome notice), and no ad is seen before it is answered.
void buildConsentPrompt(UiBuilder& ui, Menus_Script_Handler& c) {
  GameObject& canvas = ui.canvas("ConsentCanvas", canvas_order::kConsentQuestion);
  auto& consent = canvas.addComponent<ConsentScript>();
  engine::Ref<ConsentScript> handler(consent);
  c.consentPrompt = consent;

  engine::Image& dialog = ui.panel(canvas, "ConsentDialog", Place::fill(), Color::rgb8(14, 18, 28));
  ui.image(dialog.gameObject(), "ConsentLogo", Place::at({0.5f, 1.0f}, {480, 120}, {0, -22}), sprite("logo", 480, 120))
      .raycastTarget = false;
  GameObject& box = ui.panel(dialog.gameObject(), "ConsentBox", Place::center({720, 400}), Color::rgb8(32, 38, 52)).gameObject();
  ui.text(box, "ConsentTitle", Place::at({0.5f, 1.0f}, {660, 70}, {0, -55}), "<b>Your privacy</b>", 34, Color::white());
  ui.text(box, "ConsentBody", Place::center({640, 150}, {0, 20}),
          "Stunt Drive shows ads to stay free. May we use your data to show ads\nthat suit you? "
          "You can read how we use it in our privacy policy.",
          20, Color::rgb8(220, 226, 236));
  ui.button(box, "PrivacyPolicyButton", Place::row(0.25f, 130, {220, 44}), "Privacy policy",
            [handler] { handler->openPrivacyPolicy(); }, Color::rgb8(70, 80, 100));
  ui.button(box, "TermsButton", Place::row(0.75f, 130, {220, 44}), "Terms",
            [handler] { handler->openTermPolicy(); }, Color::rgb8(70, 80, 100));
  ui.button(box, "ConsentNoButton", Place::row(0.25f, 55, {260, 64}), "No, thanks",
            [handler] { handler->No(); }, Color::rgb8(120, 126, 140));
  ui.button(box, "ConsentYesButton", Place::row(0.75f, 55, {260, 64}), "Yes, I agree",
            [handler] { handler->Yes(); }, Color::rgb8(60, 180, 90));
  dialog.gameObject().setActive(false);  // ConsentScript decides before the first frame
}

/// The play flow's screens keep clear of the right third of the screen: the
/// large banner that opening mode selection asks for stands there.
constexpr float kFlowLeft = 0.05f;
constexpr float kFlowRight = 0.60f;

/// Centred on `anchor` (fractions of the parent), moved by `offset`.
Place centred(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
  return Place{anchor, {0.5f, 0.5f}, offset, size, false, 0};
}

/// Stretches `go` across the fractions x0..x1 of its parent's width, `height`
/// units tall, centred `y` units above the parent's point at fraction `anchorY`.
void spanX(GameObject& go, float x0, float x1, float anchorY, float height, float y = 0, float gap = 0) {
  auto* rect = go.getComponent<engine::RectTransform>();
  rect->anchorMin = {x0, anchorY};
  rect->anchorMax = {x1, anchorY};
  rect->pivot = {0.5f, 0.5f};
  rect->sizeDelta = {-gap, height};
  rect->anchoredPosition = {0, y};
}

/// A round icon button with a caption under it.
engine::Button& iconButton(UiBuilder& ui, GameObject& parent, const std::string& name, const Place& place,
                           const std::string& icon, const std::string& caption, Color color, std::function<void()> onClick) {
  engine::Button& b = ui.button(parent, name, place, "", std::move(onClick), color, "icon-" + icon);
  if (!caption.empty()) {
    // Bold white: it stands on the bright sand of the backdrop.
    engine::Text& t =
        ui.text(b.gameObject(), name + "Caption", Place::at({0.5f, 0.0f}, {place.size.x + 60, 30}, {0, -30}), caption, 20,
                Color::white());
    t.bold = true;
    t.outline = true;
  }
  return b;
}

/// A screen's title bar: the title at the top and, when given, a back control at the top left.
void titleBar(UiBuilder& ui, GameObject& screen, const std::string& name, const std::string& title,
              std::function<void()> onBack) {
  engine::Image& bar = ui.image(screen, name + "TitleBar", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {4000, 130}},
                                sprite("gradient-top"), Color(0.02f, 0.03f, 0.06f, 0.75f));
  bar.raycastTarget = false;
  // Beside the back control, so it never runs under the coin bar on a narrow screen.
  engine::Text& t = ui.text(screen, name + "Title", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {180, -104}, {560, 70}},
                            "<b>" + title + "</b>", 46, Color::white(), Align::MiddleLeft);
  t.bold = true;
  t.outline = true;  // the bar's shade fades out under it
  if (onBack) {
    iconButton(ui, screen, name + "BackButton", Place::at({0.0f, 1.0f}, {84, 84}, {66, -62}), "back", "", kPanel,
               std::move(onBack));
  }
}

/// A centred modal dialogue: a dimmed backdrop that takes every click aimed
/// at what lies under it, and a panel with a title. Returns the panel; the
/// dialogue (the backdrop) is its parent and starts hidden.
GameObject& dialogue(UiBuilder& ui, GameObject& canvas, const std::string& name, const std::string& title, glm::vec2 size) {
  engine::Image& backdrop = ui.panel(canvas, name, Place::fill(), Color(0, 0, 0, 0.6f));
  GameObject& box = ui.panel(backdrop.gameObject(), name + "Box", Place::center(size), kPanel).gameObject();
  ui.text(box, name + "Title", Place::at({0.5f, 1.0f}, {size.x - 40, 60}, {0, -50}), "<b>" + title + "</b>", 38,
          Color::white());
  backdrop.gameObject().setActive(false);
  return box;
}

GameObject& parentOf(GameObject& child) { return child.transform().parent()->gameObject(); }

struct CoinBar {
  engine::Text* text = nullptr;
};

CoinBar buildCoinBar(UiBuilder& ui) {
  GameObject& canvas = ui.canvas("CoinBarCanvas", 10);
  GameObject& pill = ui.panel(canvas, "CoinBar", Place::at({1.0f, 1.0f}, {250, 66}, {-150, -56}), kPanel).gameObject();
  pill.getComponent<engine::Image>()->raycastTarget = false;
  ui.image(pill, "CoinIcon", Place::at({0.0f, 0.5f}, {56, 56}, {36, 0}), sprite("coin", 56, 56)).raycastTarget = false;
  engine::Text& t = ui.text(pill, "CoinBarText", Place{{1.0f, 0.5f}, {1.0f, 0.5f}, {-22, 0}, {170, 56}}, "0", 34,
                            Color::rgb8(255, 224, 90), Align::MiddleRight);
  t.bold = true;
  return {&t};
}

void buildMainMenu(UiBuilder& ui, GameObject& canvas, Menus_Script_Handler& c) {
  Controller h(c);
  GameObject& screen = ui.group(canvas, "MainMenu", Place::fill());
  c.main_menu_screen = screen;
  ui.image(screen, "Logo", Place::at({0.5f, 1.0f}, {700, 175}, {0, -120}), sprite("logo", 700, 175)).raycastTarget = false;

  engine::Button& play = ui.button(screen, "PlayButton", Place::center({400, 124}, {0, -40}), "PLAY", [h] { h->playButton(); },
                                   kGreen);
  ui.image(play.gameObject(), "PlayIcon", Place::at({0.0f, 0.5f}, {70, 70}, {62, 4}), sprite("glyph-play", 70, 70))
      .raycastTarget = false;

  GameObject& row = ui.group(screen, "MenuButtons", Place::at({0.5f, 0.0f}, {820, 120}, {0, 110}));
  struct Entry {
    const char* name;
    const char* icon;
    const char* caption;
    std::function<void()> onClick;
  };
  const std::vector<Entry> entries = {
      {"BuildButton", "flag", "Build", [h] {
         if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
         h->engine().loadScene(kBuilder);
       }},
      {"SettingsButton", "settings", "Settings", [h] { h->settingsDialoug(true); }},
      {"RateUsButton", "rate", "Rate us", [h] { h->rateUSButton(); }},
      {"MoreGamesButton", "more", "More games", [h] { h->MoreGames(); }},
      {"MoreAppsButton", "shop", "Our apps", [h] { h->moreAppsButton(); }},
      {"PrivacyButton", "info", "Privacy", [h] { h->PrivacyButton(); }},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(entries.size());
    iconButton(ui, row, entries[i].name, centred({x, 0.6f}, {88, 88}), entries[i].icon, entries[i].caption, kPanel,
               entries[i].onClick);
  }
  iconButton(ui, screen, "ExitButton", Place::at({0.0f, 1.0f}, {84, 84}, {66, -62}), "close", "", kRed,
             [h] { h->openExitDialogue(); });
}

/// A big mode card across the fractions x0..x1 of the screen's width: a
/// picture, the mode's name and how many levels it has.
void modeCard(UiBuilder& ui, GameObject& parent, const std::string& name, float x0, float x1, const std::string& title,
              const std::string& blurb, const std::string& icon, Color color, std::function<void()> onClick) {
  engine::Button& card = ui.button(parent, name, Place{}, "", std::move(onClick), color);
  GameObject& go = card.gameObject();
  spanX(go, x0, x1, 0.47f, 420);
  ui.image(go, name + "Picture", Place::at({0.5f, 1.0f}, {110, 110}, {0, -85}), sprite("glyph-" + icon, 110, 110))
      .raycastTarget = false;
  ui.text(go, name + "Title", Place::center({380, 64}, {0, -22}), "<b>" + title + "</b>", 46, Color::white());
  ui.text(go, name + "Blurb", Place::at({0.5f, 0.0f}, {380, 100}, {0, 75}), blurb, 23, Color::rgb8(255, 248, 235));
}

std::string levelCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " level" : " levels"); }

void buildModeSelection(UiBuilder& ui, GameObject& canvas, Menus_Script_Handler& c, std::size_t racing,
                        std::size_t megaRamp) {
  Controller h(c);
  GameObject& screen = ui.group(canvas, "ModeSelection", Place::fill());
  c.mode_selection = screen;
  titleBar(ui, screen, "ModeSelection", "CHOOSE A MODE", [h] { h->backToMainMenu(); });
  constexpr float mid = (kFlowLeft + kFlowRight) / 2;
  modeCard(ui, screen, "RacingModeButton", kFlowLeft, mid - 0.012f, "RACING", "Beat the clock over ramps\nand stunt zones\n" + levelCount(racing),
           "flag", kOrange, [h] { h->BiggnerLevels(); });
  modeCard(ui, screen, "MegaRampModeButton", mid + 0.012f, kFlowRight, "MEGA RAMP",
           "Huge jumps, low gravity\nand a long way down\n" + levelCount(megaRamp), "trophy", kBlue,
           [h] { h->AmateurLevels(); });
  screen.setActive(false);
}

/// One level list: a button per level file of the mode, in level order. The
/// button at position i plays level number i + 1; its child 0 is its lock.
GameObject& buildLevelList(UiBuilder& ui, GameObject& canvas, Menus_Script_Handler& c, int mode, const std::string& name,
                           const std::string& title, const std::vector<const LevelData*>& levels, Color color,
                           std::vector<engine::Ref<GameObject>>& buttons) {
  Controller h(c);
  GameObject& screen = ui.group(canvas, name, Place::fill());
  titleBar(ui, screen, name, title, [h] { h->backToMainMenu(); });

  const int count = static_cast<int>(levels.size());
  const int columns = std::clamp(count, kLevelColumnsMin, kLevelColumnsMax);
  const int rows = std::max(1, (count + columns - 1) / columns);
  const float cell = (kFlowRight - kFlowLeft) / static_cast<float>(columns);
  const float tile =
      std::min(kLevelButtonSize, (kLevelListHeight - kLevelButtonGap * static_cast<float>(rows - 1)) / static_cast<float>(rows));
  const float firstRowY = static_cast<float>(rows - 1) * (tile + kLevelButtonGap) / 2.0f;
  for (int i = 0; i < count; ++i) {
    const int number = i + 1;
    if (levels[static_cast<std::size_t>(i)]->number != number) {
      spdlog::warn("Level file {} is number {} but stands at place {} of mode {}; its button plays level {}",
                   levels[static_cast<std::size_t>(i)]->path, levels[static_cast<std::size_t>(i)]->number, number, mode, number);
    }
    // A short last row is centred under the full ones.
    const int inRow = std::min(columns, count - (i / columns) * columns);
    const float x0 = kFlowLeft + cell * (static_cast<float>(i % columns) + static_cast<float>(columns - inRow) / 2.0f);
    const float y = firstRowY - static_cast<float>(i / columns) * (tile + kLevelButtonGap);
    const std::string id = "LevelButton_" + std::to_string(mode) + "_" + std::to_string(number);
    engine::Button& b = ui.button(screen, id, Place{}, "", [h, number] { h->PlayLevel(number); }, color);
    GameObject& go = b.gameObject();
    spanX(go, x0, x0 + cell, kLevelListCentreY, tile, y, kLevelButtonGap);
    // Child 0: the lock, shown while the level is locked.
    GameObject& lock = ui.panel(go, id + "_Lock", Place::fill(), Color(0.02f, 0.03f, 0.06f, 0.6f)).gameObject();
    lock.getComponent<engine::Image>()->sprite = sprite("panel-flat");
    const float big = tile / kLevelButtonSize;  // text and lock grow with the tile
    const float lockSize = 60 * big;
    ui.image(lock, id + "_LockIcon", Place::center({lockSize, lockSize}, {0, -18 * big}), sprite("lock", 60, 60))
        .raycastTarget = false;
    ui.text(go, id + "_Number", Place::center({tile, 90 * big}, {0, 40 * big}), "<b>" + std::to_string(number) + "</b>",
            static_cast<int>(80 * big), Color::white());
    // The tile is narrower than tall where many levels share a row: the name
    // wraps inside the tile's own width, not past its edges.
    engine::Text& levelName = ui.text(go, id + "_Name", Place::center({tile, 30 * big}, {0, -72 * big}),
                                      levels[static_cast<std::size_t>(i)]->name, static_cast<int>(std::max(14.0f, 21 * big)),
                                      Color::rgb8(255, 248, 235));
    auto* nameRect = levelName.gameObject().getComponent<engine::RectTransform>();
    nameRect->anchorMin.x = 0.0f;
    nameRect->anchorMax.x = 1.0f;
    nameRect->sizeDelta.x = -12.0f;
    // Over the number: the best medal and the best time the level was driven in.
    const Medal medal = LevelRecords::bestMedal(c.engine().store(), mode, number);
    const std::optional<float> bestTime = LevelRecords::bestTime(c.engine().store(), mode, number);
    if (medal != Medal::None || bestTime) {
      std::string mark = medal == Medal::None ? "" : "<b>" + medalName(medal) + "</b>";
      if (bestTime) mark += (mark.empty() ? "" : "  ") + formatRunTime(*bestTime);
      // On a dark strip: the medal's colours do not read on the tile's own.
      engine::Image& strip = ui.panel(go, id + "_Medal", Place{}, Color(0.04f, 0.05f, 0.09f, 0.8f));
      strip.raycastTarget = false;
      spanX(strip.gameObject(), 0.05f, 0.95f, 1.0f, 30 * big, -24 * big);
      ui.text(strip.gameObject(), id + "_MedalText", Place::fill(), mark, static_cast<int>(std::max(12.0f, 17 * big)),
              medal == Medal::None ? Color::white() : medalColor(medal));
    }
    buttons.emplace_back(go);
  }
  screen.setActive(false);
  return screen;
}

void buildLevelLists(UiBuilder& ui, GameObject& canvas, Menus_Script_Handler& c, const LevelSet& levels) {
  std::vector<const LevelData*> racing, megaRamp;
  for (const LevelData& level : levels.levels) (level.mode == 0 ? racing : megaRamp).push_back(&level);
  c.level_selection_Bigner = buildLevelList(ui, canvas, c, 0, "LevelSelection_Racing", "RACING", racing, kOrange, c.stuntMode);
  c.level_selection_Amteur =
      buildLevelList(ui, canvas, c, 1, "LevelSelection_MegaRamp", "MEGA RAMP", megaRamp, kBlue, c.racingMode);
  buildMyLevelsScreen(ui, canvas, c, 0, *c.level_selection_Bigner);
  buildMyLevelsScreen(ui, canvas, c, 1, *c.level_selection_Amteur);

  // The video offers, one pair for both lists.
  Controller h(c);
  GameObject& footer = ui.group(canvas, "LevelListOffers", Place::fill());
  engine::Button& unlock = ui.button(footer, "UnlockLevelsButton", Place{}, "UNLOCK NEXT LEVEL", [h] { h->showRewardedAd(); },
                                     kGreen);
  // Their bottom edge clears the small banner's 60 units at the bottom centre,
  // which is up in the level lists when the menu is reopened from a level.
  spanX(unlock.gameObject(), kFlowLeft + 0.03f, 0.33f, 0.0f, 84, 116);
  unlock.gameObject().transform().child(0).gameObject().getComponent<engine::Text>()->fontSize = 26;
  ui.image(unlock.gameObject(), "UnlockVideoIcon", Place::at({0.0f, 0.5f}, {50, 50}, {-14, 0}), sprite("icon-video", 50, 50),
           kOrange)
      .raycastTarget = false;
  c.unlockLevelsButton = unlock.gameObject();
  const int reward = MyStoreHandler::myStoreInstance ? MyStoreHandler::myStoreInstance->videoReward : 0;
  engine::Button& coins = ui.button(footer, "CoinsVideoButton", Place{}, "FREE " + std::to_string(reward) + " COINS",
                                    [h] { h->showRewardedAd_Coins(); }, kOrange);
  spanX(coins.gameObject(), 0.35f, kFlowRight, 0.0f, 84, 116);
  coins.gameObject().transform().child(0).gameObject().getComponent<engine::Text>()->fontSize = 26;
  ui.image(coins.gameObject(), "CoinsVideoIcon", Place::at({0.0f, 0.5f}, {50, 50}, {-14, 0}), sprite("icon-video", 50, 50),
           kGreen)
      .raycastTarget = false;
  footer.setActive(false);
  auto& follow = canvas.addComponent<ShownWithAny>();
  follow.target = footer;
  follow.screens = {c.level_selection_Bigner, c.level_selection_Amteur};
}

/// The showroom, with its paint shop; it shares the menu's coin bar.
void buildShowroom(engine::Scene& scene, UiBuilder& ui, Menus_Script_Handler& c, const VehicleMaterials& materials) {
  buildShowroomScreen(scene, ui, c, &parentOf(c.vehicleSelectionCoinBar->gameObject()), materials);
}

void buildSettings(UiBuilder& ui, GameObject& canvas, Menus_Script_Handler& c) {
  Controller h(c);
  GameObject& box = dialogue(ui, canvas, "SettingsDialog", "SETTINGS", {680, 500});
  c.settings_Dialoug = parentOf(box);
  auto row = [&](const std::string& name, const std::string& icon, const std::string& label, float y) -> engine::Slider& {
    ui.image(box, name + "Icon", centred({0.0f, 1.0f}, {60, 60}, {85, y}), sprite("icon-" + icon, 60, 60), kBlue).raycastTarget =
        false;
    ui.text(box, name + "Label", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {132, y}, {150, 50}}, label, 28, kInk, Align::MiddleLeft);
    return ui.slider(box, name, Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {290, y}, {330, 44}}, 1.0f);
  };
  engine::Slider& master = row("MasterVolumeSlider", "sound", "Sound", -140);
  engine::Slider& music = row("MusicVolumeSlider", "music", "Music", -225);
  master.onValueChanged.push_back([](float) {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->changeVolume();
  });
  music.onValueChanged.push_back([](float) {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->changeMusic_Vol();
  });
  c.volumeSilder_ref = master;
  c.musicSilder_ref = music;
  // Later runs of a level show the best run's ghost, unless switched off here.
  engine::Engine* engine = &c.engine();
  engine::Toggle& ghost = ui.toggle(box, "GhostCarToggle", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {85, -305}, {520, 50}},
                                    "Ghost of your best run", replay::GhostCar::enabledInSettings(engine->store()));
  ghost.onValueChanged.push_back([engine](bool on) {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    engine->store().setInt(replay::GhostCar::kSettingKey, on ? 1 : 0);
  });
  ui.button(box, "SettingsPrivacyButton", Place::row(0.27f, 40, {250, 70}), "Privacy", [h] { h->privacyButton_Click(); },
            kGrey);
  ui.button(box, "SettingsCloseButton", Place::row(0.73f, 40, {250, 70}), "DONE", [h] { h->settingsDialoug(false); }, kGreen);
}

void buildExitDialogue(UiBuilder& ui, GameObject& canvas, Menus_Script_Handler& c, bool progressSaved) {
  Controller h(c);
  GameObject& box = dialogue(ui, canvas, "ExitDialogue", "LEAVE STUNT DRIVE?", {640, 340});
  c.exitDialogue = parentOf(box);
  ui.text(box, "ExitDialogueBody", Place::center({580, 60}, {0, 20}),
          progressSaved ? "Your coins and open levels are saved." : "What you won this time is not saved.", 26, kInk);
  ui.button(box, "StayButton", Place::row(0.28f, 40, {260, 80}), "KEEP PLAYING", [h] { h->closeExitDialogue(); }, kGreen);
  ui.button(box, "QuitButton", Place::row(0.72f, 40, {260, 80}), "QUIT", [h] { h->Quit_Game(); }, kRed);
}

/// The welcome gift's notice, over the loading overlay and under the
/// banners and every dialogue; the controller shows it only while no
/// dialogue is up (at the first start: once the privacy question is
/// answered). It lets every click through. It stands at the right, beside
/// the play control: clear of the title and the main menu's controls, and
/// over the large banner's place in the play flow.
void buildWelcomeNotice(UiBuilder& ui, Menus_Script_Handler& c) {
  GameObject& canvas = ui.canvas("WelcomeCanvas", 95);
  engine::Image& notice =
      ui.panel(canvas, "WelcomeBonus", Place{{1.0f, 0.5f}, {1.0f, 0.5f}, {-16, -20}, {410, 120}}, kPanel);
  notice.raycastTarget = false;
  GameObject& go = notice.gameObject();
  ui.image(go, "WelcomeBonusCoin", Place(centred({0.0f, 0.5f}, {80, 80}, {62, 0})), sprite("coin", 86, 86)).raycastTarget = false;
  ui.text(go, "WelcomeBonusTitle", Place{{0.0f, 0.5f}, {0.0f, 0.0f}, {116, 2}, {284, 50}}, "<b>WELCOME GIFT</b>", 32,
          Color::rgb8(255, 224, 90), Align::MiddleLeft);
  // Built up in place: GCC 12 warns (wrongly, -Wrestrict) on "+" + a temporary string.
  std::string body = "+";
  body += std::to_string(Menus_Script_Handler::kWelcomeCoins);
  body += " coins for cars and paint";
  ui.text(go, "WelcomeBonusBody", Place{{0.0f, 0.5f}, {0.0f, 1.0f}, {116, -2}, {284, 44}}, body, 20, kInk,
          Align::MiddleLeft);
  c.bonusDialogue = go;
  go.setActive(false);
}

/// The main menu's word that this run keeps nothing: its store could not
/// write to the save (`why`). It stands at the right, beside the play
/// control: clear of the title, the menu's controls and the banner. It lets
/// every click through.
void buildUnsavedNotice(UiBuilder& ui, GameObject& mainMenu, const std::string& why) {
  engine::Image& notice =
      ui.panel(mainMenu, "UnsavedNotice", Place{{1.0f, 0.5f}, {1.0f, 0.5f}, {-20, -5}, {400, 116}}, kPanel);
  notice.raycastTarget = false;
  GameObject& go = notice.gameObject();
  ui.text(go, "UnsavedNoticeTitle", Place{{0.0f, 1.0f}, {0.0f, 1.0f}, {18, -8}, {370, 40}}, "<b>PROGRESS WILL NOT BE SAVED</b>",
          22, Color::rgb8(255, 196, 80), Align::MiddleLeft);
  std::string body = why;
  if (!body.empty()) body[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(body[0])));
  body += ":\nwhat you win now is lost when the game closes.";
  ui.text(go, "UnsavedNoticeBody", Place{{0.0f, 0.0f}, {0.0f, 0.0f}, {18, 10}, {370, 60}}, body, 18, kInk, Align::MiddleLeft);
}

void buildLoadingOverlay(UiBuilder& ui, Menus_Script_Handler& c) {
  GameObject& canvas = ui.canvas("LoadingCanvas", 90);
  engine::Image& cover = ui.panel(canvas, "LoadingScreen", Place::fill(), Color::rgb8(14, 18, 28));
  GameObject& go = cover.gameObject();
  ui.image(go, "LoadingLogo", Place::center({600, 150}, {0, 60}), sprite("logo", 600, 150)).raycastTarget = false;
  ui.text(go, "LoadingText", Place::center({500, 60}, {0, -80}), "<b>LOADING...</b>", 34, kInk);
  c.loadingScreenObject = go;
  go.setActive(false);
}

}  // namespace

void buildMenuScene(engine::Scene& scene) {
  const LevelSet& levels = ShippedLevels::get();
  advertiseOwnContent(scene.engine(), levels);
  // One set of vehicle materials for the backdrop's car and the showroom's:
  // each car wears the paint chosen for it, and a new choice shows on both.
  const VehicleMaterials materials = VehicleCatalog::materials();
  VehicleCatalog::wearChosenPaint(materials);
  if (!levels.levels.empty()) {
    buildMenuBackdrop(scene, levels.levels.front(), materials);
  } else {
    buildPlainBackdrop(scene);
  }

  UiBuilder ui(scene);
  // The controller comes first, so the back key reaches it before the screens.
  GameObject& canvas = ui.canvas("MenuCanvas", 0);
  auto& c = canvas.addComponent<Menus_Script_Handler>();
  engine::Image& shade = ui.image(canvas, "MenuShade", Place::fill(), sprite("vignette"), Color(0, 0, 0, 0.55f));
  shade.raycastTarget = false;

  c.vehicleSelectionCoinBar = *buildCoinBar(ui).text;
  buildMainMenu(ui, canvas, c);
  std::size_t racing = 0, megaRamp = 0;
  for (const LevelData& level : levels.levels) ++(level.mode == 0 ? racing : megaRamp);
  buildModeSelection(ui, canvas, c, racing, megaRamp);
  buildLevelLists(ui, canvas, c, levels);
  buildShowroom(scene, ui, c, materials);

  GameObject& dialogs = ui.canvas("MenuDialogs", canvas_order::kModalDialogues);
  buildSettings(ui, dialogs, c);
  const engine::SaveStatus& save = scene.engine().service<engine::SaveStatus>();
  if (!save.saved()) buildUnsavedNotice(ui, *c.main_menu_screen, save.why());
  buildExitDialogue(ui, dialogs, c, save.saved());
  buildLoadingOverlay(ui, c);
  c.levelLoadingScreen = addLevelLoadingScreen(ui);
  buildWelcomeNotice(ui, c);
  buildConsentPrompt(ui, c);

  // Over everything, the ad overlay included: the keyboard and pad highlight.
  GameObject& top = ui.canvas("MenuHighlightCanvas", 32000);
  engine::Image& frame = ui.image(top, "MenuHighlight", Place::center({100, 100}), sprite("highlight"), Color::rgb8(255, 214, 60));
  frame.raycastTarget = false;
  frame.gameObject().setActive(false);
  canvas.addComponent<MenuNavigator>().highlight = frame;

  // Every screen of the menu stays whole on a screen narrower than 16:9.
  // (What outlives scenes, the ad overlay among it, is not this scene's.)
  auto& fit = canvas.addComponent<CanvasFit>();
  for (GameObject* root : scene.rootObjects()) {
    if (auto* rootCanvas = root->getComponent<engine::Canvas>()) fit.canvases.emplace_back(*rootCanvas);
  }
}

}  // namespace scenes
