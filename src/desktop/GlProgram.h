#pragma once
// A linked GLSL program. Sources are written once in the GLSL ES 3.00 /
// GLSL 3.30 common subset; the version line matching the context is added.
// A uniform set to the value it already holds makes no GL call: in a
// browser every call is checked on its way to the GPU, and a frame sets the
// same light and fog for every draw. So a uniform must be set through this
// class only, with the program in use.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
  int location(std::string_view uniform) const;

  void set(std::string_view uniform, int value) const;
  void set(std::string_view uniform, float value) const;
  void set(std::string_view uniform, glm::vec2 value) const;
  void set(std::string_view uniform, glm::vec3 value) const;
  void set(std::string_view uniform, glm::vec4 value) const;
  void set(std::string_view uniform, const glm::mat4& value) const;

  /// "#version 330 core" on desktop GL, "#version 300 es" plus precisions on GLES.
  static std::string versionHeader();

private:
  struct Uniform {
    int location = -1;
    std::size_t bytes = 0;  ///< of `value` that hold what was set last; 0: nothing set yet
    std::array<std::uint32_t, 16> value{};
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  /// The uniform's entry, looked up once.
  Uniform& uniform(std::string_view name) const;
  /// True when `value` differs from what the uniform holds; then remembers it.
  static bool changes(Uniform& u, const void* value, std::size_t bytes);

  std::string name_;
  unsigned id_ = 0;
  mutable std::unordered_map<std::string, Uniform, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace desktop
