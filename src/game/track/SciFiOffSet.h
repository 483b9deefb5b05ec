#pragma once
// Scrolls its renderer's main texture upward with the running game time: the
// offset is (0, t x scrollSpeed) at every physics step (sci-fi panels).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class MeshRenderer;
}

class SciFiOffSet : public engine::Component {
public:
  float scrollSpeed = -0.2f;  ///< texture repeats per second
  engine::Ref<engine::MeshRenderer> rend;

  /// `rend` becomes the renderer on this object.
  void start() override;
  void fixedUpdate() override;
};
