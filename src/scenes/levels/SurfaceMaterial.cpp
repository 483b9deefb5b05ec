/*
 * Makes materials for level surfaces, plain or patterned, and lets pieces that look alike share
 * one. sharedSurfaceMaterial() looks on the caller's shelf first and falls back to
 * surfaceMaterial(), which picks the plain or the patterned maker by whether a pattern is named.
 */
#include "scenes/levels/SurfaceMaterial.h"

namespace scenes {

std::shared_ptr<engine::Material> plainMaterial(const std::string& name, engine::Color colour) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->color = colour;
  return m;
}

std::shared_ptr<engine::Material> patternedMaterial(const std::string& name, const std::string& pattern, engine::Color a,
                                                    engine::Color b, glm::vec2 repeats) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  auto t = std::make_shared<engine::Texture>();
  t->name = name;
  t->pattern = pattern;
  t->colorA = a;
  t->colorB = b;
  m->mainTexture = t;
  m->mainTextureScale = repeats;
  return m;
}

std::shared_ptr<engine::Material> surfaceMaterial(const std::string& name, glm::vec4 colour, const std::string& pattern,
                                                  glm::vec2 repeats) {
  const engine::Color c{colour.r, colour.g, colour.b, colour.a};
  if (pattern.empty()) return plainMaterial(name, c);
  // A checker's second colour is nearly black, other patterns' a mild shade: a channel of 0.8
  // becomes 0.04 or 0.6. Alpha is left alone.
  const float f = pattern == "checker" ? 0.05f : 0.75f;
  return patternedMaterial(name, pattern, c, {c.r * f, c.g * f, c.b * f, c.a}, repeats);
}

std::shared_ptr<engine::Material> sharedSurfaceMaterial(SurfaceMaterialShelf& shelf, const std::string& name, glm::vec4 colour,
                                                        const std::string& pattern, glm::vec2 repeats) {
  // The name is not in the key, so a shared material keeps its first caller's name. A new key
  // starts out null and is filled through the reference.
  auto& held = shelf[{colour.r, colour.g, colour.b, colour.a, pattern, repeats.x, repeats.y}];
  if (!held) held = surfaceMaterial(name, colour, pattern, repeats);
  return held;
}

}  // namespace scenes
