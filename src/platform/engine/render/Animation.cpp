/*
 * Keeps a clock for each named clip and writes the sampled pose to the object's transform.
 * update() goes through advance(), which moves the clocks and handles a clip's end or wrap, and
 * apply(), which writes the pose unless it is culled. When no frames are drawn, a WhenDrawn
 * animation stops updating, and behind_ and clocksAt_ record from when time is owed. play(),
 * stop(), setSpeed() and operator[] settle that through catchUp() first, so that a new speed does
 * not count for time already past.
 */
#include "platform/engine/render/Animation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"

namespace engine {

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  if (State* s = find(clip->name)) {
    s->clip = std::move(clip);
    return;
  }
  auto s = std::make_unique<State>();
  s->clip = std::move(clip);
  states_.push_back(std::move(s));
}

Animation::State* Animation::find(std::string_view name) {
  for (auto& s : states_) {
    if (s->clip->name == name) return s.get();
  }
  return nullptr;
}

const Animation::State* Animation::find(std::string_view name) const {
  for (const auto& s : states_) {
    if (s->clip->name == name) return s.get();
  }
  return nullptr;
}

bool Animation::play(std::string_view name) {
  catchUp();
  State* target = find(name);
  if (!target) {
    spdlog::warn("Animation on '{}': no clip named '{}'", gameObject().name(), name);
    return false;
  }
  // Clearing poseUnwritten as well keeps a clip that ended unseen from writing its final pose over
  // the new clip's when frames are drawn again.
  for (auto& s : states_) s->playing = s->poseUnwritten = false;
  target->playing = true;
  target->time = target->speed < 0.0f ? target->clip->length : 0.0f;
  apply(*target);
  return true;
}

bool Animation::play() { return !states_.empty() && play(states_.front()->clip->name); }

void Animation::stop() {
  catchUp();
  for (auto& s : states_) s->playing = false;
}

void Animation::stop(std::string_view name) {
  catchUp();
  if (State* s = find(name)) s->playing = false;
}

bool Animation::playingNow(const State& s) const {
  if (!s.playing) return false;
  const AnimationClip& clip = *s.clip;
  // Only a clip that can end needs the sum below, which leaves the state untouched: at 0.5 s into
  // a 2 s clip, with speed 1 and 3 s gone by, t is 3.5 and the clip is over.
  if (!behind_ || (clip.length > 0.0f && clip.wrap != AnimationClip::Wrap::Once)) return true;
  // A clip that plays once may have reached its end since the clocks stood still.
  const float t = s.time + static_cast<float>(engine().time().time() - clocksAt_) * s.speed;
  return s.speed >= 0.0f ? t < clip.length : t > 0.0f;
}

bool Animation::isPlaying() const {
  for (const auto& s : states_) {
    if (playingNow(*s)) return true;
  }
  return false;
}

bool Animation::isPlaying(std::string_view name) const {
  const State* s = find(name);
  return s && playingNow(*s);
}

Animation::State& Animation::operator[](std::string_view name) {
  catchUp();
  State* s = find(name);
  if (!s) throw std::out_of_range("Animation on '" + gameObject().name() + "': no clip named '" + std::string(name) + "'");
  return *s;
}

bool Animation::setSpeed(std::string_view name, float speed) {
  catchUp();
  State* s = find(name);
  if (!s) {
    spdlog::warn("Animation on '{}': no clip named '{}'", gameObject().name(), name);
    return false;
  }
  s->speed = speed;
  return true;
}

void Animation::start() {
  if (playAutomatically) play();
}

void Animation::update() {
  if (behind_) {
    // Frames are drawn again: the clocks jump to now, then tick as before.
    const float dt = static_cast<float>(engine().time().time() - clocksAt_);
    behind_ = false;
    // dt reaches up to now, this frame included, so deltaTime() must not be added as well.
    advance(std::max(dt, 0.0f), true);
    return;
  }
  const bool unseen = culling == Culling::WhenDrawn && !engine().framesDrawn();
  advance(engine().time().deltaTime(), !unseen);
  if (unseen) {
    behind_ = true;
    clocksAt_ = engine().time().time();
    skipUpdatesUntilFramesDrawn();
  }
}

void Animation::catchUp() {
  if (!behind_) return;
  const double now = engine().time().time();
  const float dt = static_cast<float>(now - clocksAt_);
  // behind_ stays set, since updates are still being skipped; moving clocksAt_ on keeps the same
  // stretch of time from being counted twice.
  clocksAt_ = now;
  if (dt > 0.0f) advance(dt, false);
}

void Animation::advance(float dt, bool pose) {
  for (auto& sp : states_) {
    State& s = *sp;
    if (!s.playing) {
      if (pose && s.poseUnwritten) apply(s);
      continue;
    }
    const float length = s.clip->length;
    s.time += dt * s.speed;
    // A looping clip with no length is treated as one that plays once; fmod by zero would make its
    // time NaN.
    const bool loops = length > 0.0f && s.clip->wrap != AnimationClip::Wrap::Once;
    if (!loops) {
      // Done when it runs into the end it is heading for; it holds that pose.
      if (s.speed >= 0.0f && s.time >= length) {
        s.time = length;
        s.playing = false;
      } else if (s.speed < 0.0f && s.time <= 0.0f) {
        s.time = 0.0f;
        s.playing = false;
      }
    } else if (s.clip->wrap == AnimationClip::Wrap::Loop) {
      // A frame's step passes the end at most once: one subtraction is
      // exact there and gives what fmod gives, at a fraction of its cost.
      if (s.time >= length && s.time < 2.0f * length) {
        s.time -= length;
      } else if (s.time < 0.0f || s.time >= length) {
        // fmod keeps the sign of its first operand: with length 2, -4.5 gives -0.5, and adding the
        // length gives 1.5.
        s.time = std::fmod(s.time, length);
        if (s.time < 0.0f) s.time += length;
      }
    } else {
      // One round trip is twice the length: with length 2, time 5 wraps to 1 and -1 to 3, which
      // apply() samples at 2 * 2 - 3 = 1.
      s.time = std::fmod(s.time, 2.0f * length);
      if (s.time < 0.0f) s.time += 2.0f * length;
    }
    if (pose) {
      apply(s);
    } else if (!s.playing) {
      s.poseUnwritten = true;
    }
  }
}

void Animation::apply(State& s) {
  if (culling == Culling::WhenDrawn && !engine().framesDrawn()) {
    // A playing clip needs no mark, because advance() poses it anyway once frames are drawn; an
    // ended one would otherwise lose its last pose.
    if (!s.playing) s.poseUnwritten = true;
    return;
  }
  s.poseUnwritten = false;
  const AnimationClip& clip = *s.clip;
  float t = s.time;
  // Ping-pong keeps time in 0..2*length; the second half plays backwards.
  if (clip.wrap == AnimationClip::Wrap::PingPong && t > clip.length) t = 2.0f * clip.length - t;
  if (!clip.positionKeys.empty()) transform().setLocalPosition(clip.samplePosition(t));
  if (!clip.rotationKeys.empty()) transform().setLocalRotation(clip.sampleRotation(t));
  if (!clip.scaleKeys.empty()) transform().setLocalScale(clip.sampleScale(t));
}

}  // namespace engine
