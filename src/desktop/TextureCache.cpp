#include "desktop/TextureCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <epoxy/gl.h>

#include "desktop/MipChain.h"
#include "desktop/TexturePainter.h"

namespace desktop {
namespace {

/// Uploads an image and its smaller copies (see mipChain), replacing what
/// the texture held.
void upload(unsigned id, std::span<const PaintedImage> levels) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const PaintedImage& l = levels[i];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 l.rgba.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
  // Nearest mip level, filtered within it: most of trilinear's look for
  // half its cost in a software GL.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

TextureCache::TextureCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  for (auto& [look, copy] : copies_) glDeleteTextures(1, &copy.id);
  glDeleteTextures(1, &white_);
}

std::size_t TextureCache::LookHash::operator()(const Look& l) const {
  std::size_t h = std::hash<std::string>()(l.pattern);
  const auto mix = [&h](float v) { h ^= std::hash<float>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<float>(l.width));
  mix(static_cast<float>(l.height));
  for (const engine::Color& c : {l.colorA, l.colorB}) {
    mix(c.r);
    mix(c.g);
    mix(c.b);
    mix(c.a);
  }
  return h;
}

TextureCache::Look TextureCache::lookOf(const engine::Texture& t) {
  return {t.pattern, t.width, t.height, t.colorA, t.colorB};
}

bool TextureCache::sameLook(const Look& look, const engine::Texture& t) {
  return look.pattern == t.pattern && look.width == t.width && look.height == t.height && look.colorA == t.colorA &&
         look.colorB == t.colorB;
}

unsigned TextureCache::get(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return white_;
  auto it = bindings_.find(texture.get());
  if (it != bindings_.end()) {
    Binding& b = it->second;
    // The same address may now hold a new texture: the old one was freed.
    const bool reused = b.source.lock() != texture;
    if (!reused && sameLook(b.look, *texture)) return b.id;
    Look look = lookOf(*texture);
    const unsigned id = acquire(look, *texture);
    release(b.look);
    b = Binding{texture, std::move(look), id};
    return id;
  }
  Look look = lookOf(*texture);
  const unsigned id = acquire(look, *texture);
  bindings_.emplace(texture.get(), Binding{texture, std::move(look), id});
  return id;
}

void TextureCache::prepare(std::span<const std::shared_ptr<engine::Texture>* const> textures) {
  for (const std::shared_ptr<engine::Texture>* t : textures) get(*t);
}

unsigned TextureCache::acquire(const Look& look, const engine::Texture& t) {
  auto [it, added] = copies_.try_emplace(look);
  Copy& copy = it->second;
  ++copy.users;
  if (!added) return copy.id;
  // Until its painting arrives the copy is the texture's average colour,
  // with the sampler state of the final one.
  const engine::Color& a = t.colorA;
  const engine::Color& b = t.colorB;
  PaintedImage average{1, 1, {byte((a.r + b.r) / 2), byte((a.g + b.g) / 2), byte((a.b + b.b) / 2), byte((a.a + b.a) / 2)}};
  glGenTextures(1, &copy.id);
  upload(copy.id, std::span<const PaintedImage>(&average, 1));
  // The worker paints from its own copy of the texture's fields, and makes
  // the smaller copies too: all the render thread does is upload.
#ifdef __EMSCRIPTEN__
  // A page has no worker threads: the texture is painted on the spot.
  std::promise<std::vector<PaintedImage>> painted;
  painted.set_value(mipChain(TexturePainter::paint(t)));
  copy.painting = painted.get_future();
#else
  copy.painting = std::async(std::launch::async, [texture = t] { return mipChain(TexturePainter::paint(texture)); });
#endif
  pending_.push_back(&copy);
  ++paints_;
  return copy.id;
}

void TextureCache::settle(Deadline deadline) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    Copy& copy = **it;
    const bool done = deadline == Deadline::max()
                          ? (copy.painting.wait(), true)
                          : copy.painting.wait_until(deadline) == std::future_status::ready;
    if (!done) {
      ++it;
      continue;
    }
    const std::vector<PaintedImage> levels = copy.painting.get();
    if (!levels.empty()) upload(copy.id, levels);
    it = pending_.erase(it);
  }
}

void TextureCache::release(const Look& look) {
  auto it = copies_.find(look);
  if (it == copies_.end() || --it->second.users > 0) return;
  erase(it);
}

void TextureCache::erase(std::unordered_map<Look, Copy, LookHash>::iterator it) {
  Copy* copy = &it->second;
  pending_.erase(std::remove(pending_.begin(), pending_.end(), copy), pending_.end());
  glDeleteTextures(1, &copy->id);
  copies_.erase(it);  // a painting still running is waited for here
}

void TextureCache::collect() {
  for (auto it = bindings_.begin(); it != bindings_.end();) {
    if (it->second.source.expired()) {
      release(it->second.look);
      it = bindings_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desktop
