#pragma once
// GPU copies of the engine's procedural textures, shared by content: textures
// with the same pattern, colours and size (every piece of asphalt in a level,
// each with its own texture asset) are painted and uploaded once. A texture
// whose pattern, colours or size change is bound to the copy of its new look;
// a copy no live texture holds any more is freed by collect().
//
// Painting runs on worker threads, all of a new scene's looks side by side.
// A copy shows its texture's average colour until its painting is uploaded
// by settle(), which the renderer calls before each frame with a time budget
// (none when every texture must be final, as in a screenshot).

#include <chrono>
#include <cstddef>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/TexturePainter.h"
#include "platform/engine/render/Texture.h"

namespace desktop {

class TextureCache {
public:
  using Deadline = std::chrono::steady_clock::time_point;

  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The GL texture name for this texture (repeating, mipmapped); a null
  /// texture gives a 1x1 white one. A new look starts painting.
  unsigned get(const std::shared_ptr<engine::Texture>& texture);
  unsigned white() const { return white_; }
  /// Starts painting the new looks of these textures.
  void prepare(std::span<const std::shared_ptr<engine::Texture>* const> textures);
  /// Uploads the paintings that are done, waiting for the others until
  /// `deadline` (Deadline::max(): until all are done).
  void settle(Deadline deadline);
  /// Frees copies that no live texture holds.
  void collect();
  /// GL textures held (not counting the white one).
  std::size_t size() const { return copies_.size(); }
  /// Paintings started so far.
  std::size_t paints() const { return paints_; }
  /// Paintings not uploaded yet.
  std::size_t pending() const { return pending_.size(); }

private:
  /// What the pixels depend on.
  struct Look {
    std::string pattern;
    int width = 0, height = 0;
    engine::Color colorA, colorB;
    bool operator==(const Look&) const = default;
  };
  struct LookHash {
    std::size_t operator()(const Look& l) const;
  };
  struct Copy {
    unsigned id = 0;
    std::size_t users = 0;  ///< bindings of live or not yet collected textures
    std::future<std::vector<PaintedImage>> painting;  ///< with its mip chain; valid until uploaded
  };
  struct Binding {
    std::weak_ptr<engine::Texture> source;
    Look look;
    unsigned id = 0;
  };
  static bool sameLook(const Look& look, const engine::Texture& t);
  static Look lookOf(const engine::Texture& t);
  unsigned acquire(const Look& look, const engine::Texture& t);
  void release(const Look& look);
  void erase(std::unordered_map<Look, Copy, LookHash>::iterator it);

  std::unordered_map<const engine::Texture*, Binding> bindings_;
  std::unordered_map<Look, Copy, LookHash> copies_;
  std::vector<Copy*> pending_;  ///< copies still painting (map nodes do not move)
  unsigned white_ = 0;
  std::size_t paints_ = 0;
};

}  // namespace desktop
