/*
 * Finds the vehicle on first use and keeps it; a failed search is repeated on every call.
 */
#include "platform/vehicle_kit/VehiclePart.h"

#include "platform/engine/GameObject.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

VehicleRoot* VehiclePart::vehicle() const {
  VehicleRoot* v = vehicle_.get();
  if (!v) {
    v = VehicleRoot::findTopmost(gameObject());
    vehicle_ = v;
  }
  return v;
}

}  // namespace vehicle
