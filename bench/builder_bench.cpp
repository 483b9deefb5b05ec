// The track builder with a level of 500 pieces: saving it (written as a level
// file, read back by the loader, written whole to disk) and loading it (read
// from disk by the loader and turned back into the builder's draft) must
// each take under 50 ms; a frame of the builder scene holding it, with the
// camera orbiting, and the frame of an edit are timed headless.
//
//   BM_BuilderSave/500     a Save click's work
//   BM_BuilderLoad/500     opening a saved level in the builder
//   BM_BuilderFrame/500    a builder frame, the view turning round the level
//   BM_BuilderEdit/500     the frame of an edit at the end of the road, where
//                          a player builds on (a piece placed after the last
//                          one, then undone)
//   BM_BuilderEditAtStart/500  the same edit after the first piece: the whole
//                          road after it moves, so nearly all of it is built
//                          again
// The edits count the objects the preview built for each.

#include <filesystem>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BuilderDrafts.h"

#include "game/builder/BuilderCamera.h"
#include "game/builder/PieceSettings.h"
#include "game/builder/PlayerLevelFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/BuilderSession.h"
#include "scenes/builder/DraftLevelFile.h"
#include "scenes/builder/MyLevels.h"
#include "scenes/builder/TrackBuilderScreen.h"

namespace {

std::filesystem::path benchFolder() {
  return std::filesystem::temp_directory_path() / ("stunt-builder-bench-" + std::to_string(::getpid()));
}

std::unique_ptr<engine::Engine> benchEngine() {
  auto e = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(), std::make_unique<engine::MemoryStore>(),
                                            std::make_unique<engine::RecordingDevice>());
  e->service<builder::PlayerLevelFolder>().folder = benchFolder() / "levels";
  return e;
}

void BM_BuilderSave(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  auto e = benchEngine();
  const builder::LevelDraft draft = bench::windingDraft(static_cast<int>(state.range(0)));
  const auto& folder = e->service<builder::PlayerLevelFolder>();
  for (auto _ : state) {
    const scenes::DraftCheck check = scenes::DraftLevelFile::check(draft, builder::PlayerLevelFolder::numberOf(0));
    // The premise: the level loads whole, so saving does all its work.
    if (!check.level) {
      state.SkipWithError(("the level does not load: " + check.message).c_str());
      return;
    }
    std::string error;
    if (!folder.write(0, check.text, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  std::filesystem::remove_all(benchFolder());
}
BENCHMARK(BM_BuilderSave)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_BuilderLoad(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  auto e = benchEngine();
  const builder::LevelDraft draft = bench::windingDraft(static_cast<int>(state.range(0)));
  std::string error;
  if (!e->service<builder::PlayerLevelFolder>().write(0, scenes::DraftLevelFile::write(draft, builder::PlayerLevelFolder::numberOf(0)),
                                                       error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const std::optional<scenes::MyLevel> mine = scenes::MyLevels::load(*e, 0);
    std::string why;
    const std::optional<builder::LevelDraft> back = mine ? scenes::DraftLevelFile::read(mine->level, why) : std::nullopt;
    if (!back || back->pieces.size() != draft.pieces.size()) {
      state.SkipWithError("the level did not load back whole");
      return;
    }
  }
  std::filesystem::remove_all(benchFolder());
}
BENCHMARK(BM_BuilderLoad)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_BuilderFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  auto e = benchEngine();
  scenes::registerGameScenes(*e);
  auto& session = e->service<scenes::BuilderSession>();
  session.draft = bench::windingDraft(static_cast<int>(state.range(0)));
  e->loadSceneNow(scenes::kBuilder);
  auto* camera = e->findObjectOfType<builder::BuilderCamera>();
  if (!camera || !e->find("Level_0_999")) {
    state.SkipWithError("the builder did not build the level");
    return;
  }
  camera->setView(builder::BuilderCamera::View::Orbit);
  e->frames(5);
  for (auto _ : state) {
    camera->orbit(1.0f, 0.0f);
    e->frame();
  }
  std::filesystem::remove_all(benchFolder());
}
BENCHMARK(BM_BuilderFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

/// The frames of edits after piece `after` (-1: the last one): the level is
/// read by the loader again and the preview builds what the edit changed.
void editFrames(benchmark::State& state, int after) {
  engine::log::initConsoleOnly("off");
  auto e = benchEngine();
  scenes::registerGameScenes(*e);
  auto& session = e->service<scenes::BuilderSession>();
  session.draft = bench::windingDraft(static_cast<int>(state.range(0)));
  session.selected = after < 0 ? static_cast<int>(session.draft->pieces.size()) - 1 : after;
  e->loadSceneNow(scenes::kBuilder);
  auto* screen = e->findObjectOfType<scenes::TrackBuilderScreen>();
  if (!screen || !screen->lastCheck().level) {
    state.SkipWithError("the builder did not take the level");
    return;
  }
  const std::size_t pieces = screen->editor().draft().pieces.size();
  bool grow = true;
  double built = 0;
  for (auto _ : state) {
    // One piece more, then one fewer: the level stays the same size.
    if (grow) {
      screen->place();
    } else {
      screen->undo();
    }
    grow = !grow;
    e->frame();
    built += static_cast<double>(screen->preview().objectsBuilt());
  }
  // The premise: every edit was taken, and the level still loads.
  const std::size_t expected = grow ? pieces : pieces + 1;
  if (screen->editor().draft().pieces.size() != expected || !screen->lastCheck().level) {
    state.SkipWithError("the edits did not all take, or the level stopped loading");
  }
  state.counters["objects_built"] = benchmark::Counter(built, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(benchFolder());
}

void BM_BuilderEdit(benchmark::State& state) { editFrames(state, -1); }
BENCHMARK(BM_BuilderEdit)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_BuilderEditAtStart(benchmark::State& state) { editFrames(state, 0); }
BENCHMARK(BM_BuilderEditAtStart)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
