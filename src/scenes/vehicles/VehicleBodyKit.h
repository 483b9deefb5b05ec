#pragma once
// The parts a vehicle's look is built from, placed under its root object:
// painted panels, glass, trim, lights, wheel arches. Everything painted uses
// the vehicle's body material and every decal surface its decal material, so
// the paint shop repaints (and re-decals) every copy of a vehicle at once;
// the other materials are the vehicle's own and never change.
//
// Axes are the root's: x right, y up, z forward, metres, the origin at the
// middle of the lower body.

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/render/Color.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

/// Where the wheels are, as the vehicle's physics has them.
struct WheelLayout {
  float radius = 0.35f;     ///< metres
  float width = 0.25f;      ///< metres
  float track = 1.6f;       ///< metres between the left and right wheel centres
  float wheelbase = 2.6f;   ///< metres between the front and rear axles
  float rideHeight = 0.3f;  ///< metres from the wheel centres up to the body's middle
};

/// A glass cabin with a painted roof: the windscreen slopes forward down to
/// the bonnet, the rear window back down to the boot.
struct Greenhouse {
  float width = 1.4f;        ///< metres at the base
  float height = 0.5f;       ///< metres from the lower body's top to the roof
  float roofLength = 1.4f;   ///< metres of flat roof
  float windscreen = 0.7f;   ///< metres the windscreen runs forward along the bonnet
  float rearWindow = 0.4f;   ///< metres the rear window runs back
  float roofMiddle = 0.0f;   ///< z of the roof's middle, metres
  bool decalOnRoof = true;   ///< the decal repeats on the roof
};

class VehicleBodyKit {
public:
  VehicleBodyKit(engine::Scene& scene, engine::GameObject& root, const std::string& name, std::shared_ptr<engine::Material> paint,
                 std::shared_ptr<engine::Material> decal, engine::Color trim, WheelLayout wheels);

  engine::Scene& scene;
  engine::GameObject& root;
  WheelLayout wheels;

  // The vehicle's materials: paint and decal are the shared ones passed in.
  std::shared_ptr<engine::Material> paint, decal, trim, glass, chrome, rubber, dark, headlight, taillight, indicator, glow;

  /// One drawn part: a built-in mesh at a place, turned by Euler degrees.
  engine::GameObject& part(const std::string& name, engine::Mesh::Kind kind, glm::vec3 size, glm::vec3 at,
                           std::shared_ptr<engine::Material> material, glm::vec3 degrees = glm::vec3(0.0f));

  /// The lower body, bevelled, painted.
  void lowerBody(glm::vec3 size, glm::vec3 at = glm::vec3(0.0f));
  /// A painted arch over each wheel (in `material`, the paint when null) and,
  /// with `wells`, a dark well behind it on the body's side at x = +-bodyHalfWidth.
  void archesAndWells(float bodyHalfWidth, std::shared_ptr<engine::Material> material = nullptr, float clearance = 0.07f,
                      bool wells = true);
  /// The glass cabin and its roof, standing on y = base.
  void greenhouse(const Greenhouse& g, float base);
  /// Head lights on the front face (z = front) and tail lights on the back
  /// one (z = back), a pair each, `spread` apart, `y` high.
  void lights(float front, float back, float spread, float y, glm::vec2 headSize, glm::vec2 tailSize);
  /// Front and rear bumpers across `width`, `y` high, at the body's ends.
  void bumpers(float width, float front, float back, float y, std::shared_ptr<engine::Material> material = nullptr);
  /// A thin plate of the decal lying on a surface at `at` (its top face up, turned by `degrees`).
  void decalPlate(glm::vec2 size, glm::vec3 at, glm::vec3 degrees = glm::vec3(0.0f));
  /// An open load bed `width` wide on y = base, from z = back to z = front:
  /// painted side walls and tailgate `wallHeight` high, a dark floor.
  void openBed(float width, float wallHeight, float front, float back, float base);
  /// A rear wing `span` wide on two struts, its blade at `top`, over z = `at`.
  void wing(float span, float chord, float top, float strutBase, float at, std::shared_ptr<engine::Material> blade);
  /// Exhaust tips pointing back at z = back.
  void exhausts(std::initializer_list<float> xs, float y, float back, float diameter);

  /// Wheel centre i (front left, front right, rear left, rear right) at rest.
  glm::vec3 wheelCentre(int i) const;
};

}  // namespace scenes
