#pragma once
// The one component of the splash scene: it hands over to the menu scene
// before its first frame.

#include "platform/engine/Component.h"

class SplashVideo : public engine::Component {
public:
  void start() override;
};
