#pragma once
// The game's seven vehicles as object templates, each with its own look and
// handling: vehicle number k is entry k everywhere (spawner, showroom, colour
// and decal lists, prices). Body and decal materials are shared assets passed
// in, so the paint shop repaints every copy of a vehicle at once.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Prefab.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture.h"
#include "platform/vehicle_kit/Handling.h"

namespace scenes {

inline constexpr int kVehicleCount = 7;

struct VehicleMaterials {
  std::vector<std::shared_ptr<engine::Material>> body;   ///< by vehicle number
  std::vector<std::shared_ptr<engine::Material>> decal;  ///< by vehicle number
};

struct VehicleCatalog {
  static const std::vector<std::string>& names();
  /// The paint colours of each vehicle (at least four each).
  static std::vector<std::vector<engine::Color>> colours();
  /// The decal textures of each vehicle (at least three each).
  static std::vector<std::vector<std::shared_ptr<engine::Texture>>> decals();
  /// Fresh body and decal materials, painted with colour 0 and decal 0.
  static VehicleMaterials materials();
  /// Paints each vehicle's materials with the colour and decal the player
  /// chose for it (saved; GameConstant::GetSelectedColor and GetSelectedDecle).
  static void wearChosenPaint(const VehicleMaterials& materials);
  /// The player vehicles, by vehicle number.
  static std::vector<engine::Prefab> templates(const VehicleMaterials& materials);
  /// How vehicle `vehicleNumber` is tuned to drive (throws for a number outside 0..6).
  static vehicle::Handling handling(int vehicleNumber);
  /// Whether it floats on a hover motor instead of rolling on wheels.
  static bool hovers(int vehicleNumber);
  static bool allWheelDrive(int vehicleNumber);
  /// A copy of the vehicle's looks alone (no physics, motor or sound), for
  /// showing it: painted with `materials` entry `vehicleNumber`.
  static engine::GameObject& buildModel(engine::Scene& scene, int vehicleNumber, const VehicleMaterials& materials);
  /// Metres from the ground up to a model's origin when it stands on its
  /// wheels (the hover racer: on its pads' line), for vehicle 0..6.
  static float restHeight(int vehicleNumber);
  /// A vehicle that drives after a target (AI follower); `damaging` is the heavy variant.
  static engine::Prefab chaseTemplate(bool damaging);
};

}  // namespace scenes
