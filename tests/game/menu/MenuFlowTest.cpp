// The menu scene as the player meets it: the first start's gift, the screens
// and the back key, the level lists with their locks, the rewarded offers,
// the settings window and the outside links.

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/menu/MenuNavigator.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/services/AdsUtility.h"
#include "game/services/BigBannerAd.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "game/state/SoundManager_Script.h"
#include "platform/ads/AdCallLog.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/NativeBridge.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/engine/Scene.h"
#include "platform/engine/store/SaveStatus.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiHitTest.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/levels/LevelLoader.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Drives the real splash and menu scenes through one engine. Most tests seed the saved values
// first, then open the menu, act through the helpers and read back the screens, the store, the ad
// call log or the analytics events. The helpers `click` and `pressBack` step one frame after the
// input, so the menu's scripts have run before the next check.
class MenuFlow : public testing_support::EngineFixture {
protected:
  // GameConstant keeps its values in statics, which outlive a test's engine. Without the reset, a
  // screenNo, vehicleNo or selectedMode left by an earlier test would change what the next menu
  // opens on. Tests that need such a value set it in their body, after this and before openMenu.
  MenuFlow() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
  }

  /// What the game does at launch: the splash scene, then the menu, and the
  /// menu's first frame.
  void openMenu() {
    engine().loadSceneNow(scenes::kSplash);
    engine().loadSceneNow(scenes::kMenu);
    frames(1);
  }
  /// Back to the menu later on, as a level's home or next button does.
  void reopenMenu() {
    // Steps one frame more than openMenu, which loads with loadSceneNow. The engine and the store
    // stay the same, so saved values and counted events carry over from the first opening.
    engine().loadScene(scenes::kMenu);
    frames(2);
  }

  // Needs the menu scene loaded, since it dereferences the static instance. The instance is
  // fetched on each call and not held, so a check after reopenMenu reads whatever msh points at by
  // then.
  Menus_Script_Handler& menu() { return *Menus_Script_Handler::msh; }
  // Throws instead of returning null, so a misspelt name or a control on a closed screen fails the
  // test with that name and not with a crash.
  engine::Button& button(const std::string& name) {
    GameObject* go = engine().find(name);
    if (!go || !go->getComponent<engine::Button>()) throw std::runtime_error("no active button " + name);
    return *go->getComponent<engine::Button>();
  }
  /// Presses a control as the player would, and lets a frame pass.
  void click(const std::string& name) {
    // The press goes to the button by name, without a screen position, so it says nothing about
    // another widget lying on top; pressAt checks that. A refused press is reported, yet the frame
    // still passes and the test goes on.
    EXPECT_TRUE(button(name).click()) << name << " could not be pressed";
    frames(1);
  }
  void pressBack() {
    engine().service<engine::Input>().pressBack();
    frames(1);
  }
  int coins() { return store().getInt("totalCoins_Earned", 0); }
  // Counts exact name matches over every event the service holds. The tests never clear that list,
  // so a count of 1 after a second menu opening means the event was not sent again.
  int count(const std::string& event) {
    const auto& events = engine().service<analytics::AnalyticsService>().events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == event; }));
  }
  std::vector<std::string> interstitials() { return engine().service<ads::AdCallLog>().matching("ads.showInterstitial"); }
  /// Answers the privacy question, so the ad service starts and fills.
  void acceptConsent() {
    click("ConsentYesButton");
    run(1.0);
  }
  /// The player closes the interstitial that opening mode selection brought up.
  void closeInterstitial() {
    auto& ads = engine().service<ads::AdMediationService>();
    // An ASSERT in a helper leaves the helper alone: the failure is recorded, but the calling test
    // carries on with its next line.
    ASSERT_TRUE(ads.interstitialShown());
    ads.closeInterstitial();
    frames(1);
  }
  // Reads the lock from the button's first child, which must exist. Putting another child before
  // the lock would make this report the wrong object.
  static bool locked(const engine::Ref<GameObject>& levelButton) {
    return levelButton->transform().child(0).gameObject().activeSelf();
  }
  /// The widget a press at the centre of `name` lands on.
  const engine::Selectable* pressAt(const std::string& name) {
    GameObject* go = engine().find(name);
    const engine::Canvas* canvas = engine::Canvas::rootOf(*go);
    const glm::vec2 screen(1280, 720);
    const glm::vec2 centre = engine::RectTransform::computeRect(*go, canvas->canvasSize(screen)).center();
    // computeRect works in canvas units while pick takes screen pixels, hence the scale factor: at
    // a factor of 2, a centre of (100, 50) is tested at (200, 100). The result is null when the
    // press lands on no widget. The screen is fixed at 1280 x 720 here, whatever size the device
    // was given.
    return engine::UiHitTest::pick(engine(), screen, centre * canvas->scaleFactor(screen)).widget;
  }
};

