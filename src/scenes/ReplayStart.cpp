/*
 * Ties a recorded run to the exact bytes of its level file, and sets the engine up to play such a
 * run again. wireRecorder gives the recorder a callback that names and hashes the level being
 * driven; replayRefusal later compares that hash with the file as it is now. startReplay makes no
 * such comparison itself, so replayRefusal has to be asked beforehand. Shipped levels are found
 * through a map built once, while a player's own levels are read from their folder on each
 * request.
 */
#include "scenes/ReplayStart.h"

#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"
#include "game/services/ConsentScript.h"
#include "game/state/GameConstant.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneIndex.h"
#include "game/builder/PlayerLevelFolder.h"
#include "platform/engine/file/BoundedFile.h"
#include "scenes/builder/MyLevels.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/ShippedLevels.h"

#ifndef STUNT_VERSION
#define STUNT_VERSION "unversioned"
#endif

namespace scenes {
namespace {

struct LevelFile {
  std::filesystem::path path;
  std::string name;
};

/// Which file holds each level: read once a run (the files are parsed for
/// their mode and number); the bytes are hashed afresh each time.
const std::map<std::pair<int, int>, LevelFile>& levelFiles() {
  static const std::map<std::pair<int, int>, LevelFile> files = [] {
    std::map<std::pair<int, int>, LevelFile> out;
    for (const LevelData& level : ShippedLevels::get().levels) {
      // Should two files share a mode and number, the later one in the list replaces the earlier.
      out[{level.mode, level.number}] = {level.path, level.name};
    }
    return out;
  }();
  return files;
}

}  // namespace

const std::string& buildVersion() {
  static const std::string version = STUNT_VERSION;
  return version;
}

// Empty both when the mode has no such level and when its file can't be opened, so callers can't
// tell the two apart.
std::optional<replay::LevelIdentity> levelIdentity(int mode, int level) {
  const auto& files = levelFiles();
  const auto it = files.find({mode, level});
  if (it == files.end()) return std::nullopt;
  // Binary mode keeps line endings untranslated; otherwise the same file could hash differently
  // between platforms.
  std::ifstream in(it->second.path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return replay::LevelIdentity{replay::fnv1a(bytes), it->second.name};
}

void wireRecorder(engine::Engine& engine) {
  auto& recorder = engine.service<replay::RunRecorder>();
  recorder.buildVersion = buildVersion();
  engine::Engine* e = &engine;
  // The callback keeps a bare pointer to the engine, so the engine must outlive every use of it.
  recorder.identify = [e](int mode, int level) -> std::optional<replay::LevelIdentity> {
    // A player's saved level is its file in the player's folder, like any
    // level: its runs keep a best time and a ghost. A test drive keeps none.
    if (const auto slot = builder::PlayerLevelFolder::slotOf(level)) {
      const auto& folder = e->service<builder::PlayerLevelFolder>();
      if (folder.folder.empty()) return std::nullopt;
      const engine::BoundedFile file = engine::BoundedFile::read(folder.file(*slot), LevelLoader::kMaxFileBytes);
      const std::optional<MyLevel> mine = MyLevels::load(*e, *slot);
      // The slot number alone doesn't settle the mode: a saved level of mode 1 asked for as mode 0
      // gets no identity.
      if (!file.bytes || !mine || mine->level.mode != mode) return std::nullopt;
      const std::vector<std::uint8_t> bytes(file.bytes->begin(), file.bytes->end());
      return replay::LevelIdentity{replay::fnv1a(bytes), mine->level.name};
    }
    return levelIdentity(mode, level);
  };
}

// An empty string means the replay may go ahead; otherwise the text says why not.
std::string replayRefusal(const replay::RunRecording& recording) {
  const std::optional<replay::LevelIdentity> level = levelIdentity(recording.mode, recording.level);
  if (!level) return fmt::format("mode {} has no level {} to replay the recording on", recording.mode, recording.level);
  if (level->hash != recording.levelHash) {
    return fmt::format("the level file of mode {} level {} (\"{}\") has changed since the recording: its hash is {:016x}, "
                       "the recording's {:016x}",
                       recording.mode, recording.level, level->name, level->hash, recording.levelHash);
  }
  return {};
}

void startReplay(engine::Engine& engine, std::shared_ptr<const replay::RunRecording> recording) {
  engine::Store& store = engine.store();
  // The recorded values go in first, so the level and vehicle set below win if the same keys are
  // among them.
  for (const replay::StoredInt& s : recording->start.store) store.setInt(s.key, s.value);
  store.setInt("Selected_level", recording->level);
  store.setInt("selectedCar", recording->vehicle);
  GameConstant::selectedMode = recording->mode;
  GameConstant::Color_No = recording->start.colour;
  GameConstant::Decle_No = recording->start.decal;
  // As a run started from the command line is set up, then taken to where
  // the recorded run stood.
  engine.loadSceneNow(kSplash);
  if (!ConsentScript::startWithSavedAnswer(engine)) ConsentScript::startWithoutAnswer(engine);
  // Clock and ad state are restored only after the splash scene and the ad start, so whatever
  // those steps changed in them is overwritten by the recorded values.
  engine.time().restore(recording->start.clock);
  auto& ads = engine.service<ads::AdMediationService>();
  ads.settings().rewardedVideoFill = recording->start.rewardedVideoFill;
  ads.settings().interstitialFill = recording->start.interstitialFill;
  ads.restore(recording->start.ads);
  // The player holds the recording before the gameplay scene is built, so it is already there when
  // that scene starts.
  engine.service<replay::ReplayPlayer>().play(recording);
  engine.loadSceneNow(kGameplay);
}

}  // namespace scenes
