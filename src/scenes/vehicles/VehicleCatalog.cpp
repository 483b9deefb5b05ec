#include "scenes/vehicles/VehicleCatalog.h"

#include <stdexcept>

#include "game/track/FinishLineHandler.h"
#include "game/vehicle/VehicleDebug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/vehicle_kit/AiFollower.h"
#include "platform/vehicle_kit/ContinuousTransmission.h"
#include "platform/vehicle_kit/DrivingAssist.h"
#include "platform/vehicle_kit/FlipControl.h"
#include "platform/vehicle_kit/GearboxTransmission.h"
#include "platform/vehicle_kit/Handling.h"
#include "platform/vehicle_kit/SteeringPresetSwitcher.h"
#include "platform/vehicle_kit/StuntDetector.h"
#include "platform/vehicle_kit/TouchInputReader.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/Wheel.h"
#include "platform/vehicle_kit/motors/GasMotor.h"
#include "platform/vehicle_kit/motors/HoverMotor.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

enum class Drive { Gearbox, Continuous, Hover };

/// What makes one vehicle look and drive unlike the others.
struct Design {
  std::string name;
  glm::vec3 body;         ///< metres: width, height, length of the lower body
  glm::vec3 cabin;        ///< metres
  float cabinBack = 0.0f; ///< metres the cabin sits behind the body's centre
  float wheelRadius;      ///< metres
  float wheelWidth;       ///< metres
  float track;            ///< metres between the left and right wheel centres
  float wheelbase;        ///< metres between the front and rear axles
  float rideHeight;       ///< metres from the wheel centres up to the body's centre
  Color trim;
  Drive drive;
  bool allWheelDrive = false;
  vehicle::Handling handling;
  /// Share of extra drive while boosting at rest; half as much again at 50 m/s.
  float boostPush = 0.5f;
};

vehicle::Handling handling(float mass, float force, float topSpeed, float grip, float travel, float steer) {
  vehicle::Handling h;
  h.mass = mass;
  h.engineForce = force;
  h.topSpeed = topSpeed;
  h.grip = grip;
  h.suspensionTravel = travel;
  h.maxSteerAngle = steer;
  h.brakeForce = mass * 11.0f;
  h.handbrakeForce = mass * 5.5f;
  return h;
}

const std::vector<Design>& designs() {
  static const std::vector<Design> all = {
      {"Rally Hatch", {1.7f, 0.55f, 3.8f}, {1.45f, 0.5f, 1.9f}, 0.3f, 0.34f, 0.25f, 1.5f, 2.4f, 0.25f,
       Color::rgb8(30, 30, 34), Drive::Gearbox, true, handling(1100, 7000, 44, 1.9f, 0.22f, 36)},
      {"Muscle", {1.9f, 0.6f, 4.6f}, {1.5f, 0.45f, 2.0f}, 0.5f, 0.37f, 0.3f, 1.65f, 2.8f, 0.28f,
       Color::rgb8(20, 20, 20), Drive::Gearbox, false, handling(1500, 10500, 52, 1.6f, 0.18f, 32)},
      {"Dune Buggy", {1.6f, 0.4f, 3.2f}, {1.3f, 0.6f, 1.4f}, 0.2f, 0.42f, 0.32f, 1.7f, 2.3f, 0.35f,
       Color::rgb8(60, 60, 60), Drive::Continuous, true, handling(800, 6000, 42, 1.8f, 0.35f, 38)},
      {"Monster Truck", {2.3f, 0.9f, 4.2f}, {1.8f, 0.7f, 1.8f}, 0.4f, 0.75f, 0.55f, 2.4f, 2.9f, 0.75f,
       Color::rgb8(40, 40, 40), Drive::Continuous, true, handling(2400, 16000, 36, 2.0f, 0.5f, 30)},
      {"Sports GT", {1.9f, 0.45f, 4.4f}, {1.4f, 0.38f, 1.8f}, 0.2f, 0.35f, 0.3f, 1.6f, 2.7f, 0.2f,
       Color::rgb8(15, 15, 18), Drive::Gearbox, false, handling(1250, 11000, 60, 2.1f, 0.14f, 30)},
      {"Pickup", {2.0f, 0.7f, 5.0f}, {1.8f, 0.65f, 1.7f}, -0.6f, 0.4f, 0.3f, 1.75f, 3.1f, 0.35f,
       Color::rgb8(50, 50, 55), Drive::Gearbox, true, handling(1800, 10000, 44, 1.8f, 0.28f, 32)},
      {"Hover Racer", {1.8f, 0.4f, 4.0f}, {1.2f, 0.35f, 1.6f}, 0.3f, 0.3f, 0.2f, 1.6f, 2.6f, 0.1f,
       Color::rgb8(20, 200, 255), Drive::Hover, false, handling(900, 8000, 50, 1.5f, 0.2f, 34)},
  };
  return all;
}

