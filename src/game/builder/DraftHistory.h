#pragma once
// Undo and redo for the builder: every edit keeps the draft as it was, so an
// undo gives back exactly the level before it. A new edit after undoing
// drops what could have been redone. The oldest states go past kLimit.

#include <cstddef>
#include <optional>
#include <vector>

#include "game/builder/LevelDraft.h"

namespace builder {

class DraftHistory {
public:
  static constexpr std::size_t kLimit = 500;

  explicit DraftHistory(LevelDraft initial = {});

  const LevelDraft& current() const { return states_[at_]; }
  /// Makes `next` the current draft; nothing is kept when it is no change.
  void commit(LevelDraft next);
  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < states_.size(); }
  /// Steps back (or forward); returns the draft now current, none when there
  /// is nothing to step to.
  std::optional<LevelDraft> undo();
  std::optional<LevelDraft> redo();
  /// Starts again from `draft` with nothing to undo (a level just opened).
  void reset(LevelDraft draft);

private:
  std::vector<LevelDraft> states_;
  std::size_t at_ = 0;
};

}  // namespace builder
