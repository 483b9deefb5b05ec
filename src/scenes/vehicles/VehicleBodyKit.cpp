/*
 * Assembles a vehicle's look from simple shapes hung under one root object. The constructor
 * prepares a set of shared materials, and the other methods each add a group of parts, such as
 * lights or a wing, through part(). Positions are local to the root, with +z toward the front and
 * x across the car. The wheel layout given at construction decides where the arches go, while the
 * remaining groups take their measurements from the caller.
 */
#include "scenes/vehicles/VehicleBodyKit.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/MeshRenderer.h"

namespace scenes {
namespace {

using engine::Color;
using Kind = engine::Mesh::Kind;

std::shared_ptr<engine::Material> material(const std::string& name, Color c) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->color = c;
  return m;
}

/// Lamps are drawn brighter than white and by their own light, so that they
/// read as lit in sun and shadow.
std::shared_ptr<engine::Material> lamp(const std::string& name, float r, float g, float b) {
  auto m = material(name, Color(r, g, b, 1.0f));
  m->emission = 1.0f;
  return m;
}

/// Glass and chrome catch the sun and the sky as the paint does.
std::shared_ptr<engine::Material> shiny(const std::string& name, Color c, float coat) {
  auto m = material(name, c);
  m->clearCoat = coat;
  return m;
}

}  // namespace

// The paint and decal are the caller's own objects, held by shared pointer, so the lacquer set
// below shows on everything else that uses them. The other materials are made anew for each kit.
VehicleBodyKit::VehicleBodyKit(engine::Scene& s, engine::GameObject& r, const std::string& name, std::shared_ptr<engine::Material> p,
                               std::shared_ptr<engine::Material> d, Color trimColour, WheelLayout w)
    : scene(s),
      root(r),
      wheels(w),
      paint(std::move(p)),
      decal(std::move(d)),
      trim(material(name + " Trim", trimColour)),
      glass(shiny(name + " Glass", Color::rgb8(46, 70, 96), 0.8f)),
      chrome(shiny(name + " Chrome", Color::rgb8(205, 210, 220), 0.6f)),
      rubber(material(name + " Tyre", Color::rgb8(28, 28, 30))),
      dark(material(name + " Shadow", Color::rgb8(14, 14, 16))),
      headlight(lamp(name + " Head Light", 2.4f, 2.3f, 2.0f)),
      taillight(lamp(name + " Tail Light", 2.2f, 0.12f, 0.1f)),
      indicator(lamp(name + " Indicator", 2.4f, 1.2f, 0.1f)),
      glow(lamp(name + " Glow", 0.5f, 2.2f, 3.0f)) {
  // The paint and the decal over it are lacquered.
  if (paint) paint->clearCoat = 1.0f;
  if (decal) decal->clearCoat = 1.0f;
}

// `size` is the shape's full extent before rotation and `at` is its centre, which is why callers
// add half a height or length to reach an edge.
engine::GameObject& VehicleBodyKit::part(const std::string& name, Kind kind, glm::vec3 size, glm::vec3 at,
                                         std::shared_ptr<engine::Material> m, glm::vec3 degrees) {
  engine::GameObject& go = scene.createObject(name, root);
  go.transform().setLocalPosition(at);
  if (degrees != glm::vec3(0.0f)) go.transform().setLocalEulerAngles(degrees);
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = {kind, size};
  r.material = std::move(m);
  return go;
}

// Even indices lie on the -x side and the first two at the front. With a track of 1.6 and a
// wheelbase of 2.6, wheel 0 is at x -0.8, z 1.3 and wheel 3 at x 0.8, z -1.3.
glm::vec3 VehicleBodyKit::wheelCentre(int i) const {
  const float x = (i % 2 == 0 ? -1.0f : 1.0f) * wheels.track / 2;
  const float z = (i < 2 ? 1.0f : -1.0f) * wheels.wheelbase / 2;
  return {x, -wheels.rideHeight, z};
}

