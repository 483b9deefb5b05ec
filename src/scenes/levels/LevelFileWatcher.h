#pragma once
// Plays one level file straight from disk, for level authors. The gameplay
// scene builds that file's level in place of the shipped one of the same mode
// and number. While watching (a windowed run), the file is looked at every
// kPollSeconds of real time: a save the loader accepts rebuilds the level
// (the gameplay scene loads again, from wherever the player is); a save it
// refuses keeps what is playing and shows the loader's message on a panel
// over the game until a later save mends it.
// A changed file is read and parsed on a worker thread, never in a frame: the
// old level plays on meanwhile, and the finished result (a level or a
// message, which the worker does not touch again) is taken up at the end of
// the first frame after it is ready. Only that one load is ever in flight.
// One per engine: engine.service<scenes::LevelFileWatcher>().

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"
#include "scenes/levels/LevelLoader.h"

namespace scenes {

class LevelFileWatcher final : public engine::EngineService {
public:
  /// Real seconds between two looks at the file.
  static constexpr double kPollSeconds = 0.5;
  /// The panel's canvas: over the game's own screens and dialogs.
  static constexpr int kPanelSortOrder = 31000;

  explicit LevelFileWatcher(engine::Engine& engine);
  /// Waits for a load in flight: it reads a regular file under the loader's
  /// cap, so it ends.
  ~LevelFileWatcher() override;

  /// Reads `file` now and remembers it; with `watch`, keeps looking at it.
  /// A refused file shows its panel; the caller decides what a bad start means.
  const LevelLoadResult& open(const std::filesystem::path& file, bool watch);
  /// The same with the file as the caller has just loaded it, so that a
  /// start reads it once.
  const LevelLoadResult& open(const std::filesystem::path& file, bool watch, LevelLoadResult loaded);

  /// The file's last version the loader accepted; empty before one was.
  const std::optional<LevelData>& level() const { return level_; }
  /// The loader's message for the file as it is now; empty when it loads.
  const std::string& error() const { return error_; }
  /// Times a changed file was accepted and the level rebuilt.
  int reloads() const { return reloads_; }
  /// A changed file is being read on the worker; the old level plays on.
  bool loading() const { return pending_.valid(); }

  /// Selects the file's level (mode and number) and loads the gameplay scene
  /// at the end of this frame.
  void play();
  /// Program start, outside a frame: builds the splash scene (for what lives
  /// across scenes) and then the file's level with `vehicle`; with no level
  /// yet, the splash goes on to the menus. An author's runs start no ad
  /// service: no banner over the level, no consent question.
  void startPlaying(int vehicle);

  void endFrame() override;

private:
  struct Stamp {
    std::filesystem::file_time_type written{};
    std::uintmax_t size = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const std::filesystem::path& file);
  void take(LevelLoadResult loaded);
  void showPanel();
  void hidePanel();

  engine::Engine& engine_;
  std::filesystem::path file_;
  bool watching_ = false;
  Stamp stamp_;
  double nextPoll_ = 0;
  LevelLoadResult last_;
  std::future<LevelLoadResult> pending_;
  std::optional<LevelData> level_;
  std::string error_;
  int reloads_ = 0;
  engine::Ref<engine::GameObject> panel_;
  engine::Ref<engine::Text> panelMessage_;
  engine::Ref<engine::Text> panelHint_;
};

}  // namespace scenes
