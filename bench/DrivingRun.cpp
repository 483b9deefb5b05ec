/*
 * Starts a level with the autopilot engaged and measures how far the car gets. warmUp steps frames
 * until the car rolls and sets the first mark; the caller then steps frames itself and asks
 * notDriving whether the distance was enough. The car and the run's handler are found through
 * game-wide statics, not through engine_, so two runs alive together would share them.
 */
#include "DrivingRun.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "FreshGame.h"
#include "game/autopilot/Autopilot.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "scenes/LevelStart.h"

namespace bench {
namespace {

/// Metres a second above which the car is taken to be driving, not creeping.
constexpr float kRollingSpeed = 5.0f;
/// The vehicle the benches drive: the one the level check uses.
constexpr int kVehicle = 0;

}  // namespace

DrivingRun::DrivingRun(int mode, int level) {
  engine_ = bench::freshGame();
  scenes::startInLevel(*engine_, mode, level, kVehicle);
  autopilot::AutopilotOptions options;
  options.watchVideos = false;
  options.quitAfterResult = false;
  engine_->service<autopilot::Autopilot>().engage(options);
}

DrivingRun::~DrivingRun() = default;

bool DrivingRun::warmUp(double maxSeconds) {
  // The limit counts the engine's simulated time, not wall time.
  const double until = engine_->time().unscaledTime() + maxSeconds;
  while (engine_->time().unscaledTime() < until) {
    engine_->frame();
    VehicleMenu* vm = VehicleMenu::VM.get();
    if (vm && vm->vp && vm->vp->speed() > kRollingSpeed) {
      markStart();
      return true;
    }
  }
  return false;
}

bool DrivingRun::driveOver() const {
  GamePlayScript_Handler* handler = GamePlayScript_Handler::gph.get();
  // No handler means no run to drive, so that counts as over too.
  return !handler || handler->runDecided();
}

glm::vec3 DrivingRun::carPosition() const {
  VehicleMenu* vm = VehicleMenu::VM.get();
  if (!vm || !vm->vp) return glm::vec3(0.0f);
  return vm->vp->transform().position();
}

float DrivingRun::distanceSinceStart() const {
  const glm::vec3 now = carPosition();
  // A straight line from the mark, ignoring height: a lap that returns to its start reads near 0.
  return glm::length(glm::vec2(now.x - start_.x, now.z - start_.z));
}

std::string DrivingRun::notDriving() const {
  const float d = distanceSinceStart();
  if (d >= kMinDistance) return {};
  return fmt::format("the car did not drive: {:.2f} m in the timed window (at least {:.0f} m expected)", d,
                     kMinDistance);
}

}  // namespace bench
