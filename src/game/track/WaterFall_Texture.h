#pragma once
// Runs a waterfall's texture downward: every frame its material's main
// texture offset becomes (0, previous vertical offset + speed x frame time).

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/render/Material.h"

class WaterFall_Texture : public engine::Component {
public:
  std::shared_ptr<engine::Material> mat;
  float speed = 0.5f;  ///< texture repeats per second

  /// `mat` becomes the material of the renderer on this object.
  void start() override;
  void update() override;
};
