/*
 * Builds the vehicle showroom in two halves, a UI canvas and a 3D stage, and ties both to one
 * VehicleSelection_Handler. The handler sits on the canvas and receives references to the objects
 * it shows, hides or fills in, while buttons call back into it through a shared handle. Its
 * per-vehicle lists are filled in the same vehicle order, so one index picks the model, stats
 * panel, swatches and paint. The paint records must be filled before the picker is built from
 * them, and the stage must exist before the framing component is put on its camera. The canvas and
 * the stage are left hidden for the menu controller to show.
 */
#include "scenes/ShowroomScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/menu/HighlightPulse.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/PaintSwatch.h"
#include "game/menu/RestingRing.h"
#include "game/menu/ShowroomFraming.h"
#include "game/menu/ShowroomStudio.h"
#include "game/menu/VehicleSelection_Handler.h"
#include "game/state/MyStoreHandler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/vehicle_kit/motors/GasMotor.h"
#include "scenes/ui/CanvasOrder.h"
#include "scenes/ui/UiBuilder.h"
#include "scenes/ui/UiPalette.h"
#include "scenes/vehicles/VehicleCatalog.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Alignment;
using Showroom = engine::Ref<VehicleSelection_Handler>;

using namespace palette;
const Color kGold = Color::rgb8(255, 224, 90);

/// The stage stands far from the menu's backdrop scenery, beyond the studio
/// camera's far plane, so none of it shows behind the vehicles.
const glm::vec3 kStage{0.0f, 0.0f, 6000.0f};

// ---------------------------------------------------------------- stats ----

/// A vehicle's four stats, 0..1, and the line of facts under them.
struct Stats {
  // These go straight into a bar's fill amount; vehicleStats() keeps them between 0.08 and 1.
  float speed, acceleration, handling, nitrous;
  // Speed, mass and drive type in one line, for example "180 km/h · 1200 kg · 4x4".
  std::string facts;
};

/// The stats are read off each vehicle's tuning, so the bars tell the truth
/// about how it drives: top speed; power to weight; grip and steering lock
/// (a light car turns in quicker); and the push the nitrous adds at a
/// cruising speed, which the motor gives as a share of the engine's force.
std::vector<Stats> vehicleStats() {
  const vehicle::GasMotor motor;  // the boost the catalogue's motors keep
  std::vector<Stats> out;
  for (int v = 0; v < kVehicleCount; ++v) {
    const vehicle::Handling h = VehicleCatalog::handling(v);
    const float accel = h.engineForce / h.mass;  // metres per second squared
    const float cruise = 0.8f * h.topSpeed;
    // The boost is judged at 80% of the vehicle's own top speed, so a 50 m/s car is sampled at 40
    // m/s. Multiplying by the plain acceleration turns the motor's share of engine force into
    // extra metres per second squared.
    const float boostAccel = accel * motor.power * motor.boostPowerCurve.evaluate(cruise);
    // Grip is the base, and lock and mass only shade it. With 40 degrees of lock and 1200 kg the
    // factors are 1.0 and 1.05; with 20 degrees and 2400 kg they are 0.875 and 1.0.
    const float corner = h.grip * (0.75f + 0.25f * h.maxSteerAngle / 40.0f) * (1.1f - 0.1f * h.mass / 2400.0f);
    // Maps a raw value onto a bar between fixed ends: a top speed of 50 with ends 25 and 62 gives
    // 25 / 37, about 0.68. The floor of 0.08 keeps a sliver visible for the weakest vehicle, and
    // anything past the high end shows as a full bar. A vehicle tuned beyond these ends no longer
    // stands out, so the ends need to move with the catalogue.
    auto share = [](float value, float low, float high) { return std::clamp((value - low) / (high - low), 0.08f, 1.0f); };
    Stats s;
    s.speed = share(h.topSpeed, 25.0f, 62.0f);
    s.acceleration = share(accel, 4.0f, 9.5f);
    s.handling = share(corner, 1.1f, 2.15f);
    s.nitrous = share(boostAccel, 0.4f, 1.75f);
    // Metres per second to km/h, rounded to the nearest whole number; the mass below is cut to
    // whole kilograms instead.
    const int kmh = static_cast<int>(std::lround(h.topSpeed * 3.6f));
    // The escape bytes are a middle dot in UTF-8; the space after them also ends the hex escape,
    // which would otherwise swallow a following hex digit. Hovering is tested first, so a hovering
    // vehicle reads "hover" whatever its drive is.
    s.facts = std::to_string(kmh) + " km/h  \xC2\xB7  " + std::to_string(static_cast<int>(h.mass)) + " kg  \xC2\xB7  " +
              (VehicleCatalog::hovers(v) ? "hover" : VehicleCatalog::allWheelDrive(v) ? "4x4" : "rear drive");
    out.push_back(s);
  }
  return out;
}

