#pragma once
// Shows a native ad over this UI element's rectangle while it is enabled.

#include "platform/engine/Component.h"

class NativeAdSlot : public engine::Component {
public:
  int sceneIndex = 0;  ///< placement of its native ad

  void onEnable() override;
  void onDisable() override;

  void EnableIT();
  void DisableIT();
  /// Deactivates the object of every NativeAdSlot in the scene.
  void HideAllNativeAds();
};
