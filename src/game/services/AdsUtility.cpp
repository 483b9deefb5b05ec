/*
 * Gives the rest of the game static calls for ads, the store page and feedback mail, and keeps no
 * state but the interstitial counter. Interstitials, small banners and rewarded videos go to the
 * mediation service, the large banner goes to BigBannerAd, and dialogs and toasts go through the
 * native bridge. Links are handed to the device with their variable parts escaped.
 */
#include "game/services/AdsUtility.h"

#include <cctype>

#include <spdlog/spdlog.h>

#include "game/services/BigBannerAd.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/NativeBridge.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kRewardedPlacement = 4;
constexpr int kBannerPlacement = 0;

ads::AdMediationService& mediation() { return engine::Engine::current().service<ads::AdMediationService>(); }
ads::NativeBridge& nativeBridge() { return engine::Engine::current().service<ads::NativeBridge>(); }

}  // namespace

// Six calls with index 5 ask for placements 5, 5, 0, 5, 5, 0.
void AdsUtility::showAd(int index) {
  ++ad_Counter;
  if (ad_Counter == 3) {
    mediation().showInterstitial(0);
    ad_Counter = 0;
  } else {
    mediation().showInterstitial(index);
  }
}

// The interstitial requested here counts towards the every-third rule like any other.
void AdsUtility::showExitAd() {
  nativeBridge().callStatic("showExitDialog");
  showAd(0);
}

void AdsUtility::showBanner() { mediation().showBanner(kBannerPlacement); }

void AdsUtility::hideBanner() {
  spdlog::debug("Hiding Banner in Utils.");
  mediation().hideBanner();
}

// On a 1920 x 1080 screen at 320 dpi the density is 2, so W is 960 and H is 540. The banner is
// then 320 wide and 270 high, at y 135, with x 48 on the left or 960 - 48 - 320 = 592 on the
// right.
void AdsUtility::showBigBanner(BigBannerPosition position) {
  engine::Device& device = engine::Engine::current().device();
  // Density-independent units: 160 of them to the inch.
  const float density = device.screenDpi() / 160.0f;
  const int W = static_cast<int>(static_cast<float>(device.screenWidth()) / density);
  const int H = static_cast<int>(static_cast<float>(device.screenHeight()) / density);
  const int h = static_cast<int>(H * 0.5);
  const int w = static_cast<int>(W / 3.0);
  int x = 0;
  int y = 0;
  if (position == BigBannerPosition::Left) {
    x = W / 20;
    y = H / 2 - h / 2;
  } else if (position == BigBannerPosition::Right) {
    x = W - W / 20 - w;
    y = H / 2 - h / 2;
  }
  BigBannerAd::Instance().ShowLargeBanner(w, h, x, y);
}

void AdsUtility::hideBigBanner() {
  spdlog::debug("Hiding Banner in Utils.");
  BigBannerAd::Instance().hideBigBanner();
}

void AdsUtility::showRewardedVideo() {
  spdlog::debug("Rewarded Button Clicked... showRewardedVideo");
  auto& service = mediation();
  if (service.isRewardedVideoAvailable(kRewardedPlacement)) {
    service.showRewardedVideo(kRewardedPlacement);
    // Requests the next video straight after showing this one, so that a later press can find one
    // ready.
    service.loadRewardedVideo(kRewardedPlacement);
    spdlog::debug("Rewarded Button Clicked... IsRewardedVideoAvailable 4");
  } else {
    service.loadRewardedVideo(kRewardedPlacement);
    spdlog::debug("Rewarded Button Clicked... NotRewardedVideoAvailable 4");
    nativeBridge().callStatic("showToast", {noVideoToast});
  }
}

void AdsUtility::openRateApp() {
  engine::Device& device = engine::Engine::current().device();
  device.openURL(storeDetailsPage + MyEscapeURL(device.packageIdentifier()));
}

void AdsUtility::sendFeedbackEmail(const std::string& supportEmail) {
  engine::Device& device = engine::Engine::current().device();
  // The product name may hold spaces or "&", which would cut the mail link's query short if the
  // subject were not escaped.
  const std::string subject = "Issues With: " + device.productName() + " Platform: " + device.platformName();
  const std::string body = "Please Type Your Feedback Below";
  device.openURL("mailto:" + supportEmail + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body));
}

std::string AdsUtility::MyEscapeURL(std::string_view url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Reading bytes as unsigned keeps isalnum and the hex lookup within range for non-ASCII text. A
  // ":" is 0x3A, so it becomes "%3A"; a UTF-8 character of several bytes yields one escape per
  // byte.
  for (unsigned char c : url) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";  // form encoding writes "+", which mail programs show as is
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
