#pragma once
// The rate-us prompt after a completed level: one to five stars, then submit.
// Four or five stars open the store's rating page, fewer (or none) a feedback
// mail to the support address; either way the level's results follow.
// Enabling it clears the stars and writes the question; it leaves the
// panels and the submit control as the last use left them.

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class GameObject;
}

class RateSystem : public engine::Component {
public:
  using Object = engine::Ref<engine::GameObject>;

  std::shared_ptr<engine::Sprite> ClickedStar;
  std::shared_ptr<engine::Sprite> UnclickedStar;
  engine::Ref<engine::Text> contentText;
  std::int32_t starsRated = 0;
  Object Stars;  ///< children 0..4, each with an image
  Object RateUsBox;
  Object ThanksBox;
  Object SubmitButton;

  void onEnable() override;
  /// Star control `index` (1..5) pressed; 0 or less clears them all.
  void starCliked(int index);
  void RateUsSubmit();
};
