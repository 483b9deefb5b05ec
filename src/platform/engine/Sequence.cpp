/*
 * Stamps a new wait with the current frame and step counts, which the scheduler later compares
 * with the clock's.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/Engine.h"

namespace engine::detail {

SequenceWait makeWait(SequenceWait::Kind kind, double seconds) {
  const Time& t = Engine::current().time();
  SequenceWait w;
  w.kind = kind;
  w.fromFrame = t.frameCount();
  w.fromStep = t.physicsStepCount();
  // At game time 10, waiting 2 seconds gives 12.
  if (kind == SequenceWait::Kind::GameSeconds) w.until = t.time() + seconds;
  if (kind == SequenceWait::Kind::RealSeconds) w.until = t.unscaledTime() + seconds;
  return w;
}

}  // namespace engine::detail
