/*
 * Configures a running tween through a weak handle. Each call looks the record up afresh by id,
 * changes it only if it is still live, and the setters return the handle for chaining.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenPool.h"

namespace tween {

namespace {

// The lock ends on return, so the pointer relies on the TweenSystem still owning the pool; use it
// at once and do not store it.
TweenPool::Record* live(const std::weak_ptr<TweenPool>& pool, TweenId id) {
  auto p = pool.lock();
  return p ? p->find(id) : nullptr;
}

}  // namespace

bool Tween::running() const { return live(pool_, id_) != nullptr; }

Tween& Tween::setEase(Ease curve) {
  if (auto* r = live(pool_, id_)) r->ease = curve;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  // Once begun, the start value has been read and a delay is ignored. NaN fails the comparison and
  // becomes 0.
  if (auto* r = live(pool_, id_); r && !r->begun) r->delayLeft = seconds > 0.0f ? seconds : 0.0;
  return *this;
}

Tween& Tween::setTimeScale(float scale) {
  if (auto* r = live(pool_, id_)) r->timeScale = scale >= 0.0f ? scale : 0.0f;  // NaN fails the test too
  return *this;
}

Tween& Tween::setUseRealTime(bool real) {
  if (auto* r = live(pool_, id_)) r->realTime = real;
  return *this;
}

Tween& Tween::setOnUpdate(std::function<void()> fn) {
  if (auto* r = live(pool_, id_)) {
    r->onUpdate = std::move(fn);
    // Counted so that afterUpdate() can tell whether a running callback replaced or cleared
    // itself.
    ++r->onUpdateSets;
  }
  return *this;
}

Tween& Tween::setOnComplete(std::function<void()> fn) {
  if (auto* r = live(pool_, id_)) r->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::setTarget(engine::Object& target) {
  if (auto* r = live(pool_, id_)) {
    r->target = engine::Ref<engine::Object>(target);
    r->hasTarget = true;
  }
  return *this;
}

}  // namespace tween