void VehicleBodyKit::lowerBody(glm::vec3 size, glm::vec3 at) { part("Body", Kind::BevelBox, size, at, paint); }

// Without a material the arches take the body paint.
void VehicleBodyKit::archesAndWells(float bodyHalfWidth, std::shared_ptr<engine::Material> m, float clearance, bool wells) {
  if (!m) m = paint;
  const float outer = wheels.radius + clearance;
  // The arch covers the tyre from the body's side out past its outer face.
  const float out = wheels.track / 2 + wheels.width / 2 + 0.04f;
  // The inner edge starts 0.05 inside the body's side, or at the tyre's middle if that is nearer
  // the centre line. For a half width of 0.8, a track of 1.6 and tyres 0.25 wide, the arch runs
  // from 0.75 to 0.965, so it is 0.215 wide and centred at 0.8575.
  const float in = std::min(bodyHalfWidth - 0.05f, wheels.track / 2);
  const float width = std::max(out - in, 0.05f);
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 c = wheelCentre(i);
    const float side = c.x < 0.0f ? -1.0f : 1.0f;
    part("WheelArch", Kind::WheelArch, {width, 2 * outer, 2 * outer}, {side * (in + width / 2), c.y, c.z}, m);
    // The dark of the wheel well, on the body's side behind the tyre.
    if (wells)
      part("WheelWell", Kind::Cylinder, {2 * outer * 0.97f, 0.02f, 2 * outer * 0.97f}, {side * (bodyHalfWidth + 0.006f), c.y, c.z}, dark,
         {0, 0, 90});
  }
}

// `base` is the height of the cabin's bottom edge. The glass is 0.98 of the roof's width, so the
// roof overhangs it on both sides.
void VehicleBodyKit::greenhouse(const Greenhouse& g, float base) {
  const float mid = base + g.height / 2;
  const float w = g.width;
  part("Cabin", Kind::Box, {w * 0.98f, g.height, g.roofLength}, {0, mid, g.roofMiddle}, glass);
  // The windscreen rises toward the back (a wedge turned to face forward);
  // the rear window rises toward the front.
  part("Windscreen", Kind::RampWedge, {w * 0.98f, g.height, g.windscreen},
       {0, mid, g.roofMiddle + g.roofLength / 2 + g.windscreen / 2}, glass, {0, 180, 0});
  // A rear window this short is left out, for cabins that end upright.
  if (g.rearWindow > 0.01f) {
    part("RearWindow", Kind::RampWedge, {w * 0.98f, g.height, g.rearWindow},
         {0, mid, g.roofMiddle - g.roofLength / 2 - g.rearWindow / 2}, glass);
  }
  // The roof sinks 0.01 into the cabin, so its top is 0.06 above the glass. The decal plate starts
  // at 0.07, clear of the roof's surface.
  const float roofThickness = 0.07f;
  part("Roof", Kind::BevelBox, {w, roofThickness, g.roofLength + 0.12f}, {0, base + g.height + roofThickness / 2 - 0.01f, g.roofMiddle},
       paint);
  // Posts between the side windows, at the cabin's front, middle and back.
  for (float side : {-1.0f, 1.0f}) {
    for (float at : {-0.5f, 0.0f, 0.5f}) {
      // The posts stand slightly proud of the glass: at a width of 1.5 the glass ends at 0.735 and
      // the post's outer face at 0.74. Taking 0.09, a post's own length, off the roof length keeps
      // the end posts flush with the cabin's ends.
      part("Pillar", Kind::Box, {0.05f, g.height, 0.09f}, {side * (w * 0.49f - 0.02f), mid, g.roofMiddle + at * (g.roofLength - 0.09f)},
           paint);
    }
  }
  if (g.decalOnRoof) decalPlate({w * 0.55f, g.roofLength * 0.8f}, {0, base + g.height + roofThickness, g.roofMiddle});
}

