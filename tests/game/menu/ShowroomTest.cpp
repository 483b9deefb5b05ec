// The vehicle showroom and its paint shop in the real menu scene: browsing,
// the purchase prompt's bands, unlocking, the modal dialogues, the loading
// bar into the gameplay scene, buying paint and decals, and the gameplay
// scene painting the car with them.

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/autopilot/Autopilot.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/VehicleSelection_Handler.h"
#include "game/menu/runAnimation.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiHitTest.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/StorePrices.h"
#include "scenes/vehicles/VehicleCatalog.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class Showroom : public testing_support::EngineFixture {
protected:
  Showroom() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    store().setInt("ConsentAccepted", 1);
    store().setInt("newDownload", 1);  // no welcome gift: each case sets its own balance
  }

  /// Launch, then through mode selection and level 1 of mode 0 into the showroom.
  void openShowroom(int coins) {
    // The balance is written before the menu loads because the purchase prompt depends on it: with
    // no vehicle bought, 5000 coins bring the showroom up on vehicle 1 with the prompt showing.
    store().setInt("totalCoins_Earned", coins);
    engine().loadSceneNow(scenes::kSplash);
    engine().loadSceneNow(scenes::kMenu);
    run(0.6);  // the menu's loading overlay
    click("PlayButton");
    closeInterstitial();
    click("RacingModeButton");
    click("LevelButton_0_1");
    closeInterstitial();
    run(0.2);  // the model shows 0.1 s after the refresh
  }

  /// The player closes the interstitial that the menu asked for, if one shows.
  void closeInterstitial() {
    auto& ads = engine().service<ads::AdMediationService>();
    if (ads.interstitialShown()) ads.closeInterstitial();
    frames(1);
  }
  /// From the drive control into the level: the loading bar passes 0.38 at
  /// its second step, two seconds in, and lets the level in 5 s later.
  static constexpr double kIntoLevel = 7.2;
  VehicleSelection_Handler& room() { return *Menus_Script_Handler::msh->vsh; }
  engine::Button& button(const std::string& name) {
    GameObject* go = engine().find(name);
    if (!go || !go->getComponent<engine::Button>()) throw std::runtime_error("no active button " + name);
    return *go->getComponent<engine::Button>();
  }
  void click(const std::string& name) {
    EXPECT_TRUE(button(name).click()) << name << " could not be pressed";
    frames(1);
  }
  static bool shown(const engine::Ref<GameObject>& go) { return go->activeInHierarchy(); }
  static bool pressable(const engine::Ref<GameObject>& go) {
    return go->getComponent<engine::Button>()->isInteractable();
  }
  int coins() { return store().getInt("totalCoins_Earned", 0); }
  /// The widget a press at the centre of `name` lands on.
  const engine::Selectable* pressAt(const std::string& name) {
    GameObject* go = engine().find(name);
    if (!go) throw std::runtime_error("no active object " + name);
    const engine::Canvas* canvas = engine::Canvas::rootOf(*go);
    const glm::vec2 screen(1280, 720);
    const glm::vec2 centre = engine::RectTransform::computeRect(*go, canvas->canvasSize(screen)).center();
    return engine::UiHitTest::pick(engine(), screen, centre * canvas->scaleFactor(screen)).widget;
  }
  const scenes::StorePrices prices;
};

TEST_F(Showroom, VehicleZeroHidesTheLeftArrowAndIsOwnedWhateverCar0Holds) {
  store().setInt("Car0", 0);  // were "Car0" read, vehicle 0 would show as locked
  openShowroom(0);
  EXPECT_EQ(room().shownId, 0);
  EXPECT_FALSE(shown(room().leftButton));
  EXPECT_TRUE(shown(room().rightButton));
  EXPECT_TRUE(shown(room().selectButton));
  EXPECT_FALSE(shown(room().carLocked));
  EXPECT_FALSE(shown(room().unlockButton));
  EXPECT_EQ(engine().find("DriveVehicleName")->getComponent<engine::Text>()->text, "Rally Hatch");
  EXPECT_TRUE(shown(room().vehicle[0]));
  EXPECT_FALSE(shown(room().vehicle[1]));
}

