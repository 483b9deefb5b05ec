// Cost of the frame loop: one frame with N active components that each do a
// little work in update() and fixedUpdate().

#include <memory>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"

namespace {

// The decay in fixedUpdate() pulls against the steady gain in update(), so angle levels off
// instead of growing for as long as the benchmark runs.
struct Spinner : engine::Component {
  float angle = 0;
  void update() override { angle += 90.0f * engine().time().deltaTime(); }
  void fixedUpdate() override { angle *= 0.999f; }
};

void BM_FrameWithActiveComponents(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  engine::Engine e(std::make_unique<engine::SimulatedClock>(), std::make_unique<engine::MemoryStore>(),
                   std::make_unique<engine::RecordingDevice>());
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) e.activeScene().createObject("spinner").addComponent<Spinner>();
  // Run untimed, so that whatever the components cost only in their first frames stays out of the
  // result.
  e.frames(2);
  for (auto _ : state) e.frame();
  // The rate counts components times iterations per second, and kInvert turns it into seconds per
  // component: a 50 us frame with 1000 components reads as 50 ns.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