TEST_F(MenuFlow, EveryMenuControlStaysOnScreenAtAnyShape) {
  openMenu();
  // Wide, nearly square, very wide and upright: the width to height ratios are about 1.78, 1.33,
  // 2.37 and 0.56.
  for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(960, 720), glm::ivec2(2560, 1080), glm::ivec2(720, 1280)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    engine().device().setScreenSize(screen.x, screen.y, 160);
    frames(1);
    int checked = 0;
    // Walks the scene's object list and not the visible screen, so controls of closed dialogues
    // are measured too.
    for (const auto& go : engine().activeScene().objects()) {
      if (!go->getComponent<engine::Button>()) continue;
      const engine::Canvas* canvas = engine::Canvas::rootOf(*go);
      const std::string root = canvas->gameObject().name();
      if (root != "MenuCanvas" && root != "MenuDialogs" && root != "ConsentCanvas") continue;
      const glm::vec2 size = canvas->canvasSize(glm::vec2(screen));
      const engine::Rect r = engine::RectTransform::computeRect(*go, size);
      // Half a canvas unit of slack on each side keeps rounding in the layout from failing a
      // control that sits exactly on the edge.
      EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.x + 0.5f && r.y + r.height <= size.y + 0.5f)
          << go->name() << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
      ++checked;
    }
    // Keeps the test from passing on nothing: if the root canvases were renamed, the filter above
    // would skip every button and no rectangle would be checked.
    EXPECT_GT(checked, 10);
  }
}

TEST_F(MenuFlow, TheFirstStartGivesFiveHundredCoinsOnceAndSaysSo) {
  // A balance from before the gift shows that the 500 coins are added and do not replace what was
  // there: 40 + 500 = 540.
  store().setInt("totalCoins_Earned", 40);
  openMenu();
  EXPECT_EQ(coins(), 540);
  EXPECT_EQ(store().getInt("newDownload"), 1);
  EXPECT_EQ(count("First_Open"), 1);
  EXPECT_EQ(menu().vehicleSelectionCoinBar->text, "540");
  EXPECT_FALSE(menu().bonusDialogue->activeSelf()) << "the notice waits for the privacy question";
  acceptConsent();
  EXPECT_TRUE(menu().bonusDialogue->activeSelf());

  // newDownload is 1 in the store by now, so the second opening must leave the coins, the event
  // count and the notice alone.
  reopenMenu();
  EXPECT_EQ(coins(), 540);
  EXPECT_EQ(count("First_Open"), 1);
  EXPECT_FALSE(menu().bonusDialogue->activeSelf());
}

