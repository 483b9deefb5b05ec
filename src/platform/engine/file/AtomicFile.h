#pragma once
// A file the game writes whole (a recording, a player's level) is written to
// a temporary file beside it, synced, and renamed over the old one, so that a
// crash or a power cut leaves the old file or the new one, never half of one.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct AtomicFile {
  /// Replaces `file` with `size` bytes from `data`; false and `error` (with
  /// the path) when it could not. On the desktop the folder is synced too, so
  /// that the rename itself survives a power cut; in the page, whose files
  /// reach IndexedDB after the frame, there is nothing to sync.
  static bool write(const std::filesystem::path& file, const void* data, std::size_t size, std::string& error);
};

}  // namespace engine
