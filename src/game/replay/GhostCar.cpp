/*
 * Loads the level's best run at start and, each late update, puts the ghost where that run's car
 * was at the current run's clock time. start() takes mode, level and hash from the RunRecorder's
 * current run; place() asks the same recorder for the clock and poseAt() for the pose. Without a
 * run, nothing is shown.
 */
#include "game/replay/GhostCar.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "game/replay/BestTimes.h"
#include "game/replay/RunRecorder.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Store.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace replay {

bool GhostCar::enabledInSettings(engine::Store& store) { return store.getInt(kSettingKey, 1) != 0; }

std::optional<GhostCar::Pose> GhostCar::poseAt(const RunRecording& run, double seconds) {
  const std::vector<PoseSample>& p = run.poses;
  if (p.empty() || seconds > p.back().time) return std::nullopt;
  const float t = static_cast<float>(std::max(seconds, 0.0));
  // The first sample later than t, so a sample exactly at t becomes the start of the span. It
  // needs the poses sorted by time.
  const auto after = std::upper_bound(p.begin(), p.end(), t, [](float v, const PoseSample& s) { return v < s.time; });
  if (after == p.begin()) return Pose{p.front().position, glm::normalize(p.front().rotation)};
  const PoseSample& a = *(after - 1);
  if (after == p.end()) return Pose{a.position, glm::normalize(a.rotation)};
  const PoseSample& b = *after;
  const float span = b.time - a.time;
  // Samples at 2.0 and 2.5 with t at 2.1 give k = 0.2, a fifth of the way. A zero span takes 0
  // rather than dividing by it.
  const float k = span > 0 ? (t - a.time) / span : 0.0f;
  return Pose{glm::mix(a.position, b.position, k), glm::slerp(glm::normalize(a.rotation), glm::normalize(b.rotation), k)};
}

void GhostCar::start() {
  if (run || !enabledInSettings(engine().store())) return;
  const RunRecording* now = engine().service<RunRecorder>().current();
  if (!now) return;
  run = engine().service<BestTimes>().bestRun(now->mode, now->level, now->levelHash);
  if (run) spdlog::info("Ghost of the best run ({}) on mode {} level {}", formatRunTime(run->runSeconds), now->mode, now->level);
}

void GhostCar::lateUpdate() {
  const bool was = visible_;
  place();
  if (visible_ != was) {
    const glm::vec3 at = transform().position();
    spdlog::debug("Ghost {} at ({:.1f}, {:.1f}, {:.1f})", visible_ ? "shown" : "hidden", at.x, at.y, at.z);
  }
}

void GhostCar::place() {
  // Hidden unless all the checks below pass, so each early return leaves the ghost undrawn.
  visible_ = false;
  if (!run) return;
  // The ghost stands by the player's car: none before it is spawned or
  // while it is away (a pause, the end screens).
  const vehicle::VehicleRoot* car = VehicleMenu::VM ? VehicleMenu::VM->vp.get() : nullptr;
  if (!car || !car->gameObject().activeInHierarchy()) return;
  const std::optional<double> clock = engine().service<RunRecorder>().clockSeconds();
  const std::optional<Pose> pose = poseAt(*run, clock.value_or(0.0));
  if (!pose) return;
  transform().setPositionAndRotation(pose->position, pose->rotation);
  visible_ = true;
}

}  // namespace replay
