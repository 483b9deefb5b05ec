// A run recording's bytes, whatever they hold: a recording that writes back
// to the same bytes, or a refusal, never a crash, undefined behaviour or an
// allocation the bytes do not pay for.
//
// A recording ends in a checksum of everything before it, which random bytes
// almost never match; so most inputs are taken as the body of a recording
// and framed with a true header and checksum, so that the body's reader is
// what gets fuzzed. An input whose first byte is odd goes in as it stands,
// for the header's own checks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/replay/ReplayFile.h"
#include "platform/engine/Log.h"

namespace {

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::initConsoleOnly("off");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && (data[0] & 1) != 0) return replay::fuzzReplayReader(data + 1, size - 1);
  const std::size_t bodyBytes = size > 0 ? size - 1 : 0;
  std::vector<std::uint8_t> file = {'S', 'D', 'R', 'P'};
  put(file, replay::ReplayFile::kFormatVersion, 2);
  put(file, bodyBytes, 4);
  if (bodyBytes > 0) file.insert(file.end(), data + 1, data + size);
  put(file, replay::fnv1a(file), 8);
  return replay::fuzzReplayReader(file.data(), file.size());
}
