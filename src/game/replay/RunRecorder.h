#pragma once
// Records every level run (each build of the gameplay scene) as a
// RunRecording: the start state when the scene is about to be built, then
// each frame's length, each physics step's driving inputs (taken where the
// car reads them, so the bot's, a player's keys and touches, and the tilt
// all count), every press on a control with its frame and phase, the car's
// pose ten times a second from the moment the race clock first runs, and a
// state hash every kHashInterval steps.
//
// The run ends 1.5 s of real time after its results (or its failure panel)
// come up, when the scene is left, or when finish() is called (the program
// closes); the recording is then handed to the RecordingWriter for
// lastRunFile (written off the frame), offered to the best times, and handed
// whole to onFinished. The run's time is the
// game time the race clock ran; its poses are timed from the clock's start,
// so a ghost lines up with a later run whatever the opening took.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/replay/RunRecording.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace engine {
class Selectable;
}

namespace vehicle {
class OnScreenInput;
}

namespace replay {

/// The level file behind a run: a hash of its bytes and the level's name.
struct LevelIdentity {
  std::uint64_t hash = 0;
  std::string name;
};

class RunRecorder final : public engine::EngineService {
public:
  explicit RunRecorder(engine::Engine& engine);
  ~RunRecorder() override;

  /// Runs start being recorded only while this is set.
  bool enabled = true;
  /// A finished run is offered to BestTimes (not a replay's).
  bool keepBestTimes = true;
  /// Where every finished run's recording is written (whole, or not at all),
  /// for the player to keep or share; empty writes none.
  std::filesystem::path lastRunFile;
  std::string buildVersion;
  /// The level file of mode/level, or none (then the run is not recorded).
  std::function<std::optional<LevelIdentity>(int mode, int level)> identify;
  std::function<void(const RunRecording&)> onFinished;
  /// Every tenth stored hash (every 500 steps), as it is taken.
  std::function<void(std::uint32_t step, std::uint64_t hash)> onHash;

  bool recording() const { return run_.has_value(); }
  /// The recording under way, or null.
  const RunRecording* current() const { return run_ ? &*run_ : nullptr; }
  /// The last run recorded to its end in this process, or null.
  std::shared_ptr<const RunRecording> last() const { return last_; }
  /// Game seconds since the race clock of the run under way first ran; none
  /// before it has.
  std::optional<double> clockSeconds() const;
  /// Ends the run under way now.
  void finish();

  void frameStarting() override {}
  void beginFrame() override;
  void beforeFixedStep() override;
  void afterUpdate() override;
  void endFrame() override;
  void beforeSceneBuild(int buildIndex) override;

private:
  void begin();
  void clicked(engine::Selectable& widget);
  /// The event recorded, or null when it came before the run's first frame.
  ControlEvent* event(ControlEvent::Kind kind, engine::FramePhase phase, bool persistent, std::string path);

  engine::Engine& engine_;
  std::optional<RunRecording> run_;
  std::shared_ptr<const RunRecording> last_;
  int startBalance_ = 0;
  std::optional<double> clockStart_;  ///< game time the race clock first ran
  float nextPose_ = 0;
  double endSeen_ = -1;  ///< real time the results or failure panel came up
  engine::Ref<vehicle::OnScreenInput> input_;
};

/// Coins in the wallet, as the store holds them.
inline constexpr const char* kBalanceKey = "totalCoins_Earned";

}  // namespace replay
