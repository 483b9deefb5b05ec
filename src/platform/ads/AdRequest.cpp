/*
 * Keeps a request's extras as key and value pairs in the order the keys were first added, found by
 * linear search.
 */
#include "platform/ads/AdRequest.h"

namespace ads {

AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
  for (auto& [k, v] : extras_) {
    if (k == key) {
      // A repeated key keeps its place and takes the new value.
      v = std::move(value);
      return *this;
    }
  }
  extras_.emplace_back(std::move(key), std::move(value));
  return *this;
}

std::optional<std::string> AdRequest::extra(std::string_view key) const {
  for (const auto& [k, v] : extras_) {
    if (k == key) return v;
  }
  return std::nullopt;
}

std::string AdRequest::describe() const {
  std::string out;
  for (const auto& [k, v] : extras_) {
    // Gives "a=1,b=2" for two pairs.
    if (!out.empty()) out += ',';
    out += k + '=' + v;
  }
  return out;
}

}  // namespace ads