TEST_F(Showroom, BrowsingShowsEachVehicleItsLockAndPriceAndHidesTheRightArrowAtTheLast) {
  for (int k = 1; k <= 5; ++k) store().setInt("Car" + std::to_string(k), 1);  // 6 stays locked
  // With vehicles 1 to 5 owned, the prompt could fire only for vehicle 6, and 100 coins are far
  // below its band. The showroom therefore opens on vehicle 0 and six presses reach the last one.
  openShowroom(100);
  for (int k = 1; k <= 6; ++k) {
    click("ShowroomRightButton");
    EXPECT_FALSE(pressable(room().rightButton)) << "both arrows rest after a press";
    // Waits out the rest of the arrows; without it the next press would land on a button that is
    // not interactable.
    run(2.05);
    ASSERT_EQ(room().shownId, k);
    EXPECT_TRUE(shown(room().vehicleStats[static_cast<std::size_t>(k)]));
    EXPECT_TRUE(shown(room().vehicle[static_cast<std::size_t>(k)]));
  }
  EXPECT_FALSE(shown(room().rightButton)) << "the last vehicle has no right arrow";
  EXPECT_TRUE(shown(room().leftButton));
  EXPECT_TRUE(shown(room().carLocked));
  EXPECT_TRUE(shown(room().unlockButton));
  EXPECT_FALSE(shown(room().selectButton));
  // The third child of the lock panel carries the price label, so reordering the panel's children
  // breaks this lookup.
  EXPECT_EQ(room().carLocked->transform().child(2).gameObject().getComponent<engine::Text>()->text,
            std::to_string(prices.costOfProduct[6]));
}

// One row of the prompt table: what the player owns and holds, and what the showroom should do on
// opening.
struct PromptCase {
  int ownedUpTo;  ///< "Car1".."Car<ownedUpTo>" owned
  int balance;
  int offered;    ///< the vehicle the prompt puts on show; -1: it does not fire
};

class PurchasePrompt : public Showroom, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PurchasePrompt, FiresOnlyInTheBandOfTheFirstVehicleNotOwned) {
  const PromptCase c = GetParam();
  for (int k = 1; k <= c.ownedUpTo; ++k) store().setInt("Car" + std::to_string(k), 1);
  openShowroom(c.balance);
  // A prompt that fires moves the showroom to the offered vehicle, shows the buy animation and
  // blocks the back button. One that does not fire leaves vehicle 0 on show and the back button
  // working.
  const bool fires = c.offered >= 0;
  EXPECT_EQ(room().shownId, fires ? c.offered : 0);
  EXPECT_EQ(shown(room().buyButtonAnim), fires);
  EXPECT_EQ(pressable(room().backButton), !fires);
  // Whether or not it fired, the car on show wears the paint chosen for it:
  // colour 0 and decal 0 on a fresh install.
  const auto& paint = room().carPaints[static_cast<std::size_t>(room().shownId)];
  EXPECT_EQ(paint.colorMaterial->color, paint.carColors[0]);
  EXPECT_EQ(paint.stickersMaterial->mainTexture, paint.stickers[0]);
  // The unlock button still showing after a back press is the sign that the showroom was not left.
  if (fires) {
    engine().service<engine::Input>().pressBack();
    frames(1);
    EXPECT_TRUE(shown(room().unlockButton)) << "the back key does nothing while the prompt holds";
  }
}

// The rows sit on the edges of each band. Vehicle 1 is offered from 5000 to 9999 and vehicle 2
// from 10000 to 14999, while vehicle 6 has no upper end. Owning vehicle 1 makes 10000 an offer of
// vehicle 2; without it the same balance offers nothing. With all six owned, no balance fires.
INSTANTIATE_TEST_SUITE_P(Bands, PurchasePrompt,
                         ::testing::Values(PromptCase{0, 4999, -1}, PromptCase{0, 5000, 1}, PromptCase{0, 9999, 1},
                                           PromptCase{0, 10000, -1}, PromptCase{1, 10000, 2}, PromptCase{1, 14999, 2},
                                           PromptCase{1, 15000, -1}, PromptCase{5, 30000, 6}, PromptCase{5, 2000000, 6},
                                           PromptCase{6, 2000000, -1}));