// ----------------------------------------------------------- UI helpers ----

/// A round icon button.
engine::Button& iconButton(UiBuilder& ui, GameObject& parent, const std::string& name, const Place& place,
                           const std::string& icon, Color color, std::function<void()> onClick) {
  // The caller gives the bare icon name: "back" becomes the sprite "icon-back". The label is empty
  // because the icon stands in for it.
  return ui.button(parent, name, place, "", std::move(onClick), color, "icon-" + icon);
}

/// A coin and an amount side by side, centred in `parent`: the shop's price tag.
engine::Text& priceTag(UiBuilder& ui, GameObject& parent, const std::string& name, int fontSize, float width) {
  // The coin scales with the text, 24.2 units for size 22. Coin and amount meet left of the
  // centre, since the amount grows to the right: in a tag 140 wide the coin ends at -25.2 and the
  // text starts 8 further on, at -17.2.
  const float coin = static_cast<float>(fontSize) * 1.1f;
  ui.image(parent, name + "Coin", Place{{0.5f, 0.5f}, {1.0f, 0.5f}, {-width * 0.18f, 0}, {coin, coin}}, sprite("coin", 48, 48))
      .raycastTarget = false;
  engine::Text& t = ui.text(parent, name, Place{{0.5f, 0.5f}, {0.0f, 0.5f}, {-width * 0.18f + 8, 0}, {width * 0.7f, coin}}, "0",
                            fontSize, kGold, Align::MiddleLeft);
  t.bold = true;
  return t;
}

/// A modal dialogue: a dimmed backdrop that takes every press aimed at what
/// lies under it, and a panel with a title. Returns the panel; the backdrop
/// (its parent) is the dialogue's object and starts hidden.
GameObject& dialogue(UiBuilder& ui, GameObject& canvas, const std::string& name, const std::string& title, glm::vec2 size) {
  engine::Image& backdrop = ui.panel(canvas, name, Place::fill(), Color(0, 0, 0, 0.6f));
  backdrop.sprite = sprite("panel-flat");
  GameObject& box = ui.panel(backdrop.gameObject(), name + "Box", Place::center(size), kPanel).gameObject();
  ui.text(box, name + "Title", Place::at({0.5f, 1.0f}, {size.x - 40, 60}, {0, -50}), "<b>" + title + "</b>", 36, Color::white());
  // Hiding the backdrop hides the box inside it as well, so callers fill the returned box but show
  // and hide its parent, which they get through parentOf().
  backdrop.gameObject().setActive(false);
  return box;
}

// Leads from a dialogue's box to its backdrop. The parent is dereferenced unchecked, so this is
// only for objects that have one.
GameObject& parentOf(GameObject& child) { return child.transform().parent()->gameObject(); }

/// One labelled bar of a stats panel.
void statBar(UiBuilder& ui, GameObject& panel, const std::string& name, const std::string& label, float value, float y,
             Color color) {
  // `y` is measured from the panel's top edge, so rows further down are more negative. Label and
  // track are both pivoted at half height, which keeps them on one line despite their different
  // heights.
  ui.text(panel, name + "Label", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {22, y}, {150, 30}}, label, 18, kInk, Align::MiddleLeft);
  GameObject& track = ui.panel(panel, name + "Track", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {170, y}, {186, 16}},
                               Color(1, 1, 1, 0.12f)).gameObject();
  track.getComponent<engine::Image>()->raycastTarget = false;
  engine::Image& fill = ui.image(track, name + "Fill", Place::fill(), sprite("bar-fill"), color);
  // A filled image reveals part of its sprite instead of being resized, so the fill can cover the
  // whole track and still show a fraction: 0.5 shows 93 of the track's 186 units.
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.setFillAmount(value);
  fill.raycastTarget = false;
}

// ---------------------------------------------------------------- stage ----

GameObject& meshObject(engine::Scene& scene, GameObject& parent, const std::string& name, engine::Mesh::Kind kind, glm::vec3 size,
                       glm::vec3 at, Color color, const std::string& pattern = "") {
  GameObject& go = scene.createObject(name, parent);
  go.transform().setLocalPosition(at);
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = {kind, size};
  // Each object gets a material of its own, so changing one object's colour leaves the others
  // alone.
  r.material = std::make_shared<engine::Material>();
  r.material->name = name;
  r.material->color = color;
  if (!pattern.empty()) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name + " " + pattern;
    t->pattern = pattern;
    t->colorA = Color::rgb8(58, 62, 74);
    t->colorB = Color::rgb8(40, 43, 52);
    r.material->mainTexture = t;
    // Repeats the pattern ten times each way; on the floor of 120 units one repeat covers 12.
    r.material->mainTextureScale = {10, 10};
  }
  return go;
}

