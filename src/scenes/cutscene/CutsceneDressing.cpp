#include "scenes/cutscene/CutsceneDressing.h"

#include "platform/car_camera/ClearLine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/cutscene/Cutscene.h"
#include "game/cutscene/EndingCutscene.h"
#include "game/cutscene/RandomRingTone.h"
#include "game/cutscene/StartingCutScene.h"
#include "game/gameplay/LevelArchitechture.h"
#include "game/track/ActivateCoins.h"
#include "game/track/CameraRotation.h"
#include "platform/engine/Scene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ScreenEffect.h"
#include "platform/path/PathMover.h"
#include "scenes/cutscene/CaptionBox.h"
#include "scenes/cutscene/EndingStage.h"
#include "scenes/cutscene/Figures.h"
#include "scenes/levels/LevelData.h"
#include "scenes/ui/UiBuilder.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Alignment;

// Returns pitch, yaw and roll in degrees for an object at from facing to. Yaw is measured from +z
// towards +x, so a target straight along +x gives (0, 90, 0), and a target below gives a positive
// pitch. The two points must differ, since a zero vector cannot be normalised. The clamp keeps
// rounding from pushing d.y outside the range asin accepts.
glm::vec3 lookAngles(glm::vec3 from, glm::vec3 to) {
  const glm::vec3 d = glm::normalize(to - from);
  return {glm::degrees(-std::asin(std::clamp(d.y, -1.0f, 1.0f))), glm::degrees(std::atan2(d.x, d.z)), 0};
}

/// The car a cutscene shows: the player's own in its paint, or the stand-in
/// taxi where the level is shown with no player.
GameObject& theCar(engine::Scene& scene, GameObject& parent, const std::string& name, const CarModelBuilder& playerCar) {
  if (playerCar) return playerCar(scene, parent, name);
  return buildParkedCar(scene, &parent, name, Color::rgb8(230, 190, 30));
}

// Turns a data viewpoint, a position plus a point to look at, into an object with a position and
// rotation. The opening uses the bare transform as a camera mark; buildShots adds a camera to it.
GameObject& viewpointObject(engine::Scene& scene, GameObject& parent, const std::string& name, const Viewpoint& v) {
  GameObject& go = scene.createObject(name, &parent.transform());
  go.transform().setPosition(v.position);
  go.transform().setEulerAngles(lookAngles(v.position, v.lookAt));
  return go;
}

// Fills in just the name and length; no samples are loaded here.
std::shared_ptr<engine::AudioClip> clip(const std::string& name, float seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->length = seconds;
  return c;
}

// Skin and hair are not set, so they keep the FigureLook defaults.
FigureLook driverLook() {
  FigureLook l;
  l.shirt = Color::rgb8(235, 235, 240);
  l.trousers = Color::rgb8(30, 35, 60);
  l.cap = true;
  return l;
}

// Shared by the opening shots and the ending, so the passenger looks the same in both.
FigureLook femaleLook() {
  FigureLook l;
  l.female = true;
  l.skin = Color::rgb8(240, 190, 150);
  l.shirt = Color::rgb8(210, 50, 110);
  l.trousers = Color::rgb8(60, 45, 40);
  l.hair = Color::rgb8(120, 60, 25);
  return l;
}

FigureLook maleLook() {
  FigureLook l;
  l.skin = Color::rgb8(170, 120, 85);
  l.shirt = Color::rgb8(60, 150, 70);
  l.trousers = Color::rgb8(110, 90, 60);
  l.hair = Color::rgb8(20, 20, 20);
  return l;
}

/// The phone on screen, the two lines of dialogue and the answer button.
struct OpeningCanvas {
  // openingCanvas fills every pointer before it returns, which is why buildOpening dereferences
  // them without a check.
  GameObject* canvas = nullptr;
  GameObject* phone = nullptr;
  engine::Button* answer = nullptr;
  engine::Text* femaleText = nullptr;
  engine::Text* driverText = nullptr;
};