// A run whose progress cannot be kept says so on the main menu and in the
// exit dialogue; a run that saves shows neither.
TEST_F(MenuFlow, TheMainMenuSaysWhenProgressWillNotBeSaved) {
  // The exit dialogue is closed, so its text is looked up among every object.
  const auto textOf = [&](const std::string& name) -> std::string {
    for (const auto& go : engine().activeScene().objects()) {
      if (go->name() == name) return go->getComponent<engine::Text>()->text;
    }
    return "(no " + name + ")";
  };
  store().setInt("ConsentAccepted", 1);
  openMenu();
  EXPECT_EQ(engine().find("UnsavedNotice"), nullptr);
  EXPECT_EQ(textOf("ExitDialogueBody"), "Your coins and open levels are saved.");

  // The status is set between two openings, and the texts are read after the second one.
  engine().service<engine::SaveStatus>().markUnsaved("the save folder cannot be written to");
  reopenMenu();
  GameObject* notice = engine().find("UnsavedNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeInHierarchy());
  // rfind with position 0 can match at the start alone, so this is a "begins with" test. The
  // reason given to markUnsaved comes back with a capital letter and a colon, followed by text the
  // test leaves open.
  EXPECT_EQ(textOf("UnsavedNoticeBody").rfind("The save folder cannot be written to:", 0), 0u);
  EXPECT_EQ(textOf("ExitDialogueBody"), "What you won this time is not saved.");
  run(0.6);  // past the loading overlay
  EXPECT_EQ(pressAt("PlayButton"), &button("PlayButton")) << "the notice leaves the play control free";
}

TEST_F(MenuFlow, TheWelcomeNoticeCountsRealTimeAndTheLoadingOverlayGameTime) {
  store().setInt("ConsentAccepted", 1);
  openMenu();
  // Stops game time while real time goes on, which separates the two counters. The checks at 3.9 s
  // and 0.15 s later enclose the notice's four real seconds.
  engine().time().setTimeScale(0);
  EXPECT_TRUE(menu().loadingScreenObject->activeSelf());
  run(3.9);
  EXPECT_TRUE(menu().bonusDialogue->activeSelf());
  EXPECT_TRUE(menu().loadingScreenObject->activeSelf()) << "frozen game time holds the overlay";
  run(0.15);
  EXPECT_FALSE(menu().bonusDialogue->activeSelf());

  engine().time().setTimeScale(1);
  // With game time running again, the overlay is still up after 0.45 s and gone 0.1 s later, which
  // encloses its half second. The 4 s spent frozen must not have counted towards it.
  run(0.45);
  EXPECT_TRUE(menu().loadingScreenObject->activeSelf());
  run(0.1);
  EXPECT_FALSE(menu().loadingScreenObject->activeSelf());
}

TEST_F(MenuFlow, TheWelcomeNoticeClosesWithTheMainScreen) {
  store().setInt("ConsentAccepted", 1);
  openMenu();
  run(1.0);
  ASSERT_TRUE(menu().bonusDialogue->activeSelf());
  // Called directly and not through click, so no frame passes before the check: the notice has to
  // close within the call itself, not on a later update.
  menu().playButton();
  EXPECT_FALSE(menu().bonusDialogue->activeSelf()) << "not left under the large banner of the mode screen";
  run(4.0);
  EXPECT_FALSE(menu().bonusDialogue->activeSelf());
}

// A dialogue hides the notice, which keeps its seconds for when it is seen
// whole again.
TEST_F(MenuFlow, TheWelcomeNoticeNeverShowsUnderADialogue) {
  store().setInt("ConsentAccepted", 1);
  openMenu();
  run(1.0);
  ASSERT_TRUE(menu().bonusDialogue->activeSelf());
  click("SettingsButton");
  EXPECT_FALSE(menu().bonusDialogue->activeSelf());
  // Longer than the notice's whole four seconds. Had the count gone on behind the settings window,
  // nothing would be left to show after closing it.
  run(5.0);
  click("SettingsCloseButton");
  frames(1);
  EXPECT_TRUE(menu().bonusDialogue->activeSelf()) << "three of its seconds are left";
  // About one second was used before the settings opened, so three remain and 3.1 s runs just past
  // them.
  run(3.1);
  EXPECT_FALSE(menu().bonusDialogue->activeSelf());
}

// The menu opens on the mode screen with its large banner before the
// privacy question was ever answered (a first level started past the menu,
// then "next"): the question stands over the banner and takes the presses.
TEST_F(MenuFlow, ThePrivacyQuestionsButtonsArePressableOverTheLargeBanner) {
  // Has to come after the fixture's reset and before openMenu. With screenNo at 1 the menu opens
  // on mode selection, and since ConsentAccepted is not stored the privacy question comes up as
  // well.
  GameConstant::screenNo = 1;
  openMenu();
  ASSERT_TRUE(menu().mode_selection->activeSelf());
  run(1.0);  // the banner loads
  engine::GameObject* banner = engine().find("LargeBanner");
  ASSERT_NE(banner, nullptr) << "mode selection brought the large banner";
  auto& overlay = engine().service<ads::AdOverlay>();
  const auto bannerRect = overlay.screenRectOf(*banner);
  ASSERT_TRUE(bannerRect);
  for (const char* name : {"ConsentYesButton", "ConsentNoButton"}) {
    const auto rect = overlay.screenRectOf(*engine().find(name));
    ASSERT_TRUE(rect);
    SCOPED_TRACE(name);
    if (std::string(name) == "ConsentYesButton") {
      // Makes sure the case is the hard one. If the banner stood elsewhere, the press check below
      // would succeed without proving which of the two is on top.
      ASSERT_TRUE(bannerRect->contains(rect->center())) << "the banner stands where the button is";
    }
    EXPECT_EQ(pressAt(name), &button(name));
  }
  click("ConsentYesButton");
  EXPECT_EQ(store().getInt("ConsentAccepted"), 1);
  EXPECT_FALSE(engine().find("ConsentDialog"));
}

TEST_F(MenuFlow, ComingBackFromNextOpensModeSelectionThroughTwoPlayPresses) {
  store().setString("Coming_From_GP_Next", "Yes");
  GameConstant::screenNo = 1;
  store().setInt("ConsentAccepted", 1);  // the ad service runs, so interstitials are asked for
  openMenu();
  // The mark must be gone once the menu has acted on it; kept in the save, it would still be there
  // at the next opening.
  EXPECT_FALSE(store().hasKey("Coming_From_GP_Next"));
  // The number in brackets is part of the match, so interstitials asked for with another number
  // are not counted. Two calls stand for the two play presses.
  EXPECT_EQ(engine().service<ads::AdCallLog>().matching("ads.showInterstitial(1)").size(), 2u);
  EXPECT_TRUE(menu().mode_selection->activeSelf());
  EXPECT_FALSE(menu().main_menu_screen->activeSelf());
  EXPECT_TRUE(menu().inLevelSelection);
}

TEST_F(MenuFlow, AFreshInstallOpensOnlyTheFirstLevelOfEachMode) {
  openMenu();
  click("PlayButton");
  const auto levels = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder()).levels;
  for (int mode : {0, 1}) {
    // The list names do not follow the mode buttons: stuntMode holds mode 0, which
    // RacingModeButton opens, and racingMode holds mode 1, which MegaRampModeButton opens.
    const auto& buttons = mode == 0 ? menu().stuntMode : menu().racingMode;
    EXPECT_EQ(buttons.size(), static_cast<std::size_t>(std::count_if(levels.begin(), levels.end(),
                                                                      [mode](const auto& l) { return l.mode == mode; })))
        << "one button per level file of mode " << mode;
    // With a single button the loop would see just the open first level and never test a locked
    // one. It also guards the indexing if the list came out empty.
    ASSERT_GE(buttons.size(), 2u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(locked(buttons[i]), i != 0) << "mode " << mode << " position " << i;
      EXPECT_EQ(buttons[i]->getComponent<engine::Button>()->interactable, i == 0) << "a locked level cannot be pressed";
    }
  }
}

