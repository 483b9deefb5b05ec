#pragma once
// One wheel of a vehicle, on a child object of the VehicleRoot's object.
// Where the object sits when the vehicle starts is the wheel's centre with
// the suspension at rest. From then on the kit poses the object every frame
// (suspension travel, steering, spin), so a wheel mesh on it turns and steers.
// Wheel objects carry no colliders: a wheel touches the ground by a ray.
//
// The read-outs are those of the last physics step.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vehicle {

class VehicleRoot;

class Wheel : public engine::Component {
public:
  float radius = 0.35f;    ///< metres
  bool steered = false;    ///< turns with the steering (front wheels)
  bool driven = true;      ///< takes drive force
  bool handbrake = false;  ///< locked by the hand brake (rear wheels)

  /// Centre in the vehicle root's object space, metres, with the suspension as it is.
  glm::vec3 localCentre() const { return centre_; }
  /// Degrees, positive to the right.
  float steerAngle() const { return steer_; }
  /// Degrees, 0..360; rolling forward increases it.
  float spinAngle() const { return spin_; }
  bool grounded() const { return grounded_; }
  /// 0 with the wheel hanging fully out .. 1 pushed fully in.
  float compression() const { return compression_; }
  /// 0 gripping .. 1 sliding.
  float slip() const { return slip_; }
  /// The vehicle it belongs to, once that has started.
  VehicleRoot* vehicle() const { return vehicle_.get(); }

  void lateUpdate() override;

private:
  friend class VehicleRoot;
  engine::Ref<VehicleRoot> vehicle_;
  glm::vec3 mount_{0.0f};  ///< centre at rest, root object space
  glm::vec3 centre_{0.0f};
  float steer_ = 0.0f;
  float spin_ = 0.0f;
  bool grounded_ = false;
  float compression_ = 0.0f;
  float slip_ = 0.0f;
};

}  // namespace vehicle
