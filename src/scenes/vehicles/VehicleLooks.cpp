/*
 * Dresses a vehicle's root object with its visible parts and tells the caller where the top of the
 * cabin is. buildVehicleLook picks a builder by vehicle number; the builder places its parts
 * through the kit, measuring from the body's faces, and returns a HullTop. For a car that drives,
 * the catalog turns that and the body size into the collision hull, so lamps, wings and bars
 * placed here do not shape it; for a display model the result is dropped. A change to a cabin's
 * size or place must therefore reach the returned values too.
 */
#include "scenes/vehicles/VehicleLooks.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace scenes {
namespace {

using Kind = engine::Mesh::Kind;

/// Degrees a wedge of this rise over this run slopes.
float slope(float rise, float run) { return glm::degrees(std::atan2(rise, run)); }

HullTop rallyHatch(VehicleBodyKit& k, glm::vec3 b) {
  // The origin is the body's middle, so half of each size gives a face: 0.6 high and 3.9 long puts
  // the top at 0.3 and the ends at z = 1.95 and -1.95.
  const float top = b.y / 2, front = b.z / 2, back = -b.z / 2;
  k.lowerBody(b);
  k.archesAndWells(b.x / 2);
  Greenhouse g;
  g.width = 1.46f, g.height = 0.52f, g.roofLength = 1.45f, g.windscreen = 0.75f, g.rearWindow = 0.22f, g.roofMiddle = -0.45f;
  k.greenhouse(g, top);
  // The roof's height serves both the spoiler and the hull: 0.3 + 0.52 of cabin + 0.07 = 0.89.
  const float roof = top + g.height + 0.07f;
  // A spoiler over the hatch, and a rally team's lamps on the bumper.
  k.part("RoofSpoiler", Kind::BevelBox, {1.42f, 0.05f, 0.34f}, {0, roof + 0.02f, g.roofMiddle - g.roofLength / 2 - 0.08f}, k.paint,
         {-10, 0, 0});
  // Fits between the windscreen's foot and the nose: the roof ends at z = 0.275, the glass runs on
  // to 1.025, and the plate covers 1.075 to 1.825 of a bonnet that ends at 1.95.
  k.decalPlate({1.0f, 0.75f}, {0, top, 1.45f});
  k.bumpers(b.x + 0.04f, front + 0.06f, back - 0.06f, -0.2f);
  k.lights(front, back, 1.2f, 0.12f, {0.32f, 0.14f}, {0.3f, 0.16f});
  for (float x : {-0.6f, -0.22f, 0.22f, 0.6f}) {
    // A cylinder's length is its y size, so 90 degrees about x lays it along z and turns its flat
    // face forward.
    k.part("RallyLamp", Kind::Cylinder, {0.17f, 0.06f, 0.17f}, {x, -0.04f, front + 0.2f}, k.headlight, {90, 0, 0});
  }
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 c = k.wheelCentre(i);
    // Hangs 0.09 behind the tyre and ends 0.23 below the wheel's centre; with a radius of 0.34
    // that leaves 0.11 to the ground at rest. It is placed on the body, so it does not steer with
    // the wheel.
    k.part("MudFlap", Kind::Box, {0.24f, 0.26f, 0.02f}, {c.x, c.y - 0.1f, c.z - k.wheels.radius - 0.09f}, k.dark);
  }
  k.exhausts({0.5f}, -0.26f, back, 0.11f);
  return {g.width, roof, g.roofMiddle + g.roofLength / 2, g.roofMiddle - g.roofLength / 2};
}

