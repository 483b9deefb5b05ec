/*
 * Holds the current level as an index into a fixed list of names.
 */
#include "platform/engine/render/QualitySettings.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace engine {

QualitySettings::QualitySettings(Engine&)
    : names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, level_(3) {}

void QualitySettings::setQualityLevel(int level) {
  const int clamped = std::clamp(level, 0, levelCount() - 1);
  if (clamped != level) {
    spdlog::warn("QualitySettings: no quality level {} (0..{}); using {}", level, levelCount() - 1, clamped);
  }
  // levelName() indexes names_ with this unchecked, so only the clamped value may be stored.
  level_ = clamped;
}

}  // namespace engine