TEST_F(MenuFlow, ALevelButtonStoresItsNumberAndOpensTheShowroom) {
  // Level entries count from zero while button names count from one: entry 1 of mode 1 is level 2,
  // so LevelButton_1_2 can be pressed below. Left closed, it would not be interactable.
  GameConstant::SetLevelStatus(1, 1);
  openMenu();
  click("PlayButton");
  click("MegaRampModeButton");
  EXPECT_EQ(GameConstant::selectedMode, 1);
  EXPECT_EQ(count("User_Selected_MegaRamp_Mode"), 1);
  EXPECT_FALSE(menu().mode_selection->activeSelf());
  click("LevelButton_1_2");
  EXPECT_EQ(store().getInt("Selected_level"), 2);
  EXPECT_FALSE(menu().level_selection_Amteur->activeSelf());
  EXPECT_TRUE(menu().vehicleSelection_Canvas->activeSelf());
  EXPECT_TRUE(menu().vehicleSelection_Stage->activeSelf());
  EXPECT_EQ(interstitials().back(), "ads.showInterstitial(5)");
}

TEST_F(MenuFlow, DriveStartsTheChosenLevelWithTheSavedVehicle) {
  // Back from a level run with an owned vehicle 3: the showroom opens on it.
  store().setInt("Car3", 1);
  // The showroom opens on this vehicle, which the line above marks as owned. Both are set before
  // openMenu, as a finished run would leave them.
  GameConstant::vehicleNo = 3;
  openMenu();
  click("PlayButton");
  click("RacingModeButton");
  click("LevelButton_0_1");
  EXPECT_EQ(engine().find("DriveVehicleName")->getComponent<engine::Text>()->text, "Monster Truck");
  click("DriveButton");
  run(7.2);  // the loading bar: two steps to pass 0.38, then the level 5 s later
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  EXPECT_EQ(count("User_Started_1_Racing"), 1);
}

TEST_F(MenuFlow, TheBackKeyWalksBackAndOpensTheExitDialogueOnlyOnTheMainMenu) {
  openMenu();
  pressBack();
  EXPECT_TRUE(menu().exitDialogue->activeSelf());
  EXPECT_TRUE(engine().service<ads::NativeBridge>().exitDialogShown());
  pressBack();
  EXPECT_FALSE(menu().exitDialogue->activeSelf()) << "the back key closes the dialogue it opened";

  click("PlayButton");
  EXPECT_TRUE(BigBannerAd::Instance().bannerView) << "mode selection brings the large banner";
  pressBack();
  EXPECT_TRUE(menu().main_menu_screen->activeSelf());
  EXPECT_FALSE(menu().mode_selection->activeSelf());
  EXPECT_FALSE(BigBannerAd::Instance().bannerView) << "the main menu shows alone";
  // The same key on the same screen as at the start of the test, but play has been pressed since,
  // and that alone changes the answer.
  pressBack();
  EXPECT_FALSE(menu().exitDialogue->activeSelf()) << "once in the play flow, the back key no longer asks to exit";

  click("PlayButton");
  click("RacingModeButton");
  click("LevelSelection_RacingBackButton");
  EXPECT_TRUE(menu().main_menu_screen->activeSelf());
  EXPECT_FALSE(menu().level_selection_Bigner->activeSelf());
  EXPECT_FALSE(BigBannerAd::Instance().bannerView);

  click("PlayButton");
  click("RacingModeButton");
  click("LevelButton_0_1");
  pressBack();
  EXPECT_TRUE(menu().vehicleSelection_Canvas->activeSelf()) << "the back key does nothing in the showroom";
  EXPECT_FALSE(menu().main_menu_screen->activeSelf());
  // The showroom clears this flag, and the menu does not act on the back key while it is false.
  EXPECT_FALSE(menu().notInStore);
}

