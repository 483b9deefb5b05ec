#pragma once
// A camera circling a point, steered by swipes. Every frame:
//  - one finger down and moving: the turn `x` eases toward the finger's
//    horizontal movement (clamped to -2..2) x cameraRotateSpeed, and the
//    on-screen camera's field of view closes in toward 50 (kept in 50..60);
//  - one finger down and still: nothing changes;
//  - no finger, or several: `x` eases toward cameraRotateSpeed x 0.02 and the
//    field of view opens toward 60;
// then its object turns `x` degrees about the vertical axis through
// `vehicleRoot`'s position. The turn is per frame, not per second.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

class CameraRotation : public engine::Component {
public:
  float cameraRotateSpeed = 10.0f;
  engine::Ref<engine::Transform> vehicleRoot;
  float x = 0.0f;  ///< degrees turned this frame

  void update() override;
};
