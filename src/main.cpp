// stunt-drive: the game. Picks a windowed or a headless run from the command line.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/autopilot/Autopilot.h"
#include "game/replay/BestTimes.h"
#include "game/replay/RecordingWriter.h"
#include "game/replay/ReplayClock.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/RunRecorder.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/ads/AdMediationService.h"
#include "platform/analytics/AnalyticsError.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessStats.h"
#include "platform/engine/device/DesktopDevice.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/engine/store/SaveStatus.h"
#include "platform/engine/store/SqliteStore.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/ReplayStart.h"
#include "scenes/levels/LevelCheck.h"
#include "game/builder/PlayerLevelFolder.h"
#include "scenes/builder/LevelVerifier.h"
#include "scenes/levels/LevelFileWatcher.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/ShippedLevels.h"
#ifdef STUNT_HAVE_DESKTOP
#include "WindowFrontEnd.h"
#include "desktop/DesktopApp.h"
#endif
#include "scenes/SceneIndex.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  bool headless = false;
  std::optional<double> seconds;
  std::optional<int> frames;
  std::string script;
  std::string dataDir;
  std::string logLevel = "info";
  std::optional<int> mode;
  std::optional<int> level;
  std::optional<int> vehicle;
  bool fullscreen = false;
  std::string screenshot;
  double screenshotAt = -1;
  bool stats = false;
  bool printAnalytics = false;
  bool adsNoFill = false;
  std::string levelFile;
  bool checkLevels = false;
  std::string verifyLevel;
  bool autopilot = false;
  bool autopilotDecline = false;
  bool autopilotFall = false;
  std::string record;
  std::string replay;
};

/// How long a headless run lasts when neither --seconds nor --frames is given.
constexpr double kDefaultHeadlessSeconds = 60.0;

// Tries XDG_DATA_HOME, then HOME, then the current directory. A variable that is set but empty
// counts as unset, as it would otherwise give a relative path.
fs::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "stunt-drive";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/stunt-drive";
  return fs::current_path() / "stunt-drive-data";
}

/// The longest run the game makes, in seconds: a day. A run told to last
/// longer, or a screenshot asked for later, would not end in any useful time.
constexpr double kLongestRunSeconds = 86400.0;

/// A number of seconds: finite, above `lo` (or at least `lo` when
/// `inclusive`) and within the longest run. The message quotes what was typed
/// and the real bound.
CLI::Validator finiteSeconds(double lo, bool inclusive) {
  const std::string bound = fmt::format("{} {}", inclusive ? "at least" : "above", lo);
  return CLI::Validator(
      [=](std::string& typed) -> std::string {
        const char* begin = typed.c_str();
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        if (typed.empty() || end != begin + typed.size()) return "\"" + typed + "\" is not a number";
        if (!std::isfinite(v)) return "value " + typed + " is not a finite number";
        if (inclusive ? v < lo : v <= lo) return "value " + typed + " must be " + bound;
        if (v > kLongestRunSeconds) {
          return fmt::format("value {} is past the longest run the game makes ({} s, a day)", typed, kLongestRunSeconds);
        }
        return {};
      },
      fmt::format("NUMBER {}, at most {}", bound, kLongestRunSeconds));
}

/// A path that names something: an empty one would silently mean "none" or
/// "the default".
const CLI::Validator kNonEmptyPath(
    [](std::string& typed) -> std::string { return typed.empty() ? "an empty path names nothing" : std::string(); }, "PATH");

/// The levels `mode` has, as the level files say; empty when it has none.
std::vector<int> levelsOfMode(int mode) {
  std::vector<int> numbers;
  for (const scenes::LevelData& level : scenes::ShippedLevels::get().levels) {
    if (level.mode == mode) numbers.push_back(level.number);
  }
  return numbers;
}

