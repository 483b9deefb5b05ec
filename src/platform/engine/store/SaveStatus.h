#pragma once
// Whether this run's progress reaches the save file. The program marks a run
// whose store keeps changes in memory only (a read-only save folder or file,
// a file another program holds); the front end tells the player, once, that
// nothing won will be kept.

#include <string>
#include <utility>

#include "platform/engine/Engine.h"

namespace engine {

class SaveStatus final : public EngineService {
public:
  explicit SaveStatus(Engine&) {}

  /// From now on the run's progress is not kept; `why` is said to the
  /// player ("the save folder cannot be written to").
  void markUnsaved(std::string why) { why_ = std::move(why); }
  bool saved() const { return why_.empty(); }
  const std::string& why() const { return why_; }

private:
  std::string why_;
};

}  // namespace engine
