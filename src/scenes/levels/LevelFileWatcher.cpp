#include "scenes/levels/LevelFileWatcher.h"

#include <chrono>
#include <system_error>

#include <spdlog/spdlog.h>

#include "game/state/GameConstant.h"
#include "platform/engine/Scene.h"
#include "scenes/SceneIndex.h"
#include "scenes/ui/UiBuilder.h"

namespace scenes {

LevelFileWatcher::LevelFileWatcher(engine::Engine& engine) : engine_(engine) {}

LevelFileWatcher::~LevelFileWatcher() {
  if (pending_.valid()) pending_.wait();
}

LevelFileWatcher::Stamp LevelFileWatcher::stampOf(const std::filesystem::path& file) {
  Stamp s;
  std::error_code ec;
  s.written = std::filesystem::last_write_time(file, ec);
  if (ec) return s;  // gone (an editor between removing and writing it), or unreadable
  s.size = std::filesystem::file_size(file, ec);
  s.exists = !ec;
  return s;
}

const LevelLoadResult& LevelFileWatcher::open(const std::filesystem::path& file, bool watch) {
  // Stamped before it is read: a save during the read is seen at the next look.
  const Stamp before = stampOf(file);
  LevelLoadResult loaded = LevelLoader::loadFile(file);
  open(file, watch, std::move(loaded));
  stamp_ = before;
  return last_;
}

const LevelLoadResult& LevelFileWatcher::open(const std::filesystem::path& file, bool watch, LevelLoadResult loaded) {
  if (pending_.valid()) pending_.wait();  // a load of the file watched before
  pending_ = {};
  file_ = file;
  watching_ = watch;
  level_.reset();
  reloads_ = 0;
  stamp_ = stampOf(file_);
  nextPoll_ = engine_.time().unscaledTime() + kPollSeconds;
  take(std::move(loaded));
  if (watching_) spdlog::info("Watching level file {}: saving it reloads the level", file_.string());
  return last_;
}

void LevelFileWatcher::take(LevelLoadResult loaded) {
  last_ = std::move(loaded);
  if (last_.level) {
    level_ = last_.level;
    error_.clear();
    hidePanel();
    return;
  }
  error_ = last_.error;
  spdlog::error("Level file not loaded: {}", error_);
  showPanel();
}

void LevelFileWatcher::play() {
  if (!level_) return;
  GameConstant::selectedMode = level_->mode;
  engine_.store().setInt("Selected_level", level_->number);
  engine_.loadScene(kGameplay);
}

void LevelFileWatcher::startPlaying(int vehicle) {
  engine_.store().setInt("selectedCar", vehicle);
  engine_.loadSceneNow(kSplash);
  if (!level_) return;
  GameConstant::selectedMode = level_->mode;
  engine_.store().setInt("Selected_level", level_->number);
  engine_.loadSceneNow(kGameplay);
}

void LevelFileWatcher::endFrame() {
  if (!watching_) return;
  if (pending_.valid()) {
    // (A load that could get no thread of its own runs here, deferred.)
    if (pending_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
    take(pending_.get());
    if (!last_.level) return;
    ++reloads_;
    spdlog::info("Level file {} changed: rebuilding \"{}\" (mode {}, level {})", file_.string(), level_->name,
                 level_->mode, level_->number);
    play();
    return;
  }
  const double now = engine_.time().unscaledTime();
  if (now < nextPoll_) return;
  nextPoll_ = now + kPollSeconds;
  // Only the file's metadata is looked at here; that never waits on a pipe
  // or a device.
  const Stamp stamp = stampOf(file_);
  if (stamp == stamp_) return;
  stamp_ = stamp;
  // The worker gets its own copy of the path and hands back a whole result;
  // it shares nothing else with the game.
  auto load = [file = file_] { return LevelLoader::loadFile(file); };
  try {
    pending_ = std::async(std::launch::async, load);
  } catch (const std::system_error& e) {
    spdlog::warn("No thread to read the level file on ({}): reading it in the frame", e.what());
    pending_ = std::async(std::launch::deferred, load);
  }
}

void LevelFileWatcher::showPanel() {
  if (!panel_) {
    // Built in the scene that is playing and kept across scene loads, so the
    // message stays up whether the player is driving or in the menus.
    UiBuilder ui(engine_.activeScene());
    engine::GameObject& canvas = ui.canvas("LevelFileErrorCanvas", kPanelSortOrder);
    const engine::Color white = engine::Color::white();
    engine::Image& panel = ui.panel(canvas, "LevelFileError", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -10}, {1160, 150}},
                                    engine::Color::rgb8(120, 20, 24, 230));
    panel.raycastTarget = false;  // the game's own controls under it still work
    engine::GameObject& box = panel.gameObject();
    ui.text(box, "LevelFileErrorTitle", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -6}, {1110, 36}},
            "<b>Level file not loaded</b>", 28, white);
    engine::Text& message = ui.text(box, "LevelFileErrorMessage", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, -44}, {1110, 70}},
                                    "", 22, white, engine::Text::Alignment::UpperLeft);
    message.richText = false;  // the loader quotes the file, which may hold anything
    engine::Text& hint = ui.text(box, "LevelFileErrorHint", Place{{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 6}, {1110, 28}},
                                 "", 20, engine::Color::rgb8(255, 215, 150));
    hint.richText = false;
    canvas.dontDestroyOnLoad();  // the whole tree, once it is built
    panel_ = canvas;
    panelMessage_ = message;
    panelHint_ = hint;
  }
  // The path first, on a line of its own, then the field and what is wrong.
  const std::string path = file_.string();
  std::string what = error_;
  if (what.rfind(path + ": ", 0) == 0) what = what.substr(path.size() + 2);
  panelMessage_->text = path + "\n" + what;
  panelHint_->text = level_ ? "Still playing the level as it was last loaded. Save the file to try again."
                            : "Fix the file and save it: the level starts as soon as it loads.";
  panel_->setActive(true);
}

void LevelFileWatcher::hidePanel() {
  if (panel_) panel_->setActive(false);
}

}  // namespace scenes
