#pragma once
// Internal to the tween module: the running tweens of one scene, in creation
// order (so ids are sorted). Shared between the TweenSystem that advances them
// and the weak Tween handles that configure them.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTrack.h"

namespace tween {

class TweenPool {
public:
  struct Record {
    TweenId id = 0;
    std::unique_ptr<TweenTrack> track;
    engine::Ref<engine::Object> target;
    bool hasTarget = false;
    double duration = 0;
    double delayLeft = 0;
    double elapsed = 0;
    float timeScale = 1.0f;
    Ease ease = kDefaultEase;
    bool realTime = false;
    bool begun = false;
    bool ended = false;
    std::uint64_t createdFrame = 0;
    std::function<void()> onUpdate;
    std::uint64_t onUpdateSets = 0;  ///< times setOnUpdate() was called
    std::function<void()> onComplete;
  };

  /// The live (not ended) record with this id, or nullptr.
  Record* find(TweenId id);
  const Record* find(TweenId id) const;

  std::vector<std::unique_ptr<Record>> records;
  TweenId nextId = 1;
};

}  // namespace tween
