/*
 * Ties the builder's enums to text and decides when two drafts count as equal. The name tables are
 * indexed by the enum's numeric value, and pieceKindNamed searches the same table that fileName
 * reads, so the two stay inverse to each other. DraftHistory relies on the comparison to tell an
 * edit from no change.
 */
#include "game/builder/LevelDraft.h"

#include <array>

namespace builder {
namespace {

struct KindNames {
  const char* file;
  const char* shown;
};

// Entries follow the order of PieceKind. One entry too few would still compile and leave null
// pointers at the end.
constexpr std::array<KindNames, kPieceKinds> kPieceNames = {{{"straight", "Straight"},
                                                             {"curve", "Curve"},
                                                             {"ramp", "Ramp"},
                                                             {"kicker", "Kicker"},
                                                             {"megaRamp", "Mega ramp"},
                                                             {"landingRamp", "Landing"},
                                                             {"quarterPipe", "Quarter pipe"},
                                                             {"platform", "Platform"},
                                                             {"bridge", "Bridge"},
                                                             {"tunnel", "Tunnel"},
                                                             {"gap", "Gap"}}};

constexpr std::array<const char*, kItemKinds> kItemNames = {"Nitrous", "Time +10 s", "Checkpoint", "Stunt zone",
                                                            "Low gravity", "Flame ring", "Crates"};
constexpr std::array<const char*, kThemes> kThemeNames = {"Grass", "Desert", "Snow", "City", "Quarry", "Moon"};

// Two drafts without medals are equal, and one with medals never equals one without.
bool sameMedals(const std::optional<MedalTimes>& a, const std::optional<MedalTimes>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->gold == b->gold && a->silver == b->silver && a->bronze == b->bronze);
}

}  // namespace

// A field added to LevelDraft must be added here too, or DraftHistory::commit would discard an
// edit that changes only that field.
bool LevelDraft::operator==(const LevelDraft& o) const {
  return name == o.name && mode == o.mode && theme == o.theme && totalTime == o.totalTime && start == o.start &&
         heading == o.heading && scenery == o.scenery && pieces == o.pieces && sameMedals(medals, o.medals);
}

const char* fileName(PieceKind kind) { return kPieceNames[static_cast<std::size_t>(kind)].file; }

// The match is exact and takes file names only: "megaRamp" is found at index 4, which is
// PieceKind::MegaRamp, while the shown "Mega ramp" gives none.
std::optional<PieceKind> pieceKindNamed(std::string_view name) {
  for (std::size_t i = 0; i < kPieceNames.size(); ++i) {
    if (name == kPieceNames[i].file) return static_cast<PieceKind>(i);
  }
  return std::nullopt;
}

const char* displayName(PieceKind kind) { return kPieceNames[static_cast<std::size_t>(kind)].shown; }
const char* displayName(ItemKind kind) { return kItemNames[static_cast<std::size_t>(kind)]; }
const char* displayName(Theme theme) { return kThemeNames[static_cast<std::size_t>(theme)]; }

bool carriesItems(PieceKind kind) { return kind != PieceKind::Gap; }

}  // namespace builder
