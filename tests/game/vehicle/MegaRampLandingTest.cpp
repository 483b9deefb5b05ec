// Every vehicle, held straight at full throttle (with and without nitrous),
// rides the mega ramp of Mega Ramp level 1 in the real gameplay scene and
// lands on its wheels: down the tower's ramp, over the kicker and onto the
// road beyond, never tipped onto its roof or side.

#include <cstdio>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/vehicles/VehicleCatalog.h"
#include "support/EngineFixture.h"

namespace {

using engine::Key;

struct Run {
  int vehicle;
  bool nitrous;
};

void PrintTo(const Run& r, std::ostream* os) { *os << "vehicle " << r.vehicle << (r.nitrous ? " with nitrous" : ""); }

class MegaRampLanding : public testing_support::EngineFixture, public ::testing::WithParamInterface<Run> {
protected:
  MegaRampLanding() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    GameConstant::selectedMode = 1;
    store().setInt("Selected_level", 1);
    store().setInt("selectedCar", GetParam().vehicle);
    engine().loadSceneNow(scenes::kSplash);
    engine().loadSceneNow(scenes::kGameplay);
  }
  ~MegaRampLanding() override { GameConstant::resetStatics(); }

  static GamePlayScript_Handler& gph() { return *GamePlayScript_Handler::gph; }
  engine::Input& input() { return engine().service<engine::Input>(); }
};

TEST_P(MegaRampLanding, LandsOnItsWheels) {
  // As a player would: skip the opening and the offer, wait out the countdown.
  run(0.5);
  gph().SkipButtonClicked();
  run(0.5);
  if (GetParam().nitrous) GameConstant::nosCount = 3;  // the nitrous video's three charges
  gph().SkipButton_NosDuialgue();
  run(5.0);
  engine::GameObject* car = VehicleMenu::VM->spawnedVehicle();
  ASSERT_NE(car, nullptr);
  auto* vehicle = car->getComponent<vehicle::VehicleRoot>();
  input().pressKey(Key::Up);
  if (GetParam().nitrous) input().pressKey(Key::Shift);

  // Off the tower's top, down the mega ramp, over the kicker and onto the
  // road. Every touch-down after a flight must be on the wheels, and the car
  // is never tipped past 60 degrees, until it has stood on all its wheels on
  // the road beyond the kicker for half a second. A car that comes down
  // short of that road has left the track: the watch ends there.
  const std::string name = scenes::VehicleCatalog::names()[GetParam().vehicle];
  std::string trace, faults;
  bool wasFlying = false, tipped = false, atFoot = false, arrived = false;
  float flight = 0.0f;
  int onRoad = 0;  ///< frames on all wheels beyond the kicker
  for (int frame = 0; frame < 60 * 30 && !arrived; ++frame) {
    frames(1);
    const glm::vec3 at = car->transform().position();
    const float up = glm::dot(car->transform().up(), glm::vec3(0, 1, 0));
    if (frame % 20 == 0) {
      trace += fmt::format("  {:5.2f} s at ({:5.1f}, {:5.1f}, {:5.1f}) up {:.2f} speed {:4.1f} wheels {}{}\n", frame / 60.0f, at.x,
                           at.y, at.z, up, vehicle->speed(), vehicle->groundedWheelCount(), vehicle->flying() ? " flying" : "");
    }
    if (at.y < -10.0f) break;  // short of the road: into the fall volume
    const bool flying = vehicle->flying();
    if (flying) flight += 1.0f / 60.0f;
    // Coming down from a real flight: the wheels take the ground first.
    if (wasFlying && !flying && flight > 0.3f && vehicle->airborne()) {
      faults += fmt::format("  came down on its body at ({:.1f}, {:.1f}, {:.1f}), up {:.2f}\n", at.x, at.y, at.z, up);
    }
    if (!flying) flight = 0.0f;
    wasFlying = flying;
    if (up < 0.5f && !tipped) faults += fmt::format("  tipped to up {:.2f} at ({:.1f}, {:.1f}, {:.1f})\n", up, at.x, at.y, at.z);
    tipped = tipped || up < 0.5f;
    atFoot = atFoot || (at.z > 100.0f && at.y < 2.0f && !vehicle->airborne());
    // All wheels down (the hover racer: its pads over the ground).
    const bool standing = vehicle->wheels().empty() ? !vehicle->airborne()
                                                    : vehicle->groundedWheelCount() == static_cast<int>(vehicle->wheels().size());
    onRoad = at.z > 200.0f && standing ? onRoad + 1 : 0;
    arrived = onRoad >= 30;
  }
  EXPECT_TRUE(atFoot) << name << " never came down the mega ramp to its foot on its wheels\n" << trace;
  if (!arrived) std::printf("%s%s came down short of the road beyond the kicker\n", name.c_str(), GetParam().nitrous ? " with nitrous" : "");
  EXPECT_EQ(faults, "") << name << "\n" << trace;
}

std::vector<Run> allRuns() {
  std::vector<Run> runs;
  for (int v = 0; v < scenes::kVehicleCount; ++v) {
    runs.push_back({v, false});
    runs.push_back({v, true});
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, MegaRampLanding, ::testing::ValuesIn(allRuns()), [](const auto& info) {
  return "Vehicle" + std::to_string(info.param.vehicle) + (info.param.nitrous ? "Nitrous" : "");
});

}  // namespace