TEST(ShowroomPrices, EveryHeldPlayerCanPayAndEveryOfferedSwatchHasAPrice) {
  const scenes::StorePrices prices;
  ASSERT_EQ(prices.costOfProduct.size(), static_cast<std::size_t>(scenes::kVehicleCount));
  for (int k = 1; k <= 6; ++k) {
    // The prompt blocks the way back, so a player at the lowest balance of a band must be able to
    // afford the vehicle. With a band of 5000, vehicle 2 may cost at most 10000. Raising a price
    // past its band start would break this.
    EXPECT_LE(prices.costOfProduct[static_cast<std::size_t>(k)], VehicleSelection_Handler::kPromptBand * k)
        << "the prompt holds a balance of " << VehicleSelection_Handler::kPromptBand * k << " on vehicle " << k;
  }
  const auto colours = scenes::VehicleCatalog::colours();
  const auto decals = scenes::VehicleCatalog::decals();
  for (int v = 0; v < scenes::kVehicleCount; ++v) {
    // Swatch numbers index the price lists directly, so a vehicle with more swatches than there
    // are prices would have some that cannot be sold. The lists are shared by all vehicles, hence
    // the check against each one.
    EXPECT_LE(colours[static_cast<std::size_t>(v)].size(), prices.costOfColors.size()) << "vehicle " << v;
    EXPECT_LE(decals[static_cast<std::size_t>(v)].size(), prices.costOfDecles.size()) << "vehicle " << v;
  }
}

TEST_F(Showroom, AnEqualBalanceUnlocksAfterTheConfirmationAndTheCoinBarShowsTheRest) {
  const int price = prices.costOfProduct[1];
  // One coin short of the price. As the price is at most the start of vehicle 1's band, this
  // balance also stays below the band and the prompt keeps quiet.
  openShowroom(price - 1);
  click("ShowroomRightButton");
  click("UnlockButton");
  EXPECT_TRUE(shown(room().insufficientCoins));
  EXPECT_FALSE(shown(room().confirmationDialogue));
  EXPECT_EQ(pressAt("ShowroomCoinsVideoButton"), nullptr) << "the dialogue is modal";
  click("InsufficientCoinsOkButton");

  // Changes the balance behind the open showroom. The second press on the unlock button succeeds
  // only if the balance is read again at the press, not remembered from when the scene opened.
  store().setInt("totalCoins_Earned", price);
  click("UnlockButton");
  ASSERT_TRUE(shown(room().confirmationDialogue));
  EXPECT_EQ(pressAt("ShowroomBackButton"), nullptr) << "nothing under the confirmation takes a press";
  // Compares addresses, so it proves that the press reaches this very button and not merely some
  // widget at the same place.
  EXPECT_EQ(pressAt("ConfirmationYesButton"), &button("ConfirmationYesButton"));
  click("ConfirmationYesButton");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(store().getInt("Car1"), 1);
  EXPECT_EQ(Menus_Script_Handler::msh->vehicleSelectionCoinBar->text, "0");
  EXPECT_FALSE(shown(room().confirmationDialogue));
  EXPECT_TRUE(shown(room().selectButton));
  EXPECT_FALSE(shown(room().carLocked));
  EXPECT_TRUE(shown(room().particles));
  run(2.1);
  EXPECT_FALSE(shown(room().particles)) << "the celebration lasts 2 s";
}

