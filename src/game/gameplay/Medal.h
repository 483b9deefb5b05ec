#pragma once
// Medals: how fast a completed run was against the level's three times.
// A run's time is the game time its race clock ran (from the countdown's
// end to the finish). Medals are only a mark of how well a level was
// driven: the stars, the coins and the unlocking do not depend on them.

#include <string>

#include "platform/engine/render/Color.h"

/// Stored as its number (the best medal of each level), so the order
/// matters: a better medal is a larger number.
enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

/// Seconds of driving each medal asks for: gold < silver < bronze.
struct MedalTimes {
  float gold = 0;    ///< seconds
  float silver = 0;  ///< seconds
  float bronze = 0;  ///< seconds
};

/// The medal a run of `runSeconds` earns: the best whose time it is within
/// (a time equal to a medal's time earns it). Level times of zero earn none.
Medal medalFor(float runSeconds, const MedalTimes& times);

/// "Gold", "Silver", "Bronze" or "No medal".
std::string medalName(Medal medal);

/// The medal's own colour (a dark grey for none), for its badge and its mark.
engine::Color medalColor(Medal medal);

/// A run's time as "1:05.37": minutes, seconds and hundredths.
std::string formatRunTime(float seconds);
