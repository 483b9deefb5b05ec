#pragma once
// A light the renderer reads. Directional lights shine along the object's
// forward (+z); point lights shine from its position out to `range`.

#include "platform/engine/Component.h"
#include "platform/engine/render/Color.h"

namespace engine {

class Light : public Component {
public:
  enum class Type { Directional, Point };
  Type type = Type::Directional;
  Color color = Color::white();
  float intensity = 1.0f;  ///< 0..8
  float range = 10.0f;     ///< metres, point lights only
  bool castShadows = false;
};

}  // namespace engine
