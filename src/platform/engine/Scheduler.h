#pragma once
// Runs timed sequences and delayed calls for every component of the engine.
// Entries are only marked dead while a sweep runs and compacted afterwards,
// so a callback may start, stop or cancel anything, its own entry included.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Sequence.h"

namespace engine {

class Component;
class Time;

class Scheduler {
public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void start(Component& owner, Sequence sequence);
  void stopSequences(const Component& owner);
  bool hasSequences(const Component& owner) const;

  void invoke(Component& owner, std::function<void()> fn, double delay, double interval, bool repeating,
              std::string name);
  void cancelInvokes(const Component& owner, std::string_view name = {});
  bool isInvoking(const Component& owner) const;

  /// Sequences waiting for a physics step (after it ran).
  void resumeAfterPhysicsStep();
  /// Sequences whose wait is over, then due delayed calls.
  void resumeFrameWaits();
  void fireDueInvokes();

  /// Ends everything owned by components for which `belongs` is true.
  void stopWhere(const std::function<bool(const Component&)>& belongs);

private:
  struct Running {
    Component* owner;
    Sequence::Handle handle;
    bool dead = false;
  };
  struct Delayed {
    Component* owner;
    std::function<void()> fn;
    double due;
    double interval;
    bool repeating;
    std::string name;
    bool dead = false;
  };

  void step(Running& r);
  bool waitOver(const SequenceWait& w, bool physicsStep) const;
  /// Steps every live sequence whose wait is over at this point of the frame.
  void resumeWaitsOver(bool physicsStep);
  void compact();

  const Time& time_;
  std::vector<Running> running_;
  std::vector<Delayed> delayed_;
  int sweeping_ = 0;
};

}  // namespace engine
