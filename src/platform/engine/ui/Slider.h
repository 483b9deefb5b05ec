#pragma once
// A slider between minValue and maxValue. Writing the value clamps it, and a
// change notifies the handlers (each inside the guard). When set, fillRect
// and handleRect are re-anchored to show the value, so the front end draws
// them as plain images.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  ///< values are rounded to integers
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;    ///< stretched from the start to the value
  Ref<RectTransform> handleRect;  ///< placed at the value
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  /// Clamps (and rounds, with wholeNumbers); calls the handlers when the
  /// value changed. A value that is not a number is ignored with a warning.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  /// The value as 0..1 of the range.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  /// The value a press or drag at `point` selects, given the slider's rect
  /// (both in canvas units). The front end calls setValue with it.
  float valueAt(const Rect& rect, glm::vec2 point) const;

  void awake() override;

private:
  bool set(float v, bool notify);
  float clampValue(float v) const;
  void updateVisuals();

  float value_ = 0.0f;
};

}  // namespace engine
