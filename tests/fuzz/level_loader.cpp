// A level file's text, whatever it holds: the loader gives a level or a
// message naming the file, never a crash, a hang or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/engine/Log.h"
#include "scenes/levels/LevelLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::initConsoleOnly("off");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const scenes::LevelLoadResult r = scenes::LevelLoader::parse(text, "fuzz.json");
  // One or the other, always: a refusal says where.
  if (r.level.has_value() == !r.error.empty()) std::abort();
  if (!r.level && r.error.rfind("fuzz.json: ", 0) != 0) std::abort();
  return 0;
}
