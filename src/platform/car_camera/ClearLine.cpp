/*
 * Treats the camera's current position as the wanted one and writes the arm's result back, so that
 * result is next frame's starting point unless something else moves the camera.
 */
#include "platform/car_camera/ClearLine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace carcam {

void ClearLine::lateUpdate() {
  const engine::Transform* figure = subject.get();
  if (!figure) return;
  engine::Transform& self = transform();
  const glm::vec3 from = figure->position() + subjectOffset;
  self.setPosition(arm.place(engine::PhysicsWorld::of(gameObject().scene()), from, self.position(), nullptr,
                             engine().time().deltaTime(), cut_));
  // Without a subject the method returns earlier, so the cut stays pending.
  cut_ = false;
}

}  // namespace carcam