TEST_F(MenuFlow, WhileTheShowroomHoldsTheBackKeyTheMenuIgnoresIt) {
  openMenu();
  click("PlayButton");
  // Clears the flag by hand on the mode screen, where the back key otherwise returns to the main
  // menu. The flag is thus shown to be what blocks the key, apart from anything the showroom does.
  menu().notInStore = false;
  pressBack();
  EXPECT_FALSE(menu().main_menu_screen->activeSelf());
  EXPECT_TRUE(menu().mode_selection->activeSelf());
}

TEST_F(MenuFlow, QuittingThroughTheExitDialogueEndsTheProgram) {
  openMenu();
  auto& bridge = engine().service<ads::NativeBridge>();
  click("ExitButton");
  EXPECT_TRUE(menu().exitDialogue->activeSelf());
  EXPECT_TRUE(bridge.exitDialogShown());
  click("StayButton");
  EXPECT_FALSE(menu().exitDialogue->activeSelf());
  EXPECT_FALSE(bridge.exitDialogShown()) << "staying answers the ad plug-in's exit question too";
  EXPECT_FALSE(engine().quitRequested());

  click("ExitButton");
  // The exit question exists twice, in the menu's dialogue and in the ad plug-in's. StayButton
  // above answered it from the menu's side; this answers it from the plug-in's, and the frame
  // after it lets the menu follow.
  bridge.dismissExitDialog();  // its "No"
  frames(1);
  EXPECT_FALSE(menu().exitDialogue->activeSelf()) << "one answer closes both questions";
  EXPECT_FALSE(engine().quitRequested());
  click("ExitButton");
  click("QuitButton");
  // Quitting is a request recorded on the engine, so the test can read it and end normally.
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MenuFlow, DialoguesAreModal) {
  store().setInt("ConsentAccepted", 1);
  openMenu();
  run(0.6);
  // The starting point for the checks below: with no dialogue open and the loading overlay gone,
  // the press does reach the play button.
  EXPECT_EQ(pressAt("PlayButton"), &button("PlayButton"));
  click("SettingsButton");
  // Where the play button is, the press lands on the settings window (its
  // ghost switch sits there), never on the menu under it.
  EXPECT_NE(pressAt("PlayButton"), &button("PlayButton")) << "the settings window covers the main menu";
  EXPECT_EQ(pressAt("SettingsCloseButton"), &button("SettingsCloseButton"));
  click("SettingsCloseButton");
  click("ExitButton");
  // The exit dialogue has no control at this spot, so the press must find nothing at all and not
  // fall through to the menu below.
  EXPECT_EQ(pressAt("RateUsButton"), nullptr);
}

TEST_F(MenuFlow, VolumesSetInTheSettingsWindowAreKeptAcrossRestarts) {
  openMenu();
  click("SettingsButton");
  menu().volumeSilder_ref->setValue(0.4f);
  menu().musicSilder_ref->setValue(0.25f);
  EXPECT_FLOAT_EQ(store().getFloat("savedVolume", 1), 0.4f);
  EXPECT_FLOAT_EQ(store().getFloat("savedMusicVolume", 1), 0.25f);

  // Opening the menu again stands for the restart: the sliders, the master volume and the music
  // have to come from the stored values.
  reopenMenu();
  EXPECT_FLOAT_EQ(menu().volumeSilder_ref->value(), 0.4f);
  EXPECT_FLOAT_EQ(menu().musicSilder_ref->value(), 0.25f);
  EXPECT_FLOAT_EQ(engine().service<engine::AudioSystem>().volume(), 0.4f);
  EXPECT_EQ(SoundManager_Script::_instance->channel(SoundManager_Script::kMusicChannel).clip,
            SoundManager_Script::_instance->mmSound);
}