// Builds the widgets but wires no behaviour to the answer button: its handler is added by
// buildOpening, which holds the StartingCutScene it must call.
OpeningCanvas openingCanvas(engine::Scene& scene, GameObject& cutscene) {
  UiBuilder ui(scene);
  OpeningCanvas c;
  GameObject& canvas = ui.canvas("OpeningCanvas", 22);
  canvas.transform().setParent(&cutscene.transform(), false);
  c.canvas = &canvas;

  GameObject& phone = ui.panel(canvas, "CellPhoneUI", Place::at({1, 0.5f}, {270, 420}, {-200, 40}), Color::rgb8(20, 22, 28))
                          .gameObject();
  ui.panel(phone, "PhoneScreen", Place::fill(12), Color::rgb8(36, 60, 96));
  ui.text(phone, "IncomingCall", Place::at({0.5f, 1}, {240, 36}, {0, -44}), "Incoming call", 22, Color::rgb8(200, 220, 255));
  // The circle has the same colour as the passenger's shirt in femaleLook. It does not take
  // pointer hits, being decoration.
  ui.image(phone, "CallerPicture", Place::center({100, 100}, {0, 70}), sprite("circle", 100, 100), Color::rgb8(210, 50, 110))
      .raycastTarget = false;
  ui.text(phone, "CallerInitial", Place::center({100, 100}, {0, 70}), "<b>P</b>", 54, Color::white());
  ui.text(phone, "CallerName", Place::center({240, 36}, {0, -6}), "<b>Passenger</b>", 28, Color::white());
  ui.text(phone, "CallerNumber", Place::center({240, 28}, {0, -38}), "mobile", 18, Color::rgb8(170, 190, 220));
  c.answer = &ui.button(phone, "AnswerButton", Place::at({0.5f, 0}, {190, 70}, {0, 66}), "Answer", nullptr,
                        Color::rgb8(60, 200, 90));
  c.phone = &phone;
  phone.setActive(false);

  // Makes one dialogue box and returns its empty text, which the opening fills later. Boxes are 84
  // high, so the lines at y 140 and 240 cover 140 to 224 and 240 to 324 and leave a gap of 16.
  auto line = [&](const std::string& name, const std::string& speaker, float y, Color accent) {
    // Places pin a widget's corner at its anchor: the box's lower left sits
    // `y` up from the screen's lower left.
    engine::Image& panel = ui.panel(canvas, name + "Box", Place::at({0, 0}, {780, 84}, {40, y}), Color(0, 0, 0, 0.7f));
    GameObject& box = panel.gameObject();
    engine::Text& who = ui.text(box, name + "Speaker", Place::at({0, 1}, {200, 30}, {20, -4}), "<b>" + speaker + "</b>", 22,
                                accent, Align::MiddleLeft);
    engine::Text& said = ui.text(box, name, Place::at({0, 0}, {740, 46}, {20, 8}), "", 25, Color::white(), Align::MiddleLeft);
    // With this component the panel and speaker name follow the text, so whoever writes the line
    // need not toggle them.
    auto& caption = box.addComponent<CaptionBox>();
    caption.caption = said;
    caption.panel = panel;
    caption.speaker = who;
    return &said;
  };
  c.femaleText = line("FemaleText", "Passenger", 240, Color::rgb8(255, 120, 170));
  c.driverText = line("DriverText", "Driver", 140, Color::rgb8(120, 200, 255));
  canvas.setActive(false);
  return c;
}

