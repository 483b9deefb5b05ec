/*
 * Passes each banner call on to the network for as long as the network pointer is set. The network
 * clears it in destroy() and in its own destructor, and from then on the calls do nothing.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/BannerNetwork.h"

namespace ads {

BannerView::BannerView(BannerNetwork& network, std::string adUnitId, AdSize size, int x, int y)
    : network_(&network), adUnitId_(std::move(adUnitId)), size_(size), x_(x), y_(y) {}

BannerView::~BannerView() = default;

void BannerView::loadAd(const AdRequest& request) {
  if (network_) network_->loadAd(*this, request);
}

void BannerView::hide() {
  if (network_) network_->hide(*this);
}

void BannerView::show() {
  if (network_) network_->show(*this);
}

void BannerView::destroy() {
  if (network_) network_->destroy(*this);
}

}  // namespace ads