TEST_F(MenuFlow, TheMenuMusicPlaysAtTheSavedMusicVolume) {
  bool first = true;
  // The first round goes through the splash scene and the later ones reload the menu alone, so
  // both ways in are covered. The value changes every round, so one left over from the round
  // before would be noticed.
  for (const float saved : {0.3f, 0.2f, 1.0f}) {
    SCOPED_TRACE(saved);
    store().setFloat("savedMusicVolume", saved);
    if (first) openMenu(); else reopenMenu();
    first = false;
    SoundManager_Script& sound = *SoundManager_Script::_instance;
    const engine::AudioSource& music = sound.channel(SoundManager_Script::kMusicChannel);
    ASSERT_EQ(music.clip, sound.mmSound);
    EXPECT_FLOAT_EQ(music.volume, saved);
    EXPECT_FLOAT_EQ(menu().musicSilder_ref->value(), saved) << "the slider shows what is heard";
    const auto voices = engine().service<engine::AudioSystem>().voices();
    const auto heard = std::find_if(voices.begin(), voices.end(), [&](const auto& v) { return v.clip == sound.mmSound; });
    ASSERT_NE(heard, voices.end());
    // What is heard is the music volume times the master volume. No master volume was saved, so it
    // stays at 1 and a saved 0.3 must give a gain of 0.3.
    EXPECT_FLOAT_EQ(heard->gain, saved) << "at the full master volume";
  }
}

TEST_F(MenuFlow, TheMenuMusicIsHeardAgainAfterALevelRun) {
  openMenu();
  store().setInt("Selected_level", 1);
  engine().loadScene(scenes::kGameplay);
  run(2.0);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  reopenMenu();
  const auto& audio = engine().service<engine::AudioSystem>();
  // Without a listener nothing is audible, even with the clip playing, so this is checked apart
  // from the voice and its gain.
  EXPECT_TRUE(audio.hasListener());
  const auto voices = audio.voices();
  const auto music = std::find_if(voices.begin(), voices.end(), [](const auto& v) {
    return v.clip == SoundManager_Script::_instance->mmSound;
  });
  ASSERT_NE(music, voices.end());
  EXPECT_GT(music->gain, 0.0f);
}

TEST_F(MenuFlow, AVolumeInTheSaveFileThatIsNoVolumeReadsAsFull) {
  store().setFloat("savedVolume", 7.5f);
  // Every ordered comparison with NaN is false, so a check that merely looks for values below 0 or
  // above 1 would let it through. It needs its own case beside 7.5.
  store().setFloat("savedMusicVolume", std::numeric_limits<float>::quiet_NaN());
  openMenu();
  EXPECT_FLOAT_EQ(engine().service<engine::AudioSystem>().volume(), 1.0f);
  EXPECT_FLOAT_EQ(menu().musicSilder_ref->value(), 1.0f);
}

TEST_F(MenuFlow, TheLinksOpenTheConfiguredAddresses) {
  openMenu();
  const auto& settings = engine().service<ads::AdMediationService>().settings();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"RateUsButton", settings.rateUsUrl},
      {"MoreGamesButton", settings.moreAppsUrl},
      {"MoreAppsButton", menu().publisherStorePage},
      {"PrivacyButton", menu().privacyPolicyPage},
      {"SettingsPrivacyButton", menu().currentPrivacyLink},
  };
  // Opens the window that holds SettingsPrivacyButton. The main menu's links can still be pressed
  // behind it because click goes by name.
  click("SettingsButton");
  for (const auto& [name, url] : cases) {
    click(name);
    // Has to stop the test: calling back() on an empty list is undefined.
    ASSERT_FALSE(device().openedUrls.empty());
    EXPECT_EQ(device().openedUrls.back(), url) << name;
    EXPECT_TRUE(url.starts_with("https://")) << name;
  }
}

