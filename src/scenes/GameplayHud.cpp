/*
 * Builds the overlay of the driving scene on one canvas and returns a struct of pointers to the
 * parts that change during play. Small helpers make the repeated shapes (dialogs, end cards,
 * pictogram buttons, video offers), and one long function places them from back to front, because
 * later siblings draw over earlier ones. Nothing here reacts to a press: the caller wires the
 * buttons, fills in the texts and switches objects on and off through the struct. Dialogs and end
 * cards start inactive. The selected mode and level are read once, during the build.
 */
#include "scenes/GameplayHud.h"

#include <string>

#include "game/gameplay/InputDeviceView.h"
#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/ScreenEffect.h"
#include "scenes/ui/UiBuilder.h"
#include "scenes/ui/UiPalette.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Alignment;

using namespace palette;
const Color kGold = Color::rgb8(255, 205, 40);
// For secondary lines such as the level name on the end cards. The tutorial's bodyColor spells out
// the same three numbers, so a change here does not reach it.
const Color kMuted = Color::rgb8(160, 170, 190);

/// A centred dialog: a dimmed backdrop and a panel with a title; inactive.
GameObject& dialog(UiBuilder& ui, GameObject& canvas, const std::string& name, const std::string& title,
                   glm::vec2 size) {
  // The backdrop is the parent and the box its child, so one switch on the backdrop shows or hides
  // the dimming and the panel together. Callers get the box, to add content to it, and reach the
  // backdrop through root().
  engine::Image& backdrop = ui.panel(canvas, name, Place::fill(), Color(0, 0, 0, 0.55f));
  GameObject& box = ui.panel(backdrop.gameObject(), name + "Box", Place::center(size), kPanel).gameObject();
  // The title is 40 units narrower than the panel, so a 620 wide dialog gets a 580 wide title. Its
  // object name is the dialog's name plus "Title", and the rating prompt finds its title by that
  // name.
  ui.text(box, name + "Title", Place::at({0.5f, 1.0f}, {size.x - 40, 60}, {0, -50}), "<b>" + title + "</b>", 36,
          Color::white());
  backdrop.gameObject().setActive(false);
  return box;
}

// Steps from a box made by dialog() or endCard() up to its backdrop, which is the object to store
// and toggle. It relies on the box being a direct child of the backdrop; switching the box alone
// would leave the screen dimmed.
GameObject& root(GameObject& box) { return box.transform().parent()->gameObject(); }

/// An end-of-level card: a darker backdrop and a panel without a title (the
/// ribbon is the title); inactive.
GameObject& endCard(UiBuilder& ui, GameObject& canvas, const std::string& name, glm::vec2 size, float rise = 0) {
  engine::Image& backdrop = ui.panel(canvas, name, Place::fill(), Color(0, 0, 0, 0.62f));
  // The vertical offset is rise minus 10: the fail card, with the default of 0, sits 10 units
  // below the centre, and the complete card, with 30, sits 20 above it.
  GameObject& box = ui.panel(backdrop.gameObject(), name + "Box", Place::center(size, {0, rise - 10}), kPanel).gameObject();
  backdrop.gameObject().setActive(false);
  return box;
}

/// A button with a pictogram left of its caption.
engine::Button& iconButton(UiBuilder& ui, GameObject& parent, const std::string& name, const Place& place,
                           const std::string& caption, const std::string& glyph, Color color) {
  // The button's own caption stays empty because a caption of its own would be centred on the
  // whole button and run into the pictogram; the label is added as a separate child below.
  engine::Button& b = ui.button(parent, name, place, "", nullptr, color);
  const float h = place.size.y;
  // Pictogram from 0.3 h to 0.8 h; the caption centred in what is left.
  ui.image(b.gameObject(), name + "Icon", Place::at({0.0f, 0.5f}, {h * 0.5f, h * 0.5f}, {h * 0.3f, 0}),
           sprite("glyph-" + glyph, 48, 48), Color::white())
      .raycastTarget = false;
  // The label starts at 0.85 h and is the width less h, which leaves 0.15 h free on the right. For
  // a 220 by 76 button the pictogram runs from 22.8 to 60.8, and the label from 64.6 to 208.6 in
  // size 30 type, as 30.4 is cut to an int.
  const float labelWidth = place.size.x - h * 1.0f;
  ui.text(b.gameObject(), name + "Label", Place::at({0.0f, 0.5f}, {labelWidth, h}, {h * 0.85f, 0}), caption,
          static_cast<int>(h * 0.4f), Color::white());
  return b;
}

