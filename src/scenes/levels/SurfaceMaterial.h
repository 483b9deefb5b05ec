#pragma once
// A material of one colour, or of a procedural pattern in that colour and a
// darker shade of it.

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/Color.h"
#include "platform/engine/render/Material.h"

namespace scenes {

/// A material of one colour, nothing painted on it.
std::shared_ptr<engine::Material> plainMaterial(const std::string& name, engine::Color colour);

/// A material painted with a procedural pattern in two colours, repeated
/// `repeats` times across a surface.
std::shared_ptr<engine::Material> patternedMaterial(const std::string& name, const std::string& pattern, engine::Color a,
                                                    engine::Color b, glm::vec2 repeats);

/// A surface's material: plain in `colour`, or its pattern in `colour` and a
/// darker shade of it.
std::shared_ptr<engine::Material> surfaceMaterial(const std::string& name, glm::vec4 colour, const std::string& pattern,
                                                  glm::vec2 repeats);

/// Surface materials handed out so far, by everything that sets them apart.
using SurfaceMaterialShelf =
    std::map<std::tuple<float, float, float, float, std::string, float, float>, std::shared_ptr<engine::Material>>;

/// surfaceMaterial(), shared with the earlier pieces of the same look: the
/// renderer merges standing pieces only when they hold one material.
std::shared_ptr<engine::Material> sharedSurfaceMaterial(SurfaceMaterialShelf& shelf, const std::string& name, glm::vec4 colour,
                                                        const std::string& pattern, glm::vec2 repeats);

}  // namespace scenes
