#pragma once
// The value tweens of one scene. Get it with TweenSystem::of(scene) (or of a
// component, for the scene its object is in); the engine advances it once a
// frame in step 4, after sequences and delayed calls and before lateUpdate.
//
// What a tween promises:
//  - It runs on game time (scaled by the time scale) unless setUseRealTime(),
//    times its own time scale: a 1 s tween with setTimeScale(0.3f) lasts
//    1 / 0.3 = 3.33 s of game time.
//  - It first advances in the frame after the one it was created in, so it
//    lasts its whole duration from the moment it was asked for.
//  - It reads its start value when it begins (after its delay), so a tween
//    queued behind another starts where that one left off.
//  - Every frame it runs it writes its value and then calls onUpdate; the last
//    frame writes exactly the end value, then calls onComplete. A duration of
//    0 or less jumps to the end value in its first frame.
//  - Easing is Ease::OutQuad (kDefaultEase) unless setEase() says otherwise.
//  - A tween tied to an object (transform tweens are tied to their transform,
//    value tweens through setTarget) ends quietly, with no callback and no log
//    line, once that object is destroyed. A deactivated object keeps tweening.
//  - kill() and killTarget() end tweens without calling onComplete.
//  - Several tweens on one value all run; in a frame, the newest writes last.
//  - Getters, setters and callbacks run inside the engine's guard. An exception
//    from a getter or setter is logged and ends that tween; one from onUpdate
//    is logged and the tween goes on.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/tween/Tween.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace tween {

class TweenTrack;

class TweenSystem : public engine::SceneSystem {
public:
  explicit TweenSystem(engine::Scene& scene);
  ~TweenSystem() override;

  static TweenSystem& of(engine::Scene& scene);
  /// The tweens of the scene the component's object belongs to.
  static TweenSystem& of(const engine::Component& component);

  /// World position of `transform` to `to`.
  Tween move(engine::Transform& transform, glm::vec3 to, float seconds);
  /// Position relative to the parent.
  Tween moveLocal(engine::Transform& transform, glm::vec3 to, float seconds);
  /// World rotation, the shortest way round (spherical interpolation).
  Tween rotate(engine::Transform& transform, glm::quat to, float seconds);
  /// Rotation relative to the parent, the shortest way round.
  Tween rotateLocal(engine::Transform& transform, glm::quat to, float seconds);
  /// A float read through `get` when the tween begins and written through `set`.
  Tween valueFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds);
  /// An integer read through `get` and written through `set`, rounded to the nearest.
  Tween valueInt(std::function<int()> get, std::function<void(int)> set, int to, float seconds);

  /// The field of view of a camera component (anything with a public float
  /// `fieldOfView`), tied to that component.
  template <class Cam>
  Tween fieldOfView(Cam& camera, float to, float seconds) {
    static_assert(std::is_base_of_v<engine::Object, Cam>, "a camera is an engine object");
    const engine::Ref<Cam> cam(camera);
    Tween t = valueFloat([cam] { return cam->fieldOfView; }, [cam](float v) { cam->fieldOfView = v; }, to, seconds);
    t.setTarget(camera);
    return t;
  }

  /// Ends the tween without its onComplete; an unknown or ended id does nothing.
  void kill(TweenId id);
  /// Ends every tween tied to `target`; returns how many.
  std::size_t killTarget(const engine::Object& target);
  bool isRunning(TweenId id) const;
  bool isTweening(const engine::Object& target) const;
  std::size_t runningCount() const;

  void afterUpdate() override;

private:
  Tween add(std::unique_ptr<TweenTrack> track, float seconds, engine::Object* target);

  engine::Scene& scene_;
  std::shared_ptr<TweenPool> pool_;
};

}  // namespace tween
