/*
 * Builds up one run at a time in run_, from begin(), called as the gameplay scene is about to be
 * built, to finish(). In between, the engine's hooks append to it: frame lengths, step inputs with
 * their hashes, the named button's changes and the poses. Presses on controls arrive separately,
 * through the click feed's listener. The race clock found in afterUpdate() sets the time base for
 * the poses in endFrame(), which also watches for the end of the run. finish() empties run_ first
 * and then passes the recording on as one shared, constant object.
 */
#include "game/replay/RunRecorder.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/replay/BestTimes.h"
#include "game/replay/ControlPath.h"
#include "game/replay/RecordingWriter.h"
#include "game/replay/StateHash.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/ClickFeed.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/vehicle_kit/OnScreenInput.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace replay {
namespace {

/// Real seconds the end screen stays up before the recording closes: the
/// coin count-up has run by then.
constexpr double kEndSettleSeconds = 1.5;
/// The named game button that rights an overturned car.
constexpr const char* kResetButton = "Reset Rotation";

/// The stored values a level run reads, besides the selection itself.
std::vector<std::string> keysRead(int vehicle, int colour, int decal) {
  // Put together for each run, because the last two keys depend on the chosen vehicle, paint and
  // decal.
  return {"Selected_level",
          "selectedCar",
          kBalanceKey,
          "rateDialoug_show",
          "FirstTimeTone",
          "ConsentAccepted",
          "ConsentGiven",
          // The ownership keys of the paint and decal.
          GameConstant::colorStatusKey(vehicle, colour),
          GameConstant::decleStatusKey(vehicle, decal)};
}

}  // namespace

RunRecorder::RunRecorder(engine::Engine& engine) : engine_(engine) {
  engine_.service<engine::ClickFeed>().listener = [this](engine::Selectable& w) { clicked(w); };
}

RunRecorder::~RunRecorder() = default;

std::optional<double> RunRecorder::clockSeconds() const {
  if (!run_ || !clockStart_) return std::nullopt;
  return engine_.time().time() - *clockStart_;
}

void RunRecorder::beforeSceneBuild(int buildIndex) {
  // Building the gameplay scene again closes the old run before a new one begins; building another
  // scene only closes it. enabled is read just at the start, so clearing it during a run does not
  // cut that run short.
  if (run_) finish();
  if (buildIndex == GameConstant::kGameplayScene && enabled) begin();
}

void RunRecorder::begin() {
  engine::Store& store = engine_.store();
  // Filled in locally and moved into run_ only after the checks, so an early return leaves no
  // half-started run behind.
  RunRecording r;
  r.buildVersion = buildVersion;
  r.mode = GameConstant::selectedMode;
  r.level = store.getInt("Selected_level", 1);
  r.vehicle = store.getInt("selectedCar", 0);
  if (r.mode < 0 || r.mode > 1 || r.level < 1 || r.level > 999 || r.vehicle < 0 || r.vehicle > 6 ||
      GameConstant::Color_No < 0 || GameConstant::Color_No > 255 || GameConstant::Decle_No < 0 || GameConstant::Decle_No > 255) {
    spdlog::warn("Run not recorded: mode {}, level {}, vehicle {} is not a run a recording can hold", r.mode, r.level, r.vehicle);
    return;
  }
  // With no identify callback set, the level counts as unknown and the run is not recorded.
  const std::optional<LevelIdentity> level = identify ? identify(r.mode, r.level) : std::nullopt;
  if (!level) {
    spdlog::info("Run not recorded: no level file for mode {} level {}", r.mode, r.level);
    return;
  }
  r.levelHash = level->hash;
  r.levelName = level->name;
  // The frame count in this state is the zero point from which event() numbers the run's frames,
  // so it has to be taken before the first frame is counted.
  r.start.clock = engine_.time().state();
  auto& adService = engine_.service<ads::AdMediationService>();
  r.start.ads = adService.state();
  r.start.rewardedVideoFill = adService.settings().rewardedVideoFill;
  r.start.interstitialFill = adService.settings().interstitialFill;
  r.start.colour = GameConstant::Color_No;
  r.start.decal = GameConstant::Decle_No;
  for (const std::string& key : keysRead(r.vehicle, r.start.colour, r.start.decal)) {
    // A key the store lacks is left out, not written as 0, which keeps a missing value distinct
    // from a stored zero.
    if (store.hasKey(key)) r.start.store.push_back({key, store.getInt(key, 0)});
  }
  // Read before the run can change the wallet; every state hash of the run is given this same
  // balance.
  startBalance_ = store.getInt(kBalanceKey, 0);
  // These are left over from the previous run. input_ is cleared too, so that beginFrame() looks
  // up the component of the new scene.
  clockStart_.reset();
  nextPose_ = 0;
  endSeen_ = -1;
  input_ = {};
  run_ = std::move(r);
  if (!lastRunFile.empty() || keepBestTimes) engine_.service<RecordingWriter>().prepare();
  spdlog::debug("Recording the run of mode {} level {}", run_->mode, run_->level);
}

