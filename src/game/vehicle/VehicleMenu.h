#pragma once
// The vehicle spawner of the gameplay scene. It puts the chosen vehicle at
// the level's spawn point with the driving aids the toggles ask for, points
// the follow camera at it, switches between the arrow and the tilt controls,
// adds boost on request, and every frame shows the vehicle's speed, gear,
// engine load, boost gauge and stunts. Its object also carries the scene's
// OnScreenInput, which the on-screen controls write and the vehicle reads.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/vehicle_kit/ContinuousTransmission.h"
#include "platform/vehicle_kit/FollowCamera.h"
#include "platform/vehicle_kit/GearboxTransmission.h"
#include "platform/vehicle_kit/SteeringPresetSwitcher.h"
#include "platform/vehicle_kit/StuntDetector.h"
#include "platform/vehicle_kit/Transmission.h"
#include "platform/vehicle_kit/VehicleRoot.h"

class Motor;

class VehicleMenu : public engine::Component {
public:
  template <class T>
  using Ref = engine::Ref<T>;

  /// The live spawner.
  static inline Ref<VehicleMenu> VM;

  Ref<vehicle::FollowCamera> cam;
  glm::vec3 spawnPoint{0.0f};  ///< where chase vehicles appear
  glm::vec3 spawnRot{0.0f, 0.0f, 1.0f};  ///< the way chase vehicles face
  std::vector<engine::Prefab> vehicles;  ///< by vehicle number
  engine::Prefab chaseVehicle;
  engine::Prefab chaseVehicleDamage;
  Ref<engine::Toggle> autoShiftToggle, assistToggle, stuntToggle;
  Ref<engine::Text> speedText;
  Ref<engine::Text> gearText;
  Ref<engine::Slider> rpmMeter;
  Ref<engine::Image> boostMeter;
  Ref<engine::Text> propertySetterText;
  Ref<engine::Text> stuntText;
  Ref<engine::Text> scoreText;
  Ref<vehicle::VehicleRoot> vp;  ///< the spawned vehicle
  Ref<engine::GameObject> ControlButtons;
  Ref<engine::GameObject> ControlTilt;
  Ref<engine::GameObject> arrowLite;
  Ref<engine::GameObject> tiltLite;

  void awake() override;
  void update() override;

  void SpawnVehicle(int vehicle);
  /// Adds to the motor's gauge, unclamped; the motor clamps it in its next step.
  void AddBoost(float val);
  void ArrowControl();
  void TiltControl();
  void ChangeControls();
  void SpawnChaseVehicle();
  void SpawnChaseVehicleDamage();

  /// Starts the spawned vehicle's stunt score afresh (the clock starts).
  void resetStuntScore() {
    if (stunter) stunter->resetScore();
  }
  /// The spawned vehicle's stunt detector, or null before the spawn.
  const vehicle::StuntDetector* stunts() const { return stunter.get(); }

  /// The spawned player vehicle, or null before the spawn.
  engine::GameObject* spawnedVehicle() const { return newVehicle.get(); }

  /// "12,345": a score with thousands separators and no decimals.
  static std::string formatThousands(double value);

private:
  void spawnChase(const engine::Prefab& prefab);
  void setAccelerometer(bool on);
  bool accelerometer() const;

  float chaseCarSpawnTime = 0;  ///< cooldown, seconds; 0 allows a chase vehicle
  Ref<engine::GameObject> newVehicle;
  bool autoShift = false;
  bool assist = false;
  bool stuntMode = false;
  // Named engine_ because Component::engine() reaches the game engine.
  Ref<Motor> engine_;
  Ref<vehicle::Transmission> trans;
  Ref<vehicle::GearboxTransmission> gearbox;
  Ref<vehicle::ContinuousTransmission> varTrans;
  Ref<vehicle::StuntDetector> stunter;
  float stuntEndTime = -1;
  int shownAwards_ = 0;  ///< the detector's award count last shown
  Ref<vehicle::SteeringPresetSwitcher> propertySetter;
  // What the dashboard texts show now; NaN or the lowest int: not shown yet.
  static bool sameShown(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }
  double shownMph_ = std::numeric_limits<double>::quiet_NaN();
  double shownRatio_ = std::numeric_limits<double>::quiet_NaN();
  double shownScore_ = std::numeric_limits<double>::quiet_NaN();
  int shownGear_ = std::numeric_limits<int>::min();
};
