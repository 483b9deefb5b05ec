#pragma once
// What the builder keeps while the player is away from it: the draft, the
// piece chosen, the view and the saved slot, so a test drive comes back to
// the same builder; and the level a test drive plays. A test drive plays
// under PlayerLevelFolder::kTestDriveNumber, never a saved level's number,
// so its runs are kept apart from the saved levels' records.
// One per engine: engine.service<scenes::BuilderSession>().

#include <optional>

#include "game/builder/BuilderCamera.h"
#include "game/builder/LevelDraft.h"
#include "platform/engine/Engine.h"
#include "scenes/levels/LevelData.h"

namespace scenes {

class BuilderSession final : public engine::EngineService {
public:
  explicit BuilderSession(engine::Engine&) {}

  struct View {
    builder::BuilderCamera::View view = builder::BuilderCamera::View::TopDown;
    glm::vec3 focus{0.0f};
    float distance = 170, yaw = 0, pitch = 35;
  };

  /// The draft on the builder's table; empty before the builder opened.
  std::optional<builder::LevelDraft> draft;
  int selected = -1;
  std::optional<int> slot;  ///< where the draft is saved; empty: not saved yet
  View view;
  bool dirty = false;       ///< changed since it was saved

  /// The level of the test drive under way; the gameplay scene builds it.
  std::optional<LevelData> testDrive;

  /// Opens the builder on the level in `slot` (or a new level with none)
  /// from another scene.
  void editNext(std::optional<int> slotToOpen) {
    draft.reset();
    slot = slotToOpen;
    openSlot = true;
  }
  /// Set by editNext: the builder reads `slot` when it opens.
  bool openSlot = false;
};

}  // namespace scenes
