#pragma once
// A dialogue line's box: its panel and speaker name show only once its
// caption has text, so an opening's empty lines do not sit on screen while
// the phone rings.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace scenes {

class CaptionBox : public engine::Component {
public:
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::Image> panel;
  engine::Ref<engine::Text> speaker;

  void lateUpdate() override;
};

}  // namespace scenes