/// The studio: floor, turntable, light, camera and the celebration; the
/// models go on the turntable. Returns the turntable.
GameObject& buildStage(engine::Scene& scene, GameObject& stage, VehicleSelection_Handler& h, const VehicleMaterials& materials) {
  // Everything below is a child of the stage and placed in local coordinates, so the whole studio
  // moves with kStage.
  stage.transform().setPosition(kStage);
  stage.addComponent<ShowroomStudio>();

  GameObject& cameraObject = scene.createObject("ShowroomCamera", stage);
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.fieldOfView = 32;
  camera.nearClipPlane = 0.5f;
  // Reaches the back wall, 38 units from the eye (from z -12 to z 26), while staying far short of
  // the menu scenery some 6000 units away. Moving the stage closer or raising this value has to
  // keep that gap.
  camera.farClipPlane = 150;
  camera.depth = 10;  // over the menu's backdrop camera while the showroom is shown
  camera.backgroundColor = Color::rgb8(24, 28, 40);
  const glm::vec3 eye{0.0f, 3.3f, -12.0f};
  const glm::vec3 look{0.0f, 0.1f, 0.0f};
  cameraObject.transform().setLocalPosition(eye);
  // The direction comes from local points but is set as a world rotation; the two agree because
  // the stage itself is not rotated. The camera looks about 15 degrees down, 3.2 units of drop
  // over 12 of distance.
  cameraObject.transform().setRotation(glm::quatLookAtLH(glm::normalize(look - eye), glm::vec3(0, 1, 0)));

  GameObject& sun = scene.createObject("ShowroomLight", stage);
  auto& light = sun.addComponent<engine::Light>();
  // The renderer lights a scene by its strongest sun: this one outshines the
  // backdrop's while the showroom is shown, at about the same brightness.
  light.intensity = 3.0f;
  // The dim colour offsets the high intensity: 3.0 times 0.4 gives about 1.2. Change the two
  // together, or the studio's brightness shifts.
  light.color = Color(0.4f, 0.4f, 0.42f);
  light.castShadows = true;
  // Shines down and away from the camera, towards positive z, so the sides of the vehicles that
  // face the viewer are lit.
  sun.transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.35f, -0.85f, 0.45f)), glm::vec3(0, 1, 0)));

  meshObject(scene, stage, "ShowroomFloor", engine::Mesh::Kind::Plane, {120, 1, 120}, {0, -0.02f, 0}, Color::white(), "grid");
  meshObject(scene, stage, "ShowroomBackWall", engine::Mesh::Kind::Box, {160, 90, 1}, {0, 40, 26}, Color::rgb8(30, 34, 48));
  // Slightly wider than the turntable, 6.3 against 6.0, and lower, so it shows as a glowing rim
  // around the foot of it.
  meshObject(scene, stage, "TurntableGlow", engine::Mesh::Kind::Cylinder, {6.3f, 0.12f, 6.3f}, {0, 0.04f, 0}, kOrange);

  // The pivot is an empty object at floor level, holding the turntable and the models, so turning
  // it carries them all together.
  GameObject& pivot = scene.createObject("pivot", stage);
  meshObject(scene, pivot, "Turntable", engine::Mesh::Kind::Cylinder, {6.0f, 0.3f, 6.0f}, {0, 0.15f, 0}, Color::rgb8(96, 102, 118));
  h.pivot = pivot;

  for (int v = 0; v < kVehicleCount; ++v) {
    // The models use the caller's `materials`, the same ones put into the handler's paint records,
    // which is how a repaint reaches the model on the turntable.
    GameObject& model = VehicleCatalog::buildModel(scene, v, materials);
    model.transform().setParent(&pivot.transform(), false);
    // Wheels rest on the turntable's top, 0.3 m up; the hover racer floats over it.
    const engine::Transform* wheel = model.transform().find("FrontLeftWheel");
    // Takes the wheel mesh's height as its diameter and lifts the model until the wheel's lowest
    // point meets the turntable's top. A wheel centred 0.1 below the model's origin and 0.8 high
    // gives 0.3 + 0.1 + 0.4 = 0.8. The maximum with zero leaves a model whose wheels end above its
    // origin at 0.3. A model without that wheel falls back to 1.0; a wheel that is found must
    // carry a MeshRenderer.
    const float rest =
        wheel ? 0.3f + std::max(0.0f, -wheel->localPosition().y +
                                          wheel->gameObject().getComponent<engine::MeshRenderer>()->mesh.size.y * 0.5f)
              : 1.0f;
    model.transform().setLocalPosition({0, VehicleCatalog::hovers(v) ? 1.0f : rest, 0});
    // A front three-quarter view to start with; the turntable turns on from there.
    model.transform().setLocalRotation(glm::angleAxis(glm::radians(215.0f), glm::vec3(0, 1, 0)));
    // All models share the same spot, so they start hidden and the handler shows the chosen one.
    // They are appended in catalogue order, which makes the position in `vehicle` the vehicle's
    // number.
    model.setActive(false);
    h.vehicle.emplace_back(model);
  }

  GameObject& party = scene.createObject("UnlockParticles", stage);
  party.transform().setLocalPosition({0, 3.5f, 0});
  auto& confetti = party.addComponent<engine::ParticleSystem>();
  confetti.kind = "celebration";
  confetti.emissionRate = 160;
  confetti.burstCount = 120;
  confetti.startSize = 0.22f;
  confetti.startSpeed = 6;
  confetti.startLifetime = 2.2f;
  confetti.duration = 2;
  confetti.startColor = kGold;
  // Kept inactive so the confetti does not play while the scene is being built; the handler holds
  // the object to switch it on.
  party.setActive(false);
  h.particles = party;
  return pivot;
}

