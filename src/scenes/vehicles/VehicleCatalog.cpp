#include "scenes/vehicles/VehicleCatalog.h"

#include <algorithm>
#include <stdexcept>

#include "game/state/GameConstant.h"
#include "game/track/FinishLineHandler.h"
#include "game/vehicle/VehicleDebug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/physics/ConvexMeshCollider.h"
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
#include "platform/vehicle_kit/TyreMarker.h"
#include "platform/vehicle_kit/WheelDust.h"
#include "platform/vehicle_kit/motors/GasMotor.h"
#include "platform/vehicle_kit/motors/EngineSound.h"
#include "platform/vehicle_kit/motors/HoverMotor.h"
#include "platform/vehicle_kit/RoadSounds.h"
#include "scenes/levels/SurfaceMaterial.h"
#include "scenes/vehicles/VehicleBodyKit.h"
#include "scenes/vehicles/VehicleLooks.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

enum class Drive { Gearbox, Continuous, Hover };

/// What makes one vehicle look and drive unlike the others. Its look (the
/// parts on the body) is built by buildVehicleLook under the same number.
struct Design {
  std::string name;
  glm::vec3 body;      ///< metres: width, height, length of the lower body
  WheelLayout wheels;  ///< where its wheels (or the hover racer's pads) are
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

/// Wheels: radius, width, track, wheelbase, ride height (all metres).
WheelLayout wheels(float radius, float width, float track, float wheelbase, float ride) {
  return {radius, width, track, wheelbase, ride};
}

const std::vector<Design>& designs() {
  static const std::vector<Design> all = {
      {"Rally Hatch", {1.74f, 0.6f, 3.9f}, wheels(0.34f, 0.26f, 1.62f, 2.45f, 0.22f), Color::rgb8(30, 30, 34), Drive::Gearbox, true,
       handling(1100, 7000, 44, 1.9f, 0.22f, 36)},
      {"Muscle", {1.88f, 0.62f, 4.7f}, wheels(0.37f, 0.32f, 1.7f, 2.85f, 0.26f), Color::rgb8(20, 20, 20), Drive::Gearbox, false,
       handling(1500, 10500, 52, 1.6f, 0.18f, 32)},
      {"Dune Buggy", {1.3f, 0.42f, 3.0f}, wheels(0.44f, 0.36f, 1.76f, 2.3f, 0.3f), Color::rgb8(58, 58, 62), Drive::Continuous, true,
       handling(800, 6000, 42, 1.8f, 0.35f, 38)},
      {"Monster Truck", {2.0f, 0.75f, 4.3f}, wheels(0.8f, 0.62f, 2.6f, 2.9f, 0.95f), Color::rgb8(26, 26, 28), Drive::Continuous, true,
       handling(2400, 16000, 36, 2.0f, 0.5f, 30)},
      {"Sports GT", {1.96f, 0.5f, 4.5f}, wheels(0.36f, 0.32f, 1.72f, 2.7f, 0.2f), Color::rgb8(15, 15, 18), Drive::Gearbox, false,
       handling(1250, 11000, 60, 2.1f, 0.14f, 30)},
      {"Pickup", {2.0f, 0.78f, 5.1f}, wheels(0.42f, 0.32f, 1.8f, 3.1f, 0.38f), Color::rgb8(40, 40, 44), Drive::Gearbox, true,
       handling(1800, 10000, 44, 1.8f, 0.28f, 32)},
      {"Hover Racer", {1.6f, 0.36f, 4.1f}, wheels(0.3f, 0.2f, 1.9f, 2.6f, 0.1f), Color::rgb8(24, 30, 44), Drive::Hover, false,
       handling(900, 6800, 48, 1.5f, 0.2f, 34), 0.3f},
  };
  return all;
}

/// Each vehicle's paints; the first is the one it comes in, and each first
/// one stands out from dark wet asphalt and from pale concrete alike.
const std::vector<std::vector<Color>>& palette() {
  static const std::vector<std::vector<Color>> p = {
      {Color::rgb8(220, 40, 40), Color::rgb8(30, 110, 230), Color::rgb8(250, 200, 30), Color::rgb8(240, 240, 240), Color::rgb8(40, 170, 80)},
      {Color::rgb8(250, 120, 20), Color::rgb8(20, 20, 24), Color::rgb8(160, 20, 40), Color::rgb8(40, 60, 160)},
      {Color::rgb8(240, 200, 40), Color::rgb8(90, 200, 60), Color::rgb8(240, 90, 30), Color::rgb8(60, 160, 220)},
      {Color::rgb8(40, 190, 60), Color::rgb8(200, 30, 30), Color::rgb8(250, 170, 0), Color::rgb8(120, 40, 180)},
      {Color::rgb8(200, 10, 30), Color::rgb8(250, 250, 250), Color::rgb8(255, 200, 0), Color::rgb8(20, 90, 200), Color::rgb8(10, 10, 10)},
      {Color::rgb8(230, 170, 50), Color::rgb8(120, 150, 85), Color::rgb8(50, 100, 190), Color::rgb8(205, 60, 40)},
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

/// The body's collision hull: the lower body with its bottom edges cut back
/// at both ends (so the nose rides up a ramp's lip instead of digging in),
/// narrowing to the cabin's top. A car on its roof rests on the cabin.
std::vector<glm::vec3> hullPoints(glm::vec3 body, const HullTop& top) {
  const float hx = body.x / 2, hy = body.y / 2, hz = body.z / 2;
  const float cutBack = std::min(0.35f, body.z * 0.1f), cutUp = body.y * 0.45f;
  std::vector<glm::vec3> points;
  for (float x : {-hx, hx}) {
    for (float end : {-1.0f, 1.0f}) {
      points.push_back({x, -hy, end * (hz - cutBack)});
      points.push_back({x, -hy + cutUp, end * hz});
      points.push_back({x, hy, end * hz});
    }
  }
  for (float x : {-top.width / 2, top.width / 2}) {
    points.push_back({x, top.top, top.front});
    points.push_back({x, top.top, top.back});
  }
  return points;
}

std::shared_ptr<const engine::AudioClip> soundClip(std::string name, float seconds) {
  return std::make_shared<const engine::AudioClip>(engine::AudioClip{std::move(name), seconds, {}});
}

engine::AudioSource& loopSource(engine::Scene& s, GameObject& parent, const std::string& name, const std::string& clip,
                                float seconds) {
  auto& source = s.createObject(name, parent).addComponent<engine::AudioSource>();
  source.clip = soundClip(clip, seconds);
  source.loop = true;
  source.playOnAwake = false;  // the sound components start them when they are heard
  source.volume = 0.0f;
  return source;
}

/// The engine's layered loops, which the front end synthesises from the
/// names: a piston engine at four engine speeds, each under load and
/// coasting; a hover motor's turbine, one speed pitched through its range
/// (a turbine's whine is one tone that rises and falls).
void addEngineSound(engine::Scene& s, GameObject& engineObject, bool hover) {
  auto& sound = engineObject.addComponent<vehicle::EngineSound>();
  if (hover) {
    sound.idleRpm = 2400.0f;
    sound.redlineRpm = 7200.0f;
    for (bool underLoad : {true, false}) {
      const std::string name = underLoad ? "hover_turbine_on" : "hover_turbine_off";
      sound.layers.push_back({loopSource(s, engineObject, name, name, 2.0f), 4000.0f, underLoad});
    }
    return;
  }
  const struct {
    const char* band;
    float rpm;
  } bands[] = {{"low", 1000}, {"mid", 2600}, {"high", 4400}, {"top", 6400}};
  for (const auto& b : bands) {
    for (bool underLoad : {true, false}) {
      const std::string name = std::string("engine_") + b.band + (underLoad ? "_on" : "_off");
      sound.layers.push_back({loopSource(s, engineObject, name, name, 2.0f), b.rpm, underLoad});
    }
  }
}

/// Tyres, wind and the landing thump.
void addRoadSounds(engine::Scene& s, GameObject& root, bool wheels) {
  auto& road = root.addComponent<vehicle::RoadSounds>();
  GameObject& holder = s.createObject("RoadSounds", root);
  if (wheels) road.skid = loopSource(s, holder, "Skid", "tyre_skid", 2.0f);
  // Long enough that its gusts do not repeat like a pattern.
  road.wind = loopSource(s, holder, "Wind", "wind_rush", 6.0f);
  auto& thump = s.createObject("Landing", holder).addComponent<engine::AudioSource>();
  thump.clip = soundClip("landing_thump", 0.7f);
  thump.playOnAwake = false;
  road.landing = thump;
}


GameObject& buildVehicle(engine::Scene& s, int number, std::shared_ptr<engine::Material> body,
                         std::shared_ptr<engine::Material> decalMaterial, bool player) {
  const Design& d = designs()[static_cast<std::size_t>(number)];
  GameObject& root = s.createObject(d.name);
  // The body that carries the rigid body is what the level's volumes see.
  root.setTag("Player");
  auto& collider = root.addComponent<engine::ConvexMeshCollider>();
  auto& vehicleRoot = root.addComponent<vehicle::VehicleRoot>();
  vehicleRoot.handling = d.handling;
  // The controls are copied in before the motor's step (components step in
  // the order they were added), so the open throttle of a boost holds.
  if (player) root.addComponent<vehicle::TouchInputReader>();

  VehicleBodyKit kit(s, root, d.name, std::move(body), std::move(decalMaterial), d.trim, d.wheels);
  collider.setPoints(hullPoints(d.body, buildVehicleLook(number, kit, d.body)));

  // Wheels: front pair steers, the rear pair takes the hand brake. The hover
  // racer has none: its pads are part of its look and its motor holds it up.
  for (int i = 0; i < 4 && d.drive != Drive::Hover; ++i) {
    const bool front = i < 2;
    GameObject& w = kit.part(std::string(front ? "Front" : "Rear") + (i % 2 == 0 ? "Left" : "Right") + "Wheel", engine::Mesh::Kind::Wheel,
                             {d.wheels.width, d.wheels.radius * 2, d.wheels.radius * 2}, kit.wheelCentre(i), kit.rubber);
    auto& wheel = w.addComponent<vehicle::Wheel>();
    wheel.radius = d.wheels.radius;
    wheel.steered = front;
    wheel.driven = d.allWheelDrive || !front;
    wheel.handbrake = !front;
    // Dust where the tyre meets the ground, blown up and back; on the root,
    // not the wheel, so the wheel's spin does not swing it round.
    GameObject& dustObject = s.createObject("WheelDust", root);
    dustObject.transform().setLocalPosition(kit.wheelCentre(i) - glm::vec3(0, d.wheels.radius * 0.8f, 0));
    dustObject.transform().setLocalEulerAngles({-35, 180, 0});
    auto& dust = dustObject.addComponent<engine::ParticleSystem>();
    dust.kind = "dust";
    dust.emissionRate = 0;
    dust.startColor = Color::rgb8(196, 182, 158);
    dust.startSize = 0.7f;
    dust.startLifetime = 0.9f;
    dust.startSpeed = 2.5f;
    auto& kick = dustObject.addComponent<vehicle::WheelDust>();
    kick.wheel = wheel;
    kick.dust = dust;
    GameObject& sparkObject = s.createObject("WheelSparks", dustObject);
    sparkObject.transform().setLocalEulerAngles({-20, 0, 0});
    auto& sparks = sparkObject.addComponent<engine::ParticleSystem>();
    sparks.kind = "sparks";
    sparks.emissionRate = 0;
    sparks.startColor = Color::rgb8(255, 190, 90);
    sparks.startSize = 0.12f;
    sparks.startLifetime = 0.45f;
    sparks.startSpeed = 6.0f;
    kick.sparks = sparks;
    if (d.drive != Drive::Hover) {  // a hover racer floats: no tyre touches the road
      auto& marks = dustObject.addComponent<vehicle::TyreMarker>();
      marks.wheel = wheel;
      marks.width = d.wheels.width * 0.85f;  // the tread, inside the tyre's rounded shoulders
    }
  }

  GameObject& engineObject = s.createObject("Engine", root);
  Motor* motor = nullptr;
  if (d.drive == Drive::Hover) {
    auto& hover = engineObject.addComponent<vehicle::HoverMotor>();
    hover.hoverHeight = 0.8f;
    motor = &hover;
  } else {
    motor = &engineObject.addComponent<vehicle::GasMotor>();
  }
  addEngineSound(s, engineObject, d.drive == Drive::Hover);
  addRoadSounds(s, root, d.drive != Drive::Hover);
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
    // Stripes show against the paint: white ones on a dark car, dark ones on a pale car.
    const bool pale = 0.3f * base.r + 0.55f * base.g + 0.15f * base.b > 0.75f;
    out.push_back({decal("stripes", pale ? Color::rgb8(30, 34, 44) : Color::white(), base), decal("flames", Color::rgb8(255, 140, 0), Color::rgb8(255, 230, 60)),
                   decal("checker", Color::black(), Color::white()), decal("chevrons", Color::white(), Color::black())});
  }
  return out;
}

VehicleMaterials VehicleCatalog::materials() {
  VehicleMaterials m;
  const auto decalTextures = decals();
  for (int v = 0; v < kVehicleCount; ++v) {
    const auto& d = designs()[static_cast<std::size_t>(v)];
    m.body.push_back(plainMaterial(d.name + " Paint", palette()[static_cast<std::size_t>(v)][0]));
    auto decalMaterial = plainMaterial(d.name + " Decal", Color::white());
    decalMaterial->mainTexture = decalTextures[static_cast<std::size_t>(v)][0];
    m.decal.push_back(decalMaterial);
  }
  return m;
}

void VehicleCatalog::wearChosenPaint(const VehicleMaterials& materials) {
  const auto colourLists = colours();
  const auto decalLists = decals();
  for (int v = 0; v < kVehicleCount && static_cast<std::size_t>(v) < materials.body.size(); ++v) {
    const auto i = static_cast<std::size_t>(v);
    const auto& c = colourLists[i];
    const auto& d = decalLists[i];
    if (!c.empty()) {
      materials.body[i]->color = c[static_cast<std::size_t>(GameConstant::GetSelectedColor(v, static_cast<int>(c.size())))];
    }
    if (!d.empty() && i < materials.decal.size()) {
      materials.decal[i]->mainTexture = d[static_cast<std::size_t>(GameConstant::GetSelectedDecle(v, static_cast<int>(d.size())))];
    }
  }
}

std::vector<engine::Prefab> VehicleCatalog::templates(const VehicleMaterials& materials) {
  if (materials.body.size() < kVehicleCount || materials.decal.size() < kVehicleCount) {
    throw std::invalid_argument("VehicleCatalog::templates needs a body and a decal material per vehicle");
  }
  std::vector<engine::Prefab> out;
  for (int v = 0; v < kVehicleCount; ++v) {
    const auto i = static_cast<std::size_t>(v);
    out.push_back({designs()[i].name, [i, body = materials.body[i], decal = materials.decal[i]](engine::Scene& s) -> GameObject& {
                     return buildVehicle(s, static_cast<int>(i), body, decal, true);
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
  const Design& d = designs().at(i);
  // The same look as the driven car, without its physics.
  GameObject& root = scene.createObject(d.name);
  VehicleBodyKit kit(scene, root, d.name, materials.body.at(i), materials.decal.at(i), d.trim, d.wheels);
  buildVehicleLook(vehicleNumber, kit, d.body);
  for (int w = 0; w < 4 && d.drive != Drive::Hover; ++w) {
    const bool front = w < 2;
    kit.part(std::string(front ? "Front" : "Rear") + (w % 2 == 0 ? "Left" : "Right") + "Wheel", engine::Mesh::Kind::Wheel,
             {d.wheels.width, d.wheels.radius * 2, d.wheels.radius * 2}, kit.wheelCentre(w), kit.rubber);
  }
  return root;
}

float VehicleCatalog::restHeight(int vehicleNumber) {
  const WheelLayout& w = designs().at(static_cast<std::size_t>(vehicleNumber)).wheels;
  return w.rideHeight + w.radius;
}

engine::Prefab VehicleCatalog::chaseTemplate(bool damaging) {
  const int look = damaging ? 3 : 1;  // the monster truck hits harder
  return {damaging ? "ChaseVehicleDamage" : "ChaseVehicle", [look, damaging](engine::Scene& s) -> GameObject& {
            const Color paint = damaging ? Color::rgb8(30, 30, 30) : Color::rgb8(240, 240, 240);
            GameObject& root = buildVehicle(s, look, plainMaterial("Chase Paint", paint), plainMaterial("Chase Decal", Color::white()), false);
            root.setTag("Untagged");
            root.addComponent<vehicle::AiFollower>();
            return root;
          }};
}

}  // namespace scenes
