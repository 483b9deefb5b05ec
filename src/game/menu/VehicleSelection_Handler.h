#pragma once
// The vehicle showroom of the menu scene, with its paint and decal shop.
//
// One vehicle at a time stands on a turntable (`pivot`) that turns slowly by
// itself and follows a one-finger drag. The arrows browse the vehicles; each
// has its stats panel and its swatch panel. A vehicle not owned shows the
// lock panel with its price and the unlock control; unlocking asks for a
// confirmation and costs coins. The select control stores the vehicle on
// show as the player's choice and shows the menu's level loading screen,
// whose bar loads the gameplay scene; a menu without one shows its plain
// loading overlay and the gameplay scene loads 3 s of game time later.
//
// The purchase prompt: the first vehicle not owned (by "Car1".."Car6") is put
// on show, and the arrows and the back control are held, while the balance
// lies in that vehicle's band (5000 x k to 5000 x k + 4999; 30000 or more for
// vehicle 6). Only unlocking it lets go.
//
// Paint: the swatches preview a colour (SetTexture) or a decal (SetDecle) on
// the showroom model; colour 0 and decal 0 of every vehicle are owned from
// the start, the others are bought with coins for one vehicle at a time. An
// owned colour or decal previewed, or one just bought, is the player's
// choice for that vehicle and is saved (GameConstant::SetSelectedColor):
// the showroom shows each car in it outside the pickers, and the menu's
// backdrop and the level paint the car with it.
//
// Vehicle k (1..6) is owned while "Car<k>" is non-zero; vehicle 0 always.
// Every purchase, vehicle, colour or decal, stores the new balance and the
// ownership in one write (coin_purchase::payAndOwn), so a game killed in the
// middle of one has either paid and owns it or neither.
//
// When each part runs: onEnable (the showroom is shown) opens on
// GameConstant::vehicleNo; update turns the turntable; everything else is the
// controls' operations. The back key does nothing in the showroom (the menu
// leaves it alone too, while notInStore is clear).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Text.h"

class VehicleSelection_Handler : public engine::Component {
public:
  using Object = engine::Ref<engine::GameObject>;

  /// Paint data of one vehicle's showroom model.
  struct CarPaint {
    std::shared_ptr<engine::Material> colorMaterial;  ///< body paint of the showroom model
    std::vector<engine::Color> carColors;             ///< the colours on offer, by colour index
    std::shared_ptr<engine::Material> stickersMaterial;  ///< decal material of the showroom model
    std::vector<std::shared_ptr<engine::Texture>> stickers;  ///< the decals on offer, by decal index
  };

  /// The balance band of the purchase prompt, per vehicle id.
  static constexpr int kPromptBand = 5000;
  /// Seconds of real time both arrows rest after a press.
  static constexpr double kArrowRestSeconds = 2.0;
  /// Seconds of game time the celebration lasts.
  static constexpr double kCelebrationSeconds = 2.0;
  /// Seconds of game time between the select control and the gameplay scene.
  static constexpr double kSceneStartDelaySeconds = 3.0;

  // Scene settings, in declaration order.
  int shownId = 0;  ///< the vehicle on show
  /// One entry per vehicle in the showroom; only its length is read.
  std::vector<float> cameraLookAt_ZAxis;
  Object rightButton, leftButton;
  Object selectButton;
  /// Lock panel; its child 2 carries the price text.
  Object carLocked;
  Object unlockButton;
  Object insufficientCoins;
  Object confirmationDialogue;
  Object colorBuyButton, decleBuyButton;
  /// Each refresh shows the stats and model of the vehicle on show and runs the prompt.
  bool showStats = true;
  std::vector<Object> vehicleStats;   ///< per vehicle
  std::vector<Object> vehicleColors;  ///< swatch panel per vehicle
  std::vector<Object> vehicle;        ///< showroom model per vehicle
  Object particles;                   ///< unlock celebration
  Object backButton;
  Object buyButtonAnim;  ///< highlight of the unlock control while the prompt holds
  Object pivot;          ///< the turntable
  std::vector<CarPaint> carPaints;  ///< per vehicle

