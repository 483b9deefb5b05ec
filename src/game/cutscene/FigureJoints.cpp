/*
 * Each frame a first pass finds which joint clip name the lead is playing and at what time, and a
 * second pass writes the keys sampled there to the bones.
 */
#include "game/cutscene/FigureJoints.h"

#include "platform/engine/Transform.h"

void FigureJoints::lateUpdate() {
  if (!lead) return;
  for (const Joint& joint : joints) {
    for (const auto& clip : joint.clips) {
      // With several names playing at once, the last match wins.
      if (clip && lead->isPlaying(clip->name)) {
        following_ = clip->name;
        time_ = (*lead)[clip->name].time;
      }
    }
  }
  if (following_.empty()) return;
  for (const Joint& joint : joints) {
    if (!joint.bone) continue;
    for (const auto& clip : joint.clips) {
      if (!clip || clip->name != following_) continue;
      if (!clip->rotationKeys.empty()) joint.bone->setLocalRotation(clip->sampleRotation(time_));
      if (!clip->positionKeys.empty()) joint.bone->setLocalPosition(clip->samplePosition(time_));
    }
  }
}