void buildOpening(engine::Scene& scene, GameObject& cutscene, const LevelData& level, LevelArchitechture& arch,
                  const CarModelBuilder& playerCar) {
  const OpeningScene& o = *level.props.opening;
  // Its own camera replaces the level's fixed shots, which stay as markers.
  for (engine::Camera* shot : cutscene.getComponentsInChildren<engine::Camera>(true)) shot->setEnabled(false);

  auto& opening = cutscene.addComponent<StartingCutScene>();
  auto& voices = cutscene.addComponent<engine::AudioSource>();
  voices.playOnAwake = false;

  for (std::size_t i = 0; i < o.viewpoints.size(); ++i) {
    opening.CameraPositions.emplace_back(viewpointObject(scene, cutscene, "Viewpoint" + std::to_string(i), o.viewpoints[i]).transform());
  }
  GameObject& camera = scene.createObject("OpeningCamera", &cutscene.transform());
  // It sweeps down onto viewpoint 0 over the first three seconds.
  const Viewpoint& first = o.viewpoints.front();
  const glm::vec3 back = glm::normalize(first.position - first.lookAt);
  const glm::vec3 from = first.position + back * 12.0f + glm::vec3(0, 10, 0);
  camera.transform().setPosition(from);
  camera.transform().setEulerAngles(lookAngles(from, first.lookAt));
  auto& view = camera.addComponent<engine::Camera>();
  view.depth = 11;  // over the level's shots and the gameplay cameras
  view.fieldOfView = 50;
  view.farClipPlane = 900;
  opening.CameraCutScene = camera;

  // The driver walks to the car parked at the level's spawn point.
  Figure driver = buildFigure(scene, &cutscene, "Driver", driverLook(), "Idle");
  driver.root->transform().setPosition(o.driverStart.position);
  driver.root->transform().setEulerAngles(o.driverStart.rotation);
  auto& walk = driver.root->addComponent<path::PathMover>();
  walk.waypoints = o.driverPath;
  walk.speed = o.driverSpeed;
  // At the car door he stands and waits for the blur.
  const engine::Ref<engine::Animation> legs(*driver.animator);
  walk.onComplete = [legs] {
    if (legs) legs->play("Idle");
  };
  opening.Driver = *driver.root;
  opening.DriverAnimator = *driver.animator;
  // The level's viewpoints frame the driver: none of them looks at him
  // through a wall.
  camera.addComponent<carcam::ClearLine>().subject = driver.root->transform();

  GameObject& phone = buildPhone(scene, *driver.rightHand);
  auto& ring = phone.addComponent<engine::AudioSource>();
  ring.playOnAwake = false;
  ring.loop = true;
  auto& tone = phone.addComponent<RandomRingTone>();
  tone.Ringtones = {clip("ring_first_tone", 2.0f), clip("ring_classic_tone", 1.6f)};
  phone.setActive(false);
  opening.CellPhoneModel = phone;

  GameObject& car = theCar(scene, cutscene, "OpeningCar", playerCar);
  car.transform().setPosition(level.spawnPoint.position - glm::vec3(0, 0.8f, 0));
  car.transform().setEulerAngles(level.spawnPoint.rotation);

  GameObject& blur = scene.createObject("BlurScreen", &cutscene.transform());
  auto& fade = blur.addComponent<engine::ScreenEffect>();
  fade.kind = "fade";
  fade.intensity = 0.55f;
  blur.setActive(false);
  opening.BlurScreen = blur;

  OpeningCanvas ui = openingCanvas(scene, cutscene);
  opening.CutsceneCanvas = *ui.canvas;
  opening.CellPhoneUI = *ui.phone;
  opening.FemaleText = *ui.femaleText;
  opening.DriverText = *ui.driverText;
  opening.FemaleVoice = clip("female_voice_line", o.femaleVoiceSeconds);
  opening.DriverVoice = clip("driver_voice_line", o.driverVoiceSeconds);
  const engine::Ref<StartingCutScene> self(opening);
  ui.answer->onClick.push_back([self] { self->OnCallPicked(); });

  // The opening's own skip control, shown for as long as the opening runs.
  UiBuilder skipUi(scene);
  GameObject& skipCanvas = skipUi.canvas("OpeningSkip", 23);
  skipCanvas.transform().setParent(&cutscene.transform(), false);
  engine::Button& skip = skipUi.button(skipCanvas, "SkipButton", Place::at({1, 0}, {200, 64}, {-130, 130}), "Skip >>",
                                       [self] { self->SkipCutScene(); }, Color::rgb8(255, 150, 30));
  // Pressed once, it goes: the opening hands over a second later.
  const engine::Ref<GameObject> pressed(skip.gameObject());
  skip.onClick.push_back([pressed] { pressed->setActive(false); });
  arch.startingCutScene = opening;
}

