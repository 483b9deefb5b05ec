#pragma once
// Scrolls its renderer's main texture sideways with the running game time:
// the offset is (t x scrollSpeed, 0) at every physics step (scrolling arrows).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class MeshRenderer;
}

class TextureOffSet : public engine::Component {
public:
  float scrollSpeed = -0.2f;  ///< texture repeats per second
  engine::Ref<engine::MeshRenderer> rend;

  /// `rend` becomes the renderer on this object.
  void start() override;
  void fixedUpdate() override;
};
