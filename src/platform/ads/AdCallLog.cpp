/*
 * Copies out, in recorded order, the calls that begin with a given text; an empty prefix matches
 * all.
 */
#include "platform/ads/AdCallLog.h"

namespace ads {

std::vector<std::string> AdCallLog::matching(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls_) {
    if (std::string_view(c).substr(0, prefix.size()) == prefix) out.push_back(c);
  }
  return out;
}

}  // namespace ads
