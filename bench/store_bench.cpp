// The store's write latency: each setInt is one committed transaction, made
// on the main thread, so its tail matters more than its mean.
// Goal: p50 < 30 us, p99 < 1 ms per write.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
  explicit BenchDir(const char* name)
      : path_(fs::temp_directory_path() / (std::string("stunt-") + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  fs::path file() const { return path_ / "store.db"; }

private:
  fs::path path_;
};

double percentile(std::vector<double>& values, double fraction) {
  if (values.empty()) return 0.0;
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index];
}

std::vector<std::string> gameKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 32; ++i) keys.push_back("level" + std::to_string(i) + "_stars");
  return keys;
}

// Single committed writes, as the game makes them. The WAL is checkpointed
// every 1000 writes outside the timing, as the engine does at scene loads.
void BM_StoreCommittedSetInt(benchmark::State& state) {
  BenchDir dir("store-bench");
  auto store = engine::SqliteStore::open(dir.file());
  const auto keys = gameKeys();
  std::vector<double> micros;
  micros.reserve(1 << 20);
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store->setInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (++i % 1000 == 0) {
      state.PauseTiming();
      store->checkpoint();
      state.ResumeTiming();
    }
  }
  state.counters["p50_us"] = percentile(micros, 0.50);
  state.counters["p99_us"] = percentile(micros, 0.99);
  state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
}
BENCHMARK(BM_StoreCommittedSetInt)->Unit(benchmark::kMicrosecond);

// What a scene load pays to fold 1000 writes back into the file.
void BM_StoreCheckpointAfter1000Writes(benchmark::State& state) {
  BenchDir dir("store-checkpoint-bench");
  auto store = engine::SqliteStore::open(dir.file());
  const auto keys = gameKeys();
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int n = 0; n < 1000; ++n) store->setInt(keys[static_cast<std::size_t>(n) % keys.size()], ++value);
    state.ResumeTiming();
    store->checkpoint();
  }
}
BENCHMARK(BM_StoreCheckpointAfter1000Writes)->Unit(benchmark::kMicrosecond);

}  // namespace