// The drive control brings up the loading bar: it fills a quarter a step,
// starts loading the level at the step past 0.38 (two game seconds in) and
// lets it in five seconds after that, well after the showroom's own three
// seconds; the level is loaded that once.
TEST_F(Showroom, TheDriveControlShowsTheLoadingBarAndTheLevelLoadsOnceWhenItIsFull) {
  store().setInt("Car2", 1);
  GameConstant::vehicleNo = 2;
  openShowroom(0);
  Menus_Script_Handler& menu = *Menus_Script_Handler::msh;
  ASSERT_TRUE(menu.levelLoadingScreen);
  EXPECT_FALSE(shown(menu.levelLoadingScreen));
  click("DriveButton");
  EXPECT_EQ(store().getInt("selectedCar"), 2);
  EXPECT_EQ(GameConstant::vehicleNo, 2);
  ASSERT_TRUE(shown(menu.levelLoadingScreen));
  EXPECT_FALSE(shown(menu.loadingScreenObject)) << "the bar instead of the plain overlay";
  runAnimation& bar = *menu.levelLoadingScreen->getComponent<runAnimation>();
  run(1.05);
  EXPECT_NEAR(bar.fillImage->fillAmount(), 0.25f, 1e-4f);
  EXPECT_EQ(bar.load(), nullptr);
  run(1.0);
  EXPECT_NEAR(bar.fillImage->fillAmount(), 0.5f, 1e-4f);
  ASSERT_NE(bar.load(), nullptr);
  const auto load = bar.load();
  run(4.8);  // 6.85 s: past the showroom's 3 s, the bar full, its load still held
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  EXPECT_FALSE(load->allowSceneActivation);
  run(0.3);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  EXPECT_TRUE(load->isDone());
  const engine::Ref<GamePlayScript_Handler> level = GamePlayScript_Handler::gph;
  ASSERT_TRUE(level);
  run(3.0);
  EXPECT_TRUE(level) << "the gameplay scene was not loaded a second time";
  EXPECT_EQ(GamePlayScript_Handler::gph.get(), level.get());
}

// A menu with no loading bar: the plain overlay, and the gameplay scene
// three seconds of game time after the selection.
TEST_F(Showroom, WithoutTheBarTheGameplaySceneLoadsThreeSecondsOfGameTimeAfterTheSelection) {
  openShowroom(0);
  Menus_Script_Handler::msh->levelLoadingScreen = {};
  click("DriveButton");
  EXPECT_TRUE(shown(Menus_Script_Handler::msh->loadingScreenObject));
  time().setTimeScale(0.5f);  // game time, not real time
  run(5.8);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  time().setTimeScale(1.0f);
  run(0.3);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
}

TEST_F(Showroom, AnEqualBalanceBuysAColourAndADecalAndTheGameplaySceneWearsThem) {
  const int colourPrice = prices.costOfColors[2], decalPrice = prices.costOfDecles[1];
  openShowroom(colourPrice + decalPrice);
  click("PaintButton");
  EXPECT_TRUE(room().inColorPicker);
  EXPECT_FALSE(shown(room().rightButton));
  click("ColorSwatch_0_2");
  EXPECT_FALSE(shown(room().selectButton)) << "a colour not owned cannot be driven yet";
  EXPECT_EQ(room().colorPrice->text, std::to_string(colourPrice));
  click("ColorBuyButton");
  EXPECT_EQ(coins(), decalPrice);
  EXPECT_EQ(GameConstant::GetColorStatus(0, 2), 1);
  EXPECT_TRUE(shown(room().selectButton));
  EXPECT_FALSE(shown(room().colorBuyButton));
  click("DecleSwatch_0_1");
  click("DecleBuyButton");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(Menus_Script_Handler::msh->vehicleSelectionCoinBar->text, "0");
  EXPECT_EQ(GameConstant::GetDecleStatus(0, 1), 1);

  click("PaintDoneButton");
  EXPECT_FALSE(room().inColorPicker);
  EXPECT_FALSE(shown(room().leftButton)) << "vehicle 0 has no vehicle to its left";
  click("DriveButton");
  run(kIntoLevel);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  const auto& game = *GamePlayScript_Handler::gph;
  EXPECT_EQ(game.CarMaterials[0]->color, scenes::VehicleCatalog::colours()[0][2]);
  EXPECT_EQ(game.Car_Decle_Materials[0]->mainTexture, game.Car1_Decle[1]);
}

TEST_F(Showroom, TheSelectControlFollowsTheLastSwatchChosen) {
  openShowroom(0);
  click("PaintButton");
  click("ColorSwatch_0_1");
  EXPECT_FALSE(shown(room().selectButton));
  // Colour 1 is still chosen and still not owned, yet the owned decal brings the select control
  // back. Its state comes from the latest swatch press, not from the colour and decal taken
  // together.
  click("DecleSwatch_0_0");
  EXPECT_TRUE(shown(room().selectButton)) << "the owned decal chosen last shows it again";
  EXPECT_EQ(GameConstant::Color_No, 1);
  EXPECT_EQ(GameConstant::Decle_No, 0);
}

