#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/menu/CanvasFit.h"
#include "game/menu/RateSystem.h"
#include "game/track/BasicCameraInput.h"
#include "game/gameplay/starFxController.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/OnScreenControls.h"
#include "game/gameplay/KeysListPause.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/vehicle_kit/FollowCamera.h"
#include "platform/vehicle_kit/OnScreenInput.h"
#include "platform/vehicle_kit/TimeKeeper.h"
#include "scenes/GameplayHud.h"
#include "scenes/HouseAds.h"
#include "scenes/SceneBuilders.h"
#include "scenes/cutscene/CutsceneDressing.h"
#include "game/replay/BestTimeBanner.h"
#include "game/replay/GhostCar.h"
#include "game/replay/ReplayViewer.h"
#include "game/builder/PlayerLevelFolder.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/BuilderSession.h"
#include "scenes/builder/MyLevels.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelFileWatcher.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/ShippedLevels.h"
#include "scenes/ui/AdInputShield.h"
#include "scenes/ui/DialogNavigator.h"
#include "scenes/ui/UiBuilder.h"
#include "scenes/vehicles/VehicleCatalog.h"

namespace scenes {
namespace {

using engine::GameObject;
using Object = engine::Ref<GameObject>;

/// Level objects of one mode, indexed by level number; numbers with no level
/// file stay empty. Only the level this run plays is built whole: a run never
/// changes level without loading the scene again, so the others stand as
/// empty inactive roots, and a run holds one level's meshes, colliders and
/// props rather than twenty.
std::vector<Object> levelList(engine::Scene& scene, const LevelSet& set, int mode, int playedMode, int playedNumber,
                              const CarModelBuilder& playerCar) {
  std::vector<Object> list;
  for (const LevelData& level : set.levels) {
    if (level.mode != mode) continue;
    const auto n = static_cast<std::size_t>(level.number);
    if (list.size() <= n) list.resize(n + 1);
    if (level.mode == playedMode && level.number == playedNumber) {
      list[n] = LevelBuilder::build(scene, level, playerCar);
    } else {
      GameObject& unplayed = scene.createObject(LevelBuilder::rootName(level));
      unplayed.setActive(false);
      list[n] = unplayed;
    }
  }
  return list;
}

/// The clock's start value for the level this scene is built to play (the
/// controller picks the same one by mode and "Selected_level"); the default
/// when there is no such level, which the controller then refuses anyway.
float startTimeOf(const LevelSet& set, int mode, int number) {
  for (const LevelData& level : set.levels) {
    if (level.mode == mode && level.number == number) return level.totalTime;
  }
  return LevelData{}.totalTime;
}

GameObject& rain(engine::Scene& scene, GameObject& parent) {
  GameObject& go = scene.createObject("Rain", parent);
  go.transform().setLocalPosition({0, 8, 6});
  auto& p = go.addComponent<engine::ParticleSystem>();
  p.kind = "rain";
  p.emissionRate = 400;
  p.startColor = engine::Color(0.75f, 0.8f, 0.9f, 0.6f);
  go.setActive(false);
  return go;
}

/// The levels the scene is built with: the level file a level author opened,
/// when it is the level selected, else the shipped ones.
LevelSet levelsToBuild(engine::Engine& engine) {
  const int number = engine.store().getInt("Selected_level", 1);
  const auto& file = engine.service<LevelFileWatcher>().level();
  if (file && file->mode == GameConstant::selectedMode && file->number == number) {
    return LevelSet{{*file}, {}};
  }
  // The player's own levels: a test drive, or one saved in the player's folder.
  const auto& testDrive = engine.service<BuilderSession>().testDrive;
  if (number == builder::PlayerLevelFolder::kTestDriveNumber && testDrive && testDrive->mode == GameConstant::selectedMode) {
    return LevelSet{{*testDrive}, {}};
  }
  if (const auto slot = builder::PlayerLevelFolder::slotOf(number)) {
    if (auto mine = MyLevels::load(engine, *slot); mine && mine->level.mode == GameConstant::selectedMode) {
      return LevelSet{{std::move(mine->level)}, {}};
    }
  }
  return ShippedLevels::get();
}

/// The boost button's pulse, played while a nitrous bottle was just taken.
void addBoostPulse(GameObject& button) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "BoostPulse";
  clip->length = 0.25f;
  clip->wrap = engine::AnimationClip::Wrap::PingPong;
  clip->scaleKeys = {{0, glm::vec3(1.0f)}, {0.25f, glm::vec3(1.18f, 1.18f, 1.0f)}};
  auto& pulse = button.addComponent<engine::Animation>();
  pulse.addClip(clip);
  pulse.playAutomatically = true;
  pulse.setEnabled(false);
}

}  // namespace

