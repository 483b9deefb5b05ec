#pragma once
// The banner-ads network of the large banner, run locally: banners of any
// size at any place, filled after AdsSettings::fillLatencySeconds of real
// time (or failing with "No fill" when AdsSettings::largeBannerFill is off),
// drawn as house ads on the ad overlay. One per engine:
// engine.service<ads::BannerNetwork>().
//
// Load results are raised from afterUpdate(), on the main thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdSize.h"
#include "platform/ads/BannerView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace ads {

class AdCallLog;
class AdOverlay;
class AdMediationService;

class BannerNetwork final : public engine::EngineService {
public:
  explicit BannerNetwork(engine::Engine& engine);
  ~BannerNetwork() override;

  std::shared_ptr<BannerView> createBanner(std::string adUnitId, AdSize size, int x, int y);
  /// Banners not yet destroyed, oldest first.
  const std::vector<std::shared_ptr<BannerView>>& banners() const { return banners_; }

  void afterUpdate() override;

private:
  friend class BannerView;
  void loadAd(BannerView& banner, const AdRequest& request);
  void hide(BannerView& banner);
  void show(BannerView& banner);
  void destroy(BannerView& banner);
  void finishLoad(BannerView& banner);
  void syncView();

  engine::Engine& engine_;
  AdCallLog& calls_;
  AdMediationService& mediation_;  ///< holds the settings
  AdOverlay& overlay_;
  std::vector<std::shared_ptr<BannerView>> banners_;
};

}  // namespace ads