const std::vector<std::vector<Color>>& palette() {
  static const std::vector<std::vector<Color>> p = {
      {Color::rgb8(220, 40, 40), Color::rgb8(30, 110, 230), Color::rgb8(250, 200, 30), Color::rgb8(240, 240, 240), Color::rgb8(40, 170, 80)},
      {Color::rgb8(250, 120, 20), Color::rgb8(20, 20, 24), Color::rgb8(160, 20, 40), Color::rgb8(40, 60, 160)},
      {Color::rgb8(240, 200, 40), Color::rgb8(90, 200, 60), Color::rgb8(240, 90, 30), Color::rgb8(60, 160, 220)},
      {Color::rgb8(40, 190, 60), Color::rgb8(200, 30, 30), Color::rgb8(250, 170, 0), Color::rgb8(120, 40, 180)},
      {Color::rgb8(200, 10, 30), Color::rgb8(250, 250, 250), Color::rgb8(255, 200, 0), Color::rgb8(20, 90, 200), Color::rgb8(10, 10, 10)},
      {Color::rgb8(70, 90, 60), Color::rgb8(190, 150, 100), Color::rgb8(40, 80, 160), Color::rgb8(200, 60, 40)},
      {Color::rgb8(240, 240, 250), Color::rgb8(250, 60, 150), Color::rgb8(60, 220, 200), Color::rgb8(130, 60, 240)},
  };
  return p;
}

std::shared_ptr<engine::Texture> decal(const std::string& pattern, Color a, Color b) {
  auto t = std::make_shared<engine::Texture>();
  t->name = pattern;
  t->pattern = pattern;
  t->colorA = a;
  t->colorB = b;
  return t;
}

GameObject& part(engine::Scene& s, GameObject& parent, const std::string& name, engine::Mesh::Kind kind, glm::vec3 size,
                 glm::vec3 at, std::shared_ptr<engine::Material> material) {
  GameObject& go = s.createObject(name, parent);
  go.transform().setLocalPosition(at);
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = {kind, size};
  r.material = std::move(material);
  return go;
}

std::shared_ptr<engine::Material> plain(const std::string& name, Color c) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->color = c;
  return m;
}

