#pragma once
// The game's one way to the advertising service: interstitials with their
// frequency rule, the small and the large banner, rewarded videos, the rating
// page and the feedback mail. Rewards are not granted here: the gameplay
// controller grants them on the service's rewarded-video-shown event.

#include <string>
#include <string_view>

#include "game/services/BigBannerPosition.h"

class AdsUtility {
public:
  AdsUtility() = delete;

  /// The ad plug-in's native class on the phone build.
  static inline const std::string fullClassName = "com.stuntdrive.ads.NativeBridge";
  /// Interstitial requests since the last forced placement-0 one.
  static inline int ad_Counter = 0;

  /// Interstitial at `index`, except that every third request goes to placement 0.
  static void showAd(int index);
  static void showExitAd();
  static void showBanner();
  static void hideBanner();
  static void showBigBanner(BigBannerPosition position);
  static void hideBigBanner();
  static void showRewardedVideo();
  static void openRateApp();
  static void sendFeedbackEmail(const std::string& supportEmail);
  /// Form-encodes `url`, then writes each "+" (a space) as "%20".
  static std::string MyEscapeURL(std::string_view url);

  /// The page of this game in the platform's app store.
  static inline const std::string storeDetailsPage = "https://store.stunt-drive.example/details?id=";
  static inline const std::string noVideoToast = "No Video is Availble, Please Try Later.";
};