HullTop muscle(VehicleBodyKit& k, glm::vec3 b) {
  const float top = b.y / 2, front = b.z / 2, back = -b.z / 2;
  k.lowerBody(b);
  k.archesAndWells(b.x / 2);
  Greenhouse g;
  g.width = 1.42f, g.height = 0.44f, g.roofLength = 1.0f, g.windscreen = 0.8f, g.rearWindow = 0.95f, g.roofMiddle = -0.55f;
  k.greenhouse(g, top);
  // A scoop on the long bonnet, racing stripes over bonnet and boot, a ducktail.
  k.part("HoodScoop", Kind::BevelBox, {0.5f, 0.14f, 0.75f}, {0, top + 0.06f, 1.25f}, k.trim);
  // Starts where the windscreen ends: roof front -0.05 + 0.8 = 0.75, and the plate runs from 0.75
  // to 2.25.
  k.decalPlate({0.7f, 1.5f}, {0, top, 1.5f});
  k.decalPlate({0.7f, 0.55f}, {0, top, back + 0.35f});
  // The wedge climbs towards +z as built; the half turn about y puts its high edge at the tail.
  k.part("Ducktail", Kind::RampWedge, {b.x - 0.1f, 0.12f, 0.4f}, {0, top + 0.06f, back + 0.2f}, k.paint, {0, 180, 0});
  k.part("Grille", Kind::Box, {1.0f, 0.22f, 0.04f}, {0, 0.02f, front + 0.01f}, k.dark);
  k.bumpers(b.x + 0.02f, front + 0.06f, back - 0.06f, -0.18f, k.chrome);
  k.lights(front, back, 1.34f, 0.08f, {0.24f, 0.2f}, {0.5f, 0.12f});
  k.exhausts({-0.5f, 0.5f}, -0.24f, back, 0.13f);
  return {g.width, top + g.height + 0.07f, g.roofMiddle + g.roofLength / 2, g.roofMiddle - g.roofLength / 2};
}

HullTop duneBuggy(VehicleBodyKit& k, glm::vec3 b) {
  const float top = b.y / 2;
  // A low tub with a sloping nose, open to the sky under a roll cage.
  k.lowerBody({b.x, b.y, b.z - 0.9f}, {0, 0, -0.45f});
  // The nose takes up the 0.9 that lowerBody was shortened by, and the tub was moved back by half
  // of it. Change all three together: the tub now ends at z = 0.6, just where the nose begins.
  const float noseRun = 0.9f, noseMiddle = b.z / 2 - noseRun / 2;
  k.part("Nose", Kind::RampWedge, {b.x - 0.1f, b.y, noseRun}, {0, 0, noseMiddle}, k.paint, {0, 180, 0});
  // Halfway along its run a wedge is at half its height, so the middle of the slope lies at y = 0.
  // A positive turn about x tips the plate's front down, here by atan(0.42 / 0.9), about 25
  // degrees.
  k.decalPlate({0.8f, 0.8f}, {0, 0.0f, noseMiddle}, {slope(b.y, noseRun), 0, 0});
  k.archesAndWells(b.x / 2, k.trim, 0.06f);
  for (float x : {-0.3f, 0.3f}) {
    k.part("Seat", Kind::BevelBox, {0.42f, 0.2f, 0.45f}, {x, top + 0.08f, -0.25f}, k.dark);
    k.part("SeatBack", Kind::BevelBox, {0.42f, 0.55f, 0.14f}, {x, top + 0.3f, -0.52f}, k.dark, {-12, 0, 0});
  }
  // The cage: four posts, two rails along, two across, in the trim colour.
  const float cageTop = 1.3f, cageFront = 0.45f, cageBack = -0.95f, half = 0.6f;
  for (float x : {-half, half}) {
    for (float z : {cageFront, cageBack}) {
      // Stands on the tub's top: from 0.21 to 1.3 is a length of 1.09, centred at 0.755.
      k.part("CagePost", Kind::Cylinder, {0.08f, cageTop - top, 0.08f}, {x, (cageTop + top) / 2, z}, k.trim);
    }
    k.part("CageRail", Kind::Cylinder, {0.08f, cageFront - cageBack, 0.08f}, {x, cageTop, (cageFront + cageBack) / 2}, k.trim, {90, 0, 0});
  }
  for (float z : {cageFront, cageBack}) {
    k.part("CageBar", Kind::Cylinder, {0.08f, 2 * half, 0.08f}, {0, cageTop, z}, k.trim, {0, 0, 90});
  }
  k.part("CageBrace", Kind::Cylinder, {0.07f, 1.55f, 0.07f}, {0, (cageTop + top) / 2, cageBack}, k.trim, {0, 0, 38});
  for (float x : {-0.42f, -0.14f, 0.14f, 0.42f}) {
    k.part("LightBarLamp", Kind::BevelBox, {0.2f, 0.13f, 0.1f}, {x, cageTop + 0.1f, cageFront + 0.02f}, k.headlight);
  }
  // The engine out in the open at the back, its pipes and the spare.
  const float engineAt = -b.z / 2 + 0.35f;
  k.part("Engine", Kind::BevelBox, {0.8f, 0.35f, 0.55f}, {0, top + 0.16f, engineAt}, k.trim);
  for (float x : {-0.22f, 0.22f}) {
    k.part("Exhaust", Kind::Cylinder, {0.09f, 0.6f, 0.09f}, {x, top + 0.35f, engineAt - 0.35f}, k.chrome, {-35, 0, 0});
  }
  // A wheel's axle lies along x, so 90 degrees about z lays the spare flat. Its underside, at top
  // + 0.33, rests on the engine's top at top + 0.335.
  k.part("Spare", Kind::Wheel, {0.24f, 0.72f, 0.72f}, {0, top + 0.45f, engineAt + 0.05f}, k.rubber, {0, 0, 90});
  k.part("FrontTube", Kind::Cylinder, {0.08f, b.x + 0.1f, 0.08f}, {0, -0.12f, b.z / 2 + 0.08f}, k.chrome, {0, 0, 90});
  k.part("RearTube", Kind::Cylinder, {0.08f, b.x + 0.1f, 0.08f}, {0, -0.1f, -b.z / 2 - 0.05f}, k.chrome, {0, 0, 90});
  k.lights(b.z / 2 - 0.02f, -b.z / 2 + 0.02f, 0.8f, -0.06f, {0.22f, 0.12f}, {0.2f, 0.12f});
  // There is no cabin, so the cage stands in for it and carries the car when it is upside down.
  // The 0.04 is the radius of the rails, whose centres are at cageTop.
  return {2 * half, cageTop + 0.04f, cageFront, cageBack};
}

