#pragma once
// The arm between a followed car and its camera: the camera stands where it
// is wanted unless something solid (a wall, the ground, a ramp, a tunnel's
// roof) is in the way from the car to there; then it stands just short of
// the first thing in the way, so it never looks from inside a wall or from
// under the ground. The arm pulls in at once and lets out gently once the
// way is clear again, so the view does not pump at every lamp post.
//
// An arm pulled in shorter than minLength would leave the camera over the
// car's own roof or bumper (a car reversing against a wall), showing half a
// car from too close: it swings up over the car instead, as a crane would,
// to the lowest angle that gives it minLength clear, and lowers again gently
// once the way behind is open.
//
// Only what stands still is in the way: the level's static geometry and
// kinematic bodies (doors, platforms); loose props tumbling past are not.
//
// The way is looked along from a pivot above the car (the car's own body is
// never in the way) as the physics world stood after its last step.

#include <glm/vec3.hpp>

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace vehicle {

class CameraArm {
public:
  float margin = 0.5f;   ///< metres kept between the camera and what is in the way
  float letOut = 4.0f;   ///< 1/s: how fast the arm grows back once the way is clear
  /// Metres: a clear arm shorter than this (and than the wanted one) swings up.
  float minLength = 4.0f;
  /// Radians the arm may swing up over its wanted angle, at most to 80 degrees above level.
  float maxLift = 1.2f;
  float liftSharpness = 8.0f;  ///< 1/s: how fast the arm swings up when it must

  /// Where the camera may stand on the way from `pivot` to `wanted`. `ignore`
  /// is the followed car's body; `cut` forgets the last length (a new view).
  glm::vec3 place(const engine::PhysicsWorld& world, glm::vec3 pivot, glm::vec3 wanted, const engine::Rigidbody* ignore,
                  float dt, bool cut);
  /// The lowest height a camera at `at` may have to stay `clearance` metres
  /// over the ground there (a ramp's slope behind a car, a kerb), looking for
  /// ground no higher than `ceiling`; -infinity when there is none. A chase
  /// view rises over a slope instead of pulling in to the car's bumper.
  static float floorAt(const engine::PhysicsWorld& world, glm::vec3 at, float clearance, float ceiling,
                       const engine::Rigidbody* ignore);

  /// Whether the last place() had to pull in.
  bool blocked() const { return blocked_; }
  /// Radians the arm stands swung up over its wanted angle.
  float lift() const { return lift_; }

private:
  float length_ = -1.0f;  ///< metres, the arm as it was last placed; negative before the first
  bool blocked_ = false;
  bool easing_ = false;  ///< pulled in at the last place, or still letting out since
  float lift_ = 0.0f;    ///< radians, see lift()
};

}  // namespace vehicle
