#pragma once
// A linked GLSL program. Sources are written once in the GLSL ES 3.00 /
// GLSL 3.30 common subset; the version line matching the context is added.

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace desktop {

class GlProgram {
public:
  /// Throws std::runtime_error with the compiler's log when a stage fails.
  GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const;
  /// Location of a uniform, or -1 when the program has none of that name.
  int location(const std::string& uniform) const;

  void set(const std::string& uniform, int value) const;
  void set(const std::string& uniform, float value) const;
  void set(const std::string& uniform, glm::vec2 value) const;
  void set(const std::string& uniform, glm::vec3 value) const;
  void set(const std::string& uniform, glm::vec4 value) const;
  void set(const std::string& uniform, const glm::mat4& value) const;

  /// "#version 330 core" on desktop GL, "#version 300 es" plus precisions on GLES.
  static std::string versionHeader();

private:
  std::string name_;
  unsigned id_ = 0;
  mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace desktop
