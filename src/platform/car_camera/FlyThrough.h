#pragma once
// A cutscene camera that flies through keyed shots in game time: at each
// key's time it stands at the key's place looking at the key's subject, and
// between keys it eases from one to the next (slow out of a key, slow into
// the next). Enabling it starts the flight from its first key; after the
// last key it holds there.
//
// It never looks from inside a wall or from behind one: the camera stands
// on the line from the subject to its place, pulled in short of the first
// thing that stands still on the way (vehicle::CameraArm), so the subject
// is always in sight.
//
// No keys: the camera stays as it is. A subject on the camera's own place
// keeps the last orientation.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/vehicle_kit/CameraArm.h"

namespace carcam {

class FlyThrough : public engine::Component {
public:
  struct Key {
    float time = 0.0f;           ///< seconds of game time from the start; ascending
    glm::vec3 position{0.0f};    ///< world, metres
    glm::vec3 lookAt{0.0f};      ///< world, metres: the subject of the shot
  };

  // Scene settings.
  std::vector<Key> keys;
  vehicle::CameraArm arm;

  /// Seconds since the flight started.
  float elapsed() const { return elapsed_; }

  void onEnable() override;
  void lateUpdate() override;

private:
  float elapsed_ = 0.0f;
  bool cut_ = true;
};

}  // namespace carcam
