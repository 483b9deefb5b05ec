#pragma once
// A stand-in icon that gives way to the real icon (the first child of
// this object) after three seconds.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

class IconAds : public engine::Component {
public:
  engine::Ref<engine::GameObject> smalIconAds;

  void start() override;
  void ClickOnAd(const std::string& path);

private:
  engine::Sequence swapIcon();
};