HullTop monsterTruck(VehicleBodyKit& k, glm::vec3 b) {
  const float top = b.y / 2, front = b.z / 2, back = -b.z / 2;
  k.lowerBody(b);
  // Under it, the frame, the axles and a shock absorber at each wheel.
  k.part("Frame", Kind::Box, {0.9f, 0.3f, b.z - 0.6f}, {0, -top - 0.15f, 0}, k.dark);
  for (float z : {k.wheels.wheelbase / 2, -k.wheels.wheelbase / 2}) {
    // At the wheel centres' rest height. Its 2.3 length ends 1.15 out, inside the tyres, whose
    // inner faces are at 1.3 - 0.31 = 0.99. It belongs to the body and does not follow the
    // suspension.
    k.part("Axle", Kind::Cylinder, {0.2f, k.wheels.track - 0.3f, 0.2f}, {0, -k.wheels.rideHeight, z}, k.dark, {0, 0, 90});
    k.part("Differential", Kind::Sphere, {0.42f, 0.42f, 0.42f}, {0, -k.wheels.rideHeight, z}, k.dark);
    for (float x : {-0.75f, 0.75f}) {
      // The sign of the turn mirrors the pair: each leans its top outwards. The top ends inside
      // the body and the foot reaches the axle.
      k.part("Shock", Kind::Cylinder, {0.12f, 0.75f, 0.12f}, {x, -top - 0.3f, z}, k.chrome, {0, 0, x > 0 ? -20.0f : 20.0f});
      k.part("Spring", Kind::Cylinder, {0.22f, 0.35f, 0.22f}, {x * 0.97f, -top - 0.22f, z}, k.indicator, {0, 0, x > 0 ? -20.0f : 20.0f});
    }
  }
  // No wells here: the tyres stand outside the body, their inner faces at 0.99 against a side at
  // 1.0.
  k.archesAndWells(b.x / 2, k.trim, 0.1f, false);
  Greenhouse g;
  g.width = 1.8f, g.height = 0.62f, g.roofLength = 1.25f, g.windscreen = 0.45f, g.rearWindow = 0.06f, g.roofMiddle = 0.35f;
  g.decalOnRoof = false;
  k.greenhouse(g, top);
  const float roof = top + g.height + 0.07f;
  // The bed behind the cab.
  k.openBed(b.x, 0.36f, g.roofMiddle - g.roofLength / 2 - 0.08f, back, top);
  // A lamp bar on the roof, a bull bar at the front.
  k.part("LightBar", Kind::Box, {1.5f, 0.08f, 0.14f}, {0, roof + 0.06f, g.roofMiddle + 0.4f}, k.trim);
  for (float x : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) {
    k.part("LightBarLamp", Kind::BevelBox, {0.22f, 0.14f, 0.1f}, {x, roof + 0.16f, g.roofMiddle + 0.45f}, k.headlight);
  }
  k.part("BullBar", Kind::Cylinder, {0.1f, 1.7f, 0.1f}, {0, 0.05f, front + 0.22f}, k.chrome, {0, 0, 90});
  for (float x : {-0.55f, 0.55f}) {
    k.part("BullBarPost", Kind::Cylinder, {0.1f, 0.6f, 0.1f}, {x, -0.1f, front + 0.2f}, k.chrome);
  }
  k.decalPlate({1.3f, 0.9f}, {0, top, 1.55f});
  for (float side : {-1.0f, 1.0f}) {
    // Turning by -90 * side about z faces the plate outwards on either side, and makes its first
    // size the height and its second the length. The extra 0.001 keeps it off the panel's own
    // plane, where the two surfaces would flicker.
    k.decalPlate({0.45f, 1.3f}, {side * (b.x / 2 + 0.001f), 0.0f, 0.2f}, {0, 0, -90 * side});
  }
  k.bumpers(b.x + 0.06f, front + 0.05f, back - 0.05f, -0.25f);
  k.lights(front, back, 1.5f, 0.12f, {0.3f, 0.16f}, {0.22f, 0.24f});
  return {g.width, roof, g.roofMiddle + g.roofLength / 2, g.roofMiddle - g.roofLength / 2};
}