TEST_F(Showroom, TheBuyControlsActOnTheChoiceMadeBeforeBrowsing) {
  store().setInt("Car1", 1);
  openShowroom(prices.costOfColors[3]);
  click("PaintButton");
  click("ColorSwatch_0_3");
  click("PaintDoneButton");
  click("ShowroomRightButton");
  ASSERT_EQ(room().shownId, 1);
  const auto& paint = room().carPaints[1];
  EXPECT_EQ(paint.colorMaterial->color, paint.carColors[0]) << "the next car wears its own paint, not the preview";
  EXPECT_EQ(room().chosenColor(), 3) << "and keeps the choice";
  room().BuyColorWithCoins();
  EXPECT_EQ(GameConstant::GetColorStatus(1, 3), 1) << "bought for the vehicle now on show";
  EXPECT_EQ(GameConstant::GetColorStatus(0, 3), 0);
  EXPECT_EQ(coins(), 0);
}

// The paint chosen in the showroom is the car's: it shows when the pickers
// close, when the player comes back to the showroom, behind the main menu
// and in the level, and all of it again after the game is restarted.
TEST_F(Showroom, TheChosenPaintSurvivesARestartAndIsShownWhereverTheCarIs) {
  GameConstant::SetColorStatus(0, 2);  // bought on an earlier visit
  GameConstant::SetDecleStatus(0, 1);
  openShowroom(0);
  click("PaintButton");
  click("ColorSwatch_0_2");
  click("DecleSwatch_0_1");
  click("ColorSwatch_0_3");  // a look at one not owned is no choice
  click("PaintDoneButton");
  const auto wearsTheChoice = [&](const char* where) {
    const auto& paint = room().carPaints[0];
    EXPECT_EQ(paint.colorMaterial->color, paint.carColors[2]) << where;
    EXPECT_EQ(paint.stickersMaterial->mainTexture, paint.stickers[1]) << where;
  };
  wearsTheChoice("the pickers closed");
  click("ShowroomBackButton");
  click("RacingModeButton");
  click("LevelButton_0_1");
  closeInterstitial();
  wearsTheChoice("back in the showroom");
  const auto backdropWearsTheChoice = [&](const char* where) {
    GameObject* backdrop = engine().find("BackdropCarModel");
    ASSERT_NE(backdrop, nullptr);
    int painted = 0;
    for (const auto* r : backdrop->getComponentsInChildren<engine::MeshRenderer>()) {
      if (r->material && r->material->name == scenes::VehicleCatalog::names()[0] + " Paint") {
        EXPECT_EQ(r->material->color, scenes::VehicleCatalog::colours()[0][2]) << where;
        ++painted;
      }
    }
    EXPECT_GT(painted, 0) << "the backdrop car has a body";
  };
  click("ShowroomBackButton");
  click("ModeSelectionBackButton");
  ASSERT_TRUE(Menus_Script_Handler::msh->main_menu_screen->activeSelf());
  backdropWearsTheChoice("behind the main menu");

  // A new process with the same save.
  GameConstant::resetStatics();
  engine().loadSceneNow(scenes::kSplash);
  engine().loadSceneNow(scenes::kMenu);
  frames(1);
  backdropWearsTheChoice("behind the main menu after the restart");
  run(0.6);
  click("PlayButton");
  closeInterstitial();
  click("RacingModeButton");
  click("LevelButton_0_1");
  closeInterstitial();
  run(0.2);
  wearsTheChoice("in the showroom after the restart");
  click("DriveButton");
  run(kIntoLevel);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  const auto& game = *GamePlayScript_Handler::gph;
  EXPECT_EQ(game.CarMaterials[0]->color, scenes::VehicleCatalog::colours()[0][2]) << "in the level";
  EXPECT_EQ(game.Car_Decle_Materials[0]->mainTexture, game.Car1_Decle[1]);
}

