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
  /// Where a mesh's vertices ask for their own colour instead of the
  /// material's (a terrain's rock slopes and high caps), this texture,
  /// tinted by that colour, shows in its place; null: the colour alone.
  std::shared_ptr<Texture> blendTexture;
  float blendTextureScale = 1.0f;  ///< its repeats per repeat of the mesh's texture coordinates
  /// 0..1: a lacquer over the colour (a car's paint) that catches the sun in
  /// a sharp highlight and the sky at grazing angles.
  float clearCoat = 0.0f;
  /// 0..1: how much the surface shines by its own light (a lamp), whatever
  /// light or shadow falls on it.
  float emission = 0.0f;
};

}  // namespace engine
