#include "scenes/cutscene/EndingStage.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace scenes {

void EndingStage::onEnable() {
  if (!VehicleMenu::VM || !VehicleMenu::VM->vp) return;
  const engine::Transform& player = VehicleMenu::VM->vp->transform();
  const glm::vec3 car = player.position();
  const glm::vec3 at{car.x, ground, car.z};
  const glm::vec3 ahead = player.forward();
  taxi->setPosition(at);
  taxi->setRotation(glm::angleAxis(std::atan2(ahead.x, ahead.z), glm::vec3(0, 1, 0)));
  // The passenger waits a few metres ahead on the left and faces the car.
  const glm::vec3 spot = at + glm::vec3(-3.5f, 0, 7);
  kerb->setPosition(spot);
  const glm::vec3 toCar = at - spot;
  kerb->setRotation(glm::angleAxis(std::atan2(toCar.x, toCar.z), glm::vec3(0, 1, 0)));
  // The camera stands back on the left of the pair, square to the line from
  // the taxi to the passenger, far enough to hold both, and looks between them.
  const glm::vec3 centre = (at + spot) * 0.5f + glm::vec3(0, 1.1f, 0);
  framed->setPosition(centre);
  const glm::vec3 along = glm::normalize(glm::vec3(spot.x - at.x, 0, spot.z - at.z));
  const glm::vec3 left(-along.z, 0, along.x);
  const glm::vec3 eye = centre + left * 8.0f + glm::vec3(0, 1.6f, 0);
  const glm::vec3 look = glm::normalize(centre - eye);
  camera->setPosition(eye);
  camera->setEulerAngles({glm::degrees(-std::asin(look.y)), glm::degrees(std::atan2(look.x, look.z)), 0});
}

}  // namespace scenes
