#include "game/replay/ReplayPlayer.h"

#include <spdlog/spdlog.h>

#include "game/replay/ControlPath.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/vehicle_kit/OnScreenInput.h"

namespace replay {

void ReplayPlayer::play(std::shared_ptr<const RunRecording> recording) {
  recording_ = std::move(recording);
  frame_ = step_ = event_ = 0;
}

void ReplayPlayer::stop() { recording_.reset(); }

void ReplayPlayer::frameStarting() { deliver(engine::FramePhase::BetweenFrames, engine::FramePhase::BetweenFrames); }

void ReplayPlayer::beginFrame() { deliver(engine::FramePhase::BeginFrame, engine::FramePhase::BeginFrame); }

void ReplayPlayer::afterUpdate() { deliver(engine::FramePhase::Physics, engine::FramePhase::AfterUpdate); }

void ReplayPlayer::beforeFixedStep() {
  if (!recording_ || step_ >= recording_->steps.size()) return;
  const StepInput& s = recording_->steps[step_++];
  if (VehicleMenu::VM) {
    if (auto* in = VehicleMenu::VM->gameObject().getComponent<vehicle::OnScreenInput>()) {
      in->throttle = s.throttle;
      in->brake = s.brake;
      in->steering = s.steering;
      in->ebrake = s.handBrake;
      in->boost = s.nitrous;
    }
  }
  engine::Input& input = engine_.service<engine::Input>();
  const glm::vec3 a = input.acceleration();
  input.setAcceleration({s.tilt, a.y, a.z});
}

void ReplayPlayer::endFrame() {
  if (!recording_) return;
  deliver(engine::FramePhase::LateUpdate, engine::FramePhase::EndOfFrame);
  while (event_ < recording_->events.size() && recording_->events[event_].frame <= frame_) ++event_;
  if (++frame_ < recording_->frameSeconds.size()) return;
  recording_.reset();
  if (onDone) onDone();
}

void ReplayPlayer::deliver(engine::FramePhase first, engine::FramePhase last) {
  if (!recording_) return;
  // By index: a press may load a scene or end the replay.
  for (std::size_t i = event_; recording_ && i < recording_->events.size() && recording_->events[i].frame == frame_; ++i) {
    const ControlEvent e = recording_->events[i];
    if (e.phase >= first && e.phase <= last) give(e);
  }
}

void ReplayPlayer::give(const ControlEvent& e) {
  engine::Input& input = engine_.service<engine::Input>();
  switch (e.kind) {
    case ControlEvent::Kind::ButtonDown:
      input.pressButton(e.path);
      return;
    case ControlEvent::Kind::ButtonUp:
      input.releaseButton(e.path);
      return;
    case ControlEvent::Kind::Click:
      break;
  }
  engine::GameObject* control = findControl(e.persistent ? engine_.persistentScene() : engine_.activeScene(), e.path);
  bool done = false;
  if (control) {
    if (auto* b = control->getComponent<engine::Button>()) done = b->click();
    else if (auto* t = control->getComponent<engine::Toggle>()) done = t->click();
  }
  if (!done) spdlog::warn("Replay: frame {}: {} {} could not be pressed; the run goes its own way from here", e.frame,
                          e.path, control ? "is there but" : "is not there and");
}

}  // namespace replay
