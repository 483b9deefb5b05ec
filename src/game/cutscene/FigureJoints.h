#pragma once
// Poses the joints of a jointed figure (arms, legs, head) from the clip its
// lead legacy animation plays: each joint keeps its own keys under the same
// clip names, sampled at the lead clip's time after the frame's animations
// have run. When the lead stops, the joints hold the last pose.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/AnimationClip.h"

namespace engine {
class Transform;
}

class FigureJoints : public engine::Component {
public:
  struct Joint {
    engine::Ref<engine::Transform> bone;
    /// Clips by the lead's clip names; a joint without a clip of the playing
    /// name keeps its pose.
    std::vector<std::shared_ptr<const engine::AnimationClip>> clips;
  };

  engine::Ref<engine::Animation> lead;
  std::vector<Joint> joints;

  void lateUpdate() override;

  /// The lead clip the joints follow, empty before the first one plays.
  const std::string& following() const { return following_; }

private:
  std::string following_;
  float time_ = 0;
};
