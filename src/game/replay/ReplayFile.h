#pragma once
// The run recording's file: a compact binary format of our own, versioned,
// little-endian, checked whole before anything in it is used.
//
//   "SDRP"  u16 format version  u32 body length  body  u64 FNV-1a of all before
//
// The body holds the header (build, level file hash, mode, level, vehicle,
// paint, decal, start state), then the frame lengths (runs of equal lengths;
// a wall-clock frame in whole microseconds as a signed difference from the
// one before), the step inputs (a byte saying which fields changed, the
// changed values, a count of identical steps after it), the control events
// (frame, phase, kind, flags, the control's path and, from version 2, the
// path and component index of the component that pressed it in its update
// or late update), the poses (seconds, position, rotation in 16-bit parts),
// the state hashes and the outcome. A 90 s run is some 50 KB headless, 70 KB in a window.
//
// Our own format rather than a container: the data is a handful of tight
// arrays that need no library to pack, and the reader can check every count
// against the bytes that are really there before it allocates anything.
// Reading refuses, with one line saying why, a file that is not regular,
// too large, truncated, corrupt, of another format version, or holding a
// value out of range (NaN poses, counts past the file, unknown phases).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/replay/RunRecording.h"

namespace replay {

class ReplayFile {
public:
  /// Version 2 adds who made a press in the update pass; version 1 files
  /// are still read (their presses are given back after the pass).
  static constexpr std::uint16_t kFormatVersion = 2;
  static constexpr std::uint16_t kOldestFormatVersion = 1;
  /// Larger files are refused unread: an hour's run is well under it.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  struct ReadResult {
    std::optional<RunRecording> recording;
    std::string error;  ///< why it was refused, when recording is empty
  };

  static std::vector<std::uint8_t> encode(const RunRecording& recording);
  static ReadResult decode(std::span<const std::uint8_t> bytes);

  /// Reads a regular file of at most kMaxFileBytes, without blocking on a
  /// FIFO or a device, and decodes it. The error names the path.
  static ReadResult read(const std::filesystem::path& file);
  /// Writes to a temporary file beside `file`, flushes it to the disk and
  /// renames it over `file`: a reader finds the old file or the new one
  /// whole, never a part. False (and `error`) when it could not.
  static bool write(const std::filesystem::path& file, const RunRecording& recording, std::string& error);
};

/// 64-bit FNV-1a, for level files, states and the file's own check: it finds
/// changes and damage, it is no defence against a forger.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0xcbf29ce484222325ull);

/// The fuzz target's body: decodes `size` bytes and re-encodes what it
/// accepts, checking that the result reads back the same. Returns 0.
int fuzzReplayReader(const std::uint8_t* data, std::size_t size);

}  // namespace replay
