#pragma once
// The ending scene of a mode 1 level: each time it is shown it shows the
// level's passenger (the woman on levels 1 and 3, the man on every other
// level) and, two seconds of game time later, the coin picture.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

class EndingCutscene : public engine::Component {
public:
  using Object = engine::Ref<engine::GameObject>;

  Object CoinImage;
  Object Male;
  Object Female;

  void onEnable() override;
  /// Shows the coin picture.
  void ActiveImage();
};