// ---------------------------------------------------------------- paint ----

/// The swatches of one vehicle: a row of colours and a row of decals. The
/// panel sits in the paint picker, so it shows only while the picker is open.
GameObject& buildSwatches(UiBuilder& ui, GameObject& picker, Showroom s, int v, const VehicleSelection_Handler::CarPaint& paint) {
  GameObject& panel = ui.group(picker, "Swatches_" + std::to_string(v), Place::fill());
  // Builds one swatch together with its chosen ring, lock and price tag. It captures by reference,
  // which is fine because it is called only inside this function; the click handlers it creates
  // live on, so they copy the handle and the index.
  auto swatch = [&](PaintSwatch::Kind kind, int index, float x, float y, Color color, const std::string& label) {
    const bool isColor = kind == PaintSwatch::Kind::Color;
    const std::string id = std::string(isColor ? "ColorSwatch_" : "DecleSwatch_") + std::to_string(v) + "_" + std::to_string(index);
    // The two lambdas have different types, so both are wrapped in std::function to give the
    // conditional a common type.
    auto onClick = isColor ? std::function<void()>([s, index] { s->SetTexture(index); })
                           : std::function<void()>([s, index] { s->SetDecle(index); });
    const glm::vec2 size = isColor ? glm::vec2(60, 60) : glm::vec2(82, 52);
    engine::Button& b = ui.button(panel, id, Place{{0.0f, 1.0f}, {0.5f, 0.5f}, {x, y}, size}, "", std::move(onClick), color,
                                  isColor ? "circle" : "button");
    GameObject& go = b.gameObject();
    // The swatch component receives its identity and the parts it may show or hide. `index` is the
    // position in the colour or decal list, the same number the click passes to SetTexture() or
    // SetDecle().
    auto& sw = go.addComponent<PaintSwatch>();
    sw.showroom = s;
    sw.kind = kind;
    sw.vehicleId = v;
    sw.index = index;
    if (!label.empty()) ui.text(go, id + "_Name", Place::fill(), "<b>" + label + "</b>", 13, Color::white());
    // Twelve units larger than the swatch, so 6 show on each side: a colour of 60 gets a ring of
    // 72.
    engine::Image& ring = ui.image(go, id + "_Chosen", Place::center(size + glm::vec2(12)), sprite(isColor ? "ring" : "frame"), kGold);
    ring.raycastTarget = false;
    sw.chosenRing = ring.gameObject();
    // The lock sits on the corner, clear of a decal's name.
    engine::Image& lock = ui.image(go, id + "_Lock", Place::at({1.0f, 1.0f}, {22, 22}, {2, 2}), sprite("lock", 22, 22));
    lock.raycastTarget = false;
    sw.lockIcon = lock.gameObject();
    GameObject& tag = ui.group(go, id + "_Price", Place::at({0.5f, 0.0f}, {80, 22}, {0, -22}));
    sw.priceText = priceTag(ui, tag, id + "_PriceText", 15, 80);
    sw.priceTag = tag;
  };
  for (std::size_t c = 0; c < paint.carColors.size(); ++c) {
    // The row does not wrap. The picker is 420 wide, so five colours fit: the fifth is centred at
    // 352 and a sixth would be at 426, beyond the edge.
    swatch(PaintSwatch::Kind::Color, static_cast<int>(c), 56 + 74 * static_cast<float>(c), -124, paint.carColors[c], "");
  }
  for (std::size_t d = 0; d < paint.stickers.size(); ++d) {
    // Each sticker pointer is dereferenced, so the list must not hold null entries.
    const auto& t = *paint.stickers[d];
    std::string name = t.pattern;
    // The character passes through as unsigned char because toupper() is undefined for negative
    // values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    // The button's tint is a blend of the decal's two colours, a little nearer the first. Four
    // decals fit in the row: the fourth is centred at 338, a fifth would be at 430.
    swatch(PaintSwatch::Kind::Decle, static_cast<int>(d), 62 + 92 * static_cast<float>(d), -310, Color::lerp(t.colorA, t.colorB, 0.45f),
           name);
  }
  return panel;
}

