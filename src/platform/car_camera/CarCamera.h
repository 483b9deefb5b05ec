#pragma once
// A camera rig for following a vehicle, placed on the camera's object. It
// moves its own transform in lateUpdate, in game time (it holds still while
// the game is paused and slows with slow motion), after the vehicle has moved.
//
// Modes (CarCameraMode.h): 0 chase, 1 far chase, 2 hood, 3 top-down,
// 4 cinematic. Switching mode or target cuts straight to the new view; within
// a mode the chase views ease after the car (position and heading separately,
// so a sharp turn swings the camera round the car rather than through it).
//
// The chase views sit behind the car's direction of travel: its velocity when
// it moves forward faster than a walking pace, else the way it faces (so a
// car reversing keeps the camera behind its bonnet's opposite end). The
// velocity is measured from the target's movement between frames and
// smoothed, since the physics steps do not fall on every frame.
//
// Cinematic (4): the camera stands still at a viewpoint and turns to keep the
// car in view, like a trackside camera. With `cinematicPoints` set, the
// viewpoint is whichever of those points is nearest the car, picked again
// every frame (a cut when another becomes nearest). Without them the rig picks
// its own viewpoint `cinematicLead` metres ahead of the car along its travel,
// `cinematicSide` metres to one side (alternating sides) and
// `cinematicHeight` up, and picks a new one once the car is more than
// `cinematicRange` metres from it. Of its own viewpoints it takes one that
// sees the car past walls and fences (the other side, inside the walls of a
// run-out, or higher up) when the first does not. A viewpoint sees the car
// when the lines from it to the car's tyres on both sides (just over the road), its origin
// and the pivot over its roof are clear: a low wall that hides the wheels
// hides the car.
// Of `cinematicPoints` only those that see the car are taken. Once the
// viewpoint has lost sight of the car for more than a moment (the car went
// behind a wall, round a rock) the rig cuts to a new viewpoint of its own.
//
// Nothing solid comes between the car and the camera in the chase, top-down
// and cinematic views: the camera pulls in along its arm from above the car
// (vehicle::CameraArm) when a wall, the ground or a roof is in the way, so a
// viewpoint picked beside a canyon road never sits inside the canyon's wall.
//
// The chase defaults frame a car at about a fifth of the screen's height (at
// the 60 degree view), a little below the middle, above the driving display.
// Distances and heights are for a hatchback; a bigger or smaller vehicle
// scales them (vehicle::framingScale), so each looks as big.
//
// No target, or a destroyed one: the camera stays where it is.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/car_camera/CarCameraMode.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle_kit/CameraArm.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace carcam {

class CarCamera : public engine::Component {
public:
  // The modes by name, for setMode(CarCamera::kCinematic).
  static constexpr CarCameraMode kChase = CarCameraMode::Chase;
  static constexpr CarCameraMode kFarChase = CarCameraMode::FarChase;
  static constexpr CarCameraMode kHood = CarCameraMode::Hood;
  static constexpr CarCameraMode kTopDown = CarCameraMode::TopDown;
  static constexpr CarCameraMode kCinematic = CarCameraMode::Cinematic;

  // Scene settings.
  /// The vehicle's root transform.
  engine::Ref<engine::Transform> target;

  float chaseDistance = 9.5f;       ///< metres behind the car (chase)
  float chaseHeight = 3.4f;         ///< metres above the car's origin (chase)
  float farChaseDistance = 15.0f;   ///< metres behind (far chase)
  float farChaseHeight = 5.5f;      ///< metres above (far chase)
  float lookHeight = 0.5f;          ///< metres above the car's origin the chase views aim at
  float lookAhead = 0.2f;           ///< seconds of the car's velocity added to the aim point
  float positionSharpness = 5.0f;   ///< 1/s: how fast height and distance catch up
  float maxHeightLag = 1.5f;        ///< metres the chase views' height may lag behind the car's
  float headingSharpness = 3.0f;    ///< 1/s: how fast the camera swings round behind the car
  float rotationSharpness = 10.0f;  ///< 1/s: how fast the camera turns to its aim point
  glm::vec3 hoodOffset{0.0f, 1.3f, 0.4f};  ///< metres, in the car's frame (hood)
  float topDownHeight = 20.0f;      ///< metres above the car (top-down)

