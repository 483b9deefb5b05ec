#include "scenes/levels/LevelCheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <thread>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define STUNT_CHECK_FORKS 1
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <nlohmann/json.hpp>

#include "game/autopilot/Autopilot.h"
#include "game/cutscene/EndingCutscene.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/track/CheckPoint_Respawn.h"
#include "game/track/FinishLineHandler.h"
#include "game/track/GetCheckPoint.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/device/DesktopDevice.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/levels/LevelFileWatcher.h"
#include "scenes/levels/ShippedLevels.h"

namespace scenes {
namespace {

// An empty reference counts as not shown. The hierarchy is checked because a dialog can be active
// itself under a hidden parent.
bool shown(const engine::Ref<engine::GameObject>& dialog) { return dialog && dialog->activeInHierarchy(); }

/// No wheel down and on the move: a car lying still on its roof has no
/// wheel down either, and is not in the air.
bool flying(const vehicle::VehicleRoot& car) {
  if (!car.airborne()) return false;
  // Either motion is enough, so a car that hangs almost still at the top of a jump but tumbles
  // still counts as flying.
  return glm::length(car.body().velocity()) > 1.5f || glm::length(car.body().angularVelocity()) > 0.5f;
}

/// The shape of the screen the ending is judged on: a landscape phone or
/// window (the field of view is vertical, so a wider screen only shows more).
constexpr float kScreenAspect = 16.0f / 9.0f;
/// How far inside the picture's edges a figure must stand (1 is the edge).
constexpr float kInsideFrame = 0.95f;

/// Metres over the road a bouncing car may be and still count as on it.
constexpr float kBounceHeight = 3;

/// How the car stood on the last frame before the level end took it away.
struct CarAtEnd {
  glm::vec3 position{0.0f};
  bool onRoad = false;  ///< a wheel down, or solid ground just under it (a bounce)
  bool caught = false;  ///< a fall volume froze it
  std::string decidedBy;
};

std::string describeEnd(const CarAtEnd& car) {
  const std::string at = fmt::format("({:.0f}, {:.0f}, {:.0f})", car.position.x, car.position.y, car.position.z);
  // A car a fall volume holds hangs frozen in the air through the finish
  // shot, however the run was decided. Through the level-complete volume the
  // end is reached where the level meant it; any other end (leaving a
  // low-gravity zone) must find the car on the road.
  if (car.caught) return "ended caught by a fall volume at " + at;
  if (car.decidedBy == "Levelcomplete") return "";
  if (!car.onRoad) return "ended in the air at " + at;
  return "";
}

/// What is wrong with one figure of the ending as the camera sees it now.
std::string figureFault(engine::PhysicsWorld& world, const engine::Camera& camera, const engine::Transform& figure,
                        float height) {
  const std::string& name = figure.gameObject().name();
  const glm::vec3 feet = figure.position();
  if (!world.raycast(feet + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 1.5f)) return name + " stands on nothing";
  const glm::mat4 viewProjection = camera.projectionMatrix(kScreenAspect) * camera.viewMatrix();
  const glm::vec3 eye = camera.transform().position();
  // The body and the head: feet behind a kerb-high wall are fine.
  for (const glm::vec3 point : {feet + glm::vec3(0, 0.9f, 0), feet + glm::vec3(0, height, 0)}) {
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    if (clip.w <= 0 || std::abs(clip.x / clip.w) > kInsideFrame || std::abs(clip.y / clip.w) > kInsideFrame ||
        clip.z / clip.w > 1) {
      return name + " out of view";
    }
    const glm::vec3 toPoint = point - eye;
    const float distance = glm::length(toPoint);
    if (const auto hit = world.raycast(eye, toPoint / distance, distance - 0.3f)) {
      return name + " hidden behind " + hit->collider->gameObject().name();
    }
  }
  return "";
}

/// What is wrong with the ending scene as it is drawn now: the passenger
/// shown and the taxi must stand on solid ground in the view of the camera
/// that draws the frame, with nothing solid in front of them.
std::string endingFault(engine::Engine& engine, engine::GameObject& ending) {
  const engine::Camera* camera = engine::Camera::active(engine);
  if (!camera || !camera->transform().isChildOf(ending.transform())) return "the ending's camera is not the one drawn";
  auto& world = engine::PhysicsWorld::of(engine.activeScene());
  const EndingCutscene* story = ending.getComponent<EndingCutscene>();
  for (const engine::Ref<engine::GameObject>& passenger : {story->Female, story->Male}) {
    if (!passenger || !passenger->activeInHierarchy()) continue;
    if (std::string fault = figureFault(world, *camera, passenger->transform(), 1.6f); !fault.empty()) return fault;
  }
  if (const engine::Transform* taxi = ending.transform().find("EndingTaxi")) {
    if (std::string fault = figureFault(world, *camera, *taxi, 1.3f); !fault.empty()) return fault;
  }
  return "";
}

/// The longest a cinematic shot may lose the car behind something solid
/// before a player notices: a pillar sweeping past is fine, a wall that
/// stands in the way for the whole finish shot is not.
constexpr double kLongestHidden = 0.5;

/// Watches the cinematic camera (the countdown, the stunt shots, the finish
/// shot) and remembers the longest stretch it could not see the car.
class CinematicSight {
public:
  void frame(engine::Engine& engine, const GamePlayScript_Handler& c, const vehicle::VehicleRoot& car) {
    const engine::Camera* camera = engine::Camera::active(engine);
    const bool cinematic = c.mainCamera_Air && camera && camera->gameObject().activeInHierarchy() &&
                           (&camera->transform() == &c.mainCamera_Air->transform() ||
                            camera->transform().isChildOf(c.mainCamera_Air->transform()));
    if (!cinematic || !car.gameObject().activeInHierarchy()) {
      hiddenFor_ = 0;
      return;
    }
    // Just under the middle of the body: when that is behind a wall, the
    // lower half of the car is (a low wall between a low camera and the car
    // shows a roof sliding along its top).
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 toCar = car.transform().position() - glm::vec3(0, 0.2f, 0) - eye;
    const float distance = glm::length(toCar);
    const auto hit = distance > 0.5f ? engine::PhysicsWorld::of(engine.activeScene())
                                           .raycast(eye, toCar / distance, distance - 0.3f, &car.body())
                                     : std::nullopt;
    if (!hit) {
      hiddenFor_ = 0;
      return;
    }
    hiddenFor_ += engine.time().unscaledDeltaTime();
    if (hiddenFor_ > longest_) {
      longest_ = hiddenFor_;
      blocker_ = hit->collider->gameObject().name();
    }
  }
  /// "the cinematic camera loses the car behind Piece4 for 1.2 s"; empty when it never does for long.
  std::string fault() const {
    if (longest_ <= kLongestHidden) return "";
    return fmt::format("the cinematic camera loses the car behind {} for {:.1f} s", blocker_, longest_);
  }

private:
  double hiddenFor_ = 0;
  double longest_ = 0;
  std::string blocker_;
};

}  // namespace

bool LevelCheckResult::passed() const {
  return result == "completed" && stars == 3 && timeLeft > 0 && !ranOutOfTime && checkpointsMissed.empty() &&
         endFault.empty() && endingFault.empty() && cameraFault.empty();
}

std::string LevelCheckResult::line() const {
  std::vector<std::string> faults;
  if (ranOutOfTime) faults.push_back("out of time");
  else if (falls > 0) faults.push_back("fell off");
  else if (result == "unfinished") faults.push_back("never reached the finish");
  else if (result != "completed") faults.push_back("the run failed");
  else if (stars != 3) faults.push_back("fewer than three stars");
  else if (timeLeft <= 0) faults.push_back("no time left");
  if (!checkpointsMissed.empty()) faults.push_back(fmt::format("missed {}", fmt::join(checkpointsMissed, ", ")));
  if (!endFault.empty()) faults.push_back(endFault);
  if (!endingFault.empty()) faults.push_back(endingFault);
  if (!cameraFault.empty()) faults.push_back(cameraFault);
  const std::string verdict = passed() ? "ok" : fmt::format("FAILS: {}", fmt::join(faults, "; "));
  const std::string time = result == "completed" ? fmt::format("{:>5.1f} s", runTime) : "    - s";
  return fmt::format(
      "mode {}  level {:>2}  {:<18} {:<14} {:<10}  time {}  {:<8}  time left {:>5.1f} s  stars {}  checkpoints {}/{}  "
      "air {:>4.1f} s  falls {}  {}",
      run.mode, run.number, run.name, vehicleName, result, time, medalName(medal), timeLeft, stars,
      checkpointsTotal - static_cast<int>(checkpointsMissed.size()), checkpointsTotal, airTime, falls, verdict);
}

std::string LevelCheckVerdict::line() const {
  const LevelCheckResult* best = nullptr;
  for (const LevelCheckResult* r : runs) {
    if (r->passed() && (!best || r->runTime < best->runTime)) best = r;
  }
  const std::string bestText = best ? fmt::format("best {:>5.1f} s {:<14}", best->runTime, best->vehicleName)
                                    : fmt::format("best     - s {:<14}", "");
  const MedalTimes& m = level->medals;
  return fmt::format("level  mode {}  level {:>2}  {:<18} {}  gold {:>5.1f}  silver {:>5.1f}  bronze {:>5.1f}  clock {:>5.1f}  "
                     "challenges {}  {}{}",
                     level->mode, level->number, level->name, bestText, m.gold, m.silver, m.bronze, level->totalTime,
                     level->challenges.empty() ? "none" : fmt::format("{}", fmt::join(level->challenges, ", ")),
                     passed() ? "ok" : fmt::format("FAILS: {}", fmt::join(faults, "; ")),
                     notes.empty() ? "" : fmt::format("  ({})", fmt::join(notes, "; ")));
}

std::vector<LevelCheckRun> LevelCheck::plan(const LevelSet& levels) {
  std::vector<LevelCheckRun> runs;
  for (const LevelData& level : levels.levels) {
    for (int vehicle = 0; vehicle < kVehicles; ++vehicle) {
      runs.push_back({level.mode, level.number, vehicle, level.name, level.totalTime, level.medals, {}});
    }
  }
  return runs;
}

LevelCheckVerdict LevelCheck::judge(const LevelData& level, const std::vector<LevelCheckResult>& results) {
  LevelCheckVerdict v;
  v.level = &level;
  for (const LevelCheckResult& r : results) {
    if (r.run.mode == level.mode && r.run.number == level.number) v.runs.push_back(&r);
  }
  // The runs that must pass: the starting vehicle's on every level, and
  // every vehicle's on the first Mega Ramp level. The other vehicles' runs
  // time the level; a fault of theirs is told, not failed.
  const bool everyVehicleCounts = level.mode == 1 && level.number == 1;
  int failedRuns = 0;
  std::vector<std::string> timingFaults;
  const LevelCheckResult* best = nullptr;
  for (const LevelCheckResult* r : v.runs) {
    if (!r->passed()) {
      if (r->run.vehicle == 0 || everyVehicleCounts) ++failedRuns;
      else timingFaults.push_back(r->vehicleName);
      continue;
    }
    // Only a clean run (three stars, through every checkpoint, on the road) earns a medal here.
    if (!best || r->runTime < best->runTime) best = r;
  }
  if (failedRuns > 0) v.faults.push_back(fmt::format("{} of the runs that must pass fail{}", failedRuns, failedRuns == 1 ? "s" : ""));
  if (!timingFaults.empty()) v.notes.push_back(fmt::format("not finished clean by {}", fmt::join(timingFaults, ", ")));
  if (!best || medalFor(best->runTime, level.medals) != Medal::Gold) {
    v.faults.push_back(best ? fmt::format("gold {:.1f} s not reached: best {:.2f} s ({})", level.medals.gold, best->runTime,
                                          best->vehicleName)
                            : fmt::format("gold {:.1f} s not reached: no vehicle finished", level.medals.gold));
  }
  // The loader refuses these already; the check says so too, for a level
  // checked from memory.
  if (level.medals.bronze > level.totalTime) {
    v.faults.push_back(fmt::format("bronze {:.1f} s is past the clock ({:.1f} s)", level.medals.bronze, level.totalTime));
  }
  if (level.challenges.size() < kMinChallenges) {
    v.faults.push_back(fmt::format("declares {} challenge{}, needs {}", level.challenges.size(),
                                   level.challenges.size() == 1 ? "" : "s", kMinChallenges));
  }
  return v;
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
  if (!run.file.empty()) engine.service<LevelFileWatcher>().open(run.file, false);
  startInLevel(engine, run.mode, run.number, run.vehicle);
  auto& bot = engine.service<autopilot::Autopilot>();
  autopilot::AutopilotOptions options;
  options.watchVideos = false;
  options.watchNitrousVideo = true;
  options.quitAfterResult = true;
  bot.engage(options);

  bool fallShown = false;
  std::optional<std::vector<std::string>> checkpoints;  // the level's, once it is up
  std::set<std::string> checkpointsEntered;
  CarAtEnd carAtEnd;
  CinematicSight sight;
  const double limit = run.totalTime + marginSeconds;
  while (!engine.quitRequested() && engine.time().unscaledTime() < limit) {
    engine.frame();
    GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
    if (!c) continue;
    out.runTime = c->runTime();
    if (const VehicleMenu* vm = VehicleMenu::VM.get(); vm && vm->vp) {
      const vehicle::VehicleRoot& car = *vm->vp;
      if (c->IsGameStarted && flying(car)) out.airTime += engine.time().deltaTime();
      if (out.vehicleName.empty() && vm->spawnedVehicle()) out.vehicleName = vm->spawnedVehicle()->name();
      if (!checkpoints) {
        checkpoints.emplace();
        for (const GetCheckPoint* checkpoint : engine.findObjectsOfType<GetCheckPoint>()) {
          checkpoints->push_back(checkpoint->gameObject().name());
        }
      }
      sight.frame(engine, *c, car);
      const FinishLineHandler* handler = car.gameObject().getComponent<FinishLineHandler>();
      const bool decided = c->level_complete_or_fail_event || (handler && handler->runDecided());
      // A checkpoint counts while it can still save the run; every entry
      // makes it the respawn point.
      const CheckPoint_Respawn* fallVolume = CheckPoint_Respawn::gcp.get();
      if (!decided && fallVolume && fallVolume->Respawn_Pos &&
          fallVolume->Respawn_Pos->gameObject().getComponent<GetCheckPoint>()) {
        checkpointsEntered.insert(fallVolume->Respawn_Pos->gameObject().name());
      }
      if (car.gameObject().activeInHierarchy() && !c->level_complete_or_fail_event) {
        const bool groundBelow = engine::PhysicsWorld::of(engine.activeScene())
                                     .raycast(car.transform().position(), {0, -1, 0}, kBounceHeight, &car.body())
                                     .has_value();
        carAtEnd = {car.transform().position(), !car.airborne() || groundBelow, car.body().isKinematic(),
                    handler ? handler->decidedBy() : std::string()};
      }
    }
    if (c->Endscene && c->Endscene->activeInHierarchy() && out.endingFault.empty()) {
      out.endingFault = endingFault(engine, *c->Endscene);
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
  if (out.result == "completed") out.medal = medalFor(out.runTime, run.medals);
  out.checkpointsTotal = static_cast<int>(checkpoints.value_or(std::vector<std::string>{}).size());
  for (const std::string& name : checkpoints.value_or(std::vector<std::string>{})) {
    if (!checkpointsEntered.count(name)) out.checkpointsMissed.push_back(name);
  }
  if (out.result == "completed") out.endFault = describeEnd(carAtEnd);
  out.cameraFault = sight.fault();
  if (out.vehicleName.empty()) out.vehicleName = "vehicle " + std::to_string(run.vehicle);
  return out;
}

namespace {

nlohmann::json toJson(const LevelCheckResult& r) {
  return {{"vehicleName", r.vehicleName}, {"result", r.result},   {"timeLeft", r.timeLeft},
          {"stars", r.stars},             {"runTime", r.runTime}, {"medal", static_cast<int>(r.medal)},
          {"checkpointsTotal", r.checkpointsTotal}, {"airTime", r.airTime}, {"falls", r.falls},
          {"ranOutOfTime", r.ranOutOfTime}, {"checkpointsMissed", r.checkpointsMissed}, {"endFault", r.endFault},
          {"endingFault", r.endingFault}, {"cameraFault", r.cameraFault}};
}

LevelCheckResult fromJson(const LevelCheckRun& run, const nlohmann::json& j) {
  LevelCheckResult r;
  r.run = run;
  r.vehicleName = j.at("vehicleName").get<std::string>();
  r.result = j.at("result").get<std::string>();
  r.timeLeft = j.at("timeLeft").get<float>();
  r.stars = j.at("stars").get<int>();
  r.runTime = j.at("runTime").get<float>();
  r.medal = static_cast<Medal>(std::clamp(j.at("medal").get<int>(), 0, 3));
  r.checkpointsTotal = j.at("checkpointsTotal").get<int>();
  r.airTime = j.at("airTime").get<float>();
  r.falls = j.at("falls").get<int>();
  r.ranOutOfTime = j.at("ranOutOfTime").get<bool>();
  r.checkpointsMissed = j.at("checkpointsMissed").get<std::vector<std::string>>();
  r.endFault = j.at("endFault").get<std::string>();
  r.endingFault = j.at("endingFault").get<std::string>();
  r.cameraFault = j.at("cameraFault").get<std::string>();
  return r;
}

#ifdef STUNT_CHECK_FORKS
/// A run driven in a child process: its result comes back as one JSON text.
struct ChildRun {
  pid_t pid = -1;
  int output = -1;
};

ChildRun startChild(const LevelCheckRun& run) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {};
  }
  if (pid == 0) {
    ::close(fds[0]);
    const std::string text = toJson(LevelCheck::drive(run)).dump();
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t n = ::write(fds[1], text.data() + written, text.size() - written);
      if (n <= 0) ::_exit(1);
      written += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

std::optional<LevelCheckResult> finishChild(const ChildRun& child, const LevelCheckRun& run) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(child.output, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(child.output);
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || j.is_discarded()) return std::nullopt;
  return fromJson(run, j);
}
#endif

}  // namespace

std::vector<LevelCheckResult> LevelCheck::driveAll(const std::vector<LevelCheckRun>& runs, int jobs) {
  std::vector<LevelCheckResult> results;
  results.reserve(runs.size());
#ifdef STUNT_CHECK_FORKS
  if (jobs > 1) {
    // Children are started ahead of the one being read, up to `jobs` at a
    // time; results are taken in plan order.
    std::vector<ChildRun> children(runs.size());
    std::size_t started = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      while (started < runs.size() && started < i + static_cast<std::size_t>(jobs)) {
        children[started] = startChild(runs[started]);
        ++started;
      }
      std::optional<LevelCheckResult> r;
      if (children[i].pid > 0) r = finishChild(children[i], runs[i]);
      // A run whose process could not start or did not report is driven here.
      results.push_back(r ? std::move(*r) : drive(runs[i]));
    }
    return results;
  }
#endif
  (void)jobs;
  for (const LevelCheckRun& run : runs) results.push_back(drive(run));
  return results;
}

int LevelCheck::runAll(std::ostream& out) {
  const LevelSet& levels = ShippedLevels::get();
  for (const std::string& error : levels.errors) out << "not loaded: " << error << "\n";
  const std::vector<LevelCheckRun> runs = plan(levels);
  // The machine is shared with builds: half its cores, at most eight.
  const int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  const std::vector<LevelCheckResult> results = driveAll(runs, jobs);
  for (const LevelCheckResult& r : results) out << r.line() << "\n";
  int failed = static_cast<int>(levels.errors.size());
  for (const LevelData& level : levels.levels) {
    const LevelCheckVerdict verdict = judge(level, results);
    out << verdict.line() << "\n";
    if (!verdict.passed()) ++failed;
  }
  const std::size_t total = levels.levels.size() + levels.errors.size();
  out << (failed == 0 ? fmt::format("Level check: {} levels, {} runs, each finished with three stars in its clock, "
                                    "through every checkpoint, ending on the road; every gold reached",
                                    levels.levels.size(), runs.size())
                      : fmt::format("Level check: {} of {} levels failed", failed, total))
      << std::endl;
  return failed == 0 ? 0 : 1;
}

}  // namespace scenes