/// The paint picker at the right: colours, decals, their buy controls and a done control.
GameObject& buildPicker(UiBuilder& ui, GameObject& canvas, VehicleSelection_Handler& h, Showroom s,
                        const std::vector<VehicleSelection_Handler::CarPaint>& paints) {
  GameObject& picker = ui.panel(canvas, "PaintPicker", Place{{1.0f, 0.5f}, {1.0f, 0.5f}, {-24, -14}, {420, 500}}, kPanel).gameObject();
  ui.text(picker, "PaintPickerTitle", Place::at({0.5f, 1.0f}, {380, 44}, {0, -14}), "<b>PAINT SHOP</b>", 30, Color::white());
  ui.text(picker, "PaintColoursLabel", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {24, -80}, {200, 26}}, "COLOURS", 18, kInk, Align::MiddleLeft);
  ui.text(picker, "PaintDecalsLabel", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {24, -264}, {200, 26}}, "DECALS", 18, kInk, Align::MiddleLeft);
  for (int v = 0; v < kVehicleCount; ++v) {
    // `paints` needs an entry for each vehicle. The swatch panels lie on top of one another, so
    // all start hidden and the handler picks one by vehicle number.
    GameObject& panel = buildSwatches(ui, picker, s, v, paints[static_cast<std::size_t>(v)]);
    panel.setActive(false);
    h.vehicleColors.emplace_back(panel);
  }
  engine::Button& buyColor = ui.button(picker, "ColorBuyButton", Place{{0.5f, 1.0f}, {0.5f, 0.5f}, {0, -210}, {250, 50}}, "",
                                       [s] { s->BuyColorWithCoins(); }, kGreen);
  ui.text(buyColor.gameObject(), "ColorBuyLabel", Place{{0.0f, 0.5f}, {0.0f, 0.5f}, {18, 0}, {100, 40}}, "<b>BUY</b>", 22,
          Color::white(), Align::MiddleLeft);
  GameObject& colorTag = ui.group(buyColor.gameObject(), "ColorPriceTag", Place::center({140, 40}, {40, 0}));
  // The handler keeps the amount's text so it can write the price of the selected colour; the "0"
  // from priceTag() is only a starting value.
  h.colorPrice = priceTag(ui, colorTag, "ColorPrice", 22, 140);
  h.colorBuyButton = buyColor.gameObject();
  engine::Button& buyDecal = ui.button(picker, "DecleBuyButton", Place{{0.5f, 1.0f}, {0.5f, 0.5f}, {0, -394}, {250, 50}}, "",
                                       [s] { s->BuyDecleWithCoins(); }, kGreen);
  ui.text(buyDecal.gameObject(), "DecleBuyLabel", Place{{0.0f, 0.5f}, {0.0f, 0.5f}, {18, 0}, {100, 40}}, "<b>BUY</b>", 22,
          Color::white(), Align::MiddleLeft);
  GameObject& decalTag = ui.group(buyDecal.gameObject(), "DeclePriceTag", Place::center({140, 40}, {40, 0}));
  h.DeclePrice = priceTag(ui, decalTag, "DeclePrice", 22, 140);
  h.decleBuyButton = buyDecal.gameObject();
  // Calls the same method as the showroom's back button, so a change to backVehicleSelection()
  // affects both ways out.
  ui.button(picker, "PaintDoneButton", Place::row(0.5f, 18, {200, 48}), "DONE", [s] { s->backVehicleSelection(); }, kBlue);
  picker.setActive(false);
  // One picker serves all vehicles, so this list gets a single entry; what differs by vehicle is
  // in `vehicleColors`.
  h.colorPicker.emplace_back(picker);
  return picker;
}

}  // namespace

