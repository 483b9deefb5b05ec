#pragma once
// Keyboard and game-pad use of the menus: the arrow keys (a pad's d-pad or
// left stick) move a highlight between the controls that a press could reach
// now, Enter, Space or the pad's A press the highlighted one, and left and
// right move a highlighted slider. A control covered by a dialogue or an ad
// cannot be reached, so a modal dialogue keeps the highlight inside it. The
// highlight shows only while keys are in use: a touch or a mouse press hides
// it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/Selectable.h"

class MenuNavigator : public engine::Component {
public:
  /// The frame drawn around the highlighted control; on a canvas above every other.
  engine::Ref<engine::Image> highlight;
  /// How far one key press moves a slider, as a fraction of its range.
  float sliderStep = 0.1f;

  void update() override;
  void lateUpdate() override;

  const engine::Selectable* focused() const { return focused_.get(); }

private:
  struct Candidate {
    engine::Selectable* widget = nullptr;
    engine::Rect screenRect;  ///< pixels, origin bottom-left
  };
  std::vector<Candidate> reachable() const;
  void move(glm::vec2 direction, const std::vector<Candidate>& candidates);
  void press();

  engine::Ref<engine::Selectable> focused_;
  bool showing_ = false;
};
