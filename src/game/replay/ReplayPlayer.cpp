/*
 * Plays a recorded run back by moving three cursors through it: frame_ over the frames, step_ over
 * the physics steps and event_ over the presses. The frame hooks each hand deliver() the phases
 * they cover, and beforeFixedStep() writes the driving inputs. A press made from a component's
 * callback takes another path, through afterCallback(), which notes its index so that the later
 * deliver() of the same frame skips it. endFrame() closes the frame, moves event_ past it and ends
 * the replay after the last one.
 */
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
  // hooked_ is left alone: a hook still set from an earlier replay is taken off by the next
  // endFrame().
  frame_ = step_ = event_ = 0;
  givenAtPresser_.clear();
}

void ReplayPlayer::stop() { recording_.reset(); }

ReplayPlayer::~ReplayPlayer() {
  // The hook's lambda holds this, so it must not outlive the player.
  if (hooked_) engine_.setAfterCallback(nullptr);
}

void ReplayPlayer::frameStarting() { deliver(engine::FramePhase::BetweenFrames, engine::FramePhase::BetweenFrames); }

void ReplayPlayer::beginFrame() {
  if (!recording_) return;
  // The scan stops at the first event of another frame, so it relies on the events being stored in
  // frame order.
  bool madeInPass = false;
  for (std::size_t i = event_; i < recording_->events.size() && recording_->events[i].frame == frame_; ++i) {
    madeInPass = madeInPass || recording_->events[i].source.has_value();
  }
  if (madeInPass) {
    engine_.setAfterCallback([this](engine::Component& c) { afterCallback(c); });
    hooked_ = true;
  }
  deliver(engine::FramePhase::BeginFrame, engine::FramePhase::BeginFrame);
}

// Presses whose presser was not there to make them are given back after its
// pass, as version 1 recordings have them.
void ReplayPlayer::afterUpdate() { deliver(engine::FramePhase::Physics, engine::FramePhase::AfterUpdate); }

void ReplayPlayer::afterCallback(engine::Component& c) {
  const engine::FramePhase phase = engine_.phase();
  for (std::size_t i = event_; recording_ && i < recording_->events.size() && recording_->events[i].frame == frame_; ++i) {
    const ControlEvent& e = recording_->events[i];
    if (!e.source || e.phase != phase || given(i)) continue;
    const engine::GameObject& by = c.gameObject();
    const auto& components = by.components();
    // The same object may carry several components, so the index must lead to c itself; an object
    // with fewer components than recorded is no match.
    if (e.source->component >= components.size() || components[e.source->component].get() != &c) continue;
    if ((&by.scene() == &engine_.persistentScene()) != e.source->persistent || controlPath(by) != e.source->path) continue;
    // Noted before the press is given, because the press may lead to play(), which clears the list
    // for a new recording.
    givenAtPresser_.push_back(i);
    give(ControlEvent(e));  // a copy: the press may end the replay
  }
}

bool ReplayPlayer::given(std::size_t event) const {
  for (std::size_t i : givenAtPresser_) {
    if (i == event) return true;
  }
  return false;
}

void ReplayPlayer::beforeFixedStep() {
  // Steps are counted over the whole run, not per frame. Once they run out, the inputs keep their
  // last values.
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
  // Only the sideways axis was recorded, so y and z keep what the device gave.
  input.setAcceleration({s.tilt, a.y, a.z});
}

void ReplayPlayer::endFrame() {
  // Never from inside the hook: it is only ever cleared here.
  if (hooked_) {
    engine_.setAfterCallback(nullptr);
    hooked_ = false;
  }
  if (!recording_) {
    givenAtPresser_.clear();
    return;
  }
  deliver(engine::FramePhase::LateUpdate, engine::FramePhase::EndOfFrame);
  givenAtPresser_.clear();
  while (event_ < recording_->events.size() && recording_->events[event_].frame <= frame_) ++event_;
  // With 3 recorded frames, the ends of frames 0 and 1 return here and the end of frame 2 goes on
  // to finish.
  if (++frame_ < recording_->frameSeconds.size()) return;
  // Dropped before onDone runs, so playing() is already false there and onDone may start another
  // recording.
  recording_.reset();
  if (onDone) onDone();
}

void ReplayPlayer::deliver(engine::FramePhase first, engine::FramePhase last) {
  if (!recording_) return;
  // By index: a press may load a scene or end the replay.
  for (std::size_t i = event_; recording_ && i < recording_->events.size() && recording_->events[i].frame == frame_; ++i) {
    // A copy, since giving the press may release the recording that holds it.
    const ControlEvent e = recording_->events[i];
    // The range test relies on FramePhase values growing in the order the phases run.
    if (e.phase >= first && e.phase <= last && !given(i)) give(e);
  }
}

// For the two button kinds, path holds the name of an input button, not a place in a scene. Only a
// click looks up a control, and when that fails or the control refuses, the replay warns and
// carries on.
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
