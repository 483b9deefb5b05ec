#pragma once
// The store kept in memory only, with the same rules as the file store:
// types kept apart, a key of another type reads as the fallback, and
// non-finite floats are refused with a warning. For tests.

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/Store.h"

namespace engine {

class MemoryStore final : public Store {
public:
  int getInt(std::string_view key, int fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

private:
  using Value = std::variant<int, float, std::string>;
  template <typename T>
  const T* find(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
