#pragma once
// One banner of the banner network, made by BannerNetwork::createBanner with
// an ad unit, a custom size and the position of its top-left corner from the
// screen's top-left, all in density-independent units.
//
// loadAd() asks for an ad; some real time later (a frame at least) the
// network raises onLoaded() and the banner shows, unless hidden, or raises
// onFailedToLoad(message). A new loadAd() replaces a load in flight. hide()
// and show() change what is on screen only; destroy() removes the banner for
// good: no event follows it and every later call is ignored.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSize.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace ads {

class BannerNetwork;

class BannerView {
public:
  enum class State { Idle, Loading, Loaded, Failed, Destroyed };

  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  ~BannerView();

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  int x() const { return x_; }
  int y() const { return y_; }

  AdEvent<>& onLoaded() { return loaded_; }
  AdEvent<std::string>& onFailedToLoad() { return failedToLoad_; }

  void loadAd(const AdRequest& request);
  void hide();
  void show();
  void destroy();

  State state() const { return state_; }
  /// Loaded and not hidden: the banner is on screen.
  bool visible() const { return state_ == State::Loaded && !hidden_; }
  /// The request of the last loadAd(), kept as the network received it.
  const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }

private:
  friend class BannerNetwork;
  BannerView(BannerNetwork& network, std::string adUnitId, AdSize size, int x, int y);

  BannerNetwork* network_;  ///< cleared when the network goes first
  std::string adUnitId_;
  AdSize size_;
  int x_, y_;
  State state_ = State::Idle;
  bool hidden_ = false;
  std::optional<AdRequest> lastRequest_;
  double loadDue_ = 0;                  ///< real time at which the load completes
  std::uint64_t loadFrame_ = 0;         ///< frame of the loadAd() call
  AdEvent<> loaded_;
  AdEvent<std::string> failedToLoad_;
  engine::Ref<engine::GameObject> view_;  ///< its drawing while visible
};

}  // namespace ads
