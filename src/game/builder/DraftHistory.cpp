/*
 * Keeps whole drafts in one vector with an index to the current one, so a step moves the index and
 * copies a draft out.
 */
#include "game/builder/DraftHistory.h"

namespace builder {

DraftHistory::DraftHistory(LevelDraft initial) { states_.push_back(std::move(initial)); }

void DraftHistory::commit(LevelDraft next) {
  if (next == states_[at_]) return;
  states_.resize(at_ + 1);
  states_.push_back(std::move(next));
  // Erasing the front shifts every state down by one, so the index is taken from the size only
  // afterwards.
  if (states_.size() > kLimit) states_.erase(states_.begin());
  at_ = states_.size() - 1;
}

std::optional<LevelDraft> DraftHistory::undo() {
  if (!canUndo()) return std::nullopt;
  return states_[--at_];
}

std::optional<LevelDraft> DraftHistory::redo() {
  if (!canRedo()) return std::nullopt;
  return states_[++at_];
}

void DraftHistory::reset(LevelDraft draft) {
  states_.clear();
  states_.push_back(std::move(draft));
  at_ = 0;
}

}  // namespace builder