// A buy press the balance cannot cover takes nothing, and says what is
// missing, as the unlock control of a car does.
TEST_F(Showroom, AnUnaffordableColourOrDecalSaysHowManyCoinsAreMissing) {
  struct Case {
    const char* swatch;
    const char* buy;
    int price;
  };
  const Case cases[] = {{"ColorSwatch_0_2", "ColorBuyButton", prices.costOfColors[2]},
                        {"DecleSwatch_0_1", "DecleBuyButton", prices.costOfDecles[1]}};
  openShowroom(0);
  click("PaintButton");
  for (const Case& c : cases) {
    ASSERT_GT(c.price, 1) << c.buy;
    store().setInt("totalCoins_Earned", c.price - 1);
    click(c.swatch);
    ASSERT_FALSE(shown(room().insufficientCoins));
    click(c.buy);
    EXPECT_TRUE(shown(room().insufficientCoins)) << c.buy;
    EXPECT_EQ(room().missingCoinsText->text, "You need 1 more coins.") << c.buy;
    EXPECT_EQ(coins(), c.price - 1) << c.buy << " took nothing";
    click("InsufficientCoinsOkButton");
    EXPECT_FALSE(shown(room().insufficientCoins));
    EXPECT_TRUE(room().inColorPicker) << "and the pickers stay open";
  }
  EXPECT_EQ(GameConstant::GetColorStatus(0, 2), 0);
  EXPECT_EQ(GameConstant::GetDecleStatus(0, 1), 0);
}

// The arrows rest after a browse, and show it: a ring round each fills over
// the rest and goes once they answer again.
TEST_F(Showroom, RestingArrowsShowARingThatFillsUntilTheyAnswer) {
  store().setInt("Car1", 1);
  store().setInt("Car2", 1);
  openShowroom(0);
  auto ringOf = [&](const char* arrow) -> GameObject& {
    engine::Transform* t = room().rightButton->transform().parent()->find(arrow)->find(std::string(arrow) + "Rest");
    if (!t) throw std::runtime_error(std::string("no ring on ") + arrow);
    return t->gameObject();
  };
  auto ring = [&](const char* arrow) -> engine::Image* {
    GameObject& go = ringOf(arrow);
    return go.activeInHierarchy() ? go.getComponent<engine::Image>() : nullptr;
  };
  ASSERT_FALSE(ring("ShowroomRightButton")) << "no ring while the arrows answer";
  click("ShowroomRightButton");
  ASSERT_FALSE(pressable(room().leftButton));
  run(1.0);
  for (const char* arrow : {"ShowroomLeftButton", "ShowroomRightButton"}) {
    ASSERT_TRUE(ring(arrow)) << arrow;
    EXPECT_NEAR(ring(arrow)->fillAmount(), 0.5f, 0.05f) << arrow;
  }
  run(1.05);
  EXPECT_TRUE(pressable(room().rightButton));
  EXPECT_FALSE(ring("ShowroomLeftButton"));
  EXPECT_FALSE(ring("ShowroomRightButton"));
}

TEST_F(Showroom, APaintThePriceListLacksIsNotForSaleEvenToTheLargestBalance) {
  // The largest int lies above vehicle 1's band, so the prompt does not fire. It also means that a
  // refusal cannot come from a lack of coins.
  openShowroom(INT_MAX);
  // Leaves prices for colours 0 and 1 only, so the index 3 pressed below lies past the end of the
  // list.
  MyStoreHandler::myStoreInstance->costOfColors.resize(2);  // colours 2.. have no price
  click("PaintButton");
  click("ColorSwatch_0_3");
  EXPECT_FALSE(shown(room().colorBuyButton));
  EXPECT_EQ(room().colorPrice->text, "N/A");
  // Calls the purchase without its hidden button, to show that the method itself refuses and that
  // hiding the control is not the sole guard.
  room().BuyColorWithCoins();
  EXPECT_EQ(GameConstant::GetColorStatus(0, 3), 0);
  EXPECT_EQ(coins(), INT_MAX);
}

