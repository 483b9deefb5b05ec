#include "game/services/NativeAdSlot.h"

#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"

void NativeAdSlot::onEnable() { EnableIT(); }
void NativeAdSlot::onDisable() { DisableIT(); }

void NativeAdSlot::EnableIT() {
  // The engine keeps one advertising service for the program's life, so it
  // always exists here.
  engine().service<ads::AdMediationService>().showNativeAd(gameObject(), sceneIndex);
}

void NativeAdSlot::DisableIT() { engine().service<ads::AdMediationService>().hideNativeAd(sceneIndex); }

void NativeAdSlot::HideAllNativeAds() {
  for (NativeAdSlot* slot : engine().findObjectsOfType<NativeAdSlot>()) slot->gameObject().setActive(false);
}