/// Creates the data directory; false (with the reason) when there is none.
/// `writable` tells whether files can be made in it: a save in a folder that
/// takes none is still played from.
bool prepareDataDir(const fs::path& dir, bool& writable, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    error = "cannot create data directory " + dir.string() + ": " +
            (ec ? ec.message() : std::string("something else has that name"));
    return false;
  }
  writable = engine::SqliteStore::folderWritable(dir);
  if (writable) {
    // access() can say yes where the file system still says no.
    const fs::path probe = dir / ".write-test";
    std::FILE* f = std::fopen(probe.c_str(), "w");
    writable = f != nullptr;
    if (f) std::fclose(f);
    fs::remove(probe, ec);
  }
  return true;
}

/// Where the run left the player's car, for scripted runs to check.
void logPlayerVehicle() {
  // A run that ends without a spawner or before a vehicle is spawned logs nothing here.
  if (VehicleMenu::VM && VehicleMenu::VM->vp) {
    const glm::vec3 at = VehicleMenu::VM->vp->transform().position();
    spdlog::info("Player vehicle at ({:.1f}, {:.1f}, {:.1f}), {:.0f} MPH", at.x, at.y, at.z,
                 VehicleMenu::VM->vp->speed() * 2.23694);
  }
}

// Steps the engine until it asks to quit or a limit is reached. A frame limit takes precedence:
// with --frames the time is not tested, even when --seconds is given too.
int runHeadless(engine::Engine& engine, const Options& options) {
  const double limit = options.seconds.value_or(options.frames ? 0.0 : kDefaultHeadlessSeconds);
  std::uint64_t frames = 0;
  while (!engine.quitRequested()) {
    if (options.frames && frames >= static_cast<std::uint64_t>(*options.frames)) break;
    // The small margin absorbs rounding in the summed steps: sixty steps of 1/60 s may add up to
    // slightly less than 1, which would cost an extra frame.
    if (!options.frames && engine.time().unscaledTime() >= limit - 1e-9) break;
    engine.frame();
    ++frames;
  }
  spdlog::info("Headless run ended after {} frames ({:.2f} s)", frames, engine.time().unscaledTime());
  if (options.stats) spdlog::info("Peak memory {:.0f} MiB (headless)", engine::process::peakResidentMiB());

  return 0;
}

void printHash(std::uint32_t step, std::uint64_t hash) { std::cout << fmt::format("State hash at step {}: {:016x}", step, hash) << std::endl; }

void printFinalHash(const replay::RunRecording& r) {
  std::cout << fmt::format("Final state hash: {:016x} ({} steps, {} frames)", r.finalHash, r.steps.size(), r.frameSeconds.size())
            << std::endl;
}

