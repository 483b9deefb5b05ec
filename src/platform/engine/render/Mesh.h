#pragma once
// The shape a MeshRenderer draws: one of the renderer's built-in solids,
// sized in metres and centred on the object's origin, or triangles the game
// made itself (Kind::Custom).

#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/render/MeshGeometry.h"

namespace engine {

struct Mesh {
  enum class Kind {
    Box,        ///< size = full extents
    RampWedge,  ///< a box cut diagonally: floor at y = -size.y/2, rising along +z
    Cylinder,   ///< axis along y; size.x = diameter, size.y = height
    Sphere,     ///< size.x = diameter
    Capsule,    ///< axis along y; size.x = diameter, size.y = total height
    Plane,      ///< flat in x-z, facing +y; size.x by size.z
    Wheel,      ///< a cylinder on its side, axis along x; size.y = diameter, size.x = width
    Custom,     ///< `geometry` as it stands; size is ignored
    BevelBox,   ///< a box with its edges and corners cut off (a car's panels); size = full extents
    WheelArch,  ///< the upper half of a tube round the x axis, over a wheel centred on the origin;
                ///< size.x = width, size.y = outer diameter (the rim is a sixth of the radius thick)
  };
  Mesh() = default;
  Mesh(Kind k, glm::vec3 s) : kind(k), size(s) {}
  explicit Mesh(std::shared_ptr<const MeshGeometry> g) : kind(Kind::Custom), geometry(std::move(g)) {}

  Kind kind = Kind::Box;
  glm::vec3 size{1.0f};  ///< metres
  std::shared_ptr<const MeshGeometry> geometry;  ///< Kind::Custom only
};

}  // namespace engine
