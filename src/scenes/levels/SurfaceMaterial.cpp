#include "scenes/levels/SurfaceMaterial.h"

namespace scenes {

std::shared_ptr<engine::Material> surfaceMaterial(const std::string& name, glm::vec4 colour, const std::string& pattern,
                                                  glm::vec2 repeats) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  const engine::Color c{colour.r, colour.g, colour.b, colour.a};
  if (pattern.empty()) {
    m->color = c;
    return m;
  }
  auto t = std::make_shared<engine::Texture>();
  t->name = pattern;
  t->pattern = pattern;
  t->colorA = c;
  const float f = pattern == "checker" ? 0.05f : 0.75f;
  t->colorB = {c.r * f, c.g * f, c.b * f, c.a};
  m->mainTexture = t;
  m->mainTextureScale = repeats;
  return m;
}

}  // namespace scenes
