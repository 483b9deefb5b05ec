#pragma once
// The ears of the scene. While no enabled listener sits on an active object,
// every voice is mixed at gain 0. The one global volume is AudioSystem's.

#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
