#pragma once
// One level run as recorded: what it started from, the length of every
// frame, the driving inputs of every physics step, the presses made on the
// game's controls (the dialogue answers among them), the car's pose a few
// times a second for a ghost, the state hashes along the way, and how the
// run ended. ReplayFile writes and reads it; RunRecorder fills it;
// ReplayPlayer gives it back to the game.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace replay {

/// What the car was given in one physics step.
struct StepInput {
  float throttle = 0;  ///< 0..1
  float brake = 0;     ///< 0..1
  float steering = 0;  ///< -1..1
  float handBrake = 0; ///< 0..1
  float tilt = 0;      ///< sideways device tilt, g (steers in the tilt scheme)
  bool nitrous = false;
  bool operator==(const StepInput&) const = default;
};

/// The component whose update() or lateUpdate() made a press (a key on a
/// dialog): the replay gives the press back right after that component's
/// callback, where it was made, and not after the whole pass.
struct PressSource {
  bool persistent = false;   ///< the component's object survives scene loads
  std::string path;          ///< its object, as ControlEvent::path
  std::uint16_t component = 0;  ///< its index among the object's components
  bool operator==(const PressSource&) const = default;
};

/// A press on a control of the run, given back at the same frame and phase.
struct ControlEvent {
  enum class Kind : std::uint8_t {
    Click = 0,       ///< a button or toggle pressed (dialog answers, pause, camera, ...)
    ButtonDown = 1,  ///< a named game button went down ("Reset Rotation")
    ButtonUp = 2,
  };
  std::uint32_t frame = 0;  ///< frames since the run's start, 0 = its first frame
  engine::FramePhase phase = engine::FramePhase::BetweenFrames;
  Kind kind = Kind::Click;
  bool persistent = false;  ///< the control lives in the objects that survive scene loads (the ad overlay)
  std::string path;         ///< "Root/Child/Control" from its scene's root; a name's n-th twin is "Name#n"
  /// Who made it, for a press made in the update or late-update pass.
  std::optional<PressSource> source;
  bool operator==(const ControlEvent&) const = default;
};

/// The car's pose at a moment of the run, for drawing a ghost.
struct PoseSample {
  float time = 0;  ///< game seconds since the run's start
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const PoseSample&) const = default;
};

/// A stored value the level run reads, given back to the replay's store.
struct StoredInt {
  std::string key;
  int value = 0;
  bool operator==(const StoredInt&) const = default;
};

/// Everything a level run reads at its start besides the level file.
struct StartState {
  engine::Time::State clock;
  ads::AdMediationService::State ads;
  std::vector<StoredInt> store;
  int colour = 0;  ///< the chosen paint index
  int decal = 0;   ///< the chosen decal index
  bool rewardedVideoFill = true;  ///< the ad service had rewarded videos to show
  bool interstitialFill = true;
};

enum class RunOutcome : std::uint8_t { Unfinished = 0, Completed = 1, Failed = 2 };

struct RunRecording {
  std::string buildVersion;
  std::uint64_t levelHash = 0;  ///< of the level file's bytes (LevelIdentity)
  std::string levelName;
  int mode = 0;
  int level = 1;
  int vehicle = 0;
  StartState start;

  /// Real seconds of each frame, as the engine's clock gave them.
  std::vector<double> frameSeconds;
  /// The driving inputs of each physics step of the run.
  std::vector<StepInput> steps;
  std::vector<ControlEvent> events;
  std::vector<PoseSample> poses;
  /// The state hash after every kHashInterval steps, taken as the next step
  /// begins (index i: after (i+1) x interval steps; none after the last step).
  std::vector<std::uint64_t> stepHashes;
  std::uint64_t finalHash = 0;

  RunOutcome outcome = RunOutcome::Unfinished;
  /// Game seconds the race clock ran until the finish (completed runs).
  float runSeconds = 0;
  int stars = 0;
};

/// Physics steps between two stored state hashes (one a second at 50 steps a second).
inline constexpr std::uint32_t kHashInterval = 50;
/// Game seconds between two stored poses.
inline constexpr float kPoseInterval = 0.1f;

}  // namespace replay
