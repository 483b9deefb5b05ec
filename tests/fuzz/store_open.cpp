// The save file's bytes, whatever they are: the store opens it (or moves it
// aside and starts afresh), reads it, takes a write and closes, never a crash
// or undefined behaviour. A file that is only in the way gives
// StoreUnavailable, which the game answers with a store in memory; anything
// else escaping would stop the game starting.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {
fs::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::initConsoleOnly("off");
  std::string name = (fs::temp_directory_path() / "stunt-fuzz-store-XXXXXX").string();
  if (!::mkdtemp(name.data())) std::abort();
  folder = name;
  std::atexit([] { fs::remove_all(folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = folder / "stunt-drive.db";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  try {
    auto store = engine::SqliteStore::open(file, std::chrono::milliseconds(0));
    // The keys the game reads first, then a write it must read back.
    store->getInt("totalCoins_Earned", 0);
    store->getFloat("MusicVolume", 1.0f);
    store->getString("ConsentAnswer", "");
    store->hasKey("LEVEL_STATUS_0_1");
    store->setInt("totalCoins_Earned", 2500);
    if (store->getInt("totalCoins_Earned", 0) != 2500) std::abort();
    store->setInts({{"Car1", 1}, {"totalCoins_Earned", 100}});
    store->deleteKey("Car1");
    if (store->hasKey("Car1")) std::abort();
    store->checkpoint();
  } catch (const engine::StoreUnavailable&) {
  }
  // The next input starts from an empty folder: no WAL, no file moved aside.
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  return 0;
}
