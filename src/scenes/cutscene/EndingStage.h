#pragma once
// Sets the ending scene where the player's car is when it is shown: the run
// may end anywhere (a low-gravity zone ends it far from the finish line), so
// the passenger's kerb and the camera come to the car, on the road's level.
// The level end hides the player's car, so the scene's own taxi stands in
// for it on that spot, the way the car faced. The camera looks at the pair,
// taxi and passenger, from beside them (`framed` is the point between them
// that it orbits and looks at), so both stand in the picture.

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
  engine::Ref<engine::Transform> framed;  ///< between the taxi and the passenger, at chest height
  float ground = 0;                       ///< metres: the road's height

  void onEnable() override;
};

}  // namespace scenes