TEST_F(Showroom, TheTurntableSettlesToASlowTurnAndADragTurnsItAtMostTenDegreesAFrame) {
  openShowroom(0);
  const auto turnThisFrame = [&] {
    const glm::quat before = room().pivot->transform().rotation();
    frames(1);
    // The turn made in this frame is the new rotation times the inverse of the old one. For a turn
    // by angle a about the vertical axis, y is sin(a/2) and w is cos(a/2), so twice atan2(y, w)
    // gives a back. A turn of -0.05 degrees has y near -0.00044 and w near 1.
    const glm::quat d = room().pivot->transform().rotation() * glm::inverse(before);
    return glm::degrees(2.0f * std::atan2(d.y, d.w));  // about the vertical axis
  };
  run(3.0);
  EXPECT_NEAR(turnThisFrame(), -0.05f, 0.002f) << "left alone";

  auto& input = engine().service<engine::Input>();
  glm::vec2 finger(640, 400);
  input.beginTouch(0, finger);
  frames(1);
  float fastest = 0;
  // The finger moves 40 pixels a frame for 120 frames, from x 640 to 5440, far past the edge of
  // the screen. The long drag gives the turntable time to reach its top speed.
  for (int i = 0; i < 120; ++i) {
    finger.x += 40;  // far more than the 2 px a frame a drag counts
    input.moveTouch(0, finger);
    // A drag to the right gives negative angles, so the fastest turn is the smallest value and min
    // keeps it. Together the two checks below pin it between -10 and -9.5 degrees: near the limit,
    // but not beyond it.
    fastest = std::min(fastest, turnThisFrame());
  }
  EXPECT_LT(fastest, -9.5f) << "a drag to the right turns it the other way, fast";
  EXPECT_GE(fastest, -10.0f) << "but never more than 10 degrees a frame";
  input.endTouch(0);
  run(3.0);
  EXPECT_NEAR(turnThisFrame(), -0.05f, 0.002f) << "let go, it settles back";
}

TEST_F(Showroom, EveryShowroomControlStaysOnScreenAtAnyShape) {
  store().setInt("Car1", 1);
  openShowroom(0);
  // The plain showroom has to come first, because opening the pickers is not undone between
  // passes. All four shapes are then checked again with the pickers open.
  for (const bool painting : {false, true}) {
    if (painting) click("PaintButton");
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(960, 720), glm::ivec2(2560, 1080), glm::ivec2(720, 1280)}) {
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << (painting ? " painting" : ""));
      engine().device().setScreenSize(screen.x, screen.y, 160);
      frames(1);
      int checked = 0;
      for (const auto& go : engine().activeScene().objects()) {
        // Hidden objects are skipped, as a control that is not shown may lie anywhere. The canvas
        // test below leaves out buttons that belong to other menus.
        if (!go->activeInHierarchy() || !go->getComponent<engine::Button>()) continue;
        const engine::Canvas* canvas = engine::Canvas::rootOf(*go);
        if (canvas->gameObject().name() != "VehicleSelection_Canvas") continue;
        const glm::vec2 size = canvas->canvasSize(glm::vec2(screen));
        const engine::Rect r = engine::RectTransform::computeRect(*go, size);
        // The rectangle and the canvas size are both in canvas units, so the half unit of slack
        // for rounding is not half a pixel at every screen shape.
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.x + 0.5f && r.y + r.height <= size.y + 0.5f)
            << go->name() << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
        ++checked;
      }
      // Guards against a pass with nothing checked, for instance after the canvas is renamed. The
      // pickers add controls, so more are expected while painting.
      EXPECT_GE(checked, painting ? 12 : 5);
    }
  }
}

