#pragma once
// Level runs and their recordings: names the level file behind a run for
// the recorder (a hash of its bytes), checks that a recording still fits
// the level files and the build, and starts a replay of one.

#include <memory>
#include <optional>
#include <string>

#include "game/replay/RunRecorder.h"
#include "game/replay/RunRecording.h"

namespace engine {
class Engine;
}

namespace scenes {

/// The version recordings are stamped with.
const std::string& buildVersion();

/// The shipped level file of mode/level, hashed; none when there is none.
std::optional<replay::LevelIdentity> levelIdentity(int mode, int level);

/// Lets the engine's recorder name the level files and the build.
void wireRecorder(engine::Engine& engine);

/// Why `recording` cannot be replayed by this build with these level files
/// (a level file that changed or is missing), or empty when it can.
std::string replayRefusal(const replay::RunRecording& recording);

/// Sets the game up as the recorded run found it (the stored values it
/// reads, the chosen paint, the clocks, the ad service) and builds its
/// level, with the player giving the run back from the next frame. The
/// engine should have a ReplayClock of the recording and a store in memory.
void startReplay(engine::Engine& engine, std::shared_ptr<const replay::RunRecording> recording);

}  // namespace scenes
