/*
 * Swaps a placeholder icon for the real one after a delay and opens a link when the ad is clicked.
 */
#include "game/services/IconAds.h"

#include "platform/engine/Engine.h"

void IconAds::start() { startSequence(swapIcon()); }

engine::Sequence IconAds::swapIcon() {
  co_await engine::WaitForSeconds{3};
  smalIconAds->setActive(false);
  transform().child(0).gameObject().setActive(true);
}

void IconAds::ClickOnAd(const std::string& path) { engine().device().openURL(path); }
