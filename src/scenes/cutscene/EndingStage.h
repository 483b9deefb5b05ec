#pragma once
// Sets the ending scene where the player's car is when it is shown: the run
// may end anywhere (a low-gravity zone ends it far from the finish line), so
// the passenger's kerb and the camera come to the car. The level end hides
// the player's car, so the scene's own taxi stands in for it on that spot,
// the way the car faced.
//
// Everything stands on the level's solid ground: the taxi where the car
// stands, or, when the car is not on anything (it was caught falling), on
// the road at the nearest point of the driving line; the passenger at the
// first spot beside or ahead of the taxi that has ground at the taxi's
// level (narrow ridges have no kerb on the left); the camera back from the
// pair (on the left, else on the right, closer in or higher up) with nothing
// solid between anywhere on its circle round the pair, not round the hidden
// car.

#include <vector>

#include <glm/vec3.hpp>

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
  engine::Ref<engine::Transform> focus;   ///< between taxi and passenger: what the camera circles and looks at
  /// The level's driving line (on the road), for a car that ended off it.
  std::vector<glm::vec3> road;

  void onEnable() override;
};

}  // namespace scenes
