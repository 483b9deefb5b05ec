#pragma once
// Timed sequences: C++20 coroutines that run in steps between waits.
//
//   Sequence loadScreenDisplay() {
//     co_await WaitForSeconds{1.0};          // game time (scaled)
//     co_await WaitForSecondsRealtime{0.5};  // real time (runs while frozen)
//     co_await WaitForNextFrame{};
//     co_await WaitForFixedUpdate{};         // the next physics step
//   }
//   startSequence(loadScreenDisplay());
//
// A started sequence runs at once up to its first wait. A wait of 0 seconds
// lasts until the next frame. It ends after its last step, or when its
// component is disabled or destroyed, its object deactivated, or its scene
// unloaded; an ended sequence never resumes.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

struct SequenceWait {
  enum class Kind { None, GameSeconds, RealSeconds, NextFrame, NextPhysicsStep };
  Kind kind = Kind::None;
  double until = 0;             ///< clock value at which a seconds wait is over
  std::uint64_t fromFrame = 0;  ///< the frame in which the wait began
  std::uint64_t fromStep = 0;   ///< the physics step count when the wait began
};

class Sequence {
public:
  struct promise_type {
    SequenceWait wait;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  /// Hands the coroutine to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

private:
  explicit Sequence(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
SequenceWait makeWait(SequenceWait::Kind kind, double seconds);
}

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

/// Waits the given seconds of game time (scaled by the time scale).
struct WaitForSeconds : WaitBase {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  void await_suspend(Sequence::Handle h) const {
    h.promise().wait = detail::makeWait(SequenceWait::Kind::GameSeconds, seconds);
  }
};

/// Waits the given seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : WaitBase {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  void await_suspend(Sequence::Handle h) const {
    h.promise().wait = detail::makeWait(SequenceWait::Kind::RealSeconds, seconds);
  }
};

/// Waits until the next frame.
struct WaitForNextFrame : WaitBase {
  void await_suspend(Sequence::Handle h) const {
    h.promise().wait = detail::makeWait(SequenceWait::Kind::NextFrame, 0);
  }
};

/// Waits until just after the next physics step.
struct WaitForFixedUpdate : WaitBase {
  void await_suspend(Sequence::Handle h) const {
    h.promise().wait = detail::makeWait(SequenceWait::Kind::NextPhysicsStep, 0);
  }
};

}  // namespace engine
