#pragma once
// The graphics quality level, 0 (fastest) .. levelCount()-1 (best). The
// renderer reads it to choose shadows, particle counts and draw distance.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {

class QualitySettings final : public EngineService {
public:
  explicit QualitySettings(Engine&);

  int qualityLevel() const { return level_; }
  /// A level outside 0..levelCount()-1 is clamped into range, with a warning.
  void setQualityLevel(int level);
  int levelCount() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& levelNames() const { return names_; }
  const std::string& levelName() const { return names_[static_cast<std::size_t>(level_)]; }

private:
  std::vector<std::string> names_;
  int level_;
};

}  // namespace engine
