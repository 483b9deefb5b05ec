#pragma once
// The numbers each piece kind takes, with the range a level file accepts and
// the step the palette's buttons move them by. A piece built from these is
// one the level loader accepts, but for what depends on its neighbours.

#include <vector>

#include "game/builder/LevelDraft.h"

namespace builder {

struct PieceParameter {
  const char* name;            ///< "length", "radius", "angle", "bank", "rise"
  float DraftPiece::*field;
  float min, max, step;
};

class PieceSettings {
public:
  /// The parameters `kind` uses, in the palette's order.
  static const std::vector<PieceParameter>& parameters(PieceKind kind);
  /// A good first piece of `kind`: what the palette places before it is tuned.
  static DraftPiece defaults(PieceKind kind);
  /// `piece` with every parameter within its range, and a ramp's rise within
  /// what its length allows; canonical as well.
  static DraftPiece clamped(DraftPiece piece);
  /// `piece` with the numbers its kind does not use at their defaults, so
  /// two pieces that build the same road compare equal.
  static DraftPiece canonical(DraftPiece piece);
};

}  // namespace builder
