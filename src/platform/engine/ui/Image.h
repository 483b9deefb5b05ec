#pragma once
// A UI picture: a sprite (or a plain rectangle when there is none) in a
// colour, drawn over its RectTransform's rect. A Filled image shows only
// fillAmount of itself, along fillMethod.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {

class Image : public Component {
public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod {
    Horizontal,  ///< fills from the left
    Vertical,    ///< fills from the bottom
    Radial360,   ///< fills clockwise from the top
  };

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();  ///< multiplied with the sprite's tint
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  bool preserveAspect = false;
  /// Images block clicks to what lies under them; turn off for overlays
  /// that must let clicks through.
  bool raycastTarget = true;

  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1 on write; a value that is not a number counts as 0.
  void setFillAmount(float amount);
  /// Makes the rect the sprite's pixel size (anchorMax moves to anchorMin,
  /// sizeDelta becomes the sprite's size). Logs a
  /// warning and does nothing without a sprite or a RectTransform.
  void setNativeSize();

private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