/// What every copy of a vehicle shows: body, cabin, decal, bumper and
/// wheels (or hover pads), under a root named after the vehicle.
GameObject& buildLook(engine::Scene& s, const Design& d, std::shared_ptr<engine::Material> body,
                      std::shared_ptr<engine::Material> decalMaterial) {
  GameObject& root = s.createObject(d.name);
  const auto trim = plain(d.name + " Trim", d.trim);
  const auto glass = plain(d.name + " Glass", Color::rgb8(40, 60, 80));
  part(s, root, "Body", engine::Mesh::Kind::Box, d.body, {0, 0, 0}, body);
  part(s, root, "Cabin", engine::Mesh::Kind::Box, d.cabin, {0, (d.body.y + d.cabin.y) / 2, -d.cabinBack}, glass);
  part(s, root, "Decal", engine::Mesh::Kind::Box, {d.body.x * 0.6f, 0.02f, d.body.z * 0.3f},
       {0, d.body.y / 2 + 0.01f, d.body.z * 0.3f}, decalMaterial);
  // The same decal down both flanks, where the chase camera and the
  // showroom see it best.
  for (float side : {-1.0f, 1.0f}) {
    part(s, root, side < 0 ? "DecalLeft" : "DecalRight", engine::Mesh::Kind::Box, {0.02f, d.body.y * 0.5f, d.body.z * 0.62f},
         {side * (d.body.x / 2 + 0.01f), 0.0f, 0.0f}, decalMaterial);
  }
  part(s, root, "Bumper", engine::Mesh::Kind::Box, {d.body.x * 1.02f, d.body.y * 0.4f, 0.2f},
       {0, -d.body.y * 0.2f, d.body.z / 2}, trim);

  const auto tyre = plain(d.name + " Tyre", Color::rgb8(25, 25, 25));
  for (int i = 0; i < 4; ++i) {
    const bool front = i < 2;
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * d.track / 2;
    const float z = (front ? 1.0f : -1.0f) * d.wheelbase / 2;
    GameObject& w = part(s, root, std::string(front ? "Front" : "Rear") + (i % 2 == 0 ? "Left" : "Right") + "Wheel",
                         engine::Mesh::Kind::Wheel, {d.wheelWidth, d.wheelRadius * 2, d.wheelRadius * 2},
                         {x, -d.rideHeight, z}, tyre);
    if (d.drive == Drive::Hover) {
      // Hover pads: drawn, but the hover motor holds the car up.
      w.getComponent<engine::MeshRenderer>()->mesh = {engine::Mesh::Kind::Capsule, {0.35f, 0.9f, 0.35f}};
      w.transform().setLocalEulerAngles({90, 0, 0});
    }
  }
  return root;
}