void buildShowroomScreen(engine::Scene& scene, UiBuilder& ui, Menus_Script_Handler& menu, GameObject* coinBar,
                         const VehicleMaterials& materials) {
  GameObject& canvas = ui.canvas("VehicleSelection_Canvas", 5);
  menu.vehicleSelection_Canvas = canvas;
  GameObject& stage = scene.createObject("VehicleSelection_Stage");
  menu.vehicleSelection_Stage = stage;

  auto& h = canvas.addComponent<VehicleSelection_Handler>();
  menu.vsh = h;
  // The buttons' callbacks outlive this function, so they copy this handle instead of capturing
  // the local reference `h`.
  Showroom s(h);
  h.cameraLookAt_ZAxis.assign(kVehicleCount, 0.0f);
  h.vehicleNames = VehicleCatalog::names();
  // A null `coinBar` is allowed and leaves the handler's reference unset.
  if (coinBar) h.coinBar = *coinBar;

  const auto colours = VehicleCatalog::colours();
  const auto decals = VehicleCatalog::decals();
  for (int v = 0; v < kVehicleCount; ++v) {
    const auto i = static_cast<std::size_t>(v);
    // The order is body material, body colours, decal material, decals. These records must be
    // complete before buildPicker() reads them below.
    h.carPaints.push_back({materials.body[i], colours[i], materials.decal[i], decals[i]});
  }
  buildStage(scene, stage, h, materials);

  // Top: back, the vehicle's name.
  engine::Image& bar = ui.image(canvas, "ShowroomTitleBar", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {4000, 170}},
                                sprite("gradient-top"), Color(0.02f, 0.03f, 0.06f, 0.75f));
  bar.raycastTarget = false;
  h.backButton = iconButton(ui, canvas, "ShowroomBackButton", Place::at({0.0f, 1.0f}, {84, 84}, {66, -62}), "back", kPanel,
                            [s] { s->backVehicleSelection(); })
                     .gameObject();
  // Both stand straight over the showroom's stage: outlined, so they read on its lights.
  ui.text(canvas, "ShowroomKicker", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {172, -78}, {560, 30}}, "SHOWROOM", 20, kOrange,
          Align::MiddleLeft)
      .outline = true;
  engine::Text& name = ui.text(canvas, "DriveVehicleName", Place{{0.0f, 1.0f}, {0.0f, 0.5f}, {170, -118}, {600, 60}}, "", 46,
                               Color::white(), Align::MiddleLeft);
  name.bold = true;
  name.outline = true;
  // Starts empty; the handler writes the name of the vehicle being shown.
  h.vehicleName = name;

  // Left: the stats of each vehicle, one panel shown at a time.
  const std::vector<Stats> stats = vehicleStats();
  // The panels share one position, hence only one may be visible. The rows are 40 apart from -30
  // to -150, and the facts line sits 28 above the bottom of the 214 high panel, which is 36 below
  // the last bar.
  for (int v = 0; v < kVehicleCount; ++v) {
    const Stats& st = stats[static_cast<std::size_t>(v)];
    const std::string id = "VehicleStats_" + std::to_string(v);
    engine::Image& panel = ui.panel(canvas, id, Place{{0.0f, 0.0f}, {0.0f, 0.0f}, {24, 84}, {380, 214}}, kPanel);
    panel.raycastTarget = false;
    GameObject& go = panel.gameObject();
    statBar(ui, go, id + "_Speed", "SPEED", st.speed, -30, kOrange);
    statBar(ui, go, id + "_Acceleration", "ACCELERATION", st.acceleration, -70, kGreen);
    statBar(ui, go, id + "_Handling", "HANDLING", st.handling, -110, kBlue);
    statBar(ui, go, id + "_Nitrous", "NITROUS", st.nitrous, -150, Color::rgb8(120, 190, 255));
    ui.text(go, id + "_Facts", Place{{0.0f, 0.0f}, {0.0f, 0.5f}, {22, 28}, {340, 28}}, st.facts, 17, Color::rgb8(160, 168, 186),
            Align::MiddleLeft);
    go.setActive(false);
    h.vehicleStats.emplace_back(go);
  }

  // The arrows at the sides.
  h.leftButton = ui.button(canvas, "ShowroomLeftButton", Place::at({0.0f, 0.5f}, {96, 96}, {90, 20}), "",
                           [s] { s->SelectionButtonEvent("Left"); }, kPanel, "arrow-left")
                     .gameObject();
  // The string is what tells the two arrows apart in SelectionButtonEvent(), so it must stay in
  // step with what that method expects.
  h.rightButton = ui.button(canvas, "ShowroomRightButton", Place::at({1.0f, 0.5f}, {96, 96}, {-90, 20}), "",
                            [s] { s->SelectionButtonEvent("Right"); }, kPanel, "arrow-right")
                      .gameObject();
  // After a browse both arrows rest a moment: a ring round each fills until they answer again.
  for (GameObject* arrow : {&*h.leftButton, &*h.rightButton}) {
    // The negative inset lets the ring reach 8 units past the arrow on each side, 112 across for a
    // button of 96.
    engine::Image& ring = ui.image(*arrow, arrow->name() + "Rest", Place::fill(-8), sprite("ring"), kOrange);
    ring.raycastTarget = false;
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.gameObject().setActive(false);
    auto& rest = arrow->addComponent<RestingRing>();
    rest.button = *arrow->getComponent<engine::Button>();
    rest.ring = ring;
    // Taken from the handler's own constant, so the ring and the arrows' rest cannot drift apart
    // in length.
    rest.seconds = VehicleSelection_Handler::kArrowRestSeconds;
  }

  // The lock panel over the bottom of the stage: lock, coin, price (child 2).
  GameObject& locked = ui.panel(canvas, "CarLocked", Place::at({0.5f, 0.0f}, {300, 58}, {0, 206}), Color(0.02f, 0.03f, 0.06f, 0.8f))
                           .gameObject();
  locked.getComponent<engine::Image>()->raycastTarget = false;
  // Creation order sets the child numbers: the icon is 0, the coin 1 and the price 2. Anything
  // added to this panel belongs after the price, or the price loses its number.
  ui.image(locked, "CarLockedIcon", Place::at({0.0f, 0.5f}, {40, 40}, {34, 0}), sprite("lock", 40, 40)).raycastTarget = false;
  ui.image(locked, "CarLockedCoin", Place::at({0.5f, 0.5f}, {40, 40}, {-34, 0}), sprite("coin", 40, 40)).raycastTarget = false;
  engine::Text& price = ui.text(locked, "CarLockedPrice", Place{{0.5f, 0.5f}, {0.0f, 0.5f}, {-8, 0}, {150, 44}}, "0", 32, kGold,
                                Align::MiddleLeft);
  price.bold = true;
  locked.setActive(false);
  h.carLocked = locked;

  // Bottom centre: drive, or unlock with its highlight while the prompt holds.
  engine::Image& glow = ui.image(canvas, "BuyButtonAnim", Place{{0.5f, 0.0f}, {0.5f, 0.5f}, {0, 136}, {350, 120}}, sprite("highlight"), kGold);
  // Its centre at 136 is that of the unlock button, 90 plus half of 92, so the two must be moved
  // together. At 350 by 120 it stands out 15 at each side and 14 above and below.
  glow.raycastTarget = false;
  glow.gameObject().addComponent<HighlightPulse>();
  glow.gameObject().setActive(false);
  h.buyButtonAnim = glow.gameObject();
  engine::Button& unlock = ui.button(canvas, "UnlockButton", Place::row(0.5f, 90, {320, 92}), "UNLOCK", [s] { s->Confirmation_Dialogue(); },
                                     kOrange);
  // Child 0 is the label that the button made for itself; it moves right to make room for the
  // icon. The icon is added afterwards and so does not take that number.
  unlock.gameObject().transform().child(0).gameObject().getComponent<engine::RectTransform>()->anchoredPosition = {24, 0};
  ui.image(unlock.gameObject(), "UnlockIcon", Place::at({0.0f, 0.5f}, {56, 56}, {44, 2}), sprite("glyph-lock", 56, 56))
      .raycastTarget = false;
  unlock.gameObject().setActive(false);
  h.unlockButton = unlock.gameObject();
  // Has the same place and size as the unlock button, so only one of them should be visible; to
  // begin with it is this one.
  engine::Button& drive = ui.button(canvas, "DriveButton", Place::row(0.5f, 90, {320, 92}), "DRIVE", [s] { s->selectCurrentCar(); },
                                    kGreen);
  ui.image(drive.gameObject(), "DriveIcon", Place::at({0.0f, 0.5f}, {56, 56}, {44, 2}), sprite("glyph-play", 56, 56)).raycastTarget =
      false;
  h.selectButton = drive.gameObject();

  // Bottom right: the paint shop; top right under the coin bar: free coins.
  engine::Button& paint = ui.button(canvas, "PaintButton", Place{{1.0f, 0.0f}, {1.0f, 0.0f}, {-24, 96}, {220, 80}}, "PAINT",
                                    [s] { s->openColorPicker(); }, kBlue);
  paint.gameObject().transform().child(0).gameObject().getComponent<engine::RectTransform>()->anchoredPosition = {26, 0};
  ui.image(paint.gameObject(), "PaintIcon", Place::at({0.0f, 0.5f}, {48, 48}, {38, 2}), sprite("glyph-star", 48, 48)).raycastTarget =
      false;
  h.paintButton = paint.gameObject();
  // Read once while building, so the store handler has to exist by now for the label to show the
  // real amount. Without it the button says "+0 FREE".
  const int reward = MyStoreHandler::myStoreInstance ? MyStoreHandler::myStoreInstance->videoReward : 0;
  // Watching a video for coins is the menu controller's job, so this button needs a handle to the
  // menu instead of the showroom.
  engine::Ref<Menus_Script_Handler> m(menu);
  engine::Button& coins = ui.button(canvas, "ShowroomCoinsVideoButton", Place{{1.0f, 1.0f}, {1.0f, 1.0f}, {-24, -124}, {250, 56}},
                                    "+" + std::to_string(reward) + " FREE", [m] { m->showRewardedAd_Coins(); }, kOrange);
  coins.gameObject().transform().child(0).gameObject().getComponent<engine::RectTransform>()->anchoredPosition = {22, 0};
  ui.image(coins.gameObject(), "ShowroomCoinsVideoIcon", Place::at({0.0f, 0.5f}, {42, 42}, {30, 0}), sprite("icon-video", 42, 42),
           kGreen)
      .raycastTarget = false;
  h.videoCoins = coins.gameObject();

  GameObject& picker = buildPicker(ui, canvas, h, s, h.carPaints);
  // Finds the camera by the name buildStage() gave it, as a child of the stage. The result is used
  // unchecked, so renaming or moving the camera means changing this line too.
  auto& framing = stage.transform().find("ShowroomCamera")->gameObject().addComponent<ShowroomFraming>();
  framing.showroom = h;
  framing.picker = picker;

  // The dialogues, over the showroom and over any banner.
  GameObject& dialogs = ui.canvas("ShowroomDialogs", canvas_order::kModalDialogues);
  // The dialogues have a canvas of their own, which is not switched off at the end of this
  // function; they stay out of sight because dialogue() hides each backdrop.
  GameObject& confirm = dialogue(ui, dialogs, "ConfirmationDialogue", "UNLOCK THIS CAR?", {600, 340});
  ui.text(confirm, "ConfirmationBody", Place::center({540, 40}, {0, 48}), "It is yours to drive and paint for good.", 24, kInk);
  GameObject& confirmTag = ui.group(confirm, "ConfirmationPriceTag", Place::center({220, 50}, {0, -6}));
  h.confirmationPrice = priceTag(ui, confirmTag, "ConfirmationPrice", 36, 220);
  ui.button(confirm, "ConfirmationNoButton", Place::row(0.27f, 36, {240, 80}), "NOT NOW", [s] { s->closeConfirmation(); }, kGrey);
  ui.button(confirm, "ConfirmationYesButton", Place::row(0.73f, 36, {240, 80}), "UNLOCK", [s] { s->unlockCar(); }, kGreen);
  // Stores the backdrop, not the box, so that showing the dialogue also brings up the dimming that
  // blocks presses.
  h.confirmationDialogue = parentOf(confirm);

  GameObject& broke = dialogue(ui, dialogs, "InsufficientCoins", "NOT ENOUGH COINS", {600, 320});
  engine::Text& missing = ui.text(broke, "InsufficientCoinsBody", Place::center({540, 80}, {0, 20}), "", 24, kInk);
  // The body text is empty until the handler fills it in, as it depends on the vehicle or paint
  // and the coins at hand.
  h.missingCoinsText = missing;
  ui.text(broke, "InsufficientCoinsHint", Place::center({540, 34}, {0, -22}), "Win levels or watch a video to earn more.", 20,
          Color::rgb8(160, 168, 186));
  ui.button(broke, "InsufficientCoinsOkButton", Place::row(0.5f, 32, {240, 76}), "OK", [s] { s->notOpenStore(); }, kRed);
  h.insufficientCoins = parentOf(broke);

  // Both halves have to be switched together: the stage holds the camera and sun that take over
  // from the menu's backdrop while active, so hiding the canvas alone would leave the studio on
  // screen.
  canvas.setActive(false);
  stage.setActive(false);
}

}  // namespace scenes
