// The real menu scene answering the window's events: fingers tap its
// controls, and the pad's B and the phone's back button act as the back key.

#include <string>

#include <gtest/gtest.h>

#include "desktop/InputMapper.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/state/GameConstant.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "support/EngineFixture.h"

namespace {

constexpr glm::vec2 kWindow{1280, 720};

class MenuTouch : public testing_support::EngineFixture {
protected:
  MenuTouch() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    store().setInt("ConsentAccepted", 1);  // no privacy question in the way
    mapper.setScreenSize(kWindow);
    engine().loadSceneNow(scenes::kSplash);
    engine().loadSceneNow(scenes::kMenu);
    run(1.5);  // past the loading overlay, with the ad service started
  }

  Menus_Script_Handler& menu() { return *Menus_Script_Handler::msh; }

  /// A finger down and up on the centre of the control `name`, in window
  /// pixels (y down) as SDL reports them, as fractions of the window.
  void tap(const std::string& name) {
    engine::GameObject* go = engine().find(name);
    ASSERT_NE(go, nullptr) << name;
    const engine::Canvas* canvas = engine::Canvas::rootOf(*go);
    const glm::vec2 centre =
        engine::RectTransform::computeRect(*go, canvas->canvasSize(kWindow)).center() * canvas->scaleFactor(kWindow);
    SDL_Event e{};
    e.tfinger.fingerId = 7;
    e.tfinger.x = centre.x / kWindow.x;
    e.tfinger.y = 1.0f - centre.y / kWindow.y;
    e.type = SDL_FINGERDOWN;
    mapper.handle(e);
    e.type = SDL_FINGERUP;
    mapper.handle(e);
    frames(1);
  }
  void padB() {
    SDL_Event e{};
    e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    e.type = SDL_CONTROLLERBUTTONDOWN;
    mapper.handle(e);
    mapper.beginFrame(1.0f / 60.0f);
    frames(1);
    e.type = SDL_CONTROLLERBUTTONUP;
    mapper.handle(e);
    mapper.beginFrame(1.0f / 60.0f);
    frames(1);
  }
  void phoneBack() {
    SDL_Event e{};
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.type = SDL_KEYDOWN;
    mapper.handle(e);
    mapper.beginFrame(1.0f / 60.0f);
    frames(1);
    e.type = SDL_KEYUP;
    mapper.handle(e);
    mapper.beginFrame(1.0f / 60.0f);
    frames(1);
  }

  desktop::InputMapper mapper{engine()};
};

TEST_F(MenuTouch, FingersReachALevelAndTheBackButtonsWalkBack) {
  tap("PlayButton");
  ASSERT_TRUE(menu().mode_selection->activeSelf());
  // Opening mode selection asks for an interstitial; close it as a player would.
  if (engine().service<ads::AdMediationService>().interstitialShown()) tap("Close");
  ASSERT_FALSE(engine().service<ads::AdMediationService>().interstitialShown());
  tap("RacingModeButton");
  ASSERT_TRUE(menu().level_selection_Bigner->activeSelf());
  tap("LevelButton_0_2");
  EXPECT_TRUE(menu().level_selection_Bigner->activeSelf()) << "a locked level's button takes no tap";
  tap("LevelButton_0_1");
  EXPECT_TRUE(menu().vehicleSelection_Canvas->activeSelf());
  EXPECT_EQ(store().getInt("Selected_level", 0), 1);
}

TEST_F(MenuTouch, PadBAndThePhonesBackButtonAreTheBackKey) {
  phoneBack();
  EXPECT_TRUE(menu().exitDialogue->activeSelf()) << "on the main menu the back key asks to leave";
  padB();
  EXPECT_FALSE(menu().exitDialogue->activeSelf());
  ASSERT_TRUE(engine().service<ads::AdMediationService>().interstitialShown()) << "the exit ad";
  tap("Close");

  tap("SettingsButton");
  ASSERT_TRUE(menu().settings_Dialoug->activeSelf());
  padB();
  EXPECT_FALSE(menu().settings_Dialoug->activeSelf());
}

}  // namespace
