/*
 * Keeps at most one large banner alive, owned by a single registered component. Showing a banner
 * drops the previous one first, and hiding or destroying the owner drops it too. Consent must be
 * set before a banner is shown, because it is read while the ad request is built.
 */
#include "game/services/BigBannerAd.h"

#include <spdlog/spdlog.h>

#include "platform/ads/BannerNetwork.h"
#include "platform/engine/Engine.h"

void BigBannerAd::registerAsInstance() {
  _instance = this;
  gameObject().dontDestroyOnLoad();
}

BigBannerAd& BigBannerAd::Instance() {
  if (BigBannerAd* live = _instance.get()) return *live;
  engine::Engine& e = engine::Engine::current();
  BigBannerAd* found = e.findObjectOfType<BigBannerAd>(true);
  if (!found) {
    // Nothing in the scene holds one: the banner still needs an owner.
    spdlog::warn("BigBannerAd: none in the scene; making one");
    found = &e.activeScene().createObject("BigBannerAd").addComponent<BigBannerAd>();
  }
  // Registers without waiting for awake(); when awake() runs later, it finds itself registered and
  // carries on.
  found->registerAsInstance();
  return *found;
}

void BigBannerAd::awake() {
  if (_instance && _instance.get() != this) {
    gameObject().destroy();
    return;
  }
  registerAsInstance();
}

void BigBannerAd::onDestroy() {
  // A surplus copy is not the registered instance, so its end leaves the banner alone.
  if (_instance.get() == this) dropBanner();
}

// Handlers come off before the view is destroyed. Without a view it does nothing, so it may be
// called repeatedly.
void BigBannerAd::dropBanner() {
  if (!bannerView) return;
  bannerView->onLoaded().unsubscribe(loadedToken_);
  bannerView->onFailedToLoad().unsubscribe(failedToken_);
  bannerView->destroy();
  bannerView.reset();
}

void BigBannerAd::ShowLargeBanner(int width, int height, int posX, int posY) {
  dropBanner();
  bannerView = engine().service<ads::BannerNetwork>().createBanner(BigBannerId, ads::AdSize{width, height}, posX, posY);
  loadedToken_ = bannerView->onLoaded().subscribe([] { spdlog::debug("HandleBigBannerAdLoaded event received"); });
  failedToken_ = bannerView->onFailedToLoad().subscribe([](const std::string& message) {
    spdlog::debug("HandleBannerFailedToReceiveAd event received with message: {}", message);
  });
  ads::AdRequest::Builder builder;
  // Without consent the request carries npa = 1, which asks for non-personalised ads.
  if (!m_consent) builder.addExtra("npa", "1");
  bigBannerView_request = builder.build();
  bannerView->loadAd(*bigBannerView_request);
}

void BigBannerAd::hideBigBanner() {
  if (!bannerView) return;
  bannerView->hide();
  dropBanner();
}