HullTop sportsGt(VehicleBodyKit& k, glm::vec3 b) {
  const float top = b.y / 2, back = -b.z / 2;
  // A long low wedge: the cabin's body, then a nose that slopes down to a thin front.
  const float noseRun = 1.15f, bodyLength = b.z - noseRun, noseMiddle = b.z / 2 - noseRun / 2;
  // Keeps the tail at z = back and gives up the front 1.15 to the nose: 3.35 long, centred at
  // -0.575, it ends at 1.1.
  k.lowerBody({b.x, b.y, bodyLength}, {0, 0, back + bodyLength / 2});
  const float slab = 0.22f;
  k.part("NoseSlab", Kind::BevelBox, {b.x, slab, noseRun}, {0, -top + slab / 2, noseMiddle}, k.paint);
  // Sits on the slab and rises to the body's top: from -0.03 to 0.25, whose middle is slab / 2 =
  // 0.11.
  k.part("Nose", Kind::RampWedge, {b.x - 0.06f, b.y - slab, noseRun}, {0, slab / 2, noseMiddle}, k.paint, {0, 180, 0});
  k.decalPlate({1.0f, 0.95f}, {0, slab / 2, noseMiddle}, {slope(b.y - slab, noseRun), 0, 0});
  k.archesAndWells(b.x / 2);
  Greenhouse g;
  g.width = 1.38f, g.height = 0.4f, g.roofLength = 0.85f, g.windscreen = 1.05f, g.rearWindow = 1.15f, g.roofMiddle = -0.3f;
  k.greenhouse(g, top);
  k.wing(1.9f, 0.42f, top + 0.48f, top, back + 0.3f, k.trim);
  for (float side : {-1.0f, 1.0f}) {
    k.part("SideIntake", Kind::Box, {0.04f, 0.2f, 0.6f}, {side * (b.x / 2 + 0.005f), 0.0f, -0.55f}, k.dark);
  }
  k.part("Splitter", Kind::Box, {b.x - 0.06f, 0.04f, 0.25f}, {0, -top - 0.01f, b.z / 2 - 0.1f}, k.trim);
  k.part("Diffuser", Kind::Box, {1.4f, 0.12f, 0.3f}, {0, -top + 0.05f, back - 0.05f}, k.dark);
  k.exhausts({-0.55f, -0.38f, 0.38f, 0.55f}, -0.12f, back, 0.1f);
  // The nose wedge thins to nothing at the front, so the slab is the upright face left for head
  // lights. This height, -0.129, keeps them inside its span of -0.25 to -0.03.
  k.lights(b.z / 2, back, 1.3f, -top + slab * 0.55f, {0.42f, 0.08f}, {0.55f, 0.08f});
  return {g.width, top + g.height + 0.07f, g.roofMiddle + g.roofLength / 2, g.roofMiddle - g.roofLength / 2};
}

