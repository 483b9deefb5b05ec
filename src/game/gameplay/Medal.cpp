/*
 * Ranks a run's time against a level's limits, and gives the text and colours that show medals and
 * times. The functions keep no state, so they can be called in any order.
 */
#include "game/gameplay/Medal.h"

#include <cmath>

#include <fmt/format.h>

Medal medalFor(float runSeconds, const MedalTimes& times) {
  // A level without medal times (none declared) and a run that has no time
  // (never started, or not a number) earn nothing.
  if (!std::isfinite(runSeconds) || runSeconds <= 0 || times.bronze <= 0) return Medal::None;
  // Tested from the tightest limit up: with limits of 30, 40 and 50, a run of 35 s misses gold and
  // stops at silver, though bronze would hold too.
  if (runSeconds <= times.gold) return Medal::Gold;
  if (runSeconds <= times.silver) return Medal::Silver;
  if (runSeconds <= times.bronze) return Medal::Bronze;
  return Medal::None;
}

std::string medalName(Medal medal) {
  switch (medal) {
    case Medal::Gold: return "Gold";
    case Medal::Silver: return "Silver";
    case Medal::Bronze: return "Bronze";
    case Medal::None: break;
  }
  return "No medal";
}

std::string formatRunTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Rounded once, before the split, so a carry reaches the minutes: 59.996 s becomes 6000
  // hundredths and prints 1:00.00, not 0:60.00.
  const long long hundredths = std::llround(static_cast<double>(seconds) * 100.0);
  return fmt::format("{}:{:02}.{:02}", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

engine::Color medalColor(Medal medal) {
  switch (medal) {
    case Medal::Gold: return engine::Color::rgb8(232, 180, 40);
    case Medal::Silver: return engine::Color::rgb8(168, 176, 190);
    case Medal::Bronze: return engine::Color::rgb8(176, 110, 60);
    case Medal::None: break;
  }
  return engine::Color::rgb8(70, 76, 90);
}