// `spread` is the distance between the lamp centres. With a spread of 1.2 and head lamps 0.3 wide,
// a lamp ends at 0.75 and its indicator begins at 0.77. Indicators are fitted at the front only.
void VehicleBodyKit::lights(float front, float back, float spread, float y, glm::vec2 headSize, glm::vec2 tailSize) {
  for (float side : {-1.0f, 1.0f}) {
    part("HeadLight", Kind::BevelBox, {headSize.x, headSize.y, 0.06f}, {side * spread / 2, y, front + 0.015f}, headlight);
    part("TailLight", Kind::BevelBox, {tailSize.x, tailSize.y, 0.06f}, {side * spread / 2, y, back - 0.015f}, taillight);
    part("Indicator", Kind::Box, {0.1f, headSize.y * 0.6f, 0.05f}, {side * (spread / 2 + headSize.x / 2 + 0.07f), y, front + 0.01f},
         indicator);
  }
}

// Without a material the bumpers take the trim. `front` and `back` are the bumpers' middles, not
// their outer faces.
void VehicleBodyKit::bumpers(float width, float front, float back, float y, std::shared_ptr<engine::Material> m) {
  if (!m) m = trim;
  part("FrontBumper", Kind::BevelBox, {width, 0.22f, 0.24f}, {0, y, front}, m);
  part("RearBumper", Kind::BevelBox, {width, 0.22f, 0.24f}, {0, y, back}, m);
}

void VehicleBodyKit::openBed(float width, float wallHeight, float front, float back, float base) {
  // `front` must be greater than `back`, or the length turns negative.
  const float length = front - back, wallY = base + wallHeight / 2;
  for (float x : {-1.0f, 1.0f}) {
    part("BedSide", engine::Mesh::Kind::Box, {0.08f, wallHeight, length}, {x * (width / 2 - 0.04f), wallY, back + length / 2}, paint);
  }
  part("Tailgate", engine::Mesh::Kind::Box, {width, wallHeight, 0.08f}, {0, wallY, back + 0.04f}, paint);
  // The floor is narrower by the two side walls, 0.08 each, so it fits between them.
  part("BedFloor", engine::Mesh::Kind::Box, {width - 0.16f, 0.02f, length}, {0, base + 0.01f, back + length / 2}, dark);
}

// `at` is the underside of the plate, which is raised by half its thickness. The lift is straight
// up whatever the rotation.
void VehicleBodyKit::decalPlate(glm::vec2 size, glm::vec3 at, glm::vec3 degrees) {
  part("Decal", Kind::Box, {size.x, 0.012f, size.y}, at + glm::vec3(0, 0.006f, 0), decal, degrees);
}

void VehicleBodyKit::wing(float span, float chord, float top, float strutBase, float at, std::shared_ptr<engine::Material> blade) {
  part("Wing", Kind::BevelBox, {span, 0.06f, chord}, {0, top, at}, blade, {-6, 0, 0});
  for (float side : {-1.0f, 1.0f}) {
    // A strut fills the height between its base and the blade's middle: from 0.9 to 1.2 it is 0.3
    // tall, centred at 1.05. `top` must therefore lie above `strutBase`.
    part("WingStrut", Kind::Box, {0.05f, top - strutBase, chord * 0.5f}, {side * span * 0.32f, (top + strutBase) / 2, at}, trim);
    part("WingEndPlate", Kind::Box, {0.04f, 0.2f, chord * 1.1f}, {side * span / 2, top + 0.05f, at}, blade);
  }
}

void VehicleBodyKit::exhausts(std::initializer_list<float> xs, float y, float back, float diameter) {
  for (float x : xs) {
    // Turned to lie along the car, the pipe is centred 0.05 behind `back` and ends 0.16 behind it.
    // The dark disc is centred on that end, so half its thickness shows as the opening.
    part("Exhaust", Kind::Cylinder, {diameter, 0.22f, diameter}, {x, y, back - 0.05f}, chrome, {90, 0, 0});
    part("ExhaustBore", Kind::Cylinder, {diameter * 0.7f, 0.02f, diameter * 0.7f}, {x, y, back - 0.16f}, dark, {90, 0, 0});
  }
}

}  // namespace scenes