HullTop pickup(VehicleBodyKit& k, glm::vec3 b) {
  const float top = b.y / 2, front = b.z / 2, back = -b.z / 2;
  k.lowerBody(b);
  k.archesAndWells(b.x / 2);
  Greenhouse g;
  g.width = 1.8f, g.height = 0.64f, g.roofLength = 1.2f, g.windscreen = 0.55f, g.rearWindow = 0.04f, g.roofMiddle = 0.45f;
  g.decalOnRoof = false;
  k.greenhouse(g, top);
  const float roof = top + g.height + 0.07f;
  // The open bed: its walls, tailgate and floor, and a roll bar behind the cab.
  const float bedFront = g.roofMiddle - g.roofLength / 2 - 0.1f, bedLength = bedFront - back;
  k.openBed(b.x, 0.42f, bedFront, back, top);
  for (float x : {-1.0f, 1.0f}) {
    k.part("RollBarPost", Kind::Cylinder, {0.08f, 0.5f, 0.08f}, {x * 0.8f, top + 0.55f, bedFront - 0.1f}, k.chrome);
  }
  // Spans both posts to their outer edges: 2 * 0.8 between centres plus one 0.08 diameter.
  k.part("RollBar", Kind::Cylinder, {0.08f, 1.68f, 0.08f}, {0, top + 0.8f, bedFront - 0.1f}, k.chrome, {0, 0, 90});
  // openBed makes side walls and a tailgate but no front wall; this panel closes the bed behind
  // the cab.
  k.part("BedFront", Kind::Box, {b.x, 0.42f, 0.08f}, {0, top + 0.21f, bedFront}, k.paint);
  k.part("Grille", Kind::BevelBox, {1.3f, 0.32f, 0.06f}, {0, 0.06f, front + 0.02f}, k.chrome);
  for (float x : {-0.4f, 0.0f, 0.4f}) {
    k.part("MarkerLamp", Kind::BevelBox, {0.14f, 0.06f, 0.08f}, {x, roof + 0.02f, g.roofMiddle + g.roofLength / 2 - 0.05f}, k.indicator);
  }
  k.decalPlate({1.2f, 0.8f}, {0, top, 2.05f});
  for (float side : {-1.0f, 1.0f}) {
    // Centred on the bed's length and, at 0.3 high, kept within the 0.42 wall.
    k.decalPlate({0.3f, 1.6f}, {side * (b.x / 2 + 0.001f), top + 0.2f, back + bedLength / 2}, {0, 0, -90 * side});
  }
  k.bumpers(b.x + 0.04f, front + 0.06f, back - 0.06f, -0.22f, k.chrome);
  k.lights(front, back, 1.7f, 0.2f, {0.32f, 0.18f}, {0.14f, 0.34f});
  return {g.width, roof, g.roofMiddle + g.roofLength / 2, g.roofMiddle - g.roofLength / 2};
}

