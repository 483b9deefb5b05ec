#pragma once
// Holds which follow camera a free-look input would turn and the input axes
// it would read. It does nothing by itself.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vehicle {
class FollowCamera;
}

class BasicCameraInput : public engine::Component {
public:
  engine::Ref<vehicle::FollowCamera> cam;
  std::string xInputAxis = "Mouse X";
  std::string yInputAxis = "Mouse Y";
};