  std::vector<engine::Ref<engine::Transform>> cinematicPoints;
  float cinematicLead = 7.0f;       ///< metres ahead of the car (own viewpoints)
  float cinematicSide = 4.0f;       ///< metres to the side (own viewpoints)
  float cinematicHeight = 1.5f;     ///< metres up (own viewpoints)
  float cinematicRange = 40.0f;     ///< metres from the viewpoint before a new one is picked
  /// Metres above the car's origin the cinematic view aims at: a little over
  /// the car, so it stands in the lower half of the picture, under what the
  /// screen shows in its middle (the countdown, a stunt's name).
  float cinematicLookHeight = 1.9f;
  /// Metres above the car's origin that the arm to the camera is looked along from.
  float pivotHeight = 1.2f;
  /// Metres the chase views keep over the ground under them (they rise over
  /// the slope of a ramp behind the car).
  float groundClearance = 1.6f;
  vehicle::CameraArm arm;

  CarCameraMode mode() const { return mode_; }
  int modeIndex() const { return static_cast<int>(mode_); }
  void setMode(CarCameraMode mode);
  /// A bad index is logged and clamped to 0..kCarCameraModeCount-1.
  void setMode(int index);
  /// The next mode in index order, wrapping from the last to 0.
  void nextMode();
  /// Cuts to the current view at once on the next lateUpdate.
  void snap() { snapPending_ = true; }

  /// The car's velocity as the rig measures it, metres per second.
  glm::vec3 targetVelocity() const { return velocity_; }

  void lateUpdate() override;

private:
  /// Updates the measured velocity; false when the view must cut (asked to,
  /// or the car jumped too far to have driven there).
  bool measure(const engine::Transform& car, float dt, bool cut);
  void follow(const engine::Transform& car, float dt, bool cut);
  void cinematic(const engine::Transform& car, float dt, bool cut);
  /// Sets viewpoint_ to the first of its own spots round the car that sees it.
  void pickViewpoint(const engine::Transform& car);
  /// Nothing that stands still between the pivot above the car and `at`.
  bool armClear(const engine::Transform& car, glm::vec3 at) const;
  /// Whether a camera at `at` sees the car's body (see the header's notes).
  bool seesCar(const engine::Transform& car, glm::vec3 at) const;
  glm::vec3 travelDirection(const engine::Transform& car) const;
  void aimAt(glm::vec3 point, glm::vec3 up, float dt, bool cut);
  /// `wanted`, pulled in along the arm from above the car if something is in the way.
  glm::vec3 clearOf(const engine::Transform& car, glm::vec3 wanted, float dt, bool cut);

  CarCameraMode mode_ = CarCameraMode::Chase;
  bool snapPending_ = true;
  const engine::Transform* lastTarget_ = nullptr;
  glm::vec3 lastCarPosition_{0.0f};
  glm::vec3 velocity_{0.0f};
  float yaw_ = 0.0f;       ///< radians: the camera's heading round the car
  float height_ = 0.0f;    ///< metres above the car's origin
  float distance_ = 0.0f;  ///< metres behind it
  glm::vec3 viewpoint_{0.0f};
  bool viewpointSet_ = false;
  bool viewpointLeft_ = false;
  bool ownViewpoint_ = false;  ///< viewpoint_ is one of the rig's own, not a scene point
  float hiddenFor_ = 0.0f;     ///< seconds the car has been out of the viewpoint's sight
  float scale_ = 1.0f;  ///< the target's framingScale
  float wheelsBottom_ = 0.0f;  ///< the target's wheelsBottom
  float halfTrack_ = 0.0f;     ///< the target's wheelsHalfTrack
};

/// The scene's first car camera, in the engine's search order: the objects of
/// the active scene in the order they were created (not their place in the
/// hierarchy: a scene built parent first, children right after, is searched
/// depth first), then the objects that survive scene loads in the same order;
/// on each object, its components in the order they were added. The first CarCamera that is enabled on an object active
/// in the hierarchy (and not being destroyed) wins. nullptr when there is none.
CarCamera* findFirstCarCamera(const engine::Engine& engine);

}  // namespace carcam
