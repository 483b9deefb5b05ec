#pragma once
// Files that come from outside the game (level files, input scripts, replays)
// are read only when they are regular files no bigger than their cap, and
// never in a way that can block: a path to a pipe, a device, a socket or a
// directory (a symlink to /dev/zero, a FIFO nobody writes to) is refused at
// once with a reason, as is a file over the cap, instead of freezing the
// game or filling its memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct BoundedFile {
  /// The whole file, or nothing and `error` says why.
  std::optional<std::string> bytes;
  /// Why there are no bytes, without the path: "not a regular file (a named
  /// pipe)", "cannot be read: No such file or directory", "is 9437184 bytes,
  /// over the limit of 8388608 bytes (8 MiB)".
  std::string error;

  /// Reads `path` (a symlink is followed to what it names) when it is a
  /// regular file of at most `maxBytes`.
  static BoundedFile read(const std::filesystem::path& path, std::uintmax_t maxBytes);
  /// The same cap for a file handed over whole from elsewhere (a page's
  /// file picker): `bytes` (at most its first maxBytes + 1) of a file of
  /// `wholeSize` bytes.
  static BoundedFile take(std::string bytes, std::uintmax_t wholeSize, std::uintmax_t maxBytes);
};

}  // namespace engine
