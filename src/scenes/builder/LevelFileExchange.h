#pragma once
// A player's level as a file to share: exported to a path the player types,
// and imported from one (or, in a browser, from bytes the page's file
// picker hands over). An imported file is outside input: it is read like
// any level file (a regular file under the loader's size cap, never waited
// on) and must be one the loader accepts and the builder can edit; the
// reason is given when it is not. An export never replaces a file without
// being told to, and writes whole or not at all.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/builder/LevelDraft.h"

namespace scenes {

class LevelFileExchange {
public:
  /// `typed` as the player means it: "~/" is the home folder, and a path
  /// that is not absolute is taken from the home folder too.
  static std::filesystem::path resolve(const std::string& typed);

  enum class Written { Done, Exists, Failed };
  /// Writes `text` to `file`; Exists (and nothing written) when a file is
  /// there and `replace` is false; Failed with `error` when it cannot.
  static Written exportTo(const std::filesystem::path& file, const std::string& text, bool replace, std::string& error);

  struct Imported {
    builder::LevelDraft draft;
    /// What the file holds that the draft does not ("12 pieces off the
    /// road", "its rain"): the builder edits one road and what stands on it,
    /// and makes the rest of a level itself.
    std::vector<std::string> leftOut;
  };
  /// The draft a shared file holds; none and `error` (the loader's reason,
  /// or why the builder cannot edit it) otherwise.
  static std::optional<Imported> importFrom(const std::filesystem::path& file, std::string& error);
  /// The same for a file's bytes handed over from elsewhere (a page's file
  /// picker): `bytes` of a file `name` (for messages) of `wholeSize` bytes.
  static std::optional<Imported> importBytes(std::string bytes, std::uintmax_t wholeSize, const std::string& name,
                                             std::string& error);
};

}  // namespace scenes
