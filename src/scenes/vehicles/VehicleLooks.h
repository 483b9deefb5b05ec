#pragma once
// The seven vehicles' looks: each builds its own silhouette from the body
// kit's parts (a hatchback with a roof spoiler and rally lamps, a fastback
// muscle car with a scoop and ducktail, an open dune buggy in a roll cage, a
// pickup-bodied monster truck high on its wheels, a low wedge sports car with
// a rear wing, a pickup with its bed, a hover racer on glowing pads).

#include <glm/vec3.hpp>

#include "scenes/vehicles/VehicleBodyKit.h"

namespace scenes {

/// The top of a vehicle's collision hull, over its lower body: the cabin's
/// or roll cage's top face.
struct HullTop {
  float width = 1.4f;  ///< metres
  float top = 0.8f;    ///< y, metres
  float front = 0.5f;  ///< z of its front edge, metres
  float back = -0.5f;  ///< z of its back edge
};

/// Builds vehicle number `vehicle`'s parts (0..6) over a lower body of `body`
/// (width, height, length) and returns the top of its hull.
HullTop buildVehicleLook(int vehicle, VehicleBodyKit& kit, glm::vec3 body);

}  // namespace scenes
