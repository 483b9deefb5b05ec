/*
 * Builds the cutscene people and props from primitive solids hung on a tree of bare nodes, with
 * keyframe clips made in code. A figure is put together in order: body and head, limbs as chained
 * joints, clips for the body's position, then clips of joint rotations. The joints component has
 * the body's animation as its lead, so a pose is spread over several clips that share one name and
 * have to be changed together. Clips drive only the bare nodes, and the solids below them keep
 * their fixed offsets. Sizes are in metres, with y up and the front towards +z.
 */
#include "scenes/cutscene/Figures.h"

#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/cutscene/FigureJoints.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/MeshRenderer.h"
#include "scenes/levels/SurfaceMaterial.h"

namespace scenes {
namespace {

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using Kind = engine::Mesh::Kind;

// A bare node has no mesh, so it can serve as a pivot: whatever hangs below it turns about its
// origin.
GameObject& node(engine::Scene& scene, GameObject& parent, const std::string& name, glm::vec3 at) {
  GameObject& go = scene.createObject(name, &parent.transform());
  go.transform().setLocalPosition(at);
  return go;
}

// The size goes into the mesh and the transform's scale is left alone, so offsets of anything hung
// below stay in plain metres.
GameObject& solid(engine::Scene& scene, GameObject& parent, const std::string& name, Kind kind, glm::vec3 size,
                  glm::vec3 at, const std::shared_ptr<engine::Material>& m) {
  GameObject& go = node(scene, parent, name, at);
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = {kind, size};
  r.material = m;
  r.castShadows = true;
  return go;
}

// A limb hangs along -y, so a positive angle takes its end back towards -z and a negative one
// forward towards +z. Hips and elbows therefore bend with negative angles, knees with positive
// ones.
glm::quat pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
// A positive angle takes the end of a hanging limb towards +x, the right arm's side; 150 degrees
// points it up and outwards.
glm::quat roll(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

/// A clip of rotations about a joint: `angles` in degrees at even steps over
/// `length`, as turns about x (swing forward and back) unless `sideways`.
std::shared_ptr<AnimationClip> swing(const std::string& name, float length, AnimationClip::Wrap wrap,
                                     std::initializer_list<float> angles, bool sideways = false) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->wrap = wrap;
  // Keys are one more than the steps between them. A single angle gives zero steps, and its key
  // then goes to time 0 instead of dividing by zero.
  const float steps = static_cast<float>(angles.size() - 1);
  float i = 0;
  for (float a : angles) {
    // Three angles over 1.6 s land at 0, 0.8 and 1.6 s; five over 1 s land at every quarter
    // second.
    clip->rotationKeys.push_back({steps > 0 ? length * i / steps : 0.0f, sideways ? roll(a) : pitch(a)});
    ++i;
  }
  return clip;
}

using Wrap = AnimationClip::Wrap;

/// One limb: a joint at `at`, an upper part, a middle joint and a lower part.
struct Limb {
  GameObject* upper = nullptr;
  GameObject* lower = nullptr;
  GameObject* end = nullptr;
};

// The lower joint is a child of the upper one, so a knee or elbow angle adds to the hip or
// shoulder angle above it. Only the joints are returned, since they are what the clips turn and
// what feet and hands hang from.
Limb limb(engine::Scene& scene, GameObject& parent, const std::string& name, glm::vec3 at, float length, float width,
          const std::shared_ptr<engine::Material>& upperPaint, const std::shared_ptr<engine::Material>& lowerPaint) {
  Limb l;
  l.upper = &node(scene, parent, name, at);
  // Each part is 0.55 of the limb's length though the joints are 0.5 apart, so the two parts
  // overlap at the middle joint and leave no gap there.
  solid(scene, *l.upper, name + "Upper", Kind::Capsule, {width, length * 0.55f, width}, {0, -length * 0.25f, 0}, upperPaint);
  l.lower = &node(scene, *l.upper, name + "Joint", {0, -length * 0.5f, 0});
  solid(scene, *l.lower, name + "Lower", Kind::Capsule, {width * 0.9f, length * 0.55f, width * 0.9f}, {0, -length * 0.25f, 0},
        lowerPaint);
  l.end = &node(scene, *l.lower, name + "End", {0, -length * 0.5f, 0});
  return l;
}

}  // namespace

Figure buildFigure(engine::Scene& scene, GameObject* parent, const std::string& name, const FigureLook& look,
                   const std::string& firstClip) {
  Figure f;
  GameObject& root = scene.createObject(name, parent ? &parent->transform() : nullptr);
  f.root = &root;
  // The clips shift this node and not the root, so the place a caller gives the root is kept while
  // the figure bobs, sits or steps aside.
  GameObject& body = node(scene, root, "Body", {0, 0, 0});

  auto skin = plainMaterial(name + "Skin", look.skin);
  auto shirt = plainMaterial(name + "Shirt", look.shirt);
  auto trousers = plainMaterial(name + "Trousers", look.trousers);
  auto hair = plainMaterial(name + "Hair", look.hair);
  auto shoes = plainMaterial(name + "Shoes", Color::rgb8(25, 22, 20));

  // Torso, hips, head.
  solid(scene, body, "Torso", Kind::Capsule, {0.36f, 0.62f, 0.24f}, {0, 1.27f, 0}, shirt);
  solid(scene, body, "Hips", Kind::Box, {0.32f, 0.16f, 0.2f}, {0, 0.95f, 0}, trousers);
  if (look.female) solid(scene, body, "Skirt", Kind::Cylinder, {0.42f, 0.3f, 0.34f}, {0, 0.88f, 0}, shirt);
  solid(scene, body, "Neck", Kind::Cylinder, {0.09f, 0.08f, 0.09f}, {0, 1.6f, 0}, skin);
  GameObject& head = node(scene, body, "Head", {0, 1.73f, 0});
  solid(scene, head, "Face", Kind::Sphere, {0.23f, 0.23f, 0.23f}, {0, 0, 0}, skin);
  // The face has a radius of 0.115, so a nose centred at that depth stands half out of it.
  solid(scene, head, "Nose", Kind::Sphere, {0.045f, 0.045f, 0.045f}, {0, -0.01f, 0.115f}, skin);
  auto eyes = plainMaterial(name + "Eyes", Color::rgb8(20, 20, 25));
  solid(scene, head, "EyeL", Kind::Sphere, {0.03f, 0.03f, 0.03f}, {-0.045f, 0.03f, 0.105f}, eyes);
  solid(scene, head, "EyeR", Kind::Sphere, {0.03f, 0.03f, 0.03f}, {0.045f, 0.03f, 0.105f}, eyes);
  solid(scene, head, "HairTop", Kind::Sphere, {0.245f, 0.2f, 0.25f}, {0, 0.05f, -0.015f}, hair);
  if (look.female) {
    solid(scene, head, "HairLong", Kind::Capsule, {0.24f, 0.36f, 0.12f}, {0, -0.12f, -0.08f}, hair);
  }
  if (look.cap) {
    auto capPaint = plainMaterial(name + "Cap", Color::rgb8(230, 60, 40));
    solid(scene, head, "Cap", Kind::Cylinder, {0.25f, 0.08f, 0.25f}, {0, 0.1f, 0}, capPaint);
    solid(scene, head, "Visor", Kind::Box, {0.2f, 0.02f, 0.12f}, {0, 0.07f, 0.16f}, capPaint);
  }

  // Legs from the hips, arms from the shoulders; each turns about x.
  Limb legL = limb(scene, body, "LegL", {-0.1f, 0.92f, 0}, 0.88f, 0.14f, trousers, trousers);
  Limb legR = limb(scene, body, "LegR", {0.1f, 0.92f, 0}, 0.88f, 0.14f, trousers, trousers);
  for (Limb* leg : {&legL, &legR}) solid(scene, *leg->end, "Foot", Kind::Box, {0.11f, 0.07f, 0.24f}, {0, -0.02f, 0.05f}, shoes);
  Limb armL = limb(scene, body, "ArmL", {-0.24f, 1.5f, 0}, 0.62f, 0.1f, shirt, skin);
  Limb armR = limb(scene, body, "ArmR", {0.24f, 1.5f, 0}, 0.62f, 0.1f, shirt, skin);
  for (Limb* arm : {&armL, &armR}) solid(scene, *arm->end, "Hand", Kind::Sphere, {0.09f, 0.09f, 0.09f}, {0, 0, 0}, skin);
  // This is the joint at the end of the arm, not the hand's solid, so a held thing takes its
  // offset from the wrist and follows both arm joints.
  f.rightHand = armR.end;

  // The body's own clips: a bob while walking, a breath while idle, a duck
  // and a step sideways into the car, a drop onto a seat.
  auto& anim = body.addComponent<engine::Animation>();
  auto bodyClip = [&](const std::string& clipName, float length, Wrap wrap, std::vector<AnimationClip::PositionKey> keys) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = clipName;
    clip->length = length;
    clip->wrap = wrap;
    clip->positionKeys = std::move(keys);
    anim.addClip(clip);
  };
  // Two bobs fit in one stride: the body is highest at 0.25 and 0.75 s, when both hips pass
  // through 0 degrees and the legs are upright. The first and last keys are equal so the loop has
  // no jump.
  bodyClip("Walk", 1.0f, Wrap::Loop, {{0, {0, 0, 0}}, {0.25f, {0, 0.04f, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {0, 0.04f, 0}}, {1.0f, {0, 0, 0}}});
  bodyClip("Idle", 2.0f, Wrap::Loop, {{0, {0, 0, 0}}, {1.0f, {0, 0.012f, 0}}, {2.0f, {0, 0, 0}}});
  // The body stays still here, but the clip has to exist because the joints follow the body's clip
  // by its name.
  bodyClip("CellPhone", 1.0f, Wrap::Once, {{0, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
  bodyClip("EnteringCar", 1.6f, Wrap::Once, {{0, {0, 0, 0}}, {0.6f, {0.35f, -0.15f, 0.1f}}, {1.6f, {0.85f, -0.45f, 0.2f}}});
  // Both keys are equal, so the figure is seated from the first moment. The hips drop from 0.92 to
  // 0.47, and with the thighs nearly level and the shins upright the ankles stay close to the
  // ground.
  bodyClip("Sit", 1.0f, Wrap::Once, {{0, {0, -0.45f, -0.05f}}, {1.0f, {0, -0.45f, -0.05f}}});
  bodyClip("Wave", 1.2f, Wrap::Loop, {{0, {0, 0, 0}}, {0.6f, {0, 0.015f, 0}}, {1.2f, {0, 0, 0}}});
  f.animator = &anim;

  // The joints follow the body's clip under the same names.
  auto& joints = body.addComponent<FigureJoints>();
  joints.lead = anim;
  auto joint = [&](GameObject* bone, std::vector<std::shared_ptr<const AnimationClip>> clips) {
    joints.joints.push_back({bone->transform(), std::move(clips)});
  };
  // The hips mirror each other: at time 0 the left leg is 28 degrees back and the right one 28
  // degrees forward, and half a second later they have changed places.
  joint(legL.upper, {swing("Walk", 1, Wrap::Loop, {28, 0, -28, 0, 28}), swing("Idle", 1, Wrap::Loop, {0, 0}),
                     swing("CellPhone", 1, Wrap::Once, {0, 0}), swing("EnteringCar", 1.6f, Wrap::Once, {0, -50, -80}),
                     swing("Sit", 1, Wrap::Once, {-85, -85})});
  joint(legR.upper, {swing("Walk", 1, Wrap::Loop, {-28, 0, 28, 0, -28}), swing("Idle", 1, Wrap::Loop, {0, 0}),
                     swing("CellPhone", 1, Wrap::Once, {0, 0}), swing("EnteringCar", 1.6f, Wrap::Once, {0, -20, -80}),
                     swing("Sit", 1, Wrap::Once, {-85, -85})});
  for (Limb* leg : {&legL, &legR}) {
    const bool left = leg == &legL;
    // A knee bends to 35 degrees while its own leg swings forward: the left at 0.25 s, the right
    // at 0.75 s. When seated, the knee's 85 cancels the hip's -85, so the shin hangs straight
    // down.
    joint(leg->lower, {swing("Walk", 1, Wrap::Loop, left ? std::initializer_list<float>{5, 35, 5, 5, 5} : std::initializer_list<float>{5, 5, 5, 35, 5}),
                       swing("Idle", 1, Wrap::Loop, {0, 0}), swing("CellPhone", 1, Wrap::Once, {0, 0}),
                       swing("EnteringCar", 1.6f, Wrap::Once, {0, 60, 85}), swing("Sit", 1, Wrap::Once, {85, 85})});
  }
  // Each arm swings against the leg on its side: at time 0 the left arm is forward while the left
  // leg is back.
  joint(armL.upper, {swing("Walk", 1, Wrap::Loop, {-24, 0, 24, 0, -24}), swing("Idle", 2, Wrap::Loop, {0, 3, 0}),
                     swing("CellPhone", 1, Wrap::Once, {0, 0}), swing("EnteringCar", 1.6f, Wrap::Once, {0, -40, -20}),
                     swing("Sit", 1, Wrap::Once, {-30, -30})});
  // The right arm idles half raised, -20 at the shoulder and -70 at the elbow. The phone and car
  // clips begin at these same angles, so going over from the idle pose makes no jump; keep them
  // equal.
  joint(armR.upper, {swing("Walk", 1, Wrap::Loop, {24, 0, -24, 0, 24}), swing("Idle", 2, Wrap::Loop, {-20, -22, -20}),
                     // The phone comes up to the ear and stays there.
                     swing("CellPhone", 1, Wrap::Once, {-20, -70, -100}),
                     swing("EnteringCar", 1.6f, Wrap::Once, {-20, -60, -30}), swing("Sit", 1, Wrap::Once, {-30, -30})});
  joint(armL.lower, {swing("Walk", 1, Wrap::Loop, {-15, -25, -15, -5, -15}), swing("Idle", 1, Wrap::Loop, {-8, -8}),
                     swing("CellPhone", 1, Wrap::Once, {-8, -8}), swing("EnteringCar", 1.6f, Wrap::Once, {-8, -40}),
                     swing("Sit", 1, Wrap::Once, {-50, -50})});
  joint(armR.lower, {swing("Walk", 1, Wrap::Loop, {-15, -5, -15, -25, -15}), swing("Idle", 1, Wrap::Loop, {-70, -70}),
                     swing("CellPhone", 1, Wrap::Once, {-70, -110, -130}), swing("EnteringCar", 1.6f, Wrap::Once, {-70, -40}),
                     swing("Sit", 1, Wrap::Once, {-50, -50})});
  // Waving: the right arm up and out, the hand swinging from the elbow.
  for (auto& j : joints.joints) {
    // The bones are told apart by the address of their transform. These clips turn sideways about
    // z, unlike the arms' other clips, and they are added after the joints because they extend the
    // lists made above.
    if (j.bone.get() == &armR.upper->transform()) j.clips.push_back(swing("Wave", 1.2f, Wrap::Loop, {150, 140, 150}, true));
    if (j.bone.get() == &armR.lower->transform()) j.clips.push_back(swing("Wave", 1.2f, Wrap::Loop, {25, -25, 25}, true));
    if (j.bone.get() == &armL.upper->transform()) j.clips.push_back(swing("Wave", 1.2f, Wrap::Loop, {-8, -8}, true));
  }
  // The head tilts sideways in most clips but nods about x when walking and getting into the car.
  // Its idle and waving clips last twice as long as the body's.
  joint(&head, {swing("Walk", 1, Wrap::Loop, {0, 2, 0, 2, 0}), swing("Idle", 4, Wrap::Loop, {0, 6, 0, -6, 0}, true),
                swing("CellPhone", 1, Wrap::Once, {0, 12}, true), swing("EnteringCar", 1.6f, Wrap::Once, {0, 20}),
                swing("Sit", 1, Wrap::Once, {0, 0}), swing("Wave", 2.4f, Wrap::Loop, {0, 8, 0, -8, 0}, true)});

  // Playing comes last, when the clips have been added and the joints are set up to follow.
  if (!firstClip.empty()) anim.play(firstClip);
  return f;
}

GameObject& buildPhone(engine::Scene& scene, GameObject& parent) {
  GameObject& phone = node(scene, parent, "CellPhoneModel", {0, -0.02f, 0.05f});
  solid(scene, phone, "Case", Kind::Box, {0.075f, 0.15f, 0.012f}, {0, 0, 0}, plainMaterial("PhoneCase", Color::rgb8(25, 25, 30)));
  // The case's front is at 0.006 and the screen reaches 0.009, so the screen stands 3 mm proud and
  // the two faces don't coincide.
  solid(scene, phone, "Screen", Kind::Box, {0.065f, 0.13f, 0.004f}, {0, 0, 0.007f}, plainMaterial("PhoneScreen", Color::rgb8(90, 200, 255)));
  solid(scene, phone, "Glow", Kind::Sphere, {0.05f, 0.05f, 0.01f}, {0, 0.02f, 0.01f}, plainMaterial("PhoneCaller", Color::rgb8(120, 255, 140)));
  return phone;
}

GameObject& buildParkedCar(engine::Scene& scene, GameObject* parent, const std::string& name, Color paintColour) {
  GameObject& car = scene.createObject(name, parent ? &parent->transform() : nullptr);
  auto body = plainMaterial(name + "Paint", paintColour);
  auto glass = plainMaterial(name + "Glass", Color(0.15f, 0.2f, 0.28f, 1.0f));
  auto tyre = plainMaterial(name + "Tyre", Color::rgb8(20, 20, 20));
  auto chrome = plainMaterial(name + "Chrome", Color::rgb8(210, 210, 220));
  solid(scene, car, "Body", Kind::Box, {1.8f, 0.55f, 4.2f}, {0, 0.6f, 0}, body);
  solid(scene, car, "Cabin", Kind::Box, {1.6f, 0.5f, 2.0f}, {0, 1.12f, -0.25f}, body);
  // The cabin's front is at z 0.75, so the pane is sunk slightly into it and shows about 4 cm
  // outside. The other windows are placed in the same way; moving the cabin means moving them too.
  solid(scene, car, "Windscreen", Kind::Box, {1.5f, 0.42f, 0.05f}, {0, 1.12f, 0.77f}, glass);
  solid(scene, car, "RearWindow", Kind::Box, {1.5f, 0.42f, 0.05f}, {0, 1.12f, -1.27f}, glass);
  solid(scene, car, "SideWindowL", Kind::Box, {0.05f, 0.38f, 1.8f}, {-0.81f, 1.12f, -0.25f}, glass);
  solid(scene, car, "SideWindowR", Kind::Box, {0.05f, 0.38f, 1.8f}, {0.81f, 1.12f, -0.25f}, glass);
  for (float x : {-0.85f, 0.85f}) {
    for (float z : {-1.35f, 1.35f}) {
      // A centre height of 0.33 is half the wheel's diameter of 0.66, which puts the tread on the
      // ground.
      solid(scene, car, "Wheel", Kind::Wheel, {0.28f, 0.66f, 0.66f}, {x, 0.33f, z}, tyre);
      // The hub is 2 cm wider than the tyre, so it shows 1 cm on either side.
      solid(scene, car, "Hub", Kind::Wheel, {0.3f, 0.3f, 0.3f}, {x, 0.33f, z}, chrome);
    }
  }
  auto lamp = plainMaterial(name + "Lamp", Color::rgb8(255, 245, 200));
  solid(scene, car, "LampL", Kind::Box, {0.3f, 0.12f, 0.05f}, {-0.6f, 0.7f, 2.1f}, lamp);
  solid(scene, car, "LampR", Kind::Box, {0.3f, 0.12f, 0.05f}, {0.6f, 0.7f, 2.1f}, lamp);
  return car;
}

GameObject& buildSpinningCoin(engine::Scene& scene, GameObject& parent, float diameter) {
  GameObject& coin = node(scene, parent, "Coin", {0, 0, 0});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Spin";
  clip->length = 1.2f;
  clip->wrap = Wrap::Loop;
  // Quarter turns give keys at 0, 0.3, 0.6, 0.9 and 1.2 s. Keys at the start and end alone would
  // not do, as 0 and 360 degrees are the same orientation.
  for (int i = 0; i <= 4; ++i) {
    const float share = static_cast<float>(i) / 4.0f;
    clip->rotationKeys.push_back({share * clip->length, glm::angleAxis(share * glm::two_pi<float>(), glm::vec3(0, 1, 0))});
  }
  auto& spin = coin.addComponent<engine::Animation>();
  spin.addClip(clip);
  spin.playAutomatically = true;
  GameObject& face = solid(scene, coin, "Face", Kind::Wheel, {0.12f * diameter, diameter, diameter}, {0, 0, 0},
                           plainMaterial("CoinGold", Color::rgb8(255, 200, 40)));
  // The wheel's axle lies along x, so this turns the flat sides to face along z. The turn is on
  // the child because the clip sets the rotation of the coin's own node.
  face.transform().setLocalEulerAngles({0, 90, 0});
  return coin;
}

}  // namespace scenes
