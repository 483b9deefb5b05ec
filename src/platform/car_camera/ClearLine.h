#pragma once
// Keeps a cutscene camera on the near side of anything solid between it and
// the figure the scene is about: in lateUpdate, after whatever moved the
// camera this frame (a tween, a path), it moves in along the line from the
// subject to where the camera stands, short of the first thing that stands
// still on the way (vehicle::CameraArm), so the subject is never behind a
// wall. The camera's orientation is left as it is. No subject: nothing moves.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle_kit/CameraArm.h"

namespace engine {
class Transform;
}

namespace carcam {

class ClearLine : public engine::Component {
public:
  // Scene settings.
  engine::Ref<engine::Transform> subject;
  glm::vec3 subjectOffset{0.0f, 1.0f, 0.0f};  ///< metres over the subject's origin the line starts from
  vehicle::CameraArm arm;

  void onEnable() override { cut_ = true; }
  void lateUpdate() override;

private:
  bool cut_ = true;
};

}  // namespace carcam
