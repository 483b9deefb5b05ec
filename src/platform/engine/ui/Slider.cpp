/*
 * Keeps a value inside a range, tells handlers when it changes and moves the fill and handle
 * anchors to match. Both setters go through set(), which clamps, stores, redraws and only then
 * notifies, so handlers see a slider that is up to date. Writing the range or direction fields
 * redraws nothing by itself.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"

namespace engine {

float Slider::clampValue(float v) const {
  // std::clamp needs lo <= hi, and a range may run backwards, such as from 10 to 0.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

bool Slider::set(float v, bool notify) {
  // Checked first, since NaN passes through std::clamp and never equals value_, so it would be
  // stored.
  if (std::isnan(v)) {
    spdlog::warn("Slider on '{}': ignored a value that is not a number", gameObject().name());
    return false;
  }
  const float next = clampValue(v);
  // Compared after clamping: with wholeNumbers and a value of 3, a drag to 3.2 rounds to 3 and
  // notifies nobody.
  if (next == value_) return false;
  value_ = next;
  updateVisuals();
  if (!notify) return true;
  const auto handlers = onValueChanged;
  const std::string name = className();
  for (const auto& handler : handlers) {
    if (handler) guarded(name, "onValueChanged", [&] { handler(next); });
  }
  return true;
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  return span == 0.0f ? 0.0f : std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

float Slider::valueAt(const Rect& rect, glm::vec2 point) const {
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float extent = horizontal ? rect.width : rect.height;
  float t = extent > 0.0f ? (horizontal ? point.x - rect.x : point.y - rect.y) / extent : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  // Reversed directions start at the right or top: for RightToLeft, a point 30 units into a width
  // of 100 gives 0.7.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  return clampValue(minValue + (maxValue - minValue) * t);
}

void Slider::awake() {
  // The scene may have set the range after the value; settle both.
  value_ = clampValue(value_);
  updateVisuals();
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin = glm::vec2(0.0f);
    fill->anchorMax = glm::vec2(1.0f);
    // The fill grows from the start edge: at t = 0.25 it spans 0 to 0.25, or 0.75 to 1 when
    // reversed.
    if (reversed) {
      fill->anchorMin[axis] = 1.0f - t;
    } else {
      fill->anchorMax[axis] = t;
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin = glm::vec2(0.0f);
    handle->anchorMax = glm::vec2(1.0f);
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
  }
}

}  // namespace engine
