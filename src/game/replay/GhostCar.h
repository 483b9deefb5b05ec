#pragma once
// The level's best run as a ghost: an object with no collider that the
// desktop draws as a see-through copy of the player's car. It stands where
// the best run's car stood after the same game time of the race clock as the
// run under way: at the best run's first pose until this run's clock starts,
// then following the recorded poses (a straight line and a turn between two
// samples), and gone once the best run has finished. Drawn from the poses
// alone: nothing of the best run is simulated.
//
// Shown while the stored setting "GhostCar" is not 0 (on by default).

#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/replay/RunRecording.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace replay {

class GhostCar : public engine::Component {
public:
  /// The stored switch of the settings window.
  static constexpr const char* kSettingKey = "GhostCar";
  static bool enabledInSettings(engine::Store& store);

  /// The ghost of the level run under way, set when it is created (the
  /// front end draws it from here without searching the scene).
  static inline engine::Ref<GhostCar> current;

  /// Set by start() from BestTimes when left empty.
  std::shared_ptr<const RunRecording> run;

  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  /// Where the run's car was `seconds` after its clock started; none past
  /// its last pose or without poses.
  static std::optional<Pose> poseAt(const RunRecording& run, double seconds);

  /// The ghost is to be drawn this frame (at the object's transform).
  bool visible() const { return visible_; }

  void awake() override { current = *this; }
  void start() override;
  void lateUpdate() override;

private:
  void place();

  bool visible_ = false;
};

}  // namespace replay