void RunRecorder::beginFrame() {
  if (!run_) return;
  // One entry for each frame; the player ends its replay by the length of this list.
  run_->frameSeconds.push_back(engine_.time().unscaledDeltaSeconds());
  // Tried each frame until the vehicle menu is there. Steps taken before that record zero for
  // everything but the tilt.
  if (!input_ && VehicleMenu::VM) input_ = VehicleMenu::VM->gameObject().getComponent<vehicle::OnScreenInput>();
}

void RunRecorder::beforeFixedStep() {
  if (!run_) return;
  const std::size_t k = run_->steps.size();
  // k steps are complete at this point and the new one is not yet stored. At k = 50 the hash
  // covers the first 50 steps and lands at index 0; at k = 500 the tenth hash is stored and onHash
  // is called for the first time.
  if (k > 0 && k % kHashInterval == 0) {
    const std::uint64_t h = stateHash(engine_, startBalance_);
    run_->stepHashes.push_back(h);
    if (onHash && k % (kHashInterval * 10) == 0) onHash(static_cast<std::uint32_t>(k), h);
  }
  StepInput s;
  if (const vehicle::OnScreenInput* in = input_.get()) {
    s.throttle = in->throttle;
    s.brake = in->brake;
    s.steering = in->steering;
    s.handBrake = in->ebrake;
    s.nitrous = in->boost;
  }
  s.tilt = engine_.service<engine::Input>().acceleration().x;
  run_->steps.push_back(s);
}

void RunRecorder::afterUpdate() {
  if (!run_) return;
  const engine::Input& input = engine_.service<engine::Input>();
  // The button is read in the frame's update: giving it back at the frame's
  // start is the same to the game.
  if (input.getButtonDown(kResetButton)) event(ControlEvent::Kind::ButtonDown, engine::FramePhase::BeginFrame, false, kResetButton);
  // This can land behind presses of later phases in the same frame. That does no harm, because the
  // player picks a frame's events by phase and needs only the frames in order.
  if (input.getButtonUp(kResetButton)) event(ControlEvent::Kind::ButtonUp, engine::FramePhase::BeginFrame, false, kResetButton);
  GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
  // A handler that belongs to another scene must not start this run's clock or set its time.
  if (!c || &c->gameObject().scene() != &engine_.activeScene()) return;
  if (c->IsGameStarted && !c->level_complete_or_fail_event && !clockStart_) {
    // Goes back to the start of the frame in which the game was first seen running: at time 12.02
    // with a delta of 0.02 the clock starts at 12.00, and a pose taken at the end of that frame
    // has time 0.02.
    clockStart_ = engine_.time().time() - engine_.time().deltaTime();
  }
  // The run's time is the controller's, the one the results and the medals
  // go by: it stands still under a full-screen ad and once the run is decided.
  run_->runSeconds = c->runTime();
}

void RunRecorder::endFrame() {
  if (!run_) return;
  GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
  if (!c || &c->gameObject().scene() != &engine_.activeScene()) return;
  const vehicle::VehicleRoot* car = VehicleMenu::VM ? VehicleMenu::VM->vp.get() : nullptr;
  if (clockStart_ && car && car->gameObject().activeInHierarchy()) {
    const float t = static_cast<float>(engine_.time().time() - *clockStart_);
    // nextPose_ starts at 0, so the first frame with a running clock and an active car gives a
    // pose. A long frame gives one pose, not several: at t = 0.35 with 0.1 due, one is stored and
    // the next falls due at 0.4.
    if (t >= nextPose_) {
      run_->poses.push_back({t, car->transform().position(), car->transform().rotation()});
      while (nextPose_ <= t) nextPose_ += kPoseInterval;
    }
  }
  if (!c->level_complete_or_fail_event) return;
  const bool completed = c->LevelCompleteCanvas && c->LevelCompleteCanvas->activeInHierarchy();
  const bool failed = c->level_fail && c->level_fail->activeInHierarchy();
  // The event flag alone is not enough: the settling time counts from when a panel is really on
  // screen.
  if (!completed && !failed) return;
  // -1 means no panel has been seen. The outcome and the stars are fixed once, on the first frame
  // that shows one, and completion wins if both are up.
  if (endSeen_ < 0) {
    endSeen_ = engine_.time().unscaledTime();
    run_->outcome = completed ? RunOutcome::Completed : RunOutcome::Failed;
    // A respawnCount of 1 gives 3 stars, 2 gives 2, and any other value, 0 included, gives 1.
    if (completed) run_->stars = GameConstant::respawnCount == 1 ? 3 : GameConstant::respawnCount == 2 ? 2 : 1;
  }
  // Measured in unscaled time, so it still passes if the game is frozen. The small addition keeps
  // rounding from costing a frame: 1.4999999995 s counts as 1.5.
  if (engine_.time().unscaledTime() - endSeen_ + 1e-9 >= kEndSettleSeconds) finish();
}

