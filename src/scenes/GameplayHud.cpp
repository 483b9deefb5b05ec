#include "scenes/GameplayHud.h"

#include <string>

#include "platform/engine/Scene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/ScreenEffect.h"
#include "scenes/ui/UiBuilder.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Alignment;

const Color kPanel = Color::rgb8(22, 27, 38, 235);
const Color kOrange = Color::rgb8(255, 160, 20);
const Color kGreen = Color::rgb8(60, 185, 95);
const Color kBlue = Color::rgb8(45, 130, 235);
const Color kGrey = Color::rgb8(105, 112, 128);
const Color kRed = Color::rgb8(225, 60, 55);

/// A centred dialog: a dimmed backdrop and a panel with a title; inactive.
GameObject& dialog(UiBuilder& ui, GameObject& canvas, const std::string& name, const std::string& title,
                   glm::vec2 size) {
  engine::Image& backdrop = ui.panel(canvas, name, Place::fill(), Color(0, 0, 0, 0.55f));
  GameObject& box = ui.panel(backdrop.gameObject(), name + "Box", Place::center(size), kPanel).gameObject();
  ui.text(box, name + "Title", Place::at({0.5f, 1.0f}, {size.x - 40, 60}, {0, -50}), "<b>" + title + "</b>", 36,
          Color::white());
  backdrop.gameObject().setActive(false);
  return box;
}

GameObject& root(GameObject& box) { return box.transform().parent()->gameObject(); }

DialogButtons offer(UiBuilder& ui, GameObject& canvas, const std::string& name, const std::string& title,
                    const std::string& body, const std::string& watchCaption) {
  GameObject& box = dialog(ui, canvas, name, title, {620, 400});
  ui.image(box, name + "Icon", Place::at({0.5f, 1.0f}, {64, 64}, {0, -115}), sprite("icon-video", 64, 64), kOrange);
  ui.text(box, name + "Body", Place::center({560, 80}, {0, -30}), body, 24, Color::rgb8(215, 222, 235));
  DialogButtons d;
  d.dialog = &root(box);
  d.watch = &ui.button(box, name + "Watch", Place::row(0.7f, 60, {250, 70}), watchCaption, nullptr, kGreen);
  d.skip = &ui.button(box, name + "Skip", Place::row(0.3f, 60, {200, 70}), "No thanks", nullptr, kGrey);
  return d;
}

}  // namespace

