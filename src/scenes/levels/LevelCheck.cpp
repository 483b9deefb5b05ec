#include "scenes/levels/LevelCheck.h"

#include <memory>
#include <ostream>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "game/autopilot/Autopilot.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/DesktopDevice.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/levels/ShippedLevels.h"

namespace scenes {
namespace {

bool shown(const engine::Ref<engine::GameObject>& dialog) { return dialog && dialog->activeInHierarchy(); }

/// No wheel down and on the move: a car lying still on its roof has no
/// wheel down either, and is not in the air.
bool flying(const vehicle::VehicleRoot& car) {
  if (!car.airborne()) return false;
  return glm::length(car.body().velocity()) > 1.5f || glm::length(car.body().angularVelocity()) > 0.5f;
}

}  // namespace

bool LevelCheckResult::passed() const { return result == "completed" && stars == 3 && timeLeft > 0 && !ranOutOfTime; }

std::string LevelCheckResult::line() const {
  std::string verdict = passed() ? "ok" : "FAILS";
  if (!passed()) {
    if (ranOutOfTime) verdict += ": out of time";
    else if (falls > 0) verdict += ": fell off";
    else if (result == "unfinished") verdict += ": never reached the finish";
    else if (result == "completed") verdict += ": fewer than three stars";
    else verdict += ": the run failed";
  }
  return fmt::format(
      "mode {}  level {:>2}  {:<18} {:<10}  time left {:>5.1f} s  stars {}  air {:>4.1f} s  falls {}  {:<14} {}", run.mode,
      run.number, run.name, result, timeLeft, stars, airTime, falls, vehicleName, verdict);
}

std::vector<LevelCheckRun> LevelCheck::plan(const LevelSet& levels) {
  std::vector<LevelCheckRun> runs;
  for (const LevelData& level : levels.levels) runs.push_back({level.mode, level.number, 0, level.name, level.totalTime});
  for (const LevelData& level : levels.levels) {
    if (level.mode != 1 || level.number != 1) continue;
    for (int vehicle = 1; vehicle < kVehicles; ++vehicle) runs.push_back({1, 1, vehicle, level.name, level.totalTime});
  }
  return runs;
}

LevelCheckResult LevelCheck::drive(const LevelCheckRun& run, double marginSeconds) {
  LevelCheckResult out;
  out.run = run;
  // A run of its own: nothing of one level (coins, unlocked levels, the
  // selection, the game's static state) carries into the next.
  GameConstant::resetStatics();
  engine::Engine engine(std::make_unique<engine::SimulatedClock>(), std::make_unique<engine::MemoryStore>(),
                        std::make_unique<engine::DesktopDevice>());
  registerGameScenes(engine);
  startInLevel(engine, run.mode, run.number, run.vehicle);
  auto& bot = engine.service<autopilot::Autopilot>();
  autopilot::AutopilotOptions options;
  options.watchVideos = false;
  options.quitAfterResult = true;
  bot.engage(options);

  bool fallShown = false;
  const double limit = run.totalTime + marginSeconds;
  while (!engine.quitRequested() && engine.time().unscaledTime() < limit) {
    engine.frame();
    GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
    if (!c) continue;
    if (const VehicleMenu* vm = VehicleMenu::VM.get(); vm && vm->vp) {
      if (c->IsGameStarted && flying(*vm->vp)) out.airTime += engine.time().deltaTime();
      if (out.vehicleName.empty() && vm->spawnedVehicle()) out.vehicleName = vm->spawnedVehicle()->name();
    }
    const bool fall = shown(c->WatchVideoDialogue_Revive);
    if (fall && !fallShown) ++out.falls;
    fallShown = fall;
    if (shown(c->WatchVideoDialogue_Time)) out.ranOutOfTime = true;
  }
  bot.reportUnfinished();
  if (const auto& r = bot.lastResult()) {
    out.result = r->result;
    out.timeLeft = r->timeLeft;
    out.stars = r->stars;
  }
  if (out.vehicleName.empty()) out.vehicleName = "vehicle " + std::to_string(run.vehicle);
  return out;
}

int LevelCheck::runAll(std::ostream& out) {
  const LevelSet& levels = ShippedLevels::get();
  for (const std::string& error : levels.errors) out << "not loaded: " << error << "\n";
  int failed = static_cast<int>(levels.errors.size());
  const std::vector<LevelCheckRun> runs = plan(levels);
  for (const LevelCheckRun& run : runs) {
    const LevelCheckResult r = drive(run);
    out << r.line() << std::endl;
    if (!r.passed()) ++failed;
  }
  out << (failed == 0 ? fmt::format("Level check: {} levels, {} runs, each finished with three stars in its clock",
                                    levels.levels.size(), runs.size())
                      : fmt::format("Level check: {} of {} runs not finished with three stars in the clock", failed,
                                    runs.size() + levels.errors.size()))
      << std::endl;
  return failed == 0 ? 0 : 1;
}

}  // namespace scenes
