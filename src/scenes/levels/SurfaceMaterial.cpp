#include "scenes/levels/SurfaceMaterial.h"

namespace scenes {

std::shared_ptr<engine::Material> plainMaterial(const std::string& name, engine::Color colour) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->color = colour;
  return m;
}

std::shared_ptr<engine::Material> surfaceMaterial(const std::string& name, glm::vec4 colour, const std::string& pattern,
                                                  glm::vec2 repeats) {
  const engine::Color c{colour.r, colour.g, colour.b, colour.a};
  if (pattern.empty()) return plainMaterial(name, c);
  auto m = std::make_shared<engine::Material>();
  m->name = name;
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
