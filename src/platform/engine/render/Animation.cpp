/*
 * Keeps one State per clip and moves the object's transform along the clip that plays. play()
 * clears the playing flag of the others, rewinds the chosen clip and writes its first pose at
 * once; update() then advances the clock of each playing state, wraps or ends it, and hands it to
 * apply(), which samples the clip and sets the transform.
 */
#include "platform/engine/render/Animation.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"

namespace engine {

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  // Only the clip pointer is swapped, so the state's time and playing flag carry over as well as
  // its speed, and a State& held by a caller stays valid.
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
  State* target = find(name);
  if (!target) {
    spdlog::warn("Animation on '{}': no clip named '{}'", gameObject().name(), name);
    return false;
  }
  for (auto& s : states_) s->playing = false;
  target->playing = true;
  // Playing a clip that is already running restarts it, since its time is reset here too.
  target->time = target->speed < 0.0f ? target->clip->length : 0.0f;
  apply(*target);
  return true;
}

bool Animation::play() { return !states_.empty() && play(states_.front()->clip->name); }

void Animation::stop() {
  for (auto& s : states_) s->playing = false;
}

void Animation::stop(std::string_view name) {
  if (State* s = find(name)) s->playing = false;
}

bool Animation::isPlaying() const {
  for (const auto& s : states_) {
    if (s->playing) return true;
  }
  return false;
}

bool Animation::isPlaying(std::string_view name) const {
  const State* s = find(name);
  return s && s->playing;
}

Animation::State& Animation::operator[](std::string_view name) {
  State* s = find(name);
  if (!s) throw std::out_of_range("Animation on '" + gameObject().name() + "': no clip named '" + std::string(name) + "'");
  return *s;
}

bool Animation::setSpeed(std::string_view name, float speed) {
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
  const float dt = engine().time().deltaTime();
  for (auto& sp : states_) {
    State& s = *sp;
    if (!s.playing) continue;
    const float length = s.clip->length;
    s.time += dt * s.speed;
    // A clip of zero length is treated as Once whatever its wrap, which keeps a zero divisor away
    // from the fmod calls below.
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
        // Handles backward play and steps longer than a clip. fmod keeps the sign of its first
        // argument: with length 2, a time of -0.3 stays -0.3 and becomes 1.7 after the correction.
        s.time = std::fmod(s.time, length);
        if (s.time < 0.0f) s.time += length;
      }
    } else {
      s.time = std::fmod(s.time, 2.0f * length);
      if (s.time < 0.0f) s.time += 2.0f * length;
    }
    // Also runs in the frame where a clip has just ended, so the exact end pose gets written.
    apply(s);
  }
}

void Animation::apply(const State& s) {
  if (culling == Culling::WhenDrawn && !engine().framesDrawn()) return;
  const AnimationClip& clip = *s.clip;
  float t = s.time;
  // Ping-pong keeps time in 0..2*length; the second half plays backwards.
  if (clip.wrap == AnimationClip::Wrap::PingPong && t > clip.length) t = 2.0f * clip.length - t;
  if (!clip.positionKeys.empty()) transform().setLocalPosition(clip.samplePosition(t));
  if (!clip.rotationKeys.empty()) transform().setLocalRotation(clip.sampleRotation(t));
  if (!clip.scaleKeys.empty()) transform().setLocalScale(clip.sampleScale(t));
}

}  // namespace engine