/// "Level 3 - Racing" for the level this scene is built to play.
std::string levelTitle(engine::Scene& scene) {
  const int mode = GameConstant::selectedMode;
  // With no level stored yet the title falls back to level 1.
  const int level = scene.engine().store().getInt("Selected_level", 1);
  // A mode other than 0 or 1 gives an empty name, and the test on its first character then drops
  // the dash too: mode 1 and level 3 read "Level 3 - Mega Ramp", mode 2 and level 3 just "Level
  // 3".
  const char* modeName = mode == 0 ? "Racing" : mode == 1 ? "Mega Ramp" : "";
  return "Level " + std::to_string(level) + (*modeName ? std::string(" - ") + modeName : std::string());
}

// Builds a dialog that offers a reward for a video and returns its backdrop with the two buttons.
// What watching or skipping does is left to the caller, so one layout serves the nitrous, time and
// revive offers.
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

// Creates the objects in the scene and returns raw pointers to them, so the struct must not be
// used after those objects are destroyed. The order of the calls is the drawing order on the
// canvas: moving a block up or down changes what covers what.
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
  // The negative inset pushes the frame out past the clock's edges, so it surrounds the panel and
  // does not cover the digits.
  ui.image(*h.timeTicker, "TickerFrame", Place::fill(-4), sprite("highlight"), kRed).raycastTarget = false;
  engine::Image& hurry = ui.panel(*h.timeTicker, "TickerBadge", Place::at({0.5f, 0.0f}, {168, 34}, {0, -24}), kRed);
  hurry.raycastTarget = false;
  ui.text(hurry.gameObject(), "TickerText", Place::fill(), "<b>HURRY UP!</b>", 22, Color::white());
  auto& tick = h.timeTicker->addComponent<engine::AudioSource>();
  tick.clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"clock_tick", 1.0f, {}});
  tick.loop = true;
  tick.playOnAwake = true;  // starts with the warning and stops when it hides
  tick.volume = 0.7f;
  // The frame, the badge and the ticking sound hang on this one object, so a single switch starts
  // or stops the whole warning.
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
  // A child of the boost button, so the count disappears with it. The zero is a start value for
  // the caller to replace.
  h.boostText = &ui.text(*h.boostButton, "BoostText", Place::at({1, 1}, {44, 44}, {-6, -6}), "0", 24, Color::white());
  h.boostText->outline = true;

  // The driving controls: arrows and pedals, or pedals alone for tilt.
  h.controls = &ui.group(canvas, "Controls", Place::fill());
  // The touch panels show only to a player who touches the screen: on a
  // keyboard or a pad they would cover a third of the road for nothing.
  h.touchPads = &ui.group(*h.controls, "TouchPads", Place::fill());
  // The component sits on Controls, one level above the group it switches. On TouchPads itself it
  // would be switched off together with the pads and could not bring them back when the player
  // touches the screen again.
  h.controls->addComponent<InputDeviceView>().forTouch = *h.touchPads;
  h.controlButtons = &ui.group(*h.touchPads, "ControlButtons", Place::fill());
  h.steerLeft = &ui.image(*h.controlButtons, "SteerLeft", Place::at({0, 0}, {140, 140}, {110, 110}), sprite("arrow-left"), kPanel).gameObject();
  h.steerRight = &ui.image(*h.controlButtons, "SteerRight", Place::at({0, 0}, {140, 140}, {280, 110}), sprite("arrow-right"), kPanel).gameObject();
  // The pedal lists follow the order of the two layouts: index 0 belongs to ControlButtons, index
  // 1 to ControlTilt. Code that handles a pedal has to go through the whole list, or one layout
  // stops responding.
  h.gasPedals.push_back(&ui.image(*h.controlButtons, "Gas", Place::at({1, 0}, {130, 170}, {-110, 120}), sprite("pedal-gas"), kGreen).gameObject());
  h.brakePedals.push_back(&ui.image(*h.controlButtons, "Brake", Place::at({1, 0}, {130, 130}, {-270, 100}), sprite("pedal-brake"), kRed).gameObject());
  // Exists in the arrow layout alone; the tilt layout below has no hand brake picture.
  h.handBrake = &ui.image(*h.controlButtons, "HandBrake", Place::at({1, 0}, {90, 90}, {-270, 230}), sprite("icon-handbrake"), kPanel).gameObject();
  h.controlTilt = &ui.group(*h.touchPads, "ControlTilt", Place::fill());
  h.gasPedals.push_back(&ui.image(*h.controlTilt, "TiltGas", Place::at({1, 0}, {130, 170}, {-110, 120}), sprite("pedal-gas"), kGreen).gameObject());
  // With tilt there are no steering arrows, so the brake takes the left corner where SteerLeft
  // stands in the other layout, and the gas keeps its place on the right.
  h.brakePedals.push_back(&ui.image(*h.controlTilt, "TiltBrake", Place::at({0, 0}, {130, 130}, {110, 100}), sprite("pedal-brake"), kRed).gameObject());
  // The two layouts overlap on screen, so one of them must be off at a time. Arrows are the start
  // state, which the highlights in the pause dialog and the "Normal Steering" text repeat.
  h.controlTilt->setActive(false);

  // Bottom centre: speed, gear, load meter and boost gauge.
  engine::Image& dash = ui.panel(*h.controls, "Dashboard", Place::at({0.5f, 0.0f}, {360, 120}, {0, 70}), kPanel);
  h.speedText = &ui.text(dash.gameObject(), "SpeedText", Place::at({0.5f, 1.0f}, {220, 50}, {-40, -8}), "0 MPH", 40, Color::white());
  h.speedText->bold = true;
  h.gearText = &ui.text(dash.gameObject(), "GearText", Place::at({0.5f, 0.0f}, {220, 26}, {-40, 32}), "Gear: N", 20,
                        Color::rgb8(200, 210, 225));
  h.rpmMeter = &ui.slider(dash.gameObject(), "RpmMeter", Place::at({0.5f, 0.0f}, {230, 14}, {-40, 10}), 0);
  // The slider serves as a display here; left interactable, a finger or the mouse could drag the
  // needle away from the real value.
  h.rpmMeter->interactable = false;
  // The same ring drawn faintly in white stays behind the blue one, so the empty part of the gauge
  // can be seen.
  engine::Image& gaugeBack = ui.image(dash.gameObject(), "BoostGaugeBack", Place::at({1, 0.5f}, {84, 84}, {-50, 0}),
                                      sprite("ring"), Color(1, 1, 1, 0.15f));
  h.boostMeter = &ui.image(gaugeBack.gameObject(), "BoostMeter", Place::fill(), sprite("ring"), kBlue);
  // The fill amount has an effect only on an image of the Filled type, so the type is set along
  // with the fill method before the gauge is emptied.
  h.boostMeter->type = engine::Image::Type::Filled;
  h.boostMeter->fillMethod = engine::Image::FillMethod::Radial360;
  h.boostMeter->setFillAmount(0);
  ui.text(gaugeBack.gameObject(), "BoostLabel", Place::fill(), "NOS", 18, Color::white());
  // The labels below stand straight over the 3D scene: outlined, so they
  // read on a pale sky as well as on the road.
  h.propertySetterText = &ui.text(*h.controls, "SteeringText", Place::at({0.5f, 0.0f}, {300, 28}, {0, 196}),
                                  "Normal Steering", 18, Color::rgb8(200, 210, 225));
  h.propertySetterText->outline = true;
  // The score, and under it the stunt being scored, which may run to a few
  // lines; both stay clear of the clock.
  h.scoreText = &ui.text(*h.controls, "ScoreText", Place::at({1, 1}, {340, 34}, {-230, -120}), "Score: 0", 24, Color::white(),
                         Align::MiddleRight);
  h.scoreText->outline = true;
  h.stuntText = &ui.text(*h.controls, "StuntText", Place::at({1, 1}, {340, 130}, {-230, -160}), "", 26, kOrange, Align::UpperRight);
  h.stuntText->bold = true;
  h.stuntText->outline = true;
  h.controls->setActive(false);  // shown when the countdown ends

  // Messages. A checkpoint in a stunt zone shows both its notice and the
  // stunt's message: the notice stands just under the message, so both read.
  h.positionSavedText = &ui.text(canvas, "PositionSaved", Place::at({0.5f, 0.72f}, {600, 60}, {0, -95}),
                                 "<b>Position Saved!</b>", 40, kGreen).gameObject();
  h.positionSavedText->getComponent<engine::Text>()->outline = true;
  h.positionSavedText->setActive(false);
  h.warningText = &ui.text(canvas, "WarningText", Place::at({0.5f, 0.62f}, {700, 50}, {0, 0}),
                           "<b>Wrong way!</b>", 34, kRed).gameObject();
  h.warningText->getComponent<engine::Text>()->outline = true;
  h.warningText->setActive(false);
  // The order fixes the indices in stuntMsg, from 0 for awesome to 4 for perfect. Code that picks
  // a message by number depends on it, so a new one belongs at the end.
  for (const char* kind : {"stunt-awesome", "stunt-amazing", "stunt-crazy", "stunt-insane", "stunt-perfect"}) {
    h.stuntMsg.push_back(sprite(kind, 420, 120));
  }
  // Shares the 0.72 anchor with PositionSaved, whose offset of -95 is measured from the same
  // height. Move one of them and the other has to move too.
  engine::Image& stunt = ui.image(canvas, "StuntUI", Place::at({0.5f, 0.72f}, {420, 120}), h.stuntMsg[0]);
  stunt.raycastTarget = false;
  h.stuntUI = &stunt.gameObject();
  h.stuntUI->setActive(false);

  // The countdown picture.
  for (const char* kind : {"countdown-3", "countdown-2", "countdown-1", "countdown-go"}) {
    h.countDown.push_back(sprite(kind, 260, 260));
  }
  // Widens the "go" picture to 420 while the digits stay at 260. It takes the last entry of the
  // list, so "go" must be pushed last; index 0 is the 3 and index 3 is "go".
  h.countDown.back()->width = 420;
  // Kept as an Image and not as an object, so that its sprite can be swapped as the count goes on.
  // It starts with the picture of the 3.
  h.ready = &ui.image(canvas, "Ready", Place::center({260, 260}, {0, 60}), h.countDown[0]);
  h.ready->raycastTarget = false;
  h.ready->gameObject().setActive(false);

  // The cutscene's overlay controls and its skip button.
  h.gp_4 = &ui.group(canvas, "gp_4", Place::fill());
  h.skipButton = &ui.button(*h.gp_4, "SkipButton", Place::at({1, 0}, {200, 64}, {-130, 130}), "Skip >>", nullptr, kOrange);

  // Tutorial overlay: each control with what it does, shown for the device
  // the player drives with (pedal pictures, key names or pad buttons), and
  // two ways to close it.
  GameObject& tutorial = dialog(ui, canvas, "TutorialImage", "How to drive", {820, 460});
  const Color captionColor = Color::rgb8(215, 222, 235);
  const Color bodyColor = Color::rgb8(160, 170, 190);
  // Centres four columns 180 units apart: i from 0 to 3 gives x = -270, -90, 90 and 270. The 1.5
  // is half of the last index, so a fifth column would need 2.0 here and new bounds in both loops
  // below.
  auto column = [](int i) { return (static_cast<float>(i) - 1.5f) * 180.0f; };
  GameObject& touchHints = ui.group(tutorial, "TutorialTouch", Place::fill());
  struct PictureHint {
    const char* name;
    const char* kind;
    Color color;
    const char* caption;
  };
  // Keeps the order of the key and pad lists below (steer, drive, brake, nitrous), so a control
  // stays in its column when the player changes device.
  const PictureHint pictures[] = {{"Steer", "arrow-right", kPanel, "Steer"},
                                  {"Gas", "pedal-gas", kGreen, "Drive"},
                                  {"Brake", "pedal-brake", kRed, "Brake"},
                                  {"Nitro", "icon-nitro", kBlue, "Nitrous"}};
  for (int i = 0; i < 4; ++i) {
    ui.image(touchHints, std::string("TutorialHint") + pictures[i].name, Place::center({100, 100}, {column(i), 60}),
             sprite(pictures[i].kind, 100, 100), pictures[i].color)
        .raycastTarget = false;
    ui.text(touchHints, std::string("TutorialHintText") + pictures[i].name, Place::center({170, 36}, {column(i), -14}),
            pictures[i].caption, 24, captionColor);
  }
  ui.text(touchHints, "TutorialBody", Place::center({760, 36}, {0, -62}), "Hold the pedals; arrows or tilt to steer.", 22,
          bodyColor);
  // Keys and pad buttons as caps with their names on them.
  struct CapHint {
    const char* cap;
    const char* caption;
  };
  // Builds one row of four named caps with captions and a closing line, and returns the group
  // switched off, so that the touch hints are the ones left active at first. The parameter is a
  // reference to an array of exactly four, so a list of another length does not compile.
  auto capHints = [&](const std::string& name, const CapHint (&hints)[4], const char* body) {
    GameObject& group = ui.group(tutorial, name, Place::fill());
    for (int i = 0; i < 4; ++i) {
      const std::string index = std::to_string(i);
      engine::Image& cap = ui.panel(group, name + "Cap" + index, Place::center({160, 84}, {column(i), 68}), kPanel);
      cap.raycastTarget = false;
      ui.text(cap.gameObject(), name + "CapText" + index, Place::fill(), std::string("<b>") + hints[i].cap + "</b>", 22, kGold);
      ui.text(group, name + "Text" + index, Place::center({170, 36}, {column(i), -14}), hints[i].caption, 24, captionColor);
    }
    ui.text(group, name + "Body", Place::center({760, 36}, {0, -62}), body, 22, bodyColor);
    group.setActive(false);
    return &group;
  };
  const CapHint keys[] = {{"Left / Right\nA / D", "Steer"}, {"Up / W", "Drive"}, {"Down / S", "Brake"}, {"Shift", "Nitrous"}};
  const CapHint pad[] = {{"Left stick\nd-pad", "Steer"}, {"Right trigger", "Drive"}, {"Left trigger", "Brake"}, {"A", "Nitrous"}};
  GameObject* keyHints = capHints("TutorialKeys", keys, "Space: hand brake.  R: back on the wheels.  F1: every key.");
  GameObject* padHints = capHints("TutorialPad", pad, "X: hand brake.  Y: back on the wheels.  Back: every button.");
  // Sits on the dialog's box, above the three hint groups, so it stays active whichever of them is
  // hidden. Unlike the view on Controls it is given a group for keys and one for the pad as well.
  auto& tutorialView = tutorial.addComponent<InputDeviceView>();
  tutorialView.forTouch = touchHints;
  tutorialView.forKeys = *keyHints;
  tutorialView.forPad = *padHints;
  h.tutorialOk = &ui.button(tutorial, "TutorialOk", Place::at({0.5f, 0.0f}, {220, 70}, {0, 60}), "Got it!", nullptr, kGreen);
  h.tutorialClose = &ui.button(tutorial, "TutorialClose", Place::at({1, 1}, {60, 60}, {-40, -40}), "", nullptr, kGrey, "icon-close");
  h.tutorialImage = &root(tutorial);

  // Pause with the driving aids and the control scheme.
  GameObject& pause = dialog(ui, canvas, "PauseDialog", "Paused", {760, 560});
  h.pauseDialog = &root(pause);
  h.resumeButton = &ui.button(pause, "ResumeButton", Place::at({0.5f, 0.0f}, {240, 70}, {0, 60}), "Resume", nullptr, kGreen);
  h.pauseRestartButton = &ui.button(pause, "PauseRestartButton", Place::row(0.2f, 60, {180, 70}), "Restart", nullptr, kOrange);
  h.pauseHomeButton = &ui.button(pause, "PauseHomeButton", Place::row(0.8f, 60, {180, 70}), "Home", nullptr, kGrey);
  // The three toggles are drawn ticked whatever the player chose before, as no stored setting is
  // read here. The caller has to set them from the real state.
  h.autoShiftToggle = &ui.toggle(pause, "AutoShiftToggle", Place::at({0, 1}, {320, 44}, {70, -175}), "Automatic gears", true);
  h.assistToggle = &ui.toggle(pause, "AssistToggle", Place::at({0, 1}, {320, 44}, {70, -235}), "Driving assist", true);
  h.stuntToggle = &ui.toggle(pause, "StuntToggle", Place::at({0, 1}, {320, 44}, {70, -295}), "Stunt mode", true);
  ui.text(pause, "AidsLabel", Place::at({0, 1}, {320, 36}, {70, -120}), "<b>Driving aids</b>", 26, Color::white(),
          Align::MiddleLeft);
  ui.text(pause, "ControlsLabel", Place::at({1, 1}, {240, 36}, {-115, -120}), "<b>Controls</b>", 26, Color::white());
  h.arrowButton = &ui.button(pause, "ArrowControlButton", Place::at({1, 1}, {110, 110}, {-245, -175}), "", nullptr, kPanel, "icon-arrows");
  h.tiltButton = &ui.button(pause, "TiltControlButton", Place::at({1, 1}, {110, 110}, {-115, -175}), "", nullptr, kPanel, "icon-tilt");
  // The highlight reaches past the button's edges, and it is closed to raycasts below so that the
  // area that can be pressed remains the button's own.
  h.arrowLite = &ui.image(h.arrowButton->gameObject(), "ArrowLite", Place::fill(-6), sprite("highlight"), kOrange).gameObject();
  h.tiltLite = &ui.image(h.tiltButton->gameObject(), "TiltLite", Place::fill(-6), sprite("highlight"), kOrange).gameObject();
  h.arrowLite->getComponent<engine::Image>()->raycastTarget = false;
  h.tiltLite->getComponent<engine::Image>()->raycastTarget = false;
  // Arrows are marked as the chosen scheme. This must agree with ControlTilt being inactive; a
  // different default has to change both.
  h.tiltLite->setActive(false);

  // Offers for a rewarded video.
  h.nosOffer = offer(ui, canvas, "WatchVideoDialogue_Nos", "Nitrous boost",
                     "Watch a short video to start with\nthree nitrous charges!", "Watch");
  // The 40 seconds appear here only as text, in the body and on the button. The time really added
  // is decided by the code that handles the button, so the numbers must be changed together.
  h.timeOffer = offer(ui, canvas, "WatchVideoDialogue_Time", "Time is up!", "Watch a short video\nfor 40 more seconds.",
                      "+40 s");
  h.reviveOffer = offer(ui, canvas, "WatchVideoDialogue_Revive", "You crashed!",
                        "Watch a short video to go on\nfrom your last checkpoint.", "Revive");

  // Level failed: a red ribbon, the crash sign, and the two ways on.
  const std::string levelName = levelTitle(scene);
  GameObject& fail = endCard(ui, canvas, "LevelFail", {680, 460});
  h.levelFail = &root(fail);
  ui.image(fail, "LevelFailRibbon", Place::at({0.5f, 1.0f}, {560, 100}, {0, 8}), sprite("message-level-failed", 560, 100),
           Color::rgb8(255, 120, 110))
      .raycastTarget = false;
  ui.text(fail, "LevelFailLevel", Place::at({0.5f, 1.0f}, {600, 36}, {0, -92}), levelName, 24, kMuted);
  ui.image(fail, "LevelFailIcon", Place::center({110, 110}, {0, 50}), sprite("icon-close", 110, 110), kRed).raycastTarget =
      false;
  ui.text(fail, "LevelFailBody", Place::center({600, 40}, {0, -35}), "<b>Better luck next time!</b>", 30, Color::white());
  ui.text(fail, "LevelFailHint", Place::center({600, 32}, {0, -72}), "Stay on the track and beat the clock.", 22, kMuted);
  h.failHomeButton = &iconButton(ui, fail, "FailHomeButton", Place::row(0.27f, 40, {220, 76}), "Home", "home", kGrey);
  h.failRestartButton =
      &iconButton(ui, fail, "FailRestartButton", Place::row(0.70f, 40, {280, 76}), "Try again", "restart", kOrange);
  // Has a title and no button, so the player cannot close it; the caller must take it down.
  GameObject& timeOver = dialog(ui, canvas, "LevelFailTimeOver", "Time over", {620, 300});
  h.levelFailTimeOver = &root(timeOver);

  // Level complete: the ribbon, three stars revealed one by one, the
  // attempts line, the coin counter with the level's reward, the
  // double-coins offer and the three ways on.
  GameObject& complete = endCard(ui, canvas, "LevelCompleteCanvas", {820, 580}, 30);
  h.levelComplete = &root(complete);
  ui.image(complete, "LevelCompleteRibbon", Place::at({0.5f, 1.0f}, {640, 110}, {0, 10}),
           sprite("message-level-complete", 640, 110))
      .raycastTarget = false;
  ui.text(complete, "LevelCompleteLevel", Place::at({0.5f, 1.0f}, {600, 32}, {0, -98}), levelName, 24, kMuted);
  // Empty slots stay; the gold stars come in over them.
  GameObject& slots = ui.group(complete, "StarSlots", Place::at({0.5f, 1.0f}, {460, 140}, {0, -135}));
  // Laid exactly over StarSlots and created after it, so that a star placed with the same
  // coordinates covers its empty slot.
  h.starsController = &ui.group(complete, "Stars", Place::at({0.5f, 1.0f}, {460, 140}, {0, -135}));
  for (int i = 0; i < 3; ++i) {
    const bool middle = i == 1;
    const float size = middle ? 130.0f : 104.0f;
    // The side stars are 104 wide at x = -140 and 140, 4 units below the middle line; the middle
    // one is 130 wide and 12 above it, which makes a slight arch.
    const Place at = Place::center({size, size}, {(static_cast<float>(i) - 1.0f) * 140.0f, middle ? 12.0f : -4.0f});
    ui.image(slots, "StarSlot" + std::to_string(i), at, sprite("star-empty", 112, 112), Color(1, 1, 1, 0.28f))
        .raycastTarget = false;
    engine::Image& star = ui.image(*h.starsController, "Star" + std::to_string(i), at, sprite("star", 112, 112), kGold);
    star.raycastTarget = false;
    // The list runs from left to right. The stars themselves remain active and are hidden only
    // through their parent, so a reveal one by one must first switch them off.
    h.stars.push_back(&star.gameObject());
  }
  h.starsController->setActive(false);  // the star display starts when the results show it
  h.winText = &ui.panel(complete, "WinText", Place::at({1.0f, 1.0f}, {190, 48}, {-24, -150}), kGreen).gameObject();
  h.winText->getComponent<engine::Image>()->raycastTarget = false;
  ui.text(*h.winText, "WinTextLabel", Place::fill(), "<b>FLAWLESS!</b>", 24, Color::white());
  h.winText->setActive(false);
  // Opposite the first-attempt banner: the run's time against the level's best.
  h.newBest = &ui.panel(complete, "NewBest", Place::at({0.0f, 1.0f}, {190, 48}, {24, -150}), kGold).gameObject();
  h.newBest->getComponent<engine::Image>()->raycastTarget = false;
  ui.text(*h.newBest, "NewBestLabel", Place::fill(), "<b>New best!</b>", 24, Color::rgb8(40, 30, 0));
  h.newBest->setActive(false);
  // Shares its line on the card with LoseText and BetterText below. It draws nothing while its
  // text is empty; use one of the three at a time, or they print over each other.
  h.runTime = &ui.text(complete, "RunTime", Place::center({600, 36}, {0, 44}), "", 26, Color::white());
  h.replayButton = &iconButton(ui, complete, "ReplayButton", Place::at({0.0f, 1.0f}, {190, 56}, {24, -212}), "Replay",
                               "restart", kBlue);
  h.replayButton->gameObject().setActive(false);  // shown once the run's recording is complete

  // Watching the run again: a strip of controls along the bottom, the clock
  // of the run above it.
  h.replayPanel = &ui.group(canvas, "ReplayPanel", Place::fill());
  h.replayClock = &ui.text(*h.replayPanel, "ReplayClock", Place::row(0.5f, 190, {420, 44}), "", 30, Color::white());
  h.replayClock->bold = true;
  h.replayPause = &ui.button(*h.replayPanel, "ReplayPause", Place::row(0.2f, 100, {220, 72}), "Pause", nullptr, kOrange);
  // The captions "Speed 1x" and "View: chase" state how a replay begins. They are plain text, so
  // the caller must update them with each change and reset them when a replay starts again.
  h.replaySpeed = &ui.button(*h.replayPanel, "ReplaySpeed", Place::row(0.4f, 100, {220, 72}), "Speed 1x", nullptr, kBlue);
  h.replayView = &ui.button(*h.replayPanel, "ReplayView", Place::row(0.6f, 100, {260, 72}), "View: chase", nullptr, kBlue);
  h.replayBack = &ui.button(*h.replayPanel, "ReplayBack", Place::row(0.8f, 100, {220, 72}), "Back", nullptr, kGrey);
  h.replayPanel->setActive(false);
  // Under the first-attempt banner, beside the stars: the medal the run's
  // time earned; its colour is the medal's.
  h.medalBadge = &ui.panel(complete, "MedalBadge", Place::at({1.0f, 1.0f}, {190, 48}, {-24, -212}), kGold).gameObject();
  h.medalBadge->getComponent<engine::Image>()->raycastTarget = false;
  h.medalText = &ui.text(*h.medalBadge, "MedalBadgeLabel", Place::fill(), "", 22, Color::white());
  h.medalBadge->setActive(false);
  h.runScore = &ui.text(complete, "RunScore", Place::center({780, 32}, {0, -146}), "", 22, Color::white());
  h.loseText = &ui.text(complete, "LoseText", Place::center({600, 44}, {0, 40}), "", 30, kRed).gameObject();
  h.betterText = &ui.text(complete, "BetterText", Place::center({600, 44}, {0, 40}), "", 30, kOrange).gameObject();
  h.loseText->setActive(false);
  h.betterText->setActive(false);
  h.attempts = &ui.text(complete, "Attempts", Place::center({600, 40}, {0, 0}), "", 28, Color::white());
  h.attempts->bold = true;
  // Shifted 80 to the left to make room for the double-coins button: the row spans -260 to 100 and
  // the button 105 to 325, so widening either one makes them touch.
  engine::Image& coinRow = ui.panel(complete, "CoinRow", Place::center({360, 72}, {-80, -82}), Color::rgb8(10, 13, 20, 235));
  ui.image(coinRow.gameObject(), "CoinIcon", Place::at({0, 0.5f}, {52, 52}, {14, 0}), sprite("coin", 52, 52)).raycastTarget =
      false;
  h.coins = &ui.text(coinRow.gameObject(), "Coins", Place::at({0, 0.5f}, {180, 72}, {80, 0}), "0", 38, kGold,
                     Align::MiddleLeft);
  h.coins->bold = true;
  // A fixed text with no pointer kept in the struct, so it cannot follow a changed reward by
  // itself; the amount has to match what the game pays out.
  ui.text(coinRow.gameObject(), "CoinReward", Place::at({1, 0.5f}, {110, 72}, {-14, 0}), "<b>+2000</b>", 24, kGreen,
          Align::MiddleRight);
  // Centred on the coin icon: the row's left edge at -260, plus the 14 offset, plus half of the
  // icon's 52, gives -220. Created after the row, so the burst draws over it.
  h.coinsAnim = &ui.image(complete, "CoinsAnim", Place::center({140, 140}, {-220, -82}), sprite("coin-burst", 140, 140))
                     .gameObject();
  h.coinsAnim->getComponent<engine::Image>()->raycastTarget = false;
  h.coinsAnim->setActive(false);
  h.doubleCoinsButton =
      &iconButton(ui, complete, "DoubleCoinsButton", Place::center({220, 72}, {215, -82}), "2x Coins", "video", kBlue);
  h.completeHomeButton = &iconButton(ui, complete, "CompleteHomeButton", Place::row(0.19f, 40, {200, 76}), "Home", "home", kGrey);
  h.completeRestartButton =
      &iconButton(ui, complete, "CompleteRestartButton", Place::row(0.48f, 40, {210, 76}), "Restart", "restart", kOrange);
  h.nextButton = &iconButton(ui, complete, "NextButton", Place::row(0.79f, 40, {230, 76}), "Next", "next", kGreen);

  // The rating prompt after the first completion of level 4: five stars,
  // then submit (shown by the first star); a thank-you card replaces the
  // prompt once it is sent.
  GameObject& rate = dialog(ui, canvas, "RateUsDialog", "", {640, 420});
  h.rateUsDialog = &root(rate);
  h.rateUsBox = &rate;
  // The dialog is built with an empty title, and its text component is fetched here so the caller
  // can set the wording. The name searched for comes from dialog(), so renaming RateUsDialog means
  // changing this string too.
  h.rateContent = rate.transform().find("RateUsDialogTitle")->gameObject().getComponent<engine::Text>();
  // Fully transparent and closed to raycasts, so the panel serves purely as a container for the
  // star buttons.
  h.rateStars = &ui.panel(rate, "Stars", Place::center({460, 90}, {0, 50}), Color(0, 0, 0, 0)).gameObject();
  h.rateStars->getComponent<engine::Image>()->raycastTarget = false;
  // Both sprites are handed out with the buttons so that a tap can repaint the row: filled up to
  // the chosen star, empty after it.
  h.starOn = sprite("star", 76, 76);
  h.starOff = sprite("star-empty", 76, 76);
  for (int i = 0; i < 5; ++i) {
    // Names count from 1 while rateStarButtons counts from 0, so RateStar4 is entry 3. The x
    // positions run from -176 to 176 in steps of 88, which leaves 12 units between stars 76 wide.
    engine::Button& star = ui.button(*h.rateStars, "RateStar" + std::to_string(i + 1),
                                     Place::center({76, 76}, {(static_cast<float>(i) - 2.0f) * 88.0f, 0}), "", nullptr, kGold);
    star.gameObject().getComponent<engine::Image>()->sprite = h.starOff;
    h.rateStarButtons.push_back(&star);
  }
  ui.text(rate, "RateBody", Place::center({580, 60}, {0, -30}), "Tap a star to rate the game.", 24,
          Color::rgb8(215, 222, 235));
  h.rateNotNow = &ui.button(rate, "RateNotNow", Place::row(0.28f, 40, {220, 72}), "Not now", nullptr, kGrey);
  h.rateSubmit = &iconButton(ui, rate, "RateSubmit", Place::row(0.70f, 40, {260, 72}), "Submit", "star", kGreen);
  h.rateSubmit->gameObject().setActive(false);
  // A child of the backdrop, beside the rating box and not inside it. The caller can then hide
  // rateUsBox and show this card while the same backdrop keeps the screen dimmed.
  GameObject& thanks = ui.panel(*h.rateUsDialog, "ThanksBox", Place::center({560, 240}), kPanel).gameObject();
  ui.text(thanks, "ThanksTitle", Place::center({520, 60}, {0, 58}), "<b>Thank you!</b>", 40, kGold);
  ui.text(thanks, "ThanksBody", Place::center({520, 40}, {0, 8}), "Your rating helps us a lot.", 24, Color::white());
  h.rateThanksOk = &ui.button(thanks, "ThanksOk", Place::row(0.5f, 22, {200, 64}), "OK", nullptr, kGreen);
  thanks.setActive(false);
  h.rateThanks = &thanks;

  // Loading screen on top of everything for the first two seconds.
  engine::Image& loading = ui.panel(canvas, "LoadingScreen", Place::fill(), Color::rgb8(14, 18, 28));
  ui.text(loading.gameObject(), "LoadingTitle", Place::center({800, 80}, {0, 40}), "<b>STUNT DRIVE</b>", 64, kOrange);
  ui.text(loading.gameObject(), "LoadingText", Place::center({600, 40}, {0, -40}), "Loading...", 28, Color::white());
  h.loadingScreen = &loading.gameObject();
  // Starts hidden like the dialogs, so the caller has to switch it on at the start of the scene
  // and off again afterwards.
  h.loadingScreen->setActive(false);
  return h;
}

}  // namespace scenes