  // Paint shop.
  Object videoCoins;  ///< the rewarded coin offer
  Object coinBar;
  /// Set while the paint pickers are open.
  bool inColorPicker = false;
  std::vector<Object> colorPicker;  ///< picker panels
  engine::Ref<engine::Text> colorPrice;
  engine::Ref<engine::Text> DeclePrice;
  /// Opens the pickers; shown for an owned vehicle only.
  Object paintButton;
  /// The buy controls' colour while the balance cannot cover the price (a
  /// press then buys nothing); they wear their own colour otherwise.
  engine::Color shortOfCoinsTint = engine::Color::rgb8(105, 112, 128);
  /// The name of the vehicle on show, and the names by vehicle id.
  engine::Ref<engine::Text> vehicleName;
  std::vector<std::string> vehicleNames;
  /// The price the confirmation asks, and what the not-enough-coins dialogue says is missing.
  engine::Ref<engine::Text> confirmationPrice;
  engine::Ref<engine::Text> missingCoinsText;

  void awake() override;
  void onEnable() override;
  void update() override;

  // Showroom.
  void initializeData();
  void SelectionButtonEvent(const std::string& temp);
  void ShowEnoughCoinsTo_Purchase();
  void Confirmation_Dialogue();
  void unlockCar();
  void notOpenStore();
  /// The confirmation's decline control.
  void closeConfirmation();
  void selectCurrentCar();
  void backVehicleSelection();

  // Paint shop.
  void SetTexture(int colorIndex);
  void SetDecle(int decleIndex);
  void BuyColorWithCoins();
  void BuyDecleWithCoins();
  /// The paint control: opens the pickers, hiding the arrows and the coin offer.
  void openColorPicker();

  /// Whether vehicle `id` is owned (vehicle 0 always; "Car<id>" is never read for it).
  bool carOwned(int id) const;
  /// Whether the wallet has a price for colour / decal `index`; one it lacks is not for sale.
  bool colorForSale(int index) const;
  bool decleForSale(int index) const;
  int chosenColor() const { return colorID; }
  int chosenDecle() const { return decleID; }
  /// Number of vehicles in the showroom.
  int vehicleCount() const { return static_cast<int>(cameraLookAt_ZAxis.size()); }

private:
  void leftRight_Button_Activity();
  void checkCarUnlock();
  void showVehicleStats(int vehicleId);
  void Check_unlockColor(int colorIndex);
  void Check_unlockDecle(int decleIndex);
  /// Greys the buy control out while the balance is below `price`.
  void tintBuyControl(const Object& button, const engine::Color& own, int price);
  /// Both buy controls again, after the balance changed.
  void retintBuyControls();
  /// Says what a purchase of `price` lacks, in the not-enough-coins dialogue.
  void sayMissingCoins(int price);
  engine::Sequence showVehicle(int vehicleId);
  engine::Sequence ButtonsDelay();
  engine::Sequence particleEffect();
  engine::Sequence delayedSceneStart();

  void clickSound();
  /// The highest colour and decal count any vehicle offers, checked against the wallet's tables.
  void checkPaintPrices();
  /// Paints the model on show with the colour and decal chosen for it.
  void showChosenPaint();
  /// Repaints the swatches' locks, prices and choice marks of the vehicle on show.
  void refreshSwatches();
  /// A dialogue of the showroom is up.
  bool dialogueOpen() const;
  bool validId(int id) const { return id >= 0 && id < vehicleCount(); }

  float cameraRotateSpeed = 5;
  float x = 0;  ///< turn of the turntable per frame, degrees
  int colorID = 0;
  int decleID = 0;
  bool loading_ = false;  ///< the select control was pressed; the gameplay scene is on its way
  engine::Color colorBuyTint_, decleBuyTint_;  ///< the buy controls' own colours
};
