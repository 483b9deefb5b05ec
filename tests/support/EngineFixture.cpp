/*
 * Builds a fresh engine for each test and clears log lines left by earlier ones.
 */
#include "support/EngineFixture.h"

#include "platform/engine/Log.h"

namespace testing_support {

EngineFixture::EngineFixture() {
  engine::log::initConsoleOnly("warn");
  engine::log::clearRecentLines();
  auto device = std::make_unique<engine::RecordingDevice>();
  // Taken before the move below, since `device` is null after it.
  device_ = device.get();
  engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(),
                                             std::make_unique<engine::MemoryStore>(), std::move(device));
}

EngineFixture::~EngineFixture() = default;

}  // namespace testing_support
