// An input script's text, whatever it holds: a script or a message with its
// line, never a crash or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::initConsoleOnly("off");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::InputScript::Parsed p = engine::InputScript::parse(text, "fuzz.txt");
  if (!p.ok() && p.error.rfind("fuzz.txt", 0) != 0) std::abort();
  // Times never go back in a script that parsed.
  for (std::size_t i = 1; p.ok() && i < p.actions.size(); ++i) {
    if (p.actions[i].time < p.actions[i - 1].time) std::abort();
  }
  return 0;
}
