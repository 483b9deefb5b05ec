/*
 * Creates tweens and advances them once a frame. The public functions wrap a target value in a
 * track, which knows how to read the start and write a value, and add() files it as a record in
 * the pool shared with the handles. afterUpdate() then takes each record through its delay,
 * begin(), eased writes and callbacks. Ending a tween only sets its ended flag, which hides it
 * from lookups at once; the record itself is freed when the pass is over.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Guard.h"
#include "platform/tween/TweenPool.h"

namespace tween {

namespace {

constexpr std::string_view kLogName = "Tween";

// Runs a getter or setter in the guard; false when it threw (already logged).
template <class Fn>
bool attempt(std::string_view what, Fn&& fn) {
  // Set only after fn() returns, so an exception stopped by the guard leaves it false. The tracks
  // pass this result on, and afterUpdate() ends the tween on false.
  bool ok = false;
  engine::guarded(kLogName, what, [&] {
    fn();
    ok = true;
  });
  return ok;
}

class PositionTrack final : public TweenTrack {
public:
  PositionTrack(engine::Transform& t, glm::vec3 to, bool local) : transform_(t), to_(to), local_(local) {}
  bool begin() override {
    // The tween may be tied to another object than the transform it moves.
    if (!transform_) return false;
    from_ = local_ ? transform_->localPosition() : transform_->position();
    return true;
  }
  bool write(float eased, bool atEnd) override {
    if (!transform_) return false;
    // The last write uses to_ itself, because the interpolation could miss it by a rounding error.
    const glm::vec3 p = atEnd ? to_ : from_ + (to_ - from_) * eased;
    if (local_) transform_->setLocalPosition(p);
    else transform_->setPosition(p);
    return true;
  }

private:
  engine::Ref<engine::Transform> transform_;
  glm::vec3 from_{0.0f};
  glm::vec3 to_;
  bool local_;
};

class RotationTrack final : public TweenTrack {
public:
  // Normalised here because slerp expects unit quaternions and the last frame writes to_ as it
  // stands.
  RotationTrack(engine::Transform& t, glm::quat to, bool local)
      : transform_(t), to_(glm::normalize(to)), local_(local) {}
  bool begin() override {
    if (!transform_) return false;
    from_ = local_ ? transform_->localRotation() : transform_->rotation();
    return true;
  }
  bool write(float eased, bool atEnd) override {
    if (!transform_) return false;
    // glm::slerp flips the sign of one end when needed, so it takes the short way.
    const glm::quat q = atEnd ? to_ : glm::slerp(from_, to_, eased);
    if (local_) transform_->setLocalRotation(q);
    else transform_->setRotation(q);
    return true;
  }

private:
  engine::Ref<engine::Transform> transform_;
  glm::quat from_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat to_;
  bool local_;
};

class FloatTrack final : public TweenTrack {
public:
  FloatTrack(std::function<float()> get, std::function<void(float)> set, float to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}
  bool begin() override {
    // Without a getter the tween starts at its end value, so it writes that same value throughout.
    return attempt("getter", [&] { from_ = get_ ? get_() : to_; });
  }
  bool write(float eased, bool atEnd) override {
    const float v = atEnd ? to_ : from_ + (to_ - from_) * eased;
    return attempt("setter", [&] {
      if (set_) set_(v);
    });
  }

private:
  std::function<float()> get_;
  std::function<void(float)> set_;
  float from_ = 0.0f;
  float to_;
};

class IntTrack final : public TweenTrack {
public:
  IntTrack(std::function<int()> get, std::function<void(int)> set, int to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}
  bool begin() override {
    return attempt("getter", [&] { from_ = get_ ? get_() : to_; });
  }
  bool write(float eased, bool atEnd) override {
    // The difference of two ints may not fit an int: -2000000000 to 2000000000 spans 4000000000,
    // which a double holds exactly.
    const double span = static_cast<double>(to_) - static_cast<double>(from_);
    // From 0 to 10 at eased 0.25 the value is 2.5, which lround takes away from zero to 3.
    const int v = atEnd ? to_ : static_cast<int>(std::lround(static_cast<double>(from_) + span * eased));
    return attempt("setter", [&] {
      if (set_) set_(v);
    });
  }

private:
  std::function<int()> get_;
  std::function<void(int)> set_;
  int from_ = 0;
  int to_;
};

// Accumulated frame deltas are floats; without slack a 1 s tween at 60 frames
// a second could need a 61st frame for a rounding error.
constexpr double kEndSlack = 1e-6;

}  // namespace

// The handles hold this pool weakly, so they go dead when the system is destroyed.
TweenSystem::TweenSystem(engine::Scene& scene) : scene_(scene), pool_(std::make_shared<TweenPool>()) {}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::of(engine::Scene& scene) { return scene.sceneSystem<TweenSystem>(); }

TweenSystem& TweenSystem::of(const engine::Component& component) {
  return component.gameObject().scene().sceneSystem<TweenSystem>();
}

Tween TweenSystem::move(engine::Transform& transform, glm::vec3 to, float seconds) {
  return add(std::make_unique<PositionTrack>(transform, to, false), seconds, &transform);
}

Tween TweenSystem::moveLocal(engine::Transform& transform, glm::vec3 to, float seconds) {
  return add(std::make_unique<PositionTrack>(transform, to, true), seconds, &transform);
}

Tween TweenSystem::rotate(engine::Transform& transform, glm::quat to, float seconds) {
  return add(std::make_unique<RotationTrack>(transform, to, false), seconds, &transform);
}

Tween TweenSystem::rotateLocal(engine::Transform& transform, glm::quat to, float seconds) {
  return add(std::make_unique<RotationTrack>(transform, to, true), seconds, &transform);
}

Tween TweenSystem::valueFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
  return add(std::make_unique<FloatTrack>(std::move(get), std::move(set), to), seconds, nullptr);
}

Tween TweenSystem::valueInt(std::function<int()> get, std::function<void(int)> set, int to, float seconds) {
  return add(std::make_unique<IntTrack>(std::move(get), std::move(set), to), seconds, nullptr);
}

// Appending with a rising id keeps the records sorted, which the binary search in
// TweenPool::find() depends on.
Tween TweenSystem::add(std::unique_ptr<TweenTrack> track, float seconds, engine::Object* target) {
  auto r = std::make_unique<TweenPool::Record>();
  r->id = pool_->nextId++;
  r->track = std::move(track);
  if (target) {
    r->target = engine::Ref<engine::Object>(target);
    r->hasTarget = true;
  }
  r->duration = seconds > 0.0f ? seconds : 0.0;  // NaN too
  // afterUpdate() skips the record while the frame count still equals this, so a tween created
  // before this frame's pass also waits for the next one.
  r->createdFrame = scene_.engine().time().frameCount();
  const TweenId id = r->id;
  pool_->records.push_back(std::move(r));
  return Tween(pool_, id);
}

// Only marks the record. Erasing it here would shift the indices and free the record under
// afterUpdate() when a callback does the killing.
void TweenSystem::kill(TweenId id) {
  if (auto* r = pool_->find(id)) r->ended = true;
}

std::size_t TweenSystem::killTarget(const engine::Object& target) {
  std::size_t n = 0;
  for (auto& r : pool_->records) {
    // Ended records stay in the pool until the next cleanup, so they must be passed over to keep
    // the count right.
    if (!r->ended && r->hasTarget && r->target.get() == &target) {
      r->ended = true;
      ++n;
    }
  }
  return n;
}

bool TweenSystem::isRunning(TweenId id) const { return pool_->find(id) != nullptr; }

bool TweenSystem::isTweening(const engine::Object& target) const {
  return std::any_of(pool_->records.begin(), pool_->records.end(),
                     [&](const auto& r) { return !r->ended && r->hasTarget && r->target.get() == &target; });
}

std::size_t TweenSystem::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(pool_->records.begin(), pool_->records.end(), [](const auto& r) { return !r->ended; }));
}

void TweenSystem::afterUpdate() {
  const engine::Time& time = scene_.engine().time();
  const std::uint64_t frame = time.frameCount();
  // Records are reached by index and owned through unique_ptr, so callbacks may
  // create tweens (they start next frame) or kill any tween, this one included.
  const std::size_t n = pool_->records.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A callback that adds a tween may reallocate the vector, but this reference is to the record
    // on the heap, which stays put until the erase after the loop.
    TweenPool::Record& r = *pool_->records[i];
    if (r.ended || r.createdFrame == frame) continue;
    // An empty target alone proves nothing, since value tweens may never have had one; hasTarget
    // tells a lost target from none.
    if (r.hasTarget && !r.target) {
      r.ended = true;
      continue;
    }

    double dt = r.realTime ? time.unscaledDeltaTime() : time.deltaTime();
    if (r.delayLeft > 0) {
      // The delay is counted before timeScale is applied. With 0.010 s left and a 0.016 s frame,
      // delayLeft becomes -0.006 and the tween advances by the remaining 0.006 s.
      r.delayLeft -= dt;
      if (r.delayLeft > 0) continue;
      dt = -r.delayLeft;  // the part of this frame after the delay ran out
      r.delayLeft = 0;
    }
    if (!r.begun) {
      // Set before begin() runs, so a getter that calls setDelay() on its own tween can no longer
      // postpone it.
      r.begun = true;
      if (!r.track->begin()) {
        r.ended = true;
        continue;
      }
    }

    r.elapsed += dt * r.timeScale;
    // A zero duration counts as ended here, which also keeps the division below from dividing by
    // zero.
    const bool atEnd = r.elapsed + kEndSlack >= r.duration;
    const float progress = atEnd ? 1.0f : static_cast<float>(r.elapsed / r.duration);
    // A float going from 0 to 10 over 1 s, 0.25 s in with OutQuad, has eased progress 0.25 * 1.75
    // = 0.4375 and is written as 4.375.
    if (!r.track->write(ease(r.ease, progress), atEnd)) {
      r.ended = true;
      continue;
    }
    if (r.onUpdate) {
      // Held apart while it runs: the callback may set a new onUpdate on its
      // own tween, which must not free the one that is running.
      std::function<void()> running = std::move(r.onUpdate);
      r.onUpdate = nullptr;
      const std::uint64_t sets = r.onUpdateSets;
      engine::guarded(kLogName, "onUpdate", running);
      // An unchanged count means the callback left its own setting alone, so it is put back.
      // Otherwise the new one stays, even if it is empty because the callback cleared itself.
      if (r.onUpdateSets == sets) r.onUpdate = std::move(running);
    }
    // The setter or onUpdate may have killed the tween during its last frame, and then onComplete
    // must not run.
    if (atEnd && !r.ended) {
      // Marked before the callback, so running() is already false inside onComplete, and
      // setOnComplete() can't find the record and replace the function while it executes.
      r.ended = true;
      if (r.onComplete) engine::guarded(kLogName, "onComplete", r.onComplete);
    }
  }
  // Erasing keeps the order of the survivors, so ids stay sorted for find(). Tweens that callbacks
  // added and then killed in this pass go too.
  std::erase_if(pool_->records, [](const auto& r) { return r->ended; });
}

}  // namespace tween
