#include "desktop/TextureCache.h"

#include <epoxy/gl.h>

#include "desktop/TexturePainter.h"

namespace desktop {

TextureCache::TextureCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
  glDeleteTextures(1, &white_);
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
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) {
    Entry& e = it->second;
    // The same address may now hold a new texture: the old one was freed.
    const bool reused = e.source.lock() != texture;
    if (reused || !sameLook(e.look, *texture)) {
      e.source = texture;
      e.look = lookOf(*texture);
      e.id = upload(*texture, e.id);
    }
    return e.id;
  }
  Entry e{texture, lookOf(*texture), upload(*texture, 0)};
  const unsigned id = e.id;
  entries_.emplace(texture.get(), std::move(e));
  return id;
}

unsigned TextureCache::upload(const engine::Texture& t, unsigned existing) {
  const PaintedImage image = TexturePainter::paint(t);
  GLuint id = existing;
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // Nearest mip level, filtered within it: most of trilinear's look for
  // half its cost in a software GL.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

void TextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desktop
