#pragma once
// One depth texture the sun's shadows are drawn into, with its framebuffer,
// read back with linear-filtered depth compares. Size 0 holds nothing.
// Needs a current GL context.

namespace desktop {

class ShadowMap {
public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Makes it `size` texels a side (0: frees it); nothing when it is already.
  void ensure(int size);
  int size() const { return size_; }
  unsigned framebuffer() const { return fbo_; }
  unsigned texture() const { return texture_; }

private:
  unsigned fbo_ = 0, texture_ = 0;
  int size_ = 0;
};

}  // namespace desktop