GameplayHud buildGameplayHud(engine::Scene& scene) {
  UiBuilder ui(scene);
  GameplayHud h;
  GameObject& canvas = ui.canvas("GameplayCanvas", 0);
  h.canvas = &canvas;

  // Full-screen boost tint, under everything else.
  engine::Image& boost = ui.image(canvas, "BoostEffect", Place::fill(), sprite("boost-streaks"), Color(0.3f, 0.6f, 1.0f, 0.35f));
  boost.raycastTarget = false;
  boost.gameObject().addComponent<engine::ScreenEffect>();
  h.boostEffect = &boost.gameObject();
  h.boostEffect->setActive(false);

  // Top-left: pause; top-centre: the clock.
  h.gp_1 = &ui.group(canvas, "gp_1", Place::fill());
  h.pauseButton = &ui.button(*h.gp_1, "PauseButton", Place::at({0, 1}, {80, 80}, {60, -60}), "", nullptr, kPanel, "icon-pause");
  engine::Image& clock = ui.panel(*h.gp_1, "Clock", Place::at({0.5f, 1.0f}, {240, 74}, {0, -50}), kPanel);
  ui.image(clock.gameObject(), "ClockIcon", Place::at({0, 0.5f}, {40, 40}, {36, 0}), sprite("glyph-clock", 40, 40),
           Color::rgb8(200, 210, 225));
  // The scene sets the start value of the level it is built for.
  h.timeText = &ui.text(clock.gameObject(), "TimeText", Place::center({170, 74}, {22, 0}), "", 40, Color::white());
  h.timeText->bold = true;
  // Below ten seconds: a pulsing red frame round the clock, a call to hurry
  // and a tick every second.
  h.timeTicker = &ui.group(*h.gp_1, "TimeTicker", Place::at({0.5f, 1.0f}, {240, 74}, {0, -50}));
  ui.image(*h.timeTicker, "TickerFrame", Place::fill(-4), sprite("highlight"), kRed).raycastTarget = false;
  engine::Image& hurry = ui.panel(*h.timeTicker, "TickerBadge", Place::at({0.5f, 0.0f}, {168, 34}, {0, -24}), kRed);
  hurry.raycastTarget = false;
  ui.text(hurry.gameObject(), "TickerText", Place::fill(), "<b>HURRY UP!</b>", 22, Color::white());
  auto& tick = h.timeTicker->addComponent<engine::AudioSource>();
  tick.clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"clock_tick", 1.0f, {}});
  tick.loop = true;
  tick.playOnAwake = true;  // starts with the warning and stops when it hides
  tick.volume = 0.7f;
  h.timeTicker->setActive(false);

  // Top-right: camera and reset.
  h.gp_2 = &ui.group(canvas, "gp_2", Place::fill());
  h.cameraButton = &ui.button(*h.gp_2, "CameraButton", Place::at({1, 1}, {80, 80}, {-60, -60}), "", nullptr, kPanel, "icon-camera");
  h.resetButton = &ui.button(*h.gp_2, "ResetButton", Place::at({1, 1}, {80, 80}, {-160, -60}), "", nullptr, kPanel, "icon-reset");

  // Right: boost button and the nitrous counter.
  h.gp_3 = &ui.group(canvas, "gp_3", Place::fill());
  engine::Button& boostButton = ui.button(*h.gp_3, "BoostButton", Place::at({1, 0}, {120, 120}, {-110, 300}), "", nullptr,
                                          kBlue, "icon-nitro");
  h.boostButton = &boostButton.gameObject();
  h.boostText = &ui.text(*h.boostButton, "BoostText", Place::at({1, 1}, {44, 44}, {-6, -6}), "0", 24, Color::white());

  // The driving controls: arrows and pedals, or pedals alone for tilt.
  h.controls = &ui.group(canvas, "Controls", Place::fill());
  h.controlButtons = &ui.group(*h.controls, "ControlButtons", Place::fill());
  h.steerLeft = &ui.image(*h.controlButtons, "SteerLeft", Place::at({0, 0}, {140, 140}, {110, 110}), sprite("arrow-left"), kPanel).gameObject();
  h.steerRight = &ui.image(*h.controlButtons, "SteerRight", Place::at({0, 0}, {140, 140}, {280, 110}), sprite("arrow-right"), kPanel).gameObject();
  h.gasPedals.push_back(&ui.image(*h.controlButtons, "Gas", Place::at({1, 0}, {130, 170}, {-110, 120}), sprite("pedal-gas"), kGreen).gameObject());
  h.brakePedals.push_back(&ui.image(*h.controlButtons, "Brake", Place::at({1, 0}, {130, 130}, {-270, 100}), sprite("pedal-brake"), kRed).gameObject());
  h.handBrake = &ui.image(*h.controlButtons, "HandBrake", Place::at({1, 0}, {90, 90}, {-270, 230}), sprite("icon-handbrake"), kPanel).gameObject();
  h.controlTilt = &ui.group(*h.controls, "ControlTilt", Place::fill());
  h.gasPedals.push_back(&ui.image(*h.controlTilt, "TiltGas", Place::at({1, 0}, {130, 170}, {-110, 120}), sprite("pedal-gas"), kGreen).gameObject());
  h.brakePedals.push_back(&ui.image(*h.controlTilt, "TiltBrake", Place::at({0, 0}, {130, 130}, {110, 100}), sprite("pedal-brake"), kRed).gameObject());
  h.controlTilt->setActive(false);

  // Bottom centre: speed, gear, load meter and boost gauge.
  engine::Image& dash = ui.panel(*h.controls, "Dashboard", Place::at({0.5f, 0.0f}, {360, 120}, {0, 70}), kPanel);
  h.speedText = &ui.text(dash.gameObject(), "SpeedText", Place::at({0.5f, 1.0f}, {220, 50}, {-40, -8}), "0 MPH", 40, Color::white());
  h.speedText->bold = true;
  h.gearText = &ui.text(dash.gameObject(), "GearText", Place::at({0.5f, 0.0f}, {220, 26}, {-40, 32}), "Gear: N", 20,
                        Color::rgb8(200, 210, 225));
  h.rpmMeter = &ui.slider(dash.gameObject(), "RpmMeter", Place::at({0.5f, 0.0f}, {230, 14}, {-40, 10}), 0);
  h.rpmMeter->interactable = false;
  engine::Image& gaugeBack = ui.image(dash.gameObject(), "BoostGaugeBack", Place::at({1, 0.5f}, {84, 84}, {-50, 0}),
                                      sprite("ring"), Color(1, 1, 1, 0.15f));
  h.boostMeter = &ui.image(gaugeBack.gameObject(), "BoostMeter", Place::fill(), sprite("ring"), kBlue);
  h.boostMeter->type = engine::Image::Type::Filled;
  h.boostMeter->fillMethod = engine::Image::FillMethod::Radial360;
  h.boostMeter->setFillAmount(0);
  ui.text(gaugeBack.gameObject(), "BoostLabel", Place::fill(), "NOS", 18, Color::white());
  h.propertySetterText = &ui.text(*h.controls, "SteeringText", Place::at({0.5f, 0.0f}, {300, 28}, {0, 196}),
                                  "Normal Steering", 18, Color::rgb8(200, 210, 225));
  // The score, and under it the stunt being scored, which may run to a few
  // lines; both stay clear of the clock.
  h.scoreText = &ui.text(*h.controls, "ScoreText", Place::at({1, 1}, {340, 34}, {-230, -120}), "Score: 0", 24, Color::white(),
                         Align::MiddleRight);
  h.stuntText = &ui.text(*h.controls, "StuntText", Place::at({1, 1}, {340, 130}, {-230, -160}), "", 26, kOrange, Align::UpperRight);
  h.stuntText->bold = true;
  h.controls->setActive(false);  // shown when the countdown ends

  // Messages.
  h.positionSavedText = &ui.text(canvas, "PositionSaved", Place::at({0.5f, 0.7f}, {600, 60}, {0, 0}),
                                 "<b>Position Saved!</b>", 40, kGreen).gameObject();
  h.positionSavedText->setActive(false);
  h.warningText = &ui.text(canvas, "WarningText", Place::at({0.5f, 0.62f}, {700, 50}, {0, 0}),
                           "<b>Wrong way!</b>", 34, kRed).gameObject();
  h.warningText->setActive(false);
  for (const char* kind : {"stunt-awesome", "stunt-amazing", "stunt-crazy", "stunt-insane", "stunt-perfect"}) {
    h.stuntMsg.push_back(sprite(kind, 420, 120));
  }
  engine::Image& stunt = ui.image(canvas, "StuntUI", Place::at({0.5f, 0.72f}, {420, 120}), h.stuntMsg[0]);
  stunt.raycastTarget = false;
  h.stuntUI = &stunt.gameObject();
  h.stuntUI->setActive(false);

  // The countdown picture.
  for (const char* kind : {"countdown-3", "countdown-2", "countdown-1", "countdown-go"}) {
    h.countDown.push_back(sprite(kind, 260, 260));
  }
  h.countDown.back()->width = 420;
  h.ready = &ui.image(canvas, "Ready", Place::center({260, 260}, {0, 60}), h.countDown[0]);
  h.ready->raycastTarget = false;
  h.ready->gameObject().setActive(false);

  // The cutscene's overlay controls and its skip button.
  h.gp_4 = &ui.group(canvas, "gp_4", Place::fill());
  h.skipButton = &ui.button(*h.gp_4, "SkipButton", Place::at({1, 0}, {200, 64}, {-130, 130}), "Skip >>", nullptr, kOrange);

  // Tutorial overlay: each control with what it does, and two ways to close it.
  GameObject& tutorial = dialog(ui, canvas, "TutorialImage", "How to drive", {820, 460});
  struct Hint {
    const char* name;
    const char* kind;
    Color color;
    const char* caption;
  };
  const Hint hints[] = {{"Steer", "arrow-right", kPanel, "Steer"},
                        {"Gas", "pedal-gas", kGreen, "Drive"},
                        {"Brake", "pedal-brake", kRed, "Brake"},
                        {"Nitro", "icon-nitro", kBlue, "Nitrous"}};
  for (int i = 0; i < 4; ++i) {
    const float x = (static_cast<float>(i) - 1.5f) * 180.0f;
    ui.image(tutorial, std::string("TutorialHint") + hints[i].name, Place::center({100, 100}, {x, 60}),
             sprite(hints[i].kind, 100, 100), hints[i].color)
        .raycastTarget = false;
    ui.text(tutorial, std::string("TutorialHintText") + hints[i].name, Place::center({170, 36}, {x, -14}),
            hints[i].caption, 24, Color::rgb8(215, 222, 235));
  }
  ui.text(tutorial, "TutorialBody", Place::center({760, 36}, {0, -62}), "Hold the pedals; arrows or tilt to steer.", 22,
          Color::rgb8(160, 170, 190));
  h.tutorialOk = &ui.button(tutorial, "TutorialOk", Place::at({0.5f, 0.0f}, {220, 70}, {0, 60}), "Got it!", nullptr, kGreen);
  h.tutorialClose = &ui.button(tutorial, "TutorialClose", Place::at({1, 1}, {60, 60}, {-40, -40}), "", nullptr, kGrey, "icon-close");
  h.tutorialImage = &root(tutorial);

  // Pause with the driving aids and the control scheme.
  GameObject& pause = dialog(ui, canvas, "PauseDialog", "Paused", {760, 560});
  h.pauseDialog = &root(pause);
  h.resumeButton = &ui.button(pause, "ResumeButton", Place::at({0.5f, 0.0f}, {240, 70}, {0, 60}), "Resume", nullptr, kGreen);
  h.pauseRestartButton = &ui.button(pause, "PauseRestartButton", Place::row(0.2f, 60, {180, 70}), "Restart", nullptr, kOrange);
  h.pauseHomeButton = &ui.button(pause, "PauseHomeButton", Place::row(0.8f, 60, {180, 70}), "Home", nullptr, kGrey);
  h.autoShiftToggle = &ui.toggle(pause, "AutoShiftToggle", Place::at({0, 1}, {300, 44}, {200, -130}), "Automatic gears", true);
  h.assistToggle = &ui.toggle(pause, "AssistToggle", Place::at({0, 1}, {300, 44}, {200, -190}), "Driving assist", true);
  h.stuntToggle = &ui.toggle(pause, "StuntToggle", Place::at({0, 1}, {300, 44}, {200, -250}), "Stunt mode", true);
  ui.text(pause, "ControlsLabel", Place::at({1, 1}, {260, 40}, {-180, -130}), "Controls", 26, Color::white());
  h.arrowButton = &ui.button(pause, "ArrowControlButton", Place::at({1, 1}, {110, 110}, {-245, -220}), "", nullptr, kPanel, "icon-arrows");
  h.tiltButton = &ui.button(pause, "TiltControlButton", Place::at({1, 1}, {110, 110}, {-115, -220}), "", nullptr, kPanel, "icon-tilt");
  h.arrowLite = &ui.image(h.arrowButton->gameObject(), "ArrowLite", Place::fill(-6), sprite("highlight"), kOrange).gameObject();
  h.tiltLite = &ui.image(h.tiltButton->gameObject(), "TiltLite", Place::fill(-6), sprite("highlight"), kOrange).gameObject();
  h.arrowLite->getComponent<engine::Image>()->raycastTarget = false;
  h.tiltLite->getComponent<engine::Image>()->raycastTarget = false;
  h.tiltLite->setActive(false);

  // Offers for a rewarded video.
  h.nosOffer = offer(ui, canvas, "WatchVideoDialogue_Nos", "Nitrous boost",
                     "Watch a short video to start with\nthree nitrous charges!", "Watch");
  h.timeOffer = offer(ui, canvas, "WatchVideoDialogue_Time", "Time is up!", "Watch a short video\nfor 40 more seconds.",
                      "+40 s");
  h.reviveOffer = offer(ui, canvas, "WatchVideoDialogue_Revive", "You crashed!",
                        "Watch a short video to go on\nfrom your last checkpoint.", "Revive");

  // Level failed.
  GameObject& fail = dialog(ui, canvas, "LevelFail", "Level failed", {620, 340});
  h.levelFail = &root(fail);
  ui.text(fail, "LevelFailBody", Place::center({560, 80}, {0, 25}), "Better luck next time!", 26, Color::rgb8(215, 222, 235));
  h.failRestartButton = &ui.button(fail, "FailRestartButton", Place::row(0.7f, 60, {220, 70}), "Restart", nullptr, kOrange);
  h.failHomeButton = &ui.button(fail, "FailHomeButton", Place::row(0.3f, 60, {180, 70}), "Home", nullptr, kGrey);
  GameObject& timeOver = dialog(ui, canvas, "LevelFailTimeOver", "Time over", {620, 300});
  h.levelFailTimeOver = &root(timeOver);

  // Level complete: stars, attempts and the coin count-up.
  GameObject& complete = dialog(ui, canvas, "LevelCompleteCanvas", "Level complete!", {760, 560});
  h.levelComplete = &root(complete);
  h.starsController = &ui.group(complete, "Stars", Place::at({0.5f, 1.0f}, {420, 120}, {0, -150}));
  for (int i = 0; i < 3; ++i) {
    ui.image(*h.starsController, "Star" + std::to_string(i), Place::at({0.5f, 0.5f}, {110, 110}, {(i - 1) * 130.0f, i == 1 ? 14.0f : 0.0f}),
             sprite("star", 110, 110), Color::rgb8(255, 205, 40));
  }
  h.winText = &ui.text(complete, "WinText", Place::center({600, 44}, {0, 40}), "<b>1st Attempt!!</b>", 30, kGreen).gameObject();
  h.loseText = &ui.text(complete, "LoseText", Place::center({600, 44}, {0, 40}), "", 30, kRed).gameObject();
  h.betterText = &ui.text(complete, "BetterText", Place::center({600, 44}, {0, 40}), "", 30, kOrange).gameObject();
  h.loseText->setActive(false);
  h.betterText->setActive(false);
  h.attempts = &ui.text(complete, "Attempts", Place::center({600, 40}, {0, -5}), "", 26, Color::rgb8(215, 222, 235));
  engine::Image& coinRow = ui.panel(complete, "CoinRow", Place::center({300, 64}, {0, -70}), Color::rgb8(12, 16, 24, 230));
  ui.image(coinRow.gameObject(), "CoinIcon", Place::at({0, 0.5f}, {48, 48}, {36, 0}), sprite("coin", 48, 48));
  h.coins = &ui.text(coinRow.gameObject(), "Coins", Place::fill(), "0", 34, Color::rgb8(255, 205, 40));
  h.coinsAnim = &ui.image(complete, "CoinsAnim", Place::center({120, 120}, {0, -70}), sprite("coin-burst", 120, 120)).gameObject();
  h.coinsAnim->setActive(false);
  h.nextButton = &ui.button(complete, "NextButton", Place::row(0.8f, 60, {200, 70}), "Next", nullptr, kGreen);
  h.completeRestartButton = &ui.button(complete, "CompleteRestartButton", Place::at({0.5f, 0.0f}, {200, 70}, {0, 60}), "Restart", nullptr, kOrange);
  h.completeHomeButton = &ui.button(complete, "CompleteHomeButton", Place::row(0.2f, 60, {200, 70}), "Home", nullptr, kGrey);
  h.doubleCoinsButton = &ui.button(complete, "DoubleCoinsButton", Place::at({1.0f, 0.5f}, {150, 64}, {-100, -70}), "2x", nullptr, kBlue);

  // The rating prompt: five stars and a submit control, wired with the prompt.
  GameObject& rate = dialog(ui, canvas, "RateUsDialog", "Enjoying Stunt Drive?", {620, 360});
  h.rateUsDialog = &root(rate);

  // Loading screen on top of everything for the first two seconds.
  engine::Image& loading = ui.panel(canvas, "LoadingScreen", Place::fill(), Color::rgb8(14, 18, 28));
  ui.text(loading.gameObject(), "LoadingTitle", Place::center({800, 80}, {0, 40}), "<b>STUNT DRIVE</b>", 64, kOrange);
  ui.text(loading.gameObject(), "LoadingText", Place::center({600, 40}, {0, -40}), "Loading...", 28, Color::white());
  h.loadingScreen = &loading.gameObject();
  h.loadingScreen->setActive(false);
  return h;
}

}  // namespace scenes
