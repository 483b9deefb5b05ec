#pragma once
// Shows that a control rests: while its button is not interactable, a ring
// round it fills over `seconds` of real time, so the player sees the press
// was taken and when the control will answer again. The showroom's arrows
// rest a moment after each browse. Put it on the control; `ring` is a filled
// image over it, hidden while the control answers.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class RestingRing : public engine::Component {
public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> ring;
  double seconds = 2.0;  ///< real seconds the ring takes to fill

  void onEnable() override;
  void update() override;

private:
  void show(bool resting);
  double restingSince_ = -1.0;  ///< real time the rest began; negative while the control answers
};
