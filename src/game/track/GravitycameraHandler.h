#pragma once
// A low-gravity zone's two effects: what appears while the car floats in it
// and the burst when the car leaves it. The vehicle's FinishLineHandler
// switches them on; this component only holds them.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class GravitycameraHandler : public engine::Component {
public:
  /// Activated when the vehicle enters the zone.
  engine::Ref<engine::GameObject> gravitycamera;
  /// Activated when the vehicle leaves the zone.
  engine::Ref<engine::GameObject> Endparticles;
};
