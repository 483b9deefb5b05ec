#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::setNativeSize() {
  RectTransform* rt = gameObject().getComponent<RectTransform>();
  if (!sprite || !rt) {
    spdlog::warn("Image on '{}': setNativeSize needs a sprite and a RectTransform", gameObject().name());
    return;
  }
  // The rect must come out at the sprite's size, so a stretched element is
  // pinned at its lower anchor first.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = glm::vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
}

}  // namespace engine