void buildGameplayScene(engine::Scene& scene) {
  const LevelSet levels = levelsToBuild(scene.engine());
  advertiseOwnContent(scene.engine(), levels, GameConstant::selectedMode, scene.engine().store().getInt("Selected_level", 1));

  // Cameras: the main one follows the car; the air camera takes the
  // cinematic views. The main camera is created first, so it holds the
  // scene's first car camera.
  GameObject& mainCamera = scene.createObject("MainCamera");
  auto& camera = mainCamera.addComponent<engine::Camera>();
  camera.fieldOfView = 60;
  mainCamera.addComponent<engine::AudioListener>();
  auto& follow = mainCamera.addComponent<vehicle::FollowCamera>();
  auto& carCamera = mainCamera.addComponent<carcam::CarCamera>();
  // Which camera a free look would turn, and the axes it would read.
  mainCamera.addComponent<BasicCameraInput>().cam = follow;
  carCamera.setEnabled(false);  // the follow camera drives the main view
  rain(scene, mainCamera);
  mainCamera.transform().setPosition({0, 4, -8});
  mainCamera.setActive(false);  // the controller activates it

  GameObject& airCamera = scene.createObject("MainCamera_Air");
  auto& airView = airCamera.addComponent<engine::Camera>();
  airView.depth = 1;
  // Its own trackside viewpoints see the car past the run-off fences and
  // the canyon's walls (the car camera picks them clear, or higher up). The
  // countdown ends in its chase view with no driving display yet: the car
  // stands low in the picture, under the countdown's numbers.
  auto& airCarCamera = airCamera.addComponent<carcam::CarCamera>();
  airCarCamera.lookHeight = 1.5f;
  GameObject& airRig = scene.createObject("AirRig", airCamera);
  GameObject& airMount = scene.createObject("AirMount", airRig);
  rain(scene, airMount);
  airCamera.setActive(false);

  GameObject& timeKeeper = scene.createObject("TimeKeeper");
  timeKeeper.addComponent<vehicle::TimeKeeper>();

  GameplayHud hud = buildGameplayHud(scene);
  addBoostPulse(*hud.boostButton);

  // The spawner, with the on-screen input the control panel writes.
  GameObject& spawnerObject = scene.createObject("VehicleSpawner");
  auto& input = spawnerObject.addComponent<vehicle::OnScreenInput>();
  auto& panel = spawnerObject.addComponent<OnScreenControls>();
  panel.input = input;
  panel.panel = *hud.controls;
  panel.steerLeft = {*hud.steerLeft};
  panel.steerRight = {*hud.steerRight};
  for (GameObject* gas : hud.gasPedals) panel.throttle.emplace_back(gas);
  for (GameObject* brake : hud.brakePedals) panel.brake.emplace_back(brake);
  panel.handBrake = {*hud.handBrake};
  panel.boost = {*hud.boostButton};

  const VehicleMaterials materials = VehicleCatalog::materials();
  auto& spawner = spawnerObject.addComponent<VehicleMenu>();
  spawner.cam = follow;
  spawner.spawnPoint = {0, 1, -30};
  spawner.spawnRot = {0, 0, 1};
  spawner.vehicles = VehicleCatalog::templates(materials);
  spawner.chaseVehicle = VehicleCatalog::chaseTemplate(false);
  spawner.chaseVehicleDamage = VehicleCatalog::chaseTemplate(true);
  spawner.autoShiftToggle = hud.autoShiftToggle;
  spawner.assistToggle = hud.assistToggle;
  spawner.stuntToggle = hud.stuntToggle;
  spawner.speedText = hud.speedText;
  spawner.gearText = hud.gearText;
  spawner.rpmMeter = hud.rpmMeter;
  spawner.boostMeter = hud.boostMeter;
  spawner.propertySetterText = hud.propertySetterText;
  spawner.stuntText = hud.stuntText;
  spawner.scoreText = hud.scoreText;
  spawner.ControlButtons = *hud.controlButtons;
  spawner.ControlTilt = *hud.controlTilt;
  spawner.arrowLite = *hud.arrowLite;
  spawner.tiltLite = *hud.tiltLite;
  engine::Ref<VehicleMenu> vm(spawner);
  hud.arrowButton->onClick.push_back([vm] { vm->ArrowControl(); });
  hud.tiltButton->onClick.push_back([vm] { vm->TiltControl(); });

  // The controller.
  GameObject& controllerObject = scene.createObject("GamePlayManager");
  auto& c = controllerObject.addComponent<GamePlayScript_Handler>();
  // The list of keys (F1) stops the clock while the player reads it.
  controllerObject.addComponent<KeysListPause>();
  const int playedNumber = scene.engine().store().getInt("Selected_level", 1);
  // The cutscenes show the car the player drives (the saved choice the
  // controller reads at the start, vehicle 0 when it is not a vehicle), in
  // the shared paint and decal materials the controller paints then.
  int car = scene.engine().store().getInt("selectedCar", 0);
  if (car < 0 || car >= kVehicleCount) car = 0;
  const CarModelBuilder playerCar = [materials, car](engine::Scene& s, GameObject& parent, const std::string& name) -> GameObject& {
    GameObject& stand = s.createObject(name, parent);
    GameObject& model = VehicleCatalog::buildModel(s, car, materials);
    model.transform().setParent(&stand.transform(), false);
    model.transform().setLocalPosition({0, VehicleCatalog::restHeight(car), 0});
    return stand;
  };
  c.stuntLevels = levelList(scene, levels, 0, GameConstant::selectedMode, playedNumber, playerCar);
  c.racingLevels = levelList(scene, levels, 1, GameConstant::selectedMode, playedNumber, playerCar);
  // Mode 1 shows the level's passenger scene between the finish and the results.
  if (GameConstant::selectedMode == 1) {
    const auto selected = static_cast<std::size_t>(scene.engine().store().getInt("Selected_level", 1));
    if (selected < c.racingLevels.size() && c.racingLevels[selected]) {
      if (engine::Transform* ending = c.racingLevels[selected]->transform().find("EndScene")) c.Endscene = ending->gameObject();
    }
  }
  for (const auto* list : {&c.stuntLevels, &c.racingLevels}) {
    CutsceneDressing::wireControls(*list, *hud.gp_4, hud.skipButton->gameObject(), hud.pauseButton->gameObject());
  }
  c.mainCamera = mainCamera;
  c.mainCamera_Air = airCamera;
  c.pause_dailoug = *hud.pauseDialog;
  c.level_fail = *hud.levelFail;
  c.level_fail_timeOver = *hud.levelFailTimeOver;
  c.loadingScreenObject = *hud.loadingScreen;
  c.WatchVideoDialogue_Revive = *hud.reviveOffer.dialog;
  c.WatchVideoDialogue_Nos = *hud.nosOffer.dialog;
  c.WatchVideoDialogue_Time = *hud.timeOffer.dialog;
  c.rate_us_dialoug = *hud.rateUsDialog;
  c.gp_1 = *hud.gp_1;
  c.gp_2 = *hud.gp_2;
  c.gp_3 = *hud.gp_3;
  c.gp_4 = *hud.gp_4;
  c.boostEffect = *hud.boostEffect;
  c.ready = *hud.ready;
  c.controls = *hud.controls;
  c.positionSavedText = *hud.positionSavedText;
  c.warningText = *hud.warningText;
  c.skipbutton = hud.skipButton->gameObject();
  c.boostButton = *hud.boostButton;
  c.tutorialimage = *hud.tutorialImage;
  c.boostText = *hud.boostText;
  c.countDown = hud.countDown;
  c.stuntMsg = hud.stuntMsg;
  c.stuntUI = *hud.stuntUI;
  c.Coins = *hud.coins;
  c.LevelCompleteCanvas = *hud.levelComplete;
  c.starsController = *hud.starsController;
  c.noOfAtemts = *hud.attempts;
  c.TimeText = *hud.timeText;
  c.totalTime = startTimeOf(levels, GameConstant::selectedMode, scene.engine().store().getInt("Selected_level", 1));
  c.IsGameStarted = false;  // the countdown's end starts the clock
  hud.timeText->text = GamePlayScript_Handler::ToMinuteSeconds(c.totalTime);
  c.WinText = *hud.winText;
  c.MedalBadge = *hud.medalBadge;
  c.MedalText = *hud.medalText;
  c.RunScoreText = *hud.runScore;
  c.RunTimeText = *hud.runTime;
  c.LoseText = *hud.loseText;
  c.betterText = *hud.betterText;
  c.timeTicker = *hud.timeTicker;
  c.coinsAnim = *hud.coinsAnim;
  const auto colours = VehicleCatalog::colours();
  const auto decals = VehicleCatalog::decals();
  c.Car1_Color = colours[0];
  c.Car2_Color = colours[1];
  c.Car3_Color = colours[2];
  c.Car4_Color = colours[3];
  c.Car5_Color = colours[4];
  c.Car6_Color = colours[5];
  c.Car7_Color = colours[6];
  c.Car1_Decle = decals[0];
  c.Car2_Decle = decals[1];
  c.Car3_Decle = decals[2];
  c.Car4_Decle = decals[3];
  c.Car5_Decle = decals[4];
  c.Car6_Decle = decals[5];
  c.Car7_Decle = decals[6];
  c.CarMaterials = materials.body;
  c.Car_Decle_Materials = materials.decal;

  engine::Ref<GamePlayScript_Handler> controller(c);
  using Op = void (GamePlayScript_Handler::*)();
  auto on = [controller](engine::Button* b, Op op) { b->onClick.push_back([controller, op] { ((*controller).*op)(); }); };
  on(hud.skipButton, &GamePlayScript_Handler::SkipButtonClicked);
  on(hud.nosOffer.skip, &GamePlayScript_Handler::SkipButton_NosDuialgue);
  on(hud.nosOffer.watch, &GamePlayScript_Handler::WatchVideo_Nos_Clicked);
  on(hud.timeOffer.skip, &GamePlayScript_Handler::SkipButton_Time);
  on(hud.timeOffer.watch, &GamePlayScript_Handler::WatchVideo_Time_Clicked);
  on(hud.reviveOffer.skip, &GamePlayScript_Handler::WatchVideoSkiped);
  on(hud.reviveOffer.watch, &GamePlayScript_Handler::WatchVideo_Revive_Clicked);
  on(hud.cameraButton, &GamePlayScript_Handler::ButtonClickSound);
  on(hud.cameraButton, &GamePlayScript_Handler::changeCamera);
  on(hud.resetButton, &GamePlayScript_Handler::ResetButtonClicked);
  // Closing the tutorial brings every gameplay button back shortly after.
  for (engine::Button* b : {hud.tutorialOk, hud.tutorialClose}) {
    on(b, &GamePlayScript_Handler::TutorialOFF);
    on(b, &GamePlayScript_Handler::Ok_dailoug_pressed);
  }
  on(hud.pauseButton, &GamePlayScript_Handler::pause_game_play);
  on(hud.resumeButton, &GamePlayScript_Handler::resume_game_play);
  for (engine::Button* b : {hud.pauseRestartButton, hud.failRestartButton, hud.completeRestartButton}) {
    on(b, &GamePlayScript_Handler::restart_game_play);
  }
  for (engine::Button* b : {hud.pauseHomeButton, hud.failHomeButton, hud.completeHomeButton}) {
    on(b, &GamePlayScript_Handler::home);
  }
  on(hud.nextButton, &GamePlayScript_Handler::next_button_pressed);
  // A player's own level pays no coins: a level built to be easy would
  // otherwise be a coin machine.
  if (builder::PlayerLevelFolder::isPlayerNumber(playedNumber)) c.levelReward = 0;
  // A test drive goes back to the builder, wherever it is left from.
  if (playedNumber == builder::PlayerLevelFolder::kTestDriveNumber) {
    engine::Engine* e = &scene.engine();
    for (engine::Button* b : {hud.pauseHomeButton, hud.failHomeButton, hud.completeHomeButton, hud.nextButton}) {
      b->onClick.push_back([e] { e->loadScene(kBuilder); });
    }
  }
  on(hud.doubleCoinsButton, &GamePlayScript_Handler::WatchVideo_2x_Clicked);
  // The rating prompt: stars, then submit or "Not now"; either leads on to the results.
  auto& rating = hud.rateUsDialog->addComponent<RateSystem>();
  rating.ClickedStar = hud.starOn;
  rating.UnclickedStar = hud.starOff;
  rating.contentText = *hud.rateContent;
  rating.Stars = *hud.rateStars;
  rating.RateUsBox = *hud.rateUsBox;
  rating.ThanksBox = *hud.rateThanks;
  rating.SubmitButton = hud.rateSubmit->gameObject();
  const engine::Ref<RateSystem> rate(rating);
  for (std::size_t i = 0; i < hud.rateStarButtons.size(); ++i) {
    const int stars = static_cast<int>(i) + 1;
    on(hud.rateStarButtons[i], &GamePlayScript_Handler::ButtonClickSound);
    hud.rateStarButtons[i]->onClick.push_back([rate, stars] { rate->starCliked(stars); });
  }
  on(hud.rateSubmit, &GamePlayScript_Handler::rateUSButton);
  hud.rateSubmit->onClick.push_back([rate] { rate->RateUsSubmit(); });
  on(hud.rateNotNow, &GamePlayScript_Handler::not_now_rate);
  on(hud.rateNotNow, &GamePlayScript_Handler::CompleteHandler);
  on(hud.rateThanksOk, &GamePlayScript_Handler::not_now_rate);

  // The level's best run, driven by its recorded poses; nothing collides with it.
  scene.createObject("GhostCar").addComponent<replay::GhostCar>();

  // Watching the run again from the results.
  auto& viewer = scene.createObject("ReplayCar").addComponent<replay::ReplayViewer>();
  viewer.results = *hud.levelComplete;
  viewer.replayButton = hud.replayButton->gameObject();
  viewer.panel = *hud.replayPanel;
  viewer.camera = airCamera;
  viewer.clockText = *hud.replayClock;
  const auto caption = [](engine::Button* b) {
    return engine::Ref<engine::Text>(b->gameObject().transform().find(b->gameObject().name() + "Label")->gameObject().getComponent<engine::Text>());
  };
  viewer.pauseText = caption(hud.replayPause);
  viewer.speedText = caption(hud.replaySpeed);
  viewer.viewText = caption(hud.replayView);
  const engine::Ref<replay::ReplayViewer> watch(viewer);
  using ViewerOp = void (replay::ReplayViewer::*)();
  const auto bind = [watch](engine::Button* button, ViewerOp op) {
    button->onClick.push_back([watch, op] { ((*watch).*op)(); });
  };
  bind(hud.replayButton, &replay::ReplayViewer::Open);
  bind(hud.replayPause, &replay::ReplayViewer::TogglePause);
  bind(hud.replaySpeed, &replay::ReplayViewer::NextSpeed);
  bind(hud.replayView, &replay::ReplayViewer::SwitchView);
  bind(hud.replayBack, &replay::ReplayViewer::Back);

  // The results' time line.
  auto& banner = hud.levelComplete->addComponent<replay::BestTimeBanner>();
  banner.timeText = *hud.runTime;
  banner.newBest = *hud.newBest;

  // The results' star display.
  auto& stars = hud.starsController->addComponent<starFxController>();
  for (GameObject* star : hud.stars) stars.starFX.emplace_back(star);
  stars.delay = 0.4f;

  // Nothing under a full-screen ad can be pressed.
  hud.canvas->addComponent<AdInputShield>();

  // Keys and pad on the dialogs; Escape pauses while driving.
  UiBuilder ui(scene);
  auto navigable = [&ui](std::initializer_list<engine::Selectable*> controls) {
    std::vector<engine::Ref<engine::Selectable>> list;
    for (engine::Selectable* s : controls) {
      ui.image(s->gameObject(), "Focus", Place::fill(-7), sprite("highlight"), engine::Color::rgb8(255, 230, 120)).raycastTarget =
          false;
      s->gameObject().transform().find("Focus")->gameObject().setActive(false);
      list.emplace_back(s);
    }
    return list;
  };
  auto& keys = controllerObject.addComponent<DialogNavigator>();
  keys.backButtons = {*hud.pauseButton, *hud.skipButton};
  // A scripted opening hides the game's skip and shows its own.
  for (const auto* list : {&c.stuntLevels, &c.racingLevels}) {
    for (engine::Button* skip : CutsceneDressing::skipControls(*list)) keys.backButtons.emplace_back(*skip);
  }
  keys.dialogs = {
      {*hud.tutorialImage, navigable({hud.tutorialClose, hud.tutorialOk}), 0, 1},
      {*hud.pauseDialog,
       navigable({hud.autoShiftToggle, hud.assistToggle, hud.stuntToggle, hud.arrowButton, hud.tiltButton,
                  hud.pauseRestartButton, hud.resumeButton, hud.pauseHomeButton}),
       6, 6},
      {*hud.nosOffer.dialog, navigable({hud.nosOffer.skip, hud.nosOffer.watch}), 0, 1},
      // Declining these fails the level: Back alone must not do it.
      {*hud.timeOffer.dialog, navigable({hud.timeOffer.skip, hud.timeOffer.watch}), -1, 1},
      {*hud.reviveOffer.dialog, navigable({hud.reviveOffer.skip, hud.reviveOffer.watch}), -1, 1},
      {*hud.levelFail, navigable({hud.failHomeButton, hud.failRestartButton}), -1, 1},
      {*hud.levelComplete,
       navigable({hud.completeHomeButton, hud.completeRestartButton, hud.nextButton, hud.doubleCoinsButton}), -1, 2},
      {*hud.rateUsDialog,
       navigable({hud.rateStarButtons[0], hud.rateStarButtons[1], hud.rateStarButtons[2], hud.rateStarButtons[3],
                  hud.rateStarButtons[4], hud.rateNotNow, hud.rateSubmit}),
       5, 4},
      {*hud.rateThanks, navigable({hud.rateThanksOk}), 0, 0},
  };

  hud.gp_1->setActive(false);
  hud.gp_2->setActive(false);
  hud.gp_3->setActive(false);

  // The driving display and every dialogue stay whole on a screen narrower
  // than 16:9 (4:3, a phone held upright), as the menu's do.
  auto& fit = hud.canvas->addComponent<CanvasFit>();
  for (GameObject* root : scene.rootObjects()) {
    if (auto* rootCanvas = root->getComponent<engine::Canvas>()) fit.canvases.emplace_back(*rootCanvas);
  }
}

}  // namespace scenes
