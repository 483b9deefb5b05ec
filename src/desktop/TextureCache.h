#pragma once
// GPU copies of the engine's procedural textures. A texture is painted on
// first use and painted again when its pattern, colours or size change; the
// copy of a texture no one holds any more is freed by collect().

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/render/Texture.h"

namespace desktop {

class TextureCache {
public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The GL texture name for this texture (repeating, mipmapped); a null
  /// texture gives a 1x1 white one.
  unsigned get(const std::shared_ptr<engine::Texture>& texture);
  unsigned white() const { return white_; }
  /// Frees copies of textures that have been destroyed.
  void collect();
  std::size_t size() const { return entries_.size(); }

private:
  /// What the pixels depend on.
  struct Look {
    std::string pattern;
    int width = 0, height = 0;
    engine::Color colorA, colorB;
    bool operator==(const Look&) const = default;
  };
  struct Entry {
    std::weak_ptr<engine::Texture> source;
    Look look;
    unsigned id = 0;
  };
  static bool sameLook(const Look& look, const engine::Texture& t);
  static Look lookOf(const engine::Texture& t);
  unsigned upload(const engine::Texture& t, unsigned existing);

  std::unordered_map<const engine::Texture*, Entry> entries_;
  unsigned white_ = 0;
};

}  // namespace desktop