// Requires level.props.shots to be set. Each shot becomes an inactive object with its own camera,
// paired with its time in the order of the data.
void buildShots(engine::Scene& scene, GameObject& cutscene, const LevelData& level) {
  const OpeningShots& o = *level.props.shots;
  auto& player = cutscene.addComponent<Cutscene>();
  for (std::size_t i = 0; i < o.shots.size(); ++i) {
    GameObject& shot = viewpointObject(scene, cutscene, "OpeningShot" + std::to_string(i), o.shots[i].view);
    auto& cam = shot.addComponent<engine::Camera>();
    cam.depth = 11;  // over the level's fly-over while it is shown
    cam.fieldOfView = 55;
    cam.farClipPlane = 900;
    shot.setActive(false);
    player.cutscenes.push_back({shot, o.shots[i].time});
  }
  // The passengers of levels 2 and 4: one walking up to the road, one seated.
  GameObject& waiting = scene.createObject("Passengers", &cutscene.transform());
  waiting.transform().setPosition(o.passengers.position);
  waiting.transform().setEulerAngles(o.passengers.rotation);
  // Two animations run together: the figure's own Walk moves the limbs, while a Stroll clip on the
  // root carries it forward.
  auto walker = [&](const std::string& name, const FigureLook& look, float x) {
    Figure f = buildFigure(scene, &waiting, name, look, "Walk");
    // Strolls up to the kerb over the shots' few seconds.
    auto stroll = std::make_shared<engine::AnimationClip>();
    stroll->name = "Stroll";
    stroll->length = 7.0f;
    // Both keys hold the same x, so the path is straight along z: 8.5 units in 7 seconds, about
    // 1.2 units a second.
    stroll->positionKeys = {{0, {x, 0, -7}}, {7.0f, {x, 0, 1.5f}}};
    auto& path = f.root->addComponent<engine::Animation>();
    path.addClip(stroll);
    path.playAutomatically = true;
    f.root->setActive(false);
    return f.root;
  };
  auto sitter = [&](const std::string& name, const FigureLook& look, float x) {
    GameObject& bench = scene.createObject(name + "Bench", &waiting.transform());
    bench.transform().setLocalPosition({x, 0, 0});
    Figure f = buildFigure(scene, &bench, name, look, "Sit");
    f.root->setActive(false);
    return f.root;
  };
  // Both walkers share one lane and both sitters one seat, so at most one of each pair should be
  // active at a time.
  player.femaleWalk = *walker("FemaleWalk", femaleLook(), -1.2f);
  player.MaleWalk = *walker("MaleWalk", maleLook(), -1.2f);
  player.FemaleSit = *sitter("FemaleSit", femaleLook(), 1.2f);
  player.MaleSit = *sitter("MaleSit", maleLook(), 1.2f);
  // Something to sit on.
  auto seat = std::make_shared<engine::Material>();
  seat->name = "BenchWood";
  seat->color = Color::rgb8(140, 95, 55);
  GameObject& bench = scene.createObject("Bench", &waiting.transform());
  // Half the box's height of 0.5 is 0.25, so the bench stands on the passengers' ground level,
  // centred under the sitters at x 1.2.
  bench.transform().setLocalPosition({1.2f, 0.25f, -0.05f});
  auto& r = bench.addComponent<engine::MeshRenderer>();
  r.mesh = {engine::Mesh::Kind::Box, {1.6f, 0.5f, 0.5f}};
  r.material = seat;
}

/// Where the car comes to rest after the finish: a little way into the
/// run-off, on the middle of the road.
glm::vec3 restingPlace(const LevelData& level) {
  // The driving line must not be empty. Its last point is the fallback finish for a level without
  // a Levelcomplete volume.
  float finish = level.drivingLine.back().z;
  const float ground = level.drivingLine.back().y;  // the line runs on the road
  // There is no early exit, so with several matching volumes the last one decides.
  for (const TaggedVolume& v : level.volumes) {
    if (v.tag == "Levelcomplete") {
      finish = v.place.position.z;
    }
  }
  // With a line ending at (3, 0, 400) and the finish volume at z 380, the car rests at (3, 0,
  // 410). The offset assumes that the road runs towards +z at the finish.
  return {level.drivingLine.back().x, ground, finish + 30.0f};
}

