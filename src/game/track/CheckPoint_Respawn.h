#pragma once
// A fall volume. A car tagged "Player" that enters it is frozen where it is
// (its body turns kinematic) and held with its controls hidden, the clock
// stops and the revive offer opens.
// Watching the offer's video revives the car at the respawn point; declining
// fails the level. Every fall volume shares the respawn point: the level's
// "StartPoint" until a checkpoint replaces it.
//
// The respawn point's position and rotation relative to its parent are used
// as world values, so levels keep their markers directly under a level root
// that sits at the origin unrotated.
//
// After a revive the clock runs again: the fall only paused the run.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class CheckPoint_Respawn : public engine::Component {
public:
  /// The fall volume that registered last; the controller revives through it.
  static inline engine::Ref<CheckPoint_Respawn> gcp;

  /// Where a revive puts the car.
  engine::Ref<engine::Transform> Respawn_Pos;
  /// The car that last fell into this volume.
  engine::Ref<engine::Transform> vehicle;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  void assignRespawnPoint(engine::Transform& obj);
  /// The car is lost: freeze it, stop the clock and offer the revive. Also
  /// for a car that fell past every fall volume of the level.
  void fall(engine::Transform& car);
  /// The revive reward: the car back at the respawn point. Does nothing once
  /// the scene has begun to unload.
  void revive();
  /// The player declined the video: the level fails.
  void SkipReward();
  engine::Sequence DelayTime(engine::GameObject& Player);
};
