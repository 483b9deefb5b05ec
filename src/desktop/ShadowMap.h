#pragma once
// One depth texture the sun's shadows are drawn into, with its framebuffer,
// read back with depth compares (linear-filtered: four texels blended; or
// nearest: one texel, a quarter of the work), and what was last drawn
// into it (so a map of things that stand still can be kept for a while
// instead of drawn again every frame). Size 0 holds nothing. Needs a
// current GL context.

#include <cstddef>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace desktop {

class ShadowMap {
public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Makes it `size` texels a side (0: frees it); nothing when it is already.
  void ensure(int size, bool linear = true);
  int size() const { return size_; }
  unsigned framebuffer() const { return fbo_; }
  unsigned texture() const { return texture_; }

  /// What it holds: drawn at all since it was made, through which box of
  /// the sun's, centred where, with the light going which way, how many
  /// frames ago, of a frame with how many meshes.
  struct Drawn {
    bool valid = false;
    glm::mat4 lightBox{1.0f};
    glm::vec3 centre{0.0f};
    glm::vec3 light{0.0f};
    int age = 0;
    std::size_t meshes = 0;
  };
  Drawn drawn;

private:
  unsigned fbo_ = 0, texture_ = 0;
  int size_ = 0;
  bool linear_ = true;
};

}  // namespace desktop
