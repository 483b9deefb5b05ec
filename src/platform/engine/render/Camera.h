#pragma once
// A camera the renderer draws from. It looks along its object's forward (+z)
// with +x to the right of the image and +y up.
//
// The active camera is the enabled camera on an active object with the
// highest depth; among equal depths, the first found (active scene first, in
// creation order). The renderer draws only the active camera.

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/render/Color.h"

namespace engine {

class Engine;

class Camera : public Component {
public:
  float fieldOfView = 60.0f;      ///< vertical, degrees (clamped to 1..179 when used)
  float nearClipPlane = 0.3f;     ///< metres
  float farClipPlane = 1000.0f;   ///< metres
  float depth = 0.0f;             ///< higher wins
  /// Drawn where nothing is, when the render settings have no sky box.
  Color backgroundColor = Color::rgb8(49, 77, 121);

  /// The camera the renderer draws from, or nullptr.
  static Camera* active(const Engine& engine);
  /// The same rule over a list of cameras found already.
  static Camera* active(const std::vector<Camera*>& cameras);

  /// World to camera space, for an OpenGL-style projection (camera looks down -z).
  glm::mat4 viewMatrix() const;
  /// Perspective projection for an image of width / height `aspect`.
  glm::mat4 projectionMatrix(float aspect) const;
};

}  // namespace engine
