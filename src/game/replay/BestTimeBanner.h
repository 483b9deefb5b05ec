#pragma once
// The results screen's time line: the time of the run just finished, the
// level's best before it, and "New best!" when this run beat it (or is the
// level's first finish). Worked out once, when the results first show: the
// run becomes the best a moment later and must not then read as its own
// earlier best.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace replay {

class BestTimeBanner : public engine::Component {
public:
  engine::Ref<engine::Text> timeText;          ///< "Time 0:42.37   Best 0:45.10"
  engine::Ref<engine::GameObject> newBest;     ///< shown for a new best

  void onEnable() override;

private:
  bool shown_ = false;
};

}  // namespace replay
