#pragma once
// Base of the kit's components that work on the vehicle they belong to: the
// topmost VehicleRoot on their object or its ancestors, looked up once and
// then held by handle (looked up again if it goes).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vehicle {

class VehicleRoot;

class VehiclePart : public engine::Component {
public:
  /// The vehicle, or nullptr when there is none above this component.
  VehicleRoot* vehicle() const;

private:
  mutable engine::Ref<VehicleRoot> vehicle_;
};

}  // namespace vehicle