HullTop hoverRacer(VehicleBodyKit& k, glm::vec3 b) {
  const float top = b.y / 2, back = -b.z / 2;
  const float noseRun = 1.2f, hullLength = b.z - noseRun, noseMiddle = b.z / 2 - noseRun / 2;
  k.lowerBody({b.x - 0.3f, b.y, hullLength}, {0, 0, back + hullLength / 2});
  k.part("Nose", Kind::RampWedge, {b.x - 0.4f, b.y, noseRun}, {0, 0, noseMiddle}, k.paint, {0, 180, 0});
  k.decalPlate({0.8f, 0.95f}, {0, 0, noseMiddle}, {slope(b.y, noseRun), 0, 0});
  // Lies along z with its middle just above the deck, so little more than its upper half shows.
  k.part("Canopy", Kind::Capsule, {0.8f, 1.9f, 0.8f}, {0, top + 0.07f, 0.1f}, k.glass, {90, 0, 0});
  // Side pods carry the four glowing pads the car floats on.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * k.wheels.track / 2;
    k.part("Pod", Kind::BevelBox, {0.42f, 0.3f, b.z - 0.7f}, {x, -0.04f, -0.1f}, k.paint);
    k.decalPlate({0.26f, 2.2f}, {x, 0.11f, -0.1f});
    for (float z : {k.wheels.wheelbase / 2, -k.wheels.wheelbase / 2}) {
      // Housing, pad and core are stacked downwards, each lower one reaching past the one above,
      // so the glow shows from below. Their spread comes from the wheel layout, but their heights
      // are fixed numbers.
      k.part("PadHousing", Kind::BevelBox, {0.62f, 0.1f, 0.62f}, {x, -0.17f, z}, k.trim);
      k.part("Pad", Kind::Cylinder, {0.74f, 0.1f, 0.74f}, {x, -0.25f, z}, k.glow);
      k.part("PadCore", Kind::Cylinder, {0.4f, 0.02f, 0.4f}, {x, -0.31f, z}, k.headlight);
    }
    // The fins splay outwards, and their tips meet the tail wing, which spans both.
    k.part("Fin", Kind::BevelBox, {0.07f, 0.6f, 0.65f}, {side * 0.42f, top + 0.28f, back + 0.35f}, k.paint, {0, 0, -14 * side});
    k.part("Nozzle", Kind::Cylinder, {0.34f, 0.3f, 0.34f}, {side * 0.35f, 0.0f, back + 0.05f}, k.trim, {90, 0, 0});
    // A thin disc on the nozzle's rear end, which is at back - 0.1.
    k.part("NozzleGlow", Kind::Cylinder, {0.26f, 0.02f, 0.26f}, {side * 0.35f, 0.0f, back - 0.11f}, k.glow, {90, 0, 0});
  }
  k.part("Underglow", Kind::Box, {1.0f, 0.02f, 2.6f}, {0, -top - 0.02f, -0.3f}, k.glow);
  k.part("TailWing", Kind::BevelBox, {1.15f, 0.05f, 0.35f}, {0, top + 0.55f, back + 0.35f}, k.trim, {-6, 0, 0});
  k.lights(b.z / 2, back, 0.7f, -0.1f, {0.3f, 0.05f}, {0.34f, 0.06f});
  // Follows the canopy: its top is 0.07 + 0.4 above the deck, and 0.15 is left off each end, where
  // the capsule rounds away.
  return {0.8f, top + 0.47f, 0.9f, -0.7f};
}

}  // namespace

// Case numbers must follow the order of the catalog's designs, and `body` must be that design's
// full lower body size, since the builders take noses and tubs out of it.
HullTop buildVehicleLook(int vehicle, VehicleBodyKit& kit, glm::vec3 body) {
  switch (vehicle) {
    case 0: return rallyHatch(kit, body);
    case 1: return muscle(kit, body);
    case 2: return duneBuggy(kit, body);
    case 3: return monsterTruck(kit, body);
    case 4: return sportsGt(kit, body);
    case 5: return pickup(kit, body);
    // Catches 6 and every number without a case, so a vehicle added to the catalog looks like the
    // hover racer until it gets its own.
    default: return hoverRacer(kit, body);
  }
}

}  // namespace scenes