TEST_F(MenuFlow, TheRewardedUnlockOpensTheNextLevelAndGoesWhenTheLastIsOpen) {
  openMenu();
  acceptConsent();
  // Everything but the last level of mode 0 already open (entry i opens level i + 1).
  const std::size_t levels = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder()).levels.size();
  ASSERT_GE(levels, 2u);
  int last = 0;
  for (const auto& l : scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder()).levels) {
    if (l.mode == 0) ++last;
  }
  // With five level files in mode 0, last goes from 5 to 4. The loop then opens entries 1 to 3,
  // which are levels 2 to 4, and leaves entry 4, level 5, for the video. Entry 0 needs no opening,
  // as the first level starts open.
  last -= 1;  // the last entry's index
  for (int i = 1; i < last; ++i) GameConstant::SetLevelStatus(0, i);
  click("PlayButton");
  closeInterstitial();
  click("RacingModeButton");
  ASSERT_EQ(menu().stuntMode.size(), static_cast<std::size_t>(last + 1));
  ASSERT_TRUE(engine().find("UnlockLevelsButton"));
  click("UnlockLevelsButton");
  // The checks at 4 s and 5.5 s enclose the video's end, so an unlock given on the press, or
  // halfway through, would fail here.
  run(4.0);
  EXPECT_FALSE(GameConstant::GetLevelStatus(0, last)) << "nothing before the video has run to its end";
  run(1.5);
  EXPECT_TRUE(GameConstant::GetLevelStatus(0, last));
  EXPECT_FALSE(locked(menu().stuntMode[static_cast<std::size_t>(last)]));
  EXPECT_TRUE(button("LevelButton_0_" + std::to_string(last + 1)).interactable);
  EXPECT_FALSE(menu().unlockLevelsButton->activeSelf()) << "the last level of the mode is open";
  EXPECT_FALSE(GameConstant::GetLevelStatus(1, 1)) << "the other mode is untouched";

  // A video the service shows for someone else grants the menu nothing.
  const int before = coins();
  engine().service<ads::AdMediationService>().onRewardedVideoShown().raise("test", "shown");
  EXPECT_EQ(coins(), before);
}

TEST_F(MenuFlow, AMenuVideoClosedEarlyOwesNothingWhenALaterVideoEnds) {
  openMenu();
  acceptConsent();
  click("PlayButton");
  closeInterstitial();
  click("RacingModeButton");
  auto& ads = engine().service<ads::AdMediationService>();
  click("UnlockLevelsButton");
  ASSERT_TRUE(ads.rewardedVideoPlaying());
  run(1.0);
  ads.closeRewardedVideo();  // skipped
  run(2.0);                  // the next video is ready

  // This video does not belong to the menu. If the skipped one had left its unlock pending, the
  // end of this one would grant it and open entry 1, level 2.
  AdsUtility::showRewardedVideo();  // asked for elsewhere, as the showroom's coin offer does
  ASSERT_TRUE(ads.rewardedVideoPlaying());
  run(6.0);
  EXPECT_FALSE(GameConstant::GetLevelStatus(0, 1));
}

TEST_F(MenuFlow, ACoinVideoPaysTheRewardAndChangesNoLevel) {
  openMenu();
  acceptConsent();
  click("PlayButton");
  closeInterstitial();
  click("MegaRampModeButton");
  const int before = coins();
  click("CoinsVideoButton");
  run(5.5);
  EXPECT_EQ(coins(), before + MyStoreHandler::myStoreInstance->videoReward);
  // With a reward of zero the balance check above would pass although nothing was paid.
  EXPECT_GT(MyStoreHandler::myStoreInstance->videoReward, 0);
  EXPECT_EQ(menu().vehicleSelectionCoinBar->text, std::to_string(coins()));
  // The coin offer sits on the same level screen as the unlock offer, so entry 1 of both modes
  // must stay closed and the unlock button must remain.
  for (int mode : {0, 1}) EXPECT_FALSE(GameConstant::GetLevelStatus(mode, 1));
  EXPECT_TRUE(locked(menu().racingMode[1]));
  EXPECT_TRUE(menu().unlockLevelsButton->activeSelf());
}

// A device memory in megabytes and the quality level the menu must choose for it.
struct MemoryCase {
  int memoryMB;
  int quality;
};

class MenuQuality : public MenuFlow, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MenuQuality, FollowsTheDevicesMemory) {
  // Has to be set before the menu opens, since the quality level is read right after openMenu.
  device().memoryMB = GetParam().memoryMB;
  openMenu();
  EXPECT_EQ(engine().service<engine::QualitySettings>().qualityLevel(), GetParam().quality);
}

// The border lies just above 2048 MB: that value still gives level 0 and one megabyte more gives
// level 2. The last argument names the cases, as in "2049MB"; GoogleTest wants such names unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Memory, MenuQuality, ::testing::Values(MemoryCase{1024, 0}, MemoryCase{2048, 0}, MemoryCase{2049, 2}),
                         [](const auto& info) { return std::to_string(info.param.memoryMB) + "MB"; });

}  // namespace