/// Plays the recording to its last frame (`loop` runs the frames: headless,
/// or in a window) and says whether the run came out the same: exit code 0
/// when its hashes match, 1 when not.
int runReplay(engine::Engine& engine, std::shared_ptr<const replay::RunRecording> recorded,
              const std::function<int()>& loop) {
  auto& recorder = engine.service<replay::RunRecorder>();
  recorder.keepBestTimes = false;
  std::optional<replay::RunRecording> replayed;
  recorder.onHash = printHash;
  recorder.onFinished = [&](const replay::RunRecording& r) { replayed = r; };
  auto& player = engine.service<replay::ReplayPlayer>();
  player.onDone = [&engine] { engine.requestQuit(); };
  scenes::startReplay(engine, recorded);
  if (const int code = loop(); code != 0) return code;
  recorder.finish();
  if (!replayed) {
    std::cerr << "stunt-drive: --replay: the replay did not build its level run\n";
    return 1;
  }
  printFinalHash(*replayed);
  if (replayed->finalHash == recorded->finalHash && replayed->stepHashes == recorded->stepHashes) {
    std::cout << "Replay matches the recording" << std::endl;
    return 0;
  }
  std::size_t i = 0;
  while (i < replayed->stepHashes.size() && i < recorded->stepHashes.size() &&
         replayed->stepHashes[i] == recorded->stepHashes[i]) {
    ++i;
  }
  if (i < replayed->stepHashes.size() && i < recorded->stepHashes.size()) {
    std::cout << fmt::format("Replay differs from the recording: first at step {} ({:016x}, recorded {:016x})",
                             (i + 1) * replay::kHashInterval, replayed->stepHashes[i], recorded->stepHashes[i])
              << std::endl;
  } else {
    std::cout << fmt::format("Replay differs from the recording at its end ({:016x}, recorded {:016x})", replayed->finalHash,
                             recorded->finalHash)
              << std::endl;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"Stunt Drive: a stunt driving game", "stunt-drive"};
  // A flag is on or off by being there: "--autopilot=2" is a typing error.
  app.option_defaults()->disable_flag_override();
  app.add_flag("--headless", options.headless, "Run with no window, no GPU and no sound device");
  app.add_option("--seconds", options.seconds, "Stop after this many seconds (simulated when headless)")
      ->check(finiteSeconds(0, false));
  app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::Range(1, INT_MAX));
  app.add_option("--script", options.script, "Play a file of timed input actions")->check(kNonEmptyPath)->check(CLI::ExistingFile);
  app.add_option("--data-dir", options.dataDir, "Where the save file and the log live")
      ->check(kNonEmptyPath)
      ->default_str(defaultDataDir().string());
  CLI::Option* logLevelOption =
      app.add_option("--log-level", options.logLevel, "trace, debug, info, warn, error, critical or off")
          ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
  CLI::Option* modeOption =
      app.add_option("--mode", options.mode, "Start straight in a level of this mode (0 or 1)")->check(CLI::Range(0, 1));
  CLI::Option* levelOption =
      app.add_option("--level", options.level, "... this level number (with --mode)")->check(CLI::Range(0, 999));
  app.add_option("--vehicle", options.vehicle, "... with this vehicle (0 to 6)")->check(CLI::Range(0, 6));
  app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen (F11 switches)");
  CLI::Option* screenshot =
      app.add_option("--screenshot", options.screenshot, "Save a PNG of the frame at --at seconds of game time, then exit")
          ->check(kNonEmptyPath);
  app.add_option("--at", options.screenshotAt, "Game time of the screenshot, seconds")
      ->check(finiteSeconds(0, true))
      ->needs(screenshot);
  app.add_flag("--stats", options.stats, "Log start-up, first-frame, frame time and peak memory figures");
  CLI::Option* printAnalytics =
      app.add_flag("--print-analytics", options.printAnalytics, "List the analytics events this run recorded, on exit");
  app.add_flag("--ads-no-fill", options.adsNoFill, "No rewarded video is ever available (for tests)");
  CLI::Option* levelFileOption =
      app.add_option("--level-file", options.levelFile,
                     "Play this level file (with --vehicle); in a window, saving the file reloads the level")
          ->check(kNonEmptyPath)
          ->excludes(modeOption, levelOption, printAnalytics);
  app.add_flag("--autopilot", options.autopilot,
               "The bot drives the level and prints its result line (headless: the run ends there)");
  app.add_flag("--autopilot-decline", options.autopilotDecline, "... and declines every video offer")
      ->needs("--autopilot");
  app.add_flag("--autopilot-fall", options.autopilotFall, "... and drives off the track once, after the first bend")
      ->needs("--autopilot");
  app.add_flag("--check-levels", options.checkLevels,
               "Drive every level of both modes with the bot, headless; print a line per level; exit 1 if one cannot "
               "be finished with three stars in its clock")
      ->excludes(modeOption, levelOption, levelFileOption, screenshot);
  app.add_option("--verify-level", options.verifyLevel,
                 "Drive this level file with the bot as the level check does (headless, a save in memory); print "
                 "one JSON line with the run; exit 0 when it passed, 1 when not, 2 when the file does not load")
      ->check(kNonEmptyPath)
      ->excludes(modeOption, levelOption, levelFileOption, screenshot, "--check-levels");
  CLI::Option* recordOption =
      app.add_option("--record", options.record, "Write the level run's recording to this file (the bot's runs too)")
          ->excludes(levelFileOption, "--check-levels");
  app.add_option("--replay", options.replay, "Re-run a recording (headless, or watched in a window); print its state hashes; exit 1 if it differs")
      ->excludes(modeOption, levelOption, levelFileOption, recordOption, "--vehicle", "--autopilot", "--script", "--check-levels",
                 screenshot);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // CLI11 names a flag given a value without its dashes; say it plainly.
    const std::string what = e.what();
    const std::string::size_type override = what.find(" was given a disallowed flag override");
    if (override != std::string::npos) {
      std::cerr << "stunt-drive: --" << what.substr(0, override) << " is a flag and takes no value (see --help)\n";
    } else {
      std::cerr << "stunt-drive: " << what << " (see --help)\n";
    }
    return 2;
  }

  if (options.mode || options.level || options.vehicle) {
    const int mode = options.mode.value_or(0);
    const int level = options.level.value_or(1);
    const std::vector<int> levels = levelsOfMode(mode);
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) {
      std::cerr << "stunt-drive: --level " << level << ": mode " << mode
                << (levels.empty() ? std::string(" has no levels") : fmt::format(" has levels {}", fmt::join(levels, ", ")))
                << "\n";
      return 2;
    }
  }
  if (!options.screenshot.empty()) {
    const fs::path parent = fs::path(options.screenshot).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      std::cerr << "stunt-drive: --screenshot: folder " << parent.string() << " does not exist\n";
      return 2;
    }
  }

  if (!options.record.empty()) {
    const fs::path parent = fs::path(options.record).parent_path();
    std::error_code ec;
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      std::cerr << "stunt-drive: --record: folder " << parent.string() << " does not exist\n";
      return 2;
    }
  }
  std::shared_ptr<const replay::RunRecording> replayOf;
  if (!options.replay.empty()) {
    replay::ReplayFile::ReadResult read = replay::ReplayFile::read(options.replay);
    if (!read.recording) {
      std::cerr << "stunt-drive: --replay: " << read.error << "\n";
      return 2;
    }
    if (const std::string refusal = scenes::replayRefusal(*read.recording); !refusal.empty()) {
      std::cerr << "stunt-drive: --replay " << options.replay << ": " << refusal << "\n";
      return 2;
    }
    if (read.recording->buildVersion != scenes::buildVersion()) {
      std::cerr << "stunt-drive: --replay: recorded by build " << read.recording->buildVersion << ", this is build "
                << scenes::buildVersion() << "; its hashes may differ\n";
    }
    replayOf = std::make_shared<const replay::RunRecording>(std::move(*read.recording));
  }

  // A level file the loader refuses ends a headless run here; a window shows
  // the message and waits for the file to be mended.
  std::optional<scenes::LevelLoadResult> levelFile;
  if (!options.levelFile.empty()) {
    std::error_code ec;
    const fs::file_status status = fs::status(options.levelFile, ec);
    if (!fs::exists(status)) {
      std::cerr << "stunt-drive: --level-file: no such file " << options.levelFile << "\n";
      return 2;
    }
    if (!fs::is_regular_file(status)) {
      std::cerr << "stunt-drive: --level-file: " << options.levelFile << " is not a regular file\n";
      return 2;
    }
    levelFile = scenes::LevelLoader::loadFile(options.levelFile);
    if (!levelFile->level && options.headless && options.screenshot.empty()) {
      std::cerr << "stunt-drive: " << levelFile->error << "\n";
      return 2;
    }
  }

  std::optional<engine::InputScript::Parsed> script;
  if (!options.script.empty()) {
    script = engine::InputScript::parseFile(options.script);
    if (!script->ok()) {
      std::cerr << "stunt-drive: " << script->error << "\n";
      return 2;
    }
  }

  const fs::path dataDir = options.dataDir.empty() ? defaultDataDir() : fs::path(options.dataDir);
  std::string error;
  bool dataDirWritable = true;
  if (!prepareDataDir(dataDir, dataDirWritable, error)) {
    std::cerr << "stunt-drive: " << error << "\n";
    return 2;
  }

  // The check's own lines are what it reports: its runs log warnings and worse.
  if ((options.checkLevels || !options.verifyLevel.empty()) && logLevelOption->count() == 0) options.logLevel = "warn";
  engine::log::init(dataDir, options.logLevel);

  if (options.checkLevels) return scenes::LevelCheck::runAll(std::cout);
  if (!options.verifyLevel.empty()) return scenes::LevelVerifier::runChild(options.verifyLevel, std::cout);

  try {
    spdlog::info("Stunt Drive starting; data in {}", dataDir.string());

    std::unique_ptr<engine::Store> store;
    // Why this run's progress is not kept, said to the player; empty when it is.
    std::string unsaved;
    const std::string folderReadOnly = "the save folder cannot be written to";
    try {
      // A level file is a draft: what its runs win is not the player's.
      if (levelFile) {
        spdlog::info("Playing a level file: this run keeps nothing in the save file");
        store = std::make_unique<engine::MemoryStore>();
      } else if (replayOf) {
        // A replay is watched, not played: it wins the player nothing.
        store = std::make_unique<engine::MemoryStore>();
      } else {
        auto file = engine::SqliteStore::open(dataDir / "stunt-drive.db", engine::SqliteStore::kDefaultLockWait,
                                              [&](const fs::path&) { return dataDirWritable; });
        if (file->readOnly()) unsaved = dataDirWritable ? "the save file cannot be written to" : folderReadOnly;
        store = std::move(file);
      }
    } catch (const engine::StoreUnavailable& e) {
      // Better a run that keeps nothing than no run: the file stays as it is
      // for the next start.
      spdlog::error("{}. Playing on with a store in memory: nothing this run saves is kept.", e.what());
      store = std::make_unique<engine::MemoryStore>();
      unsaved = dataDirWritable ? "another program holds the save file" : folderReadOnly;
    }
    if (!unsaved.empty()) spdlog::warn("Progress will not be saved this run: {} ({}).", unsaved, dataDir.string());
    auto device = std::make_unique<engine::DesktopDevice>();
    // A screenshot needs the renderer: without a display it draws offscreen.
    bool windowed = !options.headless || !options.screenshot.empty();
#ifdef STUNT_HAVE_DESKTOP
    desktop::WindowOptions window;
    window.fullscreen = options.fullscreen;
    window.screenshotPath = options.screenshot;
    window.screenshotAt = options.screenshotAt;
    window.stats = options.stats;
    if (options.seconds) window.runSeconds = *options.seconds;
    if (options.frames) window.runFrames = *options.frames;
    // The window is opened once, here, and the run uses it. Its libraries
    // are loaded only now: a headless run never pays for them.
    std::unique_ptr<WindowFrontEnd> frontEnd;
    if (windowed) {
      frontEnd = WindowFrontEnd::load();
      if (!frontEnd) {
        windowed = false;
      } else if (!frontEnd->open(window)) {
        spdlog::warn("No display to open a window on; running headless");
        windowed = false;
      }
    }
#else
    if (windowed) spdlog::info("No desktop front end in this build; running headless");
    windowed = false;
#endif
    // Screenshots are taken at a game moment, so they step a simulated clock
    // and come out the same every time.
    const bool simulated = !windowed || !options.screenshot.empty();
    std::unique_ptr<engine::Clock> clock = simulated ? std::unique_ptr<engine::Clock>(std::make_unique<engine::SimulatedClock>())
                                                     : std::make_unique<engine::SystemClock>();
    if (replayOf) clock = std::make_unique<replay::ReplayClock>(replayOf->frameSeconds);
    engine::Engine engine(std::move(clock), std::move(store), std::move(device));
    if (!unsaved.empty()) engine.service<engine::SaveStatus>().markUnsaved(unsaved);
    engine.service<ads::AdMediationService>().settings().rewardedVideoFill = !options.adsNoFill;
    auto& analyticsService = engine.service<analytics::AnalyticsService>();
    const fs::path saveFile = dataDir / "stunt-drive.db";
    try {
      if (!levelFile && dataDirWritable) {
        analyticsService.open(saveFile);
      } else if (!levelFile) {
        spdlog::info("Analytics stay in memory this run: the data directory cannot be written to");
      }
    } catch (const analytics::AnalyticsError& e) {
      spdlog::warn("Analytics stay in memory this run: {}", e.what());
    }
    // The player gives the inputs back before the recorder reads them.
    if (replayOf) engine.service<replay::ReplayPlayer>();
    scenes::registerGameScenes(engine);
    auto& recorder = engine.service<replay::RunRecorder>();
    // A draft level file's runs are not the level's.
    recorder.enabled = !levelFile;
    if (!replayOf) {
      engine.service<replay::BestTimes>().folder = dataDir / "replays";
      // The player's own levels; a run that cannot write keeps none.
      if (dataDirWritable) engine.service<builder::PlayerLevelFolder>().folder = dataDir / "levels";
      recorder.lastRunFile = dataDir / "replays" / "last-run.bin";
    }
    bool recordWritten = true;
    if (!options.record.empty()) {
      recorder.onHash = printHash;
      recorder.onFinished = [&options, &recordWritten, &engine](const replay::RunRecording&) {
        std::shared_ptr<const replay::RunRecording> run = engine.service<replay::RunRecorder>().last();
        engine.service<replay::RecordingWriter>().write(options.record, run, [&options, &recordWritten, run](const std::string& error) {
          if (!error.empty()) {
            spdlog::error("Recording not written: {}", error);
            std::cerr << "stunt-drive: --record: " << error << "\n";
            recordWritten = false;
            return;
          }
          recordWritten = true;
          spdlog::info("Recording written to {}", options.record);
          printFinalHash(*run);
        });
      };
    }
    if (replayOf) {
      std::function<int()> loop = [&engine] {
        while (!engine.quitRequested()) engine.frame();
        return 0;
      };
#ifdef STUNT_HAVE_DESKTOP
      if (windowed) {
        window.watchOnly = true;
        loop = [&] { return frontEnd->run(engine, window); };
      }
#endif
      return runReplay(engine, replayOf, loop);
    }
    if (levelFile) {
      auto& watcher = engine.service<scenes::LevelFileWatcher>();
      const scenes::LevelLoadResult& opened = watcher.open(options.levelFile, windowed, std::move(*levelFile));
      if (!opened.level && !windowed) {
        std::cerr << "stunt-drive: " << opened.error << "\n";
        return 2;
      }
      // A file that does not load leaves the game in its menus, the message
      // over them, until a save mends it.
      watcher.startPlaying(options.vehicle.value_or(0));
    } else if (options.mode || options.level || options.vehicle) {
      scenes::startInLevel(engine, options.mode.value_or(0), options.level.value_or(1),
                           options.vehicle.value_or(engine.store().getInt("selectedCar", 0)));
    } else {
      engine.loadSceneNow(scenes::kSplash);
    }
    if (script) engine.service<engine::InputScript>().play(std::move(*script));
    if (options.autopilot) {
      auto& bot = engine.service<autopilot::Autopilot>();
      autopilot::AutopilotOptions botOptions;
      botOptions.watchVideos = !options.autopilotDecline;
      botOptions.fallOffOnce = options.autopilotFall;
      // A script playing alongside the bot has more to do on the results
      // screen: its quit, or the run's length, ends the run then.
      botOptions.quitAfterResult = !windowed && !script;
      bot.onResult = [](const autopilot::LevelResult& r) { std::cout << r.line() << std::endl; };
      bot.engage(botOptions);
    }

    int code = 0;
#ifdef STUNT_HAVE_DESKTOP
    if (windowed) {
      code = frontEnd->run(engine, window);
    } else {
      code = runHeadless(engine, options);
    }
#else
    code = runHeadless(engine, options);
#endif
    if (options.autopilot) engine.service<autopilot::Autopilot>().reportUnfinished();
    recorder.finish();
    // The recordings of the run are written whole before the game ends.
    engine.service<replay::RecordingWriter>().finishAll();
    if (!recordWritten && code == 0) code = 1;
    logPlayerVehicle();
    if (options.printAnalytics) {
      // A run whose analytics stayed in memory (its save could not take them) lists those.
      if (analyticsService.file()) {
        analytics::printAnalytics(*analyticsService.file(), std::cout, analyticsService.run());
      } else {
        analytics::printAnalytics(analyticsService.events(), std::cout);
      }
    }
    return code;
  } catch (const std::exception& e) {
    std::cerr << "stunt-drive: " << e.what() << "\n";
    spdlog::critical("{}", e.what());
    return 1;
  }
}
