/*
 * Builds the store keys for owned colours, decals and open levels and reads or writes the ints
 * under them; index 0 counts as owned or open until a value is stored. A selected paint is saved
 * unchecked and checked on reading, in savedChoice, against the item count and the ownership
 * status. The store is reached through the current engine, so one must exist before a status or
 * choice is read or written.
 */
#include "game/state/GameConstant.h"

#include <spdlog/spdlog.h>

#include "game/services/AdsUtility.h"
#include "platform/engine/Engine.h"

namespace {
engine::Store& store() { return engine::Engine::current().store(); }
}

// The underscore keeps pairs apart: 1 and 12 give "1_12", 11 and 2 give "11_2", where plain
// joining would make both "112".
std::string GameConstant::statusKey(const std::string& prefix, int first, int second) {
  return prefix + std::to_string(first) + "_" + std::to_string(second);
}

void GameConstant::SetColorStatus(int carNumber, int colorIndex) {
  store().setInt(statusKey(COLOR_STATUS, carNumber, colorIndex), 1);
}

int GameConstant::GetColorStatus(int carNumber, int colorIndex) {
  return store().getInt(statusKey(COLOR_STATUS, carNumber, colorIndex), colorIndex == 0 ? 1 : 0);
}

void GameConstant::SetDecleStatus(int carNumber, int colorIndex) {
  store().setInt(statusKey(DECLE_STATUS, carNumber, colorIndex), 1);
}

int GameConstant::GetDecleStatus(int carNumber, int colorIndex) {
  return store().getInt(statusKey(DECLE_STATUS, carNumber, colorIndex), colorIndex == 0 ? 1 : 0);
}

void GameConstant::SetSelectedColor(int carNumber, int colorIndex) {
  store().setInt("selectedColor" + std::to_string(carNumber), colorIndex);
}

void GameConstant::SetSelectedDecle(int carNumber, int decleIndex) {
  store().setInt("selectedDecle" + std::to_string(carNumber), decleIndex);
}

int GameConstant::GetSelectedColor(int carNumber, int colorCount) {
  return savedChoice("selectedColor" + std::to_string(carNumber), colorCount, "colour", carNumber, &GetColorStatus);
}

int GameConstant::GetSelectedDecle(int carNumber, int decleCount) {
  return savedChoice("selectedDecle" + std::to_string(carNumber), decleCount, "decal", carNumber, &GetDecleStatus);
}

int GameConstant::savedChoice(const std::string& key, int count, const char* what, int carNumber, int (*owns)(int, int)) {
  const int chosen = store().getInt(key, 0);
  // Index 0 is the fallback itself, so it is returned without an ownership check.
  if (chosen == 0) return 0;
  // With a count of 5, a saved 5 falls back to 0. The range is tested before ownership, so `owns`
  // is asked only about an index the vehicle has.
  if (chosen < 0 || chosen >= count) {
    spdlog::warn("Saved {} {} is not one of vehicle {}'s {} {}s; using {} 0", key, chosen, carNumber, count, what, what);
    return 0;
  }
  if (owns(carNumber, chosen) == 0) {
    spdlog::warn("Saved {} {}: vehicle {} does not own {} {}; using {} 0", key, chosen, carNumber, what, chosen, what);
    return 0;
  }
  return chosen;
}

std::string GameConstant::colorStatusKey(int carNumber, int colorIndex) {
  return statusKey(COLOR_STATUS, carNumber, colorIndex);
}

std::string GameConstant::decleStatusKey(int carNumber, int decleIndex) {
  return statusKey(DECLE_STATUS, carNumber, decleIndex);
}

std::string GameConstant::levelStatusKey(int modeIndex, int levelIndex) {
  return statusKey(LEVEL_STATUS, modeIndex, levelIndex);
}

void GameConstant::SetLevelStatus(int modeIndex, int levelIndex) {
  store().setInt(levelStatusKey(modeIndex, levelIndex), 1);
}

bool GameConstant::GetLevelStatus(int modeIndex, int levelIndex) {
  return store().getInt(statusKey(LEVEL_STATUS, modeIndex, levelIndex), levelIndex == 0 ? 1 : 0) == 1;
}

// Any mode other than 1 gets "_Racing", not just 0.
std::string GameConstant::modeSuffix(int mode) { return mode == 1 ? "_MegaRamp" : "_Racing"; }

// Leaves the persistent store alone, so owned items and coins survive. The values repeat the
// initialisers in the class and must change together with them.
void GameConstant::resetStatics() {
  vehicleNo = 0;
  screenNo = 0;
  nosCount = 1;
  respawnCount = 1;
  selectedMode = 0;
  Color_No = 0;
  Decle_No = 0;
  AdsUtility::ad_Counter = 0;
}
