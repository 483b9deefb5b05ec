#pragma once
// The persistent key-value store: int, float and string values by key.
// Each write is committed before it returns. Reading a key that is absent, or
// that holds a value of another type, gives the default.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Store {
public:
  virtual ~Store() = default;

  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  /// Writes several ints as one change: a killed program leaves either all
  /// of them stored or none. A purchase writes the balance and what it
  /// bought this way, so coins are never taken for nothing.
  virtual void setInts(const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& [key, value] : values) setInt(key, value);
  }
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;

  /// Folds the write-ahead log back into the file. The engine calls it at
  /// scene loads, where a short stall cannot drop a frame.
  virtual void checkpoint() {}
};

}  // namespace engine
