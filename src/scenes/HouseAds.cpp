/*
 * Builds one headline and tagline pair for each level and for each vehicle past the first, weaves
 * the two lists together and hands the result to the ad service's settings. The level's mode picks
 * the wording: 0 gives the racing text, any other value the mega ramp text.
 */
#include "scenes/HouseAds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/vehicles/VehicleCatalog.h"

namespace scenes {

void advertiseOwnContent(engine::Engine& engine, const LevelSet& levels, int playingMode, int playingNumber) {
  using HouseAd = ads::AdsSettings::HouseAd;
  std::vector<HouseAd> levelAds;
  for (const LevelData& level : levels.levels) {
    // Both values must match, so the defaults of -1 skip nothing as long as no level carries them.
    if (level.mode == playingMode && level.number == playingNumber) continue;
    const bool racing = level.mode == 0;
    std::string headline = "Try ";
    headline += racing ? "Racing" : "Mega Ramp";
    headline += " level " + std::to_string(level.number);
    if (!level.name.empty()) headline += ": " + level.name;
    levelAds.push_back({headline, racing ? "Beat the clock over ramps and stunt zones" : "Huge jumps, low gravity and a long way down"});
  }
  std::vector<HouseAd> vehicleAds;
  const auto& names = VehicleCatalog::names();
  // Vehicle 0 is every player's from the start: nothing to advertise.
  for (std::size_t i = 1; i < names.size(); ++i) {
    vehicleAds.push_back({"The " + names[i] + " waits in the showroom", "Win coins in the levels, then paint it your way"});
  }
  // A level, then a vehicle, and so on.
  std::vector<HouseAd> ads;
  // Runs to the longer list's length; the shorter one just drops out. Two levels and four vehicles
  // give L V L V V V.
  for (std::size_t i = 0; i < std::max(levelAds.size(), vehicleAds.size()); ++i) {
    if (i < levelAds.size()) ads.push_back(levelAds[i]);
    if (i < vehicleAds.size()) ads.push_back(vehicleAds[i]);
  }
  // Replaces the whole list, so a later call leaves no ads from an earlier one.
  engine.service<ads::AdMediationService>().settings().houseAds = std::move(ads);
}

}  // namespace scenes
