#pragma once
// Shows a coin animation when asked (a control, or anything that plays it).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

class ActivateCoins : public engine::Component {
public:
  engine::Ref<engine::GameObject> coinsAnim;

  void PlayCoinAnim();
};
