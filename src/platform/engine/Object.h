#pragma once
// Base of everything a Ref<T> can point at: game objects, transforms and
// components. Each live object owns one slot of a process-wide handle table;
// the slot's generation changes when the object dies, so handles to it go null.

#include <cstdint>
#include <string>

namespace engine {

struct Handle {
  std::uint32_t index = 0;       ///< 0 is the null handle
  std::uint32_t generation = 0;
  friend bool operator==(const Handle&, const Handle&) = default;
};

class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }

  /// The live object behind a handle, or nullptr once it has been destroyed.
  static Object* resolve(Handle h);

private:
  Handle handle_;
};

}  // namespace engine
