#pragma once
// A level as the player builds it in the builder: one road of track pieces
// chained from the start, things placed on the pieces, the theme that picks
// the ground and the scenery, the clock. The builder turns it into an
// ordinary level file (scenes/builder/DraftLevelFile), so what can be built
// is exactly what a level file can say. Units: metres, degrees, seconds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/gameplay/Medal.h"

namespace builder {

enum class PieceKind { Straight, Curve, Ramp, Kicker, MegaRamp, LandingRamp, QuarterPipe, Platform, Bridge, Tunnel, Gap };
inline constexpr int kPieceKinds = 11;

/// What can stand on a piece. Pickups, checkpoints and zones are the level
/// file's items; flame rings and crates are its props, put where the piece is.
enum class ItemKind { Nitrous, TimeBonus, Checkpoint, StuntZone, LowGravity, FlameRing, Crates };
inline constexpr int kItemKinds = 7;

/// The ground, its colours and the scenery beside the road.
enum class Theme { Grass, Sand, Snow, City, Quarry, Moon };
inline constexpr int kThemes = 6;

struct DraftItem {
  ItemKind kind = ItemKind::Nitrous;
  float at = 0.5f;  ///< 0 the piece's start .. 1 its end
  bool operator==(const DraftItem&) const = default;
};

/// One piece; which of the numbers it uses depends on its kind (PieceSettings).
struct DraftPiece {
  PieceKind kind = PieceKind::Straight;
  float length = 30;  ///< metres; not used by curves and quarter pipes
  float radius = 40;  ///< metres: curve, quarter pipe
  float angle = 0;    ///< degrees: a curve's turn (positive: right), a kicker's lip
  float bank = 0;     ///< degrees: a curve's tilt at its middle
  float rise = 0;     ///< metres: ramp (negative drops), mega ramp and landing ramp (drops), gap
  float width = 0;    ///< metres; 0: the road's width
  std::vector<DraftItem> items;
  bool operator==(const DraftPiece&) const = default;
};

struct LevelDraft {
  std::string name = "My level";
  int mode = 0;  ///< the level list it is shown in: 0 Racing, 1 Mega Ramp
  Theme theme = Theme::Grass;
  float totalTime = 90;  ///< seconds on the clock, 10..3600
  glm::vec3 start{0.0f};  ///< where the road begins, centre of its surface
  float heading = 0;      ///< degrees; 0 drives along +z
  bool scenery = true;    ///< a row of the theme's scenery along the road
  std::vector<DraftPiece> pieces;
  /// Set from the bot's run when the level is verified; until then the
  /// file carries times that follow the clock (DraftLevelFile::clockMedals).
  std::optional<MedalTimes> medals;
  bool operator==(const LevelDraft& o) const;
};

/// The level file's name of a piece kind ("megaRamp"), and back.
const char* fileName(PieceKind kind);
std::optional<PieceKind> pieceKindNamed(std::string_view name);
/// What the palette calls it ("Mega ramp").
const char* displayName(PieceKind kind);
const char* displayName(ItemKind kind);
const char* displayName(Theme theme);

/// Whether a piece of `kind` can carry items (a gap has no road to hold them).
bool carriesItems(PieceKind kind);

}  // namespace builder