// The showroom has its own back control; the back key leaves everything in
// it as it is: the showroom itself, its paint pickers and its dialogues.
TEST_F(Showroom, TheBackKeyDoesNothingInTheShowroom) {
  openShowroom(0);
  Menus_Script_Handler& menu = *Menus_Script_Handler::msh;
  const auto pressBack = [&] {
    engine().service<engine::Input>().pressBack();
    frames(2);
    EXPECT_TRUE(shown(menu.vehicleSelection_Canvas)) << "still in the showroom";
    EXPECT_FALSE(menu.mode_selection->activeSelf());
    EXPECT_FALSE(menu.main_menu_screen->activeSelf());
    EXPECT_FALSE(menu.notInStore);
  };
  pressBack();

  click("PaintButton");
  pressBack();
  EXPECT_TRUE(room().inColorPicker) << "the pickers stay open";
  click("PaintDoneButton");

  click("ShowroomRightButton");
  click("UnlockButton");
  ASSERT_TRUE(shown(room().insufficientCoins));
  pressBack();
  EXPECT_TRUE(shown(room().insufficientCoins)) << "a dialogue stays up";

  click("InsufficientCoinsOkButton");
  click("ShowroomBackButton");
  EXPECT_FALSE(shown(menu.vehicleSelection_Canvas)) << "the back control leaves";
  EXPECT_TRUE(menu.mode_selection->activeSelf());
}

TEST_F(Showroom, ASaveWithEnoughCoinsBuysVehicleOneAtItsPriceAndDrivesIt) {
  const int price = prices.costOfProduct[1];
  openShowroom(price);
  click("ShowroomRightButton");
  click("UnlockButton");
  click("ConfirmationYesButton");
  EXPECT_EQ(coins(), 0);
  click("DriveButton");
  run(kIntoLevel);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  GamePlayScript_Handler::gph->SkipButtonClicked();  // past the opening, if the level has one
  frames(2);
  EXPECT_EQ(GameConstant::vehicleNo, 1);
  GameObject* player = engine().findWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name(), scenes::VehicleCatalog::names()[1]) << "vehicle 1 is in the level";
}

// The whole loop a new player goes through: the welcome gift, level 1 won by
// the bot, "next" back to the level list with level 2 open, a colour and a
// decal bought with the winnings, and level 2 driven wearing them.
TEST_F(Showroom, AFreshInstallWinsLevelOneAndDrivesLevelTwoInPaintItBought) {
  store().deleteKey("newDownload");
  engine().loadSceneNow(scenes::kSplash);
  engine().loadSceneNow(scenes::kMenu);
  run(0.6);
  EXPECT_EQ(coins(), 500) << "the welcome gift";
  click("PlayButton");
  closeInterstitial();
  click("RacingModeButton");
  click("LevelButton_0_1");
  closeInterstitial();
  run(0.2);
  click("DriveButton");
  run(kIntoLevel);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);

  auto& bot = engine().service<autopilot::Autopilot>();
  bot.engage();
  for (int second = 0; second < 180 && !bot.lastResult(); ++second) run(1.0);
  ASSERT_TRUE(bot.lastResult()) << "the bot finished level 1";
  EXPECT_EQ(bot.lastResult()->result, "completed");
  bot.disengage();
  run(2.0);  // the count-up
  closeInterstitial();
  click("NextButton");
  run(0.8);  // the menu's loading overlay
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  EXPECT_EQ(coins(), 2500);
  EXPECT_TRUE(GameConstant::GetLevelStatus(0, 1)) << "level 1 won: the list's second position, level 2, is open";
  closeInterstitial();
  EXPECT_TRUE(shown(Menus_Script_Handler::msh->mode_selection)) << "next comes back to mode selection";
  click("RacingModeButton");
  click("LevelButton_0_2");
  closeInterstitial();
  run(0.2);
  click("PaintButton");
  click("ColorSwatch_0_1");
  click("ColorBuyButton");
  click("DecleSwatch_0_1");
  click("DecleBuyButton");
  EXPECT_EQ(coins(), 2500 - prices.costOfColors[1] - prices.costOfDecles[1]);
  EXPECT_EQ(Menus_Script_Handler::msh->vehicleSelectionCoinBar->text, std::to_string(coins()));
  click("PaintDoneButton");
  click("DriveButton");
  run(kIntoLevel);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  EXPECT_EQ(store().getInt("Selected_level"), 2);
  const auto& game = *GamePlayScript_Handler::gph;
  EXPECT_EQ(game.CarMaterials[0]->color, scenes::VehicleCatalog::colours()[0][1]);
  EXPECT_EQ(game.Car_Decle_Materials[0]->mainTexture, game.Car1_Decle[1]);
}

}  // namespace
