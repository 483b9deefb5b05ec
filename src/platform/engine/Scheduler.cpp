#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Time.h"

namespace engine {

Scheduler::~Scheduler() {
  for (auto& r : running_) {
    if (r.handle) r.handle.destroy();
  }
}

void Scheduler::start(Component& owner, Sequence sequence) {
  auto h = sequence.release();
  if (!h) return;
  running_.push_back({&owner, h});
  // The sequence runs at once up to its first wait. The vector may grow while
  // it runs (it may start other sequences), so step it by index.
  const std::size_t index = running_.size() - 1;
  ++sweeping_;
  step(running_[index]);
  --sweeping_;
  compact();
}

void Scheduler::step(Running& r) {
  Component* owner = r.owner;
  auto h = r.handle;
  h.promise().wait = {};
  h.resume();  // r may dangle from here on: the vector can reallocate.
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (...) {
      reportCurrentException(owner->className(), "sequence");
    }
  }
  // Find the entry again by handle.
  for (auto& e : running_) {
    if (e.handle == h) {
      if (h.done() || h.promise().error) e.dead = true;
      break;
    }
  }
}

void Scheduler::stopSequences(const Component& owner) {
  for (auto& r : running_) {
    if (r.owner == &owner) r.dead = true;
  }
  compact();
}

bool Scheduler::hasSequences(const Component& owner) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const Running& r) { return r.owner == &owner && !r.dead; });
}

void Scheduler::invoke(Component& owner, std::function<void()> fn, double delay, double interval,
                       bool repeating, std::string name) {
  delayed_.push_back({&owner, std::move(fn), time_.time() + std::max(0.0, delay), std::max(0.0, interval),
                      repeating, std::move(name)});
}

void Scheduler::cancelInvokes(const Component& owner, std::string_view name) {
  for (auto& d : delayed_) {
    if (d.owner == &owner && (name.empty() || d.name == name)) d.dead = true;
  }
  compact();
}

bool Scheduler::isInvoking(const Component& owner) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const Delayed& d) { return d.owner == &owner && !d.dead; });
}

bool Scheduler::waitOver(const SequenceWait& w, bool physicsStep) const {
  // Clock comparisons allow for the rounding of summed frame deltas.
  constexpr double kSlack = 1e-9;
  using K = SequenceWait::Kind;
  switch (w.kind) {
    case K::NextPhysicsStep:
      return physicsStep && time_.physicsStepCount() > w.fromStep;
    case K::None:
    case K::NextFrame:
      return !physicsStep && time_.frameCount() > w.fromFrame;
    case K::GameSeconds:
      return !physicsStep && time_.frameCount() > w.fromFrame && time_.time() + kSlack >= w.until;
    case K::RealSeconds:
      return !physicsStep && time_.frameCount() > w.fromFrame && time_.unscaledTime() + kSlack >= w.until;
  }
  return false;
}

void Scheduler::resumeAfterPhysicsStep() { resumeWaitsOver(true); }

void Scheduler::resumeFrameWaits() { resumeWaitsOver(false); }

void Scheduler::resumeWaitsOver(bool physicsStep) {
  ++sweeping_;
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!running_[i].dead && waitOver(running_[i].handle.promise().wait, physicsStep)) step(running_[i]);
  }
  --sweeping_;
  compact();
}

void Scheduler::fireDueInvokes() {
  ++sweeping_;
  const std::size_t n = delayed_.size();
  constexpr double kSlack = 1e-9;
  for (std::size_t i = 0; i < n; ++i) {
    if (delayed_[i].dead || time_.time() + kSlack < delayed_[i].due) continue;
    // Copy what the call needs: it may add delayed calls and move the vector.
    auto fn = delayed_[i].fn;
    Component* owner = delayed_[i].owner;
    if (delayed_[i].repeating) {
      // A zero interval repeats every frame, never twice in one.
      delayed_[i].due = std::max(delayed_[i].due + delayed_[i].interval, time_.time() + 1e-7);
    } else {
      delayed_[i].dead = true;
    }
    guardedLazy([&] { return owner->className(); }, "delayed call", fn);
  }
  --sweeping_;
  compact();
}

void Scheduler::stopWhere(const std::function<bool(const Component&)>& belongs) {
  for (auto& r : running_) {
    if (belongs(*r.owner)) r.dead = true;
  }
  for (auto& d : delayed_) {
    if (belongs(*d.owner)) d.dead = true;
  }
  compact();
}

void Scheduler::compact() {
  if (sweeping_ > 0) return;
  // Destroying a frame may run destructors of its locals; do it after the erase
  // bookkeeping so nothing can observe a half-updated vector.
  std::vector<Sequence::Handle> finished;
  std::erase_if(running_, [&](const Running& r) {
    if (!r.dead) return false;
    finished.push_back(r.handle);
    return true;
  });
  std::erase_if(delayed_, [](const Delayed& d) { return d.dead; });
  for (auto h : finished) h.destroy();
}

}  // namespace engine
