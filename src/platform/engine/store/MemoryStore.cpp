/*
 * Keeps one variant per key in a map; the typed getters share find(), and a setter replaces
 * whatever the key held, even a value of another type.
 */
#include "platform/engine/store/MemoryStore.h"

#include <cmath>

#include <spdlog/spdlog.h>

namespace engine {

template <typename T>
const T* MemoryStore::find(std::string_view key) const {
  // The map's std::less<> lets a string_view be looked up without building a std::string.
  const auto it = values_.find(key);
  // get_if gives null for another type, so after setInt("a", 1), getFloat("a", 2.0f) returns 2.0f.
  return it != values_.end() ? std::get_if<T>(&it->second) : nullptr;
}

int MemoryStore::getInt(std::string_view key, int fallback) const {
  const int* value = find<int>(key);
  return value != nullptr ? *value : fallback;
}

float MemoryStore::getFloat(std::string_view key, float fallback) const {
  const float* value = find<float>(key);
  return value != nullptr ? *value : fallback;
}

std::string MemoryStore::getString(std::string_view key, std::string_view fallback) const {
  const std::string* value = find<std::string>(key);
  return value != nullptr ? *value : std::string(fallback);
}

void MemoryStore::setInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void MemoryStore::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    spdlog::warn("Store key '{}': refused to save a non-finite float; the old value stays.", key);
    return;
  }
  values_.insert_or_assign(std::string(key), value);
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

// Ignores the type, so it can be true where a getter returns its fallback.
bool MemoryStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Erasing by iterator needs no std::string key; a missing key changes nothing.
  if (it != values_.end()) values_.erase(it);
}

void MemoryStore::deleteAll() { values_.clear(); }

}  // namespace engine
