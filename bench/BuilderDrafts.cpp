/*
 * Builds a draft by repeating a fixed cycle of ten piece kinds, each starting from its default
 * settings.
 */
#include "BuilderDrafts.h"

#include "game/builder/PieceSettings.h"

namespace bench {

builder::LevelDraft windingDraft(int count) {
  using builder::PieceKind;
  builder::LevelDraft d;
  d.name = "Long road";
  d.totalTime = 3600;
  const PieceKind cycle[] = {PieceKind::Straight, PieceKind::Curve,  PieceKind::Ramp,   PieceKind::Bridge,
                             PieceKind::Kicker,   PieceKind::Gap,    PieceKind::LandingRamp, PieceKind::Tunnel,
                             PieceKind::Curve,    PieceKind::Ramp};
  for (int i = 0; i < count; ++i) {
    builder::DraftPiece p = builder::PieceSettings::defaults(cycle[i % 10]);
    // The bend changes with each whole cycle: pieces 1 and 8 get 60, pieces 11 and 18 get -75.
    if (p.kind == PieceKind::Curve) p.angle = (i / 10) % 2 == 0 ? 60.0f : -75.0f;
    // The ramp at position 2 climbs 3 and the one at 9 drops 3, so the pair cancels out.
    if (p.kind == PieceKind::Ramp) p.rise = i % 10 == 2 ? 3.0f : -3.0f;
    if (p.kind == PieceKind::Straight) p.items = {{builder::ItemKind::Nitrous, 0.5f}, {builder::ItemKind::Checkpoint, 0.8f}};
    d.pieces.push_back(p);
  }
  return d;
}

}  // namespace bench
