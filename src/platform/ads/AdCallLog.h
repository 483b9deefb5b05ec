#pragma once
// Every call the game made on the local advertising services, in order, as
// text such as "ads.showInterstitial(3)", "banner.load(npa=1)" or
// "bridge.showToast(Hello)". Tests read it; nothing in the game does.
// engine.service<ads::AdCallLog>().

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace ads {

class AdCallLog final : public engine::EngineService {
public:
  explicit AdCallLog(engine::Engine&) {}

  void record(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& calls() const { return calls_; }
  /// The calls whose text starts with `prefix`, e.g. "ads.showInterstitial".
  std::vector<std::string> matching(std::string_view prefix) const;
  void clear() { calls_.clear(); }

private:
  std::vector<std::string> calls_;
};

}  // namespace ads