GameObject& buildEnding(engine::Scene& scene, GameObject& levelRoot, const LevelData& level, const CarModelBuilder& playerCar) {
  GameObject& ending = scene.createObject("EndScene", levelRoot);
  const glm::vec3 rest = restingPlace(level);
  auto& story = ending.addComponent<EndingCutscene>();

  // The passenger waits at the kerb beyond the finish and waves the car in.
  GameObject& kerb = scene.createObject("PickUpSpot", ending);
  kerb.transform().setPosition(rest + glm::vec3(-4.5f, 0, 6));
  kerb.transform().setEulerAngles({0, 120, 0});
  Figure female = buildFigure(scene, &kerb, "Female", femaleLook(), "Wave");
  Figure male = buildFigure(scene, &kerb, "Male", maleLook(), "Wave");
  female.root->setActive(false);
  male.root->setActive(false);
  story.Female = *female.root;
  story.Male = *male.root;

  // Coins rain round the passenger when the coin picture is pressed.
  GameObject& shower = scene.createObject("CoinShower", kerb);
  for (int i = 0; i < 6; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
    GameObject& coin = buildSpinningCoin(scene, shower, 0.45f);
    coin.transform().setLocalPosition({std::cos(a) * 1.1f, 2.3f + 0.25f * static_cast<float>(i % 2), std::sin(a) * 1.1f});
  }
  shower.setActive(false);

  // A camera beside the taxi and the passenger keeps both in view while it
  // circles them slowly (EndingStage places it where the run ended). It
  // looks at the pair, not at the player's car, which the level end hides.
  GameObject& camera = scene.createObject("EndingCamera", ending);
  camera.transform().setPosition(rest + glm::vec3(-10, 3.2f, -4));
  camera.transform().setEulerAngles(lookAngles(camera.transform().position(), rest + glm::vec3(-2.25f, 1, 3)));
  auto& view = camera.addComponent<engine::Camera>();
  view.depth = 12;  // over the finish shot
  view.fieldOfView = 60;
  view.farClipPlane = 900;
  // It circles the middle of the pick-up and looks at it, so the taxi and
  // the passenger stay in the picture (the player's car is hidden by now).
  GameObject& focus = scene.createObject("EndingFocus", ending);
  focus.transform().setPosition(rest + glm::vec3(-2.25f, 1, 3));
  auto& orbit = camera.addComponent<CameraRotation>();
  orbit.cameraRotateSpeed = 12;
  orbit.vehicleRoot = focus.transform();
  auto& stage = ending.addComponent<EndingStage>();
  stage.kerb = kerb.transform();
  stage.camera = camera.transform();
  stage.focus = focus.transform();
  stage.road = level.drivingLine;
  // The player's own car stands in for the car the level end hid; it keeps
  // the name the ending's checks look it up by.
  GameObject& taxi = theCar(scene, ending, "EndingTaxi", playerCar);
  taxi.transform().setPosition(rest);
  stage.taxi = taxi.transform();

  UiBuilder ui(scene);
  GameObject& canvas = ui.canvas("EndingCanvas", 24);
  canvas.transform().setParent(&ending.transform(), false);
  GameObject& banner = ui.panel(canvas, "PickedUpBanner", Place::at({0.5f, 1}, {620, 70}, {0, -70}), Color(0, 0, 0, 0.6f))
                           .gameObject();
  ui.text(banner, "PickedUpText", Place::fill(), "<b>Passenger picked up!</b>", 34, Color::rgb8(255, 210, 60));
  auto& coins = canvas.addComponent<ActivateCoins>();
  coins.coinsAnim = shower;
  const engine::Ref<ActivateCoins> tap(coins);
  engine::Button& picture = ui.button(canvas, "CoinImage", Place::at({1, 1}, {150, 150}, {-190, -250}), "", [tap] { tap->PlayCoinAnim(); },
                                      Color::rgb8(255, 255, 255), "coin");
  ui.text(picture.gameObject(), "CoinReward", Place::at({0, 0}, {150, 40}, {0, -44}), "<b>+2000</b>", 30, Color::rgb8(255, 210, 60));
  picture.gameObject().setActive(false);
  story.CoinImage = picture.gameObject();
  ending.setActive(false);
  return ending;
}

}  // namespace

GameObject& CutsceneDressing::buildEndingScene(engine::Scene& scene, GameObject& levelRoot, const LevelData& level,
                                               const CarModelBuilder& playerCar) {
  return buildEnding(scene, levelRoot, level, playerCar);
}

void CutsceneDressing::build(engine::Scene& scene, GameObject& cutscene, const LevelData& level, LevelArchitechture& arch,
                             const CarModelBuilder& playerCar) {
  if (level.props.opening) buildOpening(scene, cutscene, level, arch, playerCar);
  if (level.props.shots) buildShots(scene, cutscene, level);
}

// Collects the openings' own skip buttons. Empty level references and levels without an opening
// add nothing, so the result can be empty.
std::vector<engine::Button*> CutsceneDressing::skipControls(const std::vector<engine::Ref<GameObject>>& levels) {
  std::vector<engine::Button*> out;
  for (const auto& level : levels) {
    if (!level) continue;
    auto* arch = level->getComponent<LevelArchitechture>();
    if (!arch || !arch->startingCutScene) continue;
    // The search includes inactive children, and the name test keeps out the phone's answer
    // button. It relies on arch->cutscene being set wherever startingCutScene is.
    for (engine::Button* b : arch->cutscene->getComponentsInChildren<engine::Button>(true)) {
      if (b->gameObject().name() == "SkipButton") out.push_back(b);
    }
  }
  return out;
}

// Gives every opening the same three gameplay objects, which do not belong to any one level and so
// cannot be set while a single level is being built.
void CutsceneDressing::wireControls(const std::vector<engine::Ref<GameObject>>& levels, GameObject& gameControls,
                                    GameObject& skipButton, GameObject& pauseButton) {
  for (const auto& level : levels) {
    if (!level) continue;
    auto* arch = level->getComponent<LevelArchitechture>();
    if (!arch || !arch->startingCutScene) continue;
    arch->startingCutScene->GameControls = gameControls;
    arch->startingCutScene->SkipBtn = skipButton;
    arch->startingCutScene->PauseBtn = pauseButton;
  }
}

}  // namespace scenes