void RunRecorder::finish() {
  if (!run_) return;
  RunRecording r = std::move(*run_);
  // Emptied before anything is handed out, so callbacks find recording() false and a nested
  // finish() returns at once.
  run_.reset();
  r.finalHash = stateHash(engine_, startBalance_);
  // Only a finished run has a time to keep.
  if (r.outcome != RunOutcome::Completed) r.runSeconds = 0;
  spdlog::info("Run recorded: mode {} level {}, {} frames, {} steps, {} presses, {} poses (game time {:.2f} s)", r.mode,
               r.level, r.frameSeconds.size(), r.steps.size(), r.events.size(), r.poses.size(), engine_.time().time());
  // The writer, the best times and last() are all given this one object. It is constant, so none
  // of them can change it for the others.
  auto run = std::make_shared<const RunRecording>(std::move(r));
  // Set before the callbacks, so that onFinished already gets this run from last().
  last_ = run;
  if (!lastRunFile.empty()) {
    engine_.service<RecordingWriter>().write(lastRunFile, run, [](const std::string& error) {
      if (!error.empty()) spdlog::warn("The run's recording was not kept: {}", error);
    });
  }
  if (keepBestTimes) engine_.service<BestTimes>().offer(run);
  if (onFinished) onFinished(*run);
}

void RunRecorder::clicked(engine::Selectable& widget) {
  if (!run_) return;
  const engine::GameObject& object = widget.gameObject();
  const bool persistent = &object.scene() == &engine_.persistentScene();
  // Only the persistent and the active scene can be named in an event, since the replay looks
  // controls up in one of those two.
  if (!persistent && &object.scene() != &engine_.activeScene()) return;
  const engine::FramePhase phase = engine_.phase();
  // The pointer leads into the events vector and holds only until the next event is added, so it
  // is used up within this call.
  ControlEvent* press = event(ControlEvent::Kind::Click, phase, persistent, controlPath(object));
  // A key on a dialog presses from the middle of the update pass: the
  // components after the presser see the press in this frame, and so must
  // they in the replay.
  const engine::Component* presser = engine_.runningComponent();
  // Presses outside these two passes need no source; their phase is enough to place them.
  if (!press || !presser || (phase != engine::FramePhase::Update && phase != engine::FramePhase::LateUpdate)) return;
  const engine::GameObject& by = presser->gameObject();
  const auto& components = by.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i].get() != presser) continue;
    // The index tells apart several components on one object, and the player checks it against the
    // component whose callback has just run.
    press->source = PressSource{&by.scene() == &engine_.persistentScene(), controlPath(by), static_cast<std::uint16_t>(i)};
    return;
  }
}

ControlEvent* RunRecorder::event(ControlEvent::Kind kind, engine::FramePhase phase, bool persistent, std::string path) {
  // Frames are counted by the engine, which counts a frame before any
  // service's beginFrame: a press between frames belongs to the frame after.
  const std::uint64_t counted = engine_.time().frameCount() - run_->start.clock.frameCount;
  // Inside a frame the count is at least 1. Without this test, a press from the frame in which the
  // scene was built would make counted - 1 wrap round to a huge number.
  if (phase != engine::FramePhase::BetweenFrames && counted == 0) return nullptr;
  // If the run started at count 100, its first frame runs at count 101, so a press inside it gets
  // frame 0. A press between that frame and the next still sees 101 and gets frame 1.
  const std::uint64_t frame = phase == engine::FramePhase::BetweenFrames ? counted : counted - 1;
  run_->events.push_back({static_cast<std::uint32_t>(frame), phase, kind, persistent, std::move(path), std::nullopt});
  return &run_->events.back();
}

}  // namespace replay
