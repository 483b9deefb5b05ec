/*
 * Keeps the process-wide slot table behind object handles: construction claims a slot, reusing
 * freed ones first, destruction frees it and raises its generation, and resolve compares
 * generations.
 */
#include "platform/engine/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Slot 0 stays empty so that a zero handle is null.
struct HandleTable {
  std::vector<Slot> slots{1};
  std::vector<std::uint32_t> freeList;
};

HandleTable& table() {
  static HandleTable t;
  return t;
}

}  // namespace

Object::Object() {
  auto& t = table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
  auto& t = table();
  auto& slot = t.slots[handle_.index];
  slot.object = nullptr;
  // A handle {3, 1} stops matching once slot 3 is at generation 2, even when a new object has
  // taken the slot.
  ++slot.generation;
  t.freeList.push_back(handle_.index);
}

Object* Object::resolve(Handle h) {
  if (h.index == 0) return nullptr;
  auto& t = table();
  if (h.index >= t.slots.size()) return nullptr;
  const auto& slot = t.slots[h.index];
  return slot.generation == h.generation ? slot.object : nullptr;
}

}  // namespace engine
