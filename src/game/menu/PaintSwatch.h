#pragma once
// One swatch of the paint shop: a colour or a decal of one vehicle. It shows
// whether the player owns it (a lock while not), its price tag while it is
// for sale and not owned, and a ring while it is the one last chosen. The
// showroom refreshes it after a choice or a purchase; it refreshes itself
// each time it is shown.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

class VehicleSelection_Handler;

class PaintSwatch : public engine::Component {
public:
  enum class Kind { Color, Decle };

  engine::Ref<VehicleSelection_Handler> showroom;
  Kind kind = Kind::Color;
  int vehicleId = 0;
  int index = 0;  ///< colour or decal index within the vehicle's list
  engine::Ref<engine::GameObject> lockIcon;
  engine::Ref<engine::GameObject> priceTag;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::GameObject> chosenRing;

  void onEnable() override { refresh(); }
  void refresh();
  bool owned() const;
};
