#include "platform/engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"

namespace engine {

Camera* Camera::active(const Engine& engine) { return active(engine.findObjectsOfType<Camera>()); }

Camera* Camera::active(const std::vector<Camera*>& cameras) {
  Camera* best = nullptr;
  for (Camera* c : cameras) {
    if (!c->isActiveAndEnabled()) continue;
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

glm::mat4 Camera::viewMatrix() const {
  // The world is laid out with +z forward and +x right; GL cameras look down
  // -z, so flip z after taking the camera's pose out (scale is ignored).
  const Transform& t = transform();
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float nearPlane = std::max(nearClipPlane, 1e-3f);
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

}  // namespace engine
