#pragma once
// How the local advertising services behave, and what they tell the game.
// One struct with defaults; the program overrides fields from its command
// line (--ads-no-fill clears rewardedVideoFill). Nothing here is a secret:
// the ad units and addresses are this game's own, pointing nowhere real.

#include <string>
#include <vector>

namespace ads {

struct AdsSettings {
  // Read by the game.
  std::string appName = "Stunt Drive";
  std::string rateUsUrl = "https://stunt-drive.example/rate";
  std::string moreAppsUrl = "https://stunt-drive.example/more-games";
  std::string supportEmail = "support@stunt-drive.example";

  /// Ad-unit identifier of the one large banner (banner network).
  std::string largeBannerAdUnit = "stunt-drive-large-banner";
  /// What the drawn ads advertise: the game's own content (a level to try, a
  /// vehicle in the showroom), one after another, a new one for each ad
  /// shown. None: the app's name alone. A player never sees the machinery
  /// (placements, ad units) on an ad.
  struct HouseAd {
    std::string headline;
    std::string detail;
  };
  std::vector<HouseAd> houseAds;

  /// Real seconds from initialize() to the initialisation-success event.
  double initializationSeconds = 0.25;  // >= 0
  /// Real seconds from a load request (or the start, for interstitials and
  /// the small banner) until the ad is ready.
  double fillLatencySeconds = 0.5;  // >= 0
  /// Real seconds a rewarded video plays before it counts as watched.
  double rewardedVideoSeconds = 5.0;  // >= 0
  /// Real seconds a toast stays on screen.
  double toastSeconds = 2.0;  // >= 0

  /// False: no rewarded video ever becomes available.
  bool rewardedVideoFill = true;
  /// False: every interstitial request finds none ready.
  bool interstitialFill = true;
  /// False: every large-banner load fails with "No fill".
  bool largeBannerFill = true;
};

}  // namespace ads
