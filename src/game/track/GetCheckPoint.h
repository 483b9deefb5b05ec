#pragma once
// A checkpoint volume: the car passing through it moves every fall volume's
// respawn point here and the "position saved" notice shows for two seconds.
// It stays active, so the respawn point is always the checkpoint entered last.

#include "platform/engine/Component.h"

namespace engine {
class Collider;
}

class GetCheckPoint : public engine::Component {
public:
  void onTriggerEnter(engine::Collider& other) override;
  engine::Sequence TextAppear();
};
