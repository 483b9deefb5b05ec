/*
 * Builds an engine that the caller owns and must still load a scene into.
 */
#include "FreshGame.h"

#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"
#include "scenes/GameScenes.h"

namespace bench {

std::unique_ptr<engine::Engine> freshGame() {
  // These statics outlive an engine, so they are cleared before the next one is built.
  GameConstant::resetStatics();
  auto e = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(), std::make_unique<engine::MemoryStore>(),
                                            std::make_unique<engine::RecordingDevice>());
  scenes::registerGameScenes(*e);
  return e;
}

}  // namespace bench
