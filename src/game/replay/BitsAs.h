#pragma once
// The bits of one value read as another of the same size: what std::bit_cast
// does, for the web build, whose standard library lacks it.

#include <cstring>
#include <type_traits>

namespace replay {

template <class To, class From>
To bitsAs(const From& value) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To out;
  std::memcpy(&out, &value, sizeof out);
  return out;
}

}  // namespace replay
