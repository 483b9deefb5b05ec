#pragma once
// A material asset. Materials are shared: every renderer holding the same
// shared_ptr sees a change of colour or texture offset at once (the paint
// shop and the scrolling sky rely on this).

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/render/Color.h"
#include "platform/engine/render/Texture.h"

namespace engine {

struct Material {
  std::string name;
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;  ///< may be null: plain colour
  glm::vec2 mainTextureOffset{0.0f};     ///< in texture repeats; scrolls the texture
  glm::vec2 mainTextureScale{1.0f};      ///< repeats across the surface
};

}  // namespace engine