GameObject& buildVehicle(engine::Scene& s, const Design& d, std::shared_ptr<engine::Material> body,
                         std::shared_ptr<engine::Material> decalMaterial, bool player) {
  GameObject& root = buildLook(s, d, std::move(body), std::move(decalMaterial));
  // The body that carries the rigid body is what the level's volumes see.
  root.setTag("Player");
  auto& collider = root.addComponent<engine::BoxCollider>();
  collider.setSize({d.body.x, d.body.y + d.cabin.y * 0.6f, d.body.z});
  collider.setCenter({0, d.cabin.y * 0.3f, 0});
  auto& vehicleRoot = root.addComponent<vehicle::VehicleRoot>();
  vehicleRoot.handling = d.handling;
  // The controls are copied in before the motor's step (components step in
  // the order they were added), so the open throttle of a boost holds.
  if (player) root.addComponent<vehicle::TouchInputReader>();

  // Wheels: front pair steers, the rear pair takes the hand brake.
  if (d.drive != Drive::Hover) {
    for (int i = 0; i < 4; ++i) {
      const bool front = i < 2;
      const std::string name = std::string(front ? "Front" : "Rear") + (i % 2 == 0 ? "Left" : "Right") + "Wheel";
      auto& wheel = root.transform().find(name)->gameObject().addComponent<vehicle::Wheel>();
      wheel.radius = d.wheelRadius;
      wheel.steered = front;
      wheel.driven = d.allWheelDrive || !front;
      wheel.handbrake = !front;
    }
  }

  GameObject& engineObject = s.createObject("Engine", root);
  auto& engineSound = engineObject.addComponent<engine::AudioSource>();
  // The front end synthesises the hum from the clip's name; its pitch follows the motor.
  engineSound.clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"engine_hum", 1.0f, {}});
  engineSound.loop = true;
  engineSound.volume = 0.6f;
  Motor* motor = nullptr;
  if (d.drive == Drive::Hover) {
    auto& hover = engineObject.addComponent<vehicle::HoverMotor>();
    hover.hoverHeight = 0.8f;
    motor = &hover;
  } else {
    motor = &engineObject.addComponent<vehicle::GasMotor>();
  }
  motor->ignition = true;
  motor->minPitch = 0.8f;
  motor->maxPitch = 2.2f;
  motor->damagePitchWiggle = 0.1f;

  // Nitrous: a stronger push than the motor's default, and a gauge that
  // burns in four seconds (5 x burn rate a second), so a charge lasts a run
  // up to a ramp and three charges last most of a level.
  motor->boostPowerCurve = engine::AnimationCurve::easeInOut(0.0f, d.boostPush, 50.0f, d.boostPush * 1.5f);
  motor->boostBurnRate = 0.05f;
  // The hiss at the exhaust; the motor gives it a one-shot twin for the
  // start and end whooshes. The front end synthesises them by name.
  GameObject& hissObject = s.createObject("BoostSound", root);
  hissObject.transform().setLocalPosition({0, 0, -d.body.z / 2});
  auto& hiss = hissObject.addComponent<engine::AudioSource>();
  hiss.clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"boost_loop", 2.0f, {}});
  hiss.loop = true;
  hiss.playOnAwake = false;
  hiss.volume = 0.5f;
  motor->boostLoopSnd = hiss;
  motor->boostStart = std::make_shared<const engine::AudioClip>(engine::AudioClip{"boost_start", 0.8f, {}});
  motor->boostEnd = std::make_shared<const engine::AudioClip>(engine::AudioClip{"boost_end", 0.6f, {}});

  // Flames out of the two exhausts, blown backwards (the emitters face -z).
  for (float side : {-0.3f, 0.3f}) {
    GameObject& flame = s.createObject("BoostFlame", root);
    flame.transform().setLocalPosition({side * d.body.x, -d.body.y * 0.2f, -d.body.z / 2 - 0.15f});
    flame.transform().setLocalEulerAngles({0, 180, 0});
    auto& p = flame.addComponent<engine::ParticleSystem>();
    p.kind = "boost";
    p.playOnAwake = false;
    // Short-lived, so the flame stays a tongue at the nozzle at speed.
    p.emissionRate = 220;
    p.startColor = Color::rgb8(255, 170, 90);
    p.startSize = 0.5f;
    p.startLifetime = 0.14f;
    p.startSpeed = 5.0f;
    motor->boostParticles.push_back(p);
  }
  // Damage smoke out of the bonnet, rising (the emitter faces up). It plays
  // from the start; the motor keeps its rate at 0 while the engine is sound.
  GameObject& smokeObject = s.createObject("Smoke", root);
  smokeObject.transform().setLocalPosition({0, d.body.y / 2, d.body.z / 2 - 0.3f});
  smokeObject.transform().setLocalEulerAngles({-90, 0, 0});
  auto& smoke = smokeObject.addComponent<engine::ParticleSystem>();
  smoke.kind = "smoke";
  smoke.playOnAwake = true;
  smoke.emissionRate = 30;
  smoke.startColor = Color::rgb8(60, 60, 60);
  smoke.startSize = 0.4f;
  smoke.startLifetime = 1.8f;
  smoke.startSpeed = 2.0f;
  motor->smoke = smoke;

  if (d.drive == Drive::Continuous) {
    root.addComponent<vehicle::ContinuousTransmission>();
  } else if (d.drive == Drive::Gearbox) {
    root.addComponent<vehicle::GearboxTransmission>();
  }
  root.addComponent<vehicle::DrivingAssist>();
  root.addComponent<vehicle::FlipControl>();
  root.addComponent<vehicle::StuntDetector>();
  root.addComponent<vehicle::SteeringPresetSwitcher>();
  if (player) root.addComponent<VehicleDebug>();
  // Low-gravity zones switch this on to float the car: it takes away about
  // four fifths of its weight.
  auto& lift = root.addComponent<engine::ConstantForce>();
  lift.force = {0, d.handling.mass * 9.81f * 0.8f, 0};
  lift.setEnabled(false);
  if (player) root.addComponent<FinishLineHandler>().gs = *motor;
  return root;
}

}  // namespace

