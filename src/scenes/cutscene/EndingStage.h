#pragma once
// Sets the ending scene where the player's car is when it is shown: the run
// may end anywhere (a low-gravity zone ends it far from the finish line), so
// the passenger's kerb and the camera come to the car, on the road's level.
// The level end hides the player's car, so the scene's own taxi stands in
// for it on that spot, the way the car faced.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace scenes {

class EndingStage : public engine::Component {
public:
  engine::Ref<engine::Transform> kerb;    ///< where the passenger waits
  engine::Ref<engine::Transform> camera;  ///< the ending's camera
  engine::Ref<engine::Transform> taxi;    ///< stands where the player's car is
  float ground = 0;                       ///< metres: the road's height

  void onEnable() override;
};

}  // namespace scenes
