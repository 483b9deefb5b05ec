// Undo gives back exactly the draft before an edit; a new edit drops the redo.

#include <gtest/gtest.h>

#include "game/builder/DraftHistory.h"
#include "game/builder/PieceSettings.h"

using builder::DraftHistory;
using builder::LevelDraft;
using builder::PieceKind;

namespace {

LevelDraft withPieces(std::initializer_list<PieceKind> kinds) {
  LevelDraft d;
  for (PieceKind k : kinds) d.pieces.push_back(builder::PieceSettings::defaults(k));
  return d;
}

}  // namespace

TEST(DraftHistory, UndoRedoWalkTheEditsAndANewEditDropsTheRedo) {
  DraftHistory h;
  const LevelDraft one = withPieces({PieceKind::Straight});
  const LevelDraft two = withPieces({PieceKind::Straight, PieceKind::Curve});
  h.commit(one);
  h.commit(two);
  h.commit(two);  // no change: nothing to undo for it
  // The states are now the empty draft, `one` and `two`. Undo returns the state it steps back to,
  // so it gives `one`, then the empty start, then nothing.
  ASSERT_EQ(h.undo(), one);
  ASSERT_EQ(h.undo(), LevelDraft{});
  EXPECT_FALSE(h.undo());
  ASSERT_EQ(h.redo(), one);
  const LevelDraft other = withPieces({PieceKind::Bridge});
  // The redo still holds `two` at this point; committing `other` on top of `one` discards it, and
  // the next undo lands on `one`.
  h.commit(other);
  EXPECT_FALSE(h.canRedo());
  EXPECT_EQ(h.current(), other);
  ASSERT_EQ(h.undo(), one);
}

TEST(DraftHistory, KeepsTheNewestStatesPastItsLimit) {
  DraftHistory h;
  // With the empty start this makes kLimit + 11 states. The oldest 11 (the empty one and times 1
  // to 10) fall out, so kLimit - 1 undos end at time 11.
  for (std::size_t i = 1; i <= DraftHistory::kLimit + 10; ++i) {
    LevelDraft d;
    d.totalTime = static_cast<float>(i);
    h.commit(d);
  }
  std::size_t undone = 0;
  while (h.undo()) ++undone;
  EXPECT_EQ(undone, DraftHistory::kLimit - 1);
  EXPECT_EQ(h.current().totalTime, 11.0f);
}

TEST(PieceSettings, ClampedPiecesStayInTheLoadersRanges) {
  builder::DraftPiece ramp = builder::PieceSettings::defaults(PieceKind::Ramp);
  ramp.length = 10;
  ramp.rise = -60;
  ramp = builder::PieceSettings::clamped(ramp);
  // For a length of 10 the bound is 9.5; the clamp shrinks the slope but must keep its downward
  // sign.
  EXPECT_LT(std::abs(ramp.rise), ramp.length * 0.95f);
  EXPECT_LT(ramp.rise, 0);
  builder::DraftPiece curve = builder::PieceSettings::defaults(PieceKind::Curve);
  curve.angle = 0;
  // A curve that does not turn is not allowed, so zero is moved to some other angle.
  EXPECT_NE(builder::PieceSettings::clamped(curve).angle, 0);
  builder::DraftPiece gap = builder::PieceSettings::defaults(PieceKind::Gap);
  gap.items.push_back({});
  EXPECT_TRUE(builder::PieceSettings::clamped(gap).items.empty());
}
