#pragma once
// Owns the one large banner. A single instance that survives scene loads: the
// first one registers itself; a later copy destroys its own object.

#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/BannerView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class BigBannerAd : public engine::Component {
public:
  static inline engine::Ref<BigBannerAd> _instance;

  /// The live instance. With none registered, the first BigBannerAd in the
  /// scene becomes it; with none at all, one is made on an object of its own.
  static BigBannerAd& Instance();

  std::shared_ptr<ads::BannerView> bannerView;
  std::optional<ads::AdRequest> bigBannerView_request;
  bool m_consent = false;  ///< personalised ads may be requested
  std::string BigBannerId = "stunt-drive-large-banner";

  void awake() override;
  void onDestroy() override;

  void ShowLargeBanner(int width, int height, int posX, int posY);
  void hideBigBanner();

private:
  void registerAsInstance();
  void dropBanner();

  ads::AdEvent<>::Token loadedToken_ = 0;
  ads::AdEvent<std::string>::Token failedToken_ = 0;
};
