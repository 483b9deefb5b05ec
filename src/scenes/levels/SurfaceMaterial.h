#pragma once
// A material of one colour, or of a procedural pattern in that colour and a
// darker shade of it.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/Material.h"

namespace scenes {

std::shared_ptr<engine::Material> surfaceMaterial(const std::string& name, glm::vec4 colour, const std::string& pattern,
                                                  glm::vec2 repeats);

}  // namespace scenes
