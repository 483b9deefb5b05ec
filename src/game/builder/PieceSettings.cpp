/*
 * Decides which numbers a piece kind takes and brings a piece into line with them. listFor maps a
 * kind to its parameters, each pointing at the DraftPiece member it governs, so one loop can read
 * or write whichever members a kind uses. canonical resets the members outside that list, and
 * clamped starts from canonical, limits the rest and then handles what a plain range can't
 * express.
 */
#include "game/builder/PieceSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace builder {
namespace {

// The level file's ranges, narrowed to what makes a drivable piece: a
// 5000 m straight is a typing mistake there and a slider's end here.
constexpr PieceParameter kLength{"length", &DraftPiece::length, 4, 400, 2};
constexpr PieceParameter kRadius{"radius", &DraftPiece::radius, 10, 400, 5};
constexpr PieceParameter kTurn{"angle", &DraftPiece::angle, -180, 180, 15};
constexpr PieceParameter kBank{"bank", &DraftPiece::bank, 0, 45, 5};
// Works on the same member as kTurn, but a kicker's lip can't be zero or negative. What an angle
// or a rise may be therefore depends on the piece's kind.
constexpr PieceParameter kLip{"angle", &DraftPiece::angle, 1, 60, 5};
constexpr PieceParameter kClimb{"rise", &DraftPiece::rise, -100, 100, 1};
constexpr PieceParameter kDrop{"rise", &DraftPiece::rise, 0.5f, 200, 1};
constexpr PieceParameter kGapRise{"rise", &DraftPiece::rise, -50, 20, 0.5f};

std::vector<PieceParameter> listFor(PieceKind kind) {
  switch (kind) {
    case PieceKind::Curve: return {kRadius, kTurn, kBank};
    case PieceKind::Ramp: return {kLength, kClimb};
    case PieceKind::Kicker: return {kLength, kLip};
    case PieceKind::MegaRamp:
    case PieceKind::LandingRamp: return {kLength, kDrop};
    case PieceKind::QuarterPipe: return {kRadius};
    case PieceKind::Gap: return {kLength, kGapRise};
    case PieceKind::Straight:
    case PieceKind::Platform:
    case PieceKind::Bridge:
    case PieceKind::Tunnel: return {kLength};
  }
  return {kLength};
}

}  // namespace

// The lists are built once, on the first call, and the returned reference stays valid from then
// on.
const std::vector<PieceParameter>& PieceSettings::parameters(PieceKind kind) {
  static const std::array<std::vector<PieceParameter>, kPieceKinds> all = [] {
    std::array<std::vector<PieceParameter>, kPieceKinds> out;
    for (int k = 0; k < kPieceKinds; ++k) out[static_cast<std::size_t>(k)] = listFor(static_cast<PieceKind>(k));
    return out;
  }();
  return all[static_cast<std::size_t>(kind)];
}

// Members a case doesn't set keep DraftPiece's own initial values, and canonical later resets
// unused numbers to these results.
DraftPiece PieceSettings::defaults(PieceKind kind) {
  DraftPiece p;
  p.kind = kind;
  switch (kind) {
    case PieceKind::Straight: p.length = 40; break;
    case PieceKind::Curve: p.radius = 40, p.angle = 90, p.bank = 10; break;
    case PieceKind::Ramp: p.length = 30, p.rise = 4; break;
    case PieceKind::Kicker: p.length = 8, p.angle = 20; break;
    case PieceKind::MegaRamp: p.length = 120, p.rise = 40; break;
    case PieceKind::LandingRamp: p.length = 14, p.rise = 1; break;
    case PieceKind::QuarterPipe: p.radius = 12; break;
    case PieceKind::Platform: p.length = 30, p.width = 16; break;
    case PieceKind::Bridge: p.length = 40; break;
    case PieceKind::Tunnel: p.length = 40; break;
    case PieceKind::Gap: p.length = 14, p.rise = -0.4f; break;
  }
  return p;
}

DraftPiece PieceSettings::canonical(DraftPiece piece) {
  const DraftPiece usual = defaults(piece.kind);
  const auto& used = parameters(piece.kind);
  // Width and items are not in this list, so they pass through unchanged.
  for (float DraftPiece::*field : {&DraftPiece::length, &DraftPiece::radius, &DraftPiece::angle, &DraftPiece::bank, &DraftPiece::rise}) {
    const bool uses = std::any_of(used.begin(), used.end(), [field](const PieceParameter& p) { return p.field == field; });
    if (!uses) piece.*field = usual.*field;
  }
  return piece;
}

DraftPiece PieceSettings::clamped(DraftPiece piece) {
  // Unused numbers are reset first, so the steps below only have to deal with those the kind uses.
  piece = canonical(std::move(piece));
  for (const PieceParameter& p : parameters(piece.kind)) piece.*p.field = std::clamp(piece.*p.field, p.min, p.max);
  // Zero lies inside the turn's range of -180 to 180, but a curve must turn, so it becomes one
  // step to the right.
  if (piece.kind == PieceKind::Curve && piece.angle == 0) piece.angle = 15;
  const bool rises = piece.kind == PieceKind::Ramp || piece.kind == PieceKind::MegaRamp || piece.kind == PieceKind::LandingRamp;
  if (rises) {
    // A ramp climbs or drops at least half a metre, and less than its length.
    const float most = std::floor(piece.length * 0.9f * 2) / 2;
    // The limit is 90 % of the length, rounded down to half metres: a length of 14 gives 12.6 and
    // then 12.5, so a rise of -20 ends as -12.5. Only the size is clamped and the sign is put back
    // after it; a rise of 0 becomes +0.5.
    const float size = std::clamp(std::abs(piece.rise), 0.5f, std::max(0.5f, most));
    piece.rise = piece.rise < 0 ? -size : size;
  }
  for (DraftItem& item : piece.items) item.at = std::clamp(item.at, 0.0f, 1.0f);
  if (!carriesItems(piece.kind)) piece.items.clear();
  return piece;
}

}  // namespace builder