namespace {

class MenuKeys : public MenuFlow {
protected:
  // The frame after the release lets the engine see the key up, so pressing the same key twice in
  // a row counts as two presses.
  void key(engine::Key k) {
    engine().service<engine::Input>().pressKey(k);
    frames(1);
    engine().service<engine::Input>().releaseKey(k);
    frames(1);
  }
  // An empty string means there is no navigator or nothing is highlighted. The tests do not tell
  // the two apart.
  std::string focused() {
    const auto* nav = engine().findObjectOfType<MenuNavigator>();
    return nav && nav->focused() ? nav->focused()->gameObject().name() : "";
  }
};

TEST_F(MenuKeys, ArrowsAndEnterReachTheFirstLevelAndStayInsideADialogue) {
  store().setInt("ConsentAccepted", 1);
  openMenu();
  run(0.6);
  key(engine::Key::Down);
  EXPECT_EQ(focused(), "PlayButton") << "the first key shows the highlight on the middle control";
  EXPECT_TRUE(engine().find("MenuHighlight"));
  key(engine::Key::Down);
  EXPECT_EQ(focused(), "MoreGamesButton");
  key(engine::Key::Left);
  EXPECT_EQ(focused(), "RateUsButton");
  key(engine::Key::Left);
  key(engine::Key::Enter);
  ASSERT_TRUE(menu().settings_Dialoug->activeSelf());
  // Each arrow is checked on its own, because a highlight that slipped out to the menu and came
  // back would pass a check made only at the end.
  for (engine::Key k : {engine::Key::Up, engine::Key::Left, engine::Key::Down, engine::Key::Right, engine::Key::Down}) {
    key(k);
    EXPECT_TRUE(engine().find(focused())->transform().isChildOf(menu().settings_Dialoug->transform()))
        << focused() << " lies under the settings window";
  }
  key(engine::Key::Enter);  // DONE, the lowest right control of the window
  EXPECT_FALSE(menu().settings_Dialoug->activeSelf());

  key(engine::Key::Up);
  EXPECT_EQ(focused(), "PlayButton") << "the highlight comes back to the middle when its control went";
  key(engine::Key::Enter);
  // Entering mode selection asks for an interstitial, and consent is stored here, so one may be
  // up. It is closed before the next keys are sent.
  engine().service<ads::AdMediationService>().closeInterstitial();
  frames(1);
  key(engine::Key::Down);
  key(engine::Key::Enter);  // a mode card
  // Which card the keys land on depends on the layout, so the level screen of either mode will do.
  ASSERT_TRUE(menu().level_selection_Bigner->activeSelf() || menu().level_selection_Amteur->activeSelf());
  key(engine::Key::Up);
  key(engine::Key::Up);
  EXPECT_TRUE(focused().starts_with("LevelButton_")) << focused();
  key(engine::Key::Enter);
  EXPECT_TRUE(menu().vehicleSelection_Canvas->activeSelf()) << "the first level of the mode is open";
}

TEST_F(MenuKeys, ASliderMovesWithLeftAndRight) {
  openMenu();
  click("SettingsButton");
  click("ConsentNoButton");
  run(0.6);              // the loading overlay has gone
  key(engine::Key::Up);  // shows the highlight
  // Climbs until the slider has the highlight. It also ends when nothing is highlighted or when Up
  // no longer moves it, so a changed layout fails the ASSERT below and does not loop forever.
  while (focused() != "MasterVolumeSlider" && focused() != "") {
    const std::string before = focused();
    key(engine::Key::Up);
    if (focused() == before) break;
  }
  ASSERT_EQ(focused(), "MasterVolumeSlider");
  key(engine::Key::Left);
  key(engine::Key::Left);
  // Nothing was saved, so the slider starts at 1, and two presses of 0.1 each give 0.8. The
  // tolerance covers float rounding of the steps.
  EXPECT_NEAR(store().getFloat("savedVolume", 1), 0.8f, 1e-4);
}

}  // namespace

TEST_F(MenuFlow, TheLevelMusicFollowsTheSavedMusicVolume) {
  // The level plays its music at a fifth of the player's music volume.
  for (const float saved : {1.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(saved);
    store().setFloat("savedMusicVolume", saved);
    openMenu();
    store().setInt("Selected_level", 1);
    engine().loadScene(scenes::kGameplay);
    run(0.5);
    ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
    SoundManager_Script& sound = *SoundManager_Script::_instance;
    const engine::AudioSource& music = sound.channel(SoundManager_Script::kMusicChannel);
    ASSERT_EQ(music.clip, sound.gpSound);
    // A saved 0.5 gives 0.2 x 0.5 = 0.1, and a saved 0 must leave the level's music silent and not
    // fall back to a default.
    EXPECT_FLOAT_EQ(music.volume, 0.2f * saved);
  }
}