const std::vector<std::string>& VehicleCatalog::names() {
  static const std::vector<std::string> n = [] {
    std::vector<std::string> out;
    for (const auto& d : designs()) out.push_back(d.name);
    return out;
  }();
  return n;
}

std::vector<std::vector<Color>> VehicleCatalog::colours() { return palette(); }

std::vector<std::vector<std::shared_ptr<engine::Texture>>> VehicleCatalog::decals() {
  std::vector<std::vector<std::shared_ptr<engine::Texture>>> out;
  for (int v = 0; v < kVehicleCount; ++v) {
    const Color base = palette()[static_cast<std::size_t>(v)][0];
    out.push_back({decal("stripes", Color::white(), base), decal("flames", Color::rgb8(255, 140, 0), Color::rgb8(255, 230, 60)),
                   decal("checker", Color::black(), Color::white()), decal("chevrons", Color::white(), Color::black())});
  }
  return out;
}

VehicleMaterials VehicleCatalog::materials() {
  VehicleMaterials m;
  const auto decalTextures = decals();
  for (int v = 0; v < kVehicleCount; ++v) {
    const auto& d = designs()[static_cast<std::size_t>(v)];
    m.body.push_back(plain(d.name + " Paint", palette()[static_cast<std::size_t>(v)][0]));
    auto decalMaterial = plain(d.name + " Decal", Color::white());
    decalMaterial->mainTexture = decalTextures[static_cast<std::size_t>(v)][0];
    m.decal.push_back(decalMaterial);
  }
  return m;
}

std::vector<engine::Prefab> VehicleCatalog::templates(const VehicleMaterials& materials) {
  if (materials.body.size() < kVehicleCount || materials.decal.size() < kVehicleCount) {
    throw std::invalid_argument("VehicleCatalog::templates needs a body and a decal material per vehicle");
  }
  std::vector<engine::Prefab> out;
  for (int v = 0; v < kVehicleCount; ++v) {
    const auto i = static_cast<std::size_t>(v);
    out.push_back({designs()[i].name, [i, body = materials.body[i], decal = materials.decal[i]](engine::Scene& s) -> GameObject& {
                     return buildVehicle(s, designs()[i], body, decal, true);
                   }});
  }
  return out;
}

vehicle::Handling VehicleCatalog::handling(int vehicleNumber) {
  return designs().at(static_cast<std::size_t>(vehicleNumber)).handling;
}

bool VehicleCatalog::hovers(int vehicleNumber) { return designs().at(static_cast<std::size_t>(vehicleNumber)).drive == Drive::Hover; }

bool VehicleCatalog::allWheelDrive(int vehicleNumber) { return designs().at(static_cast<std::size_t>(vehicleNumber)).allWheelDrive; }

GameObject& VehicleCatalog::buildModel(engine::Scene& scene, int vehicleNumber, const VehicleMaterials& materials) {
  const auto i = static_cast<std::size_t>(vehicleNumber);
  return buildLook(scene, designs().at(i), materials.body.at(i), materials.decal.at(i));
}

engine::Prefab VehicleCatalog::chaseTemplate(bool damaging) {
  const std::size_t look = damaging ? 3 : 1;  // the monster truck hits harder
  return {damaging ? "ChaseVehicleDamage" : "ChaseVehicle", [look, damaging](engine::Scene& s) -> GameObject& {
            const Color paint = damaging ? Color::rgb8(30, 30, 30) : Color::rgb8(240, 240, 240);
            GameObject& root = buildVehicle(s, designs()[look], plain("Chase Paint", paint), plain("Chase Decal", Color::white()), false);
            root.setTag("Untagged");
            root.addComponent<vehicle::AiFollower>();
            return root;
          }};
}

}  // namespace scenes
