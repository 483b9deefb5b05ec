#include "game/state/GameConstant.h"

#include "game/services/AdsUtility.h"
#include "platform/engine/Engine.h"

namespace {
engine::Store& store() { return engine::Engine::current().store(); }
}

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

void GameConstant::SetLevelStatus(int modeIndex, int levelIndex) {
  store().setInt(statusKey(LEVEL_STATUS, modeIndex, levelIndex), 1);
}

bool GameConstant::GetLevelStatus(int modeIndex, int levelIndex) {
  return store().getInt(statusKey(LEVEL_STATUS, modeIndex, levelIndex), levelIndex == 0 ? 1 : 0) == 1;
}

std::string GameConstant::modeSuffix(int mode) { return mode == 1 ? "_MegaRamp" : "_Racing"; }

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
