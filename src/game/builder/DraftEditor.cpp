/*
 * Carries out each edit by copying the current draft, changing the copy and committing it to the
 * history, so the draft in the history is never altered in place. The private commit drops the
 * medal times on the way. The chosen index lives outside the history and has to stay between -1
 * and the last piece, because it is used to index the pieces unchecked once it is known not to be
 * negative.
 */
#include "game/builder/DraftEditor.h"

#include <algorithm>
#include <cmath>

#include "game/builder/PieceSettings.h"

namespace builder {
namespace {

/// Seconds on the clock, as the level file allows.
constexpr float kMinClock = 10, kMaxClock = 3600;
/// A second item of a kind on a piece goes this much further along.
constexpr float kItemSpacing = 0.25f;

// Brings an angle into the range above -180 up to and including 180: 350 becomes -10, and -180
// becomes 180.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

DraftEditor::DraftEditor(LevelDraft draft) : history_(std::move(draft)), palette_(PieceSettings::defaults(PieceKind::Straight)) {
  // Read through this-> because the parameter of the same name has been moved from. An empty draft
  // gives -1, the start.
  selected_ = static_cast<int>(this->draft().pieces.size()) - 1;
}

void DraftEditor::open(LevelDraft draft) {
  history_.reset(std::move(draft));
  selected_ = static_cast<int>(this->draft().pieces.size()) - 1;
}

void DraftEditor::select(int piece) {
  // With no pieces both bounds are -1; stepping past either end stops there and does not wrap.
  selected_ = std::clamp(piece, -1, static_cast<int>(draft().pieces.size()) - 1);
}

void DraftEditor::selectNext(int step) { select(selected_ + step); }

void DraftEditor::choose(PieceKind kind) {
  palette_ = PieceSettings::defaults(kind);
  // Choosing the kind of the chosen piece takes its numbers up to tune them.
  if (selected_ >= 0 && draft().pieces[static_cast<std::size_t>(selected_)].kind == kind) {
    palette_ = draft().pieces[static_cast<std::size_t>(selected_)];
    palette_.items.clear();
  }
}

void DraftEditor::adjust(std::size_t index, int steps) {
  const auto& params = PieceSettings::parameters(palette_.kind);
  if (index >= params.size()) return;
  const PieceParameter& p = params[index];
  palette_.*p.field += p.step * static_cast<float>(steps);
  // A curve's turn passes over zero: a curve must turn.
  if (palette_.kind == PieceKind::Curve && p.field == &DraftPiece::angle && palette_.angle == 0) {
    palette_.angle = p.step * static_cast<float>(steps);
  }
  palette_ = PieceSettings::clamped(palette_);
  // With the start chosen, or a piece of another kind, only the palette changes and nothing is
  // committed.
  if (selected_ < 0) return;
  const DraftPiece& chosen = draft().pieces[static_cast<std::size_t>(selected_)];
  if (chosen.kind != palette_.kind) return;
  LevelDraft next = draft();
  DraftPiece& piece = next.pieces[static_cast<std::size_t>(selected_)];
  // Only the adjusted field is copied, so the piece keeps its items and its other numbers.
  piece.*p.field = palette_.*p.field;
  piece = PieceSettings::clamped(piece);
  commit(std::move(next));
}

bool DraftEditor::place() {
  if (draft().pieces.size() >= kMaxPieces) return false;
  LevelDraft next = draft();
  // The start, -1, gives 0, the front of the road; the last piece gives the end.
  const auto at = static_cast<std::size_t>(selected_ + 1);
  DraftPiece piece = PieceSettings::clamped(palette_);
  piece.items.clear();
  next.pieces.insert(next.pieces.begin() + static_cast<std::ptrdiff_t>(at), piece);
  commit(std::move(next));
  selected_ = static_cast<int>(at);
  return true;
}

bool DraftEditor::removeSelected() {
  if (selected_ < 0) return false;
  LevelDraft next = draft();
  next.pieces.erase(next.pieces.begin() + selected_);
  commit(std::move(next));
  // Chooses the piece before the deleted one. Deleting the first piece chooses the one that takes
  // its place, or the start when none is left.
  select(selected_ - 1 >= 0 || draft().pieces.empty() ? selected_ - 1 : 0);
  return true;
}

bool DraftEditor::addItem(ItemKind kind) {
  if (selected_ < 0) return false;
  LevelDraft next = draft();
  DraftPiece& piece = next.pieces[static_cast<std::size_t>(selected_)];
  if (!carriesItems(piece.kind)) return false;
  const auto same = std::count_if(piece.items.begin(), piece.items.end(), [kind](const DraftItem& i) { return i.kind == kind; });
  // Items of one kind land at 0.5, 0.75, 0 and 0.25 in turn; a fifth falls on 0.5 again.
  const float at = std::fmod(0.5f + kItemSpacing * static_cast<float>(same), 1.0f);
  piece.items.push_back({kind, at});
  commit(std::move(next));
  return true;
}

bool DraftEditor::clearItems() {
  if (selected_ < 0 || draft().pieces[static_cast<std::size_t>(selected_)].items.empty()) return false;
  LevelDraft next = draft();
  next.pieces[static_cast<std::size_t>(selected_)].items.clear();
  commit(std::move(next));
  return true;
}

void DraftEditor::moveStart(glm::vec3 by) {
  LevelDraft next = draft();
  next.start += by;
  // The road starts on the ground or above it, never under it.
  next.start.y = std::max(0.0f, next.start.y);
  commit(std::move(next));
}

void DraftEditor::turnStart(float degrees) {
  LevelDraft next = draft();
  next.heading = wrapDegrees(next.heading + degrees);
  commit(std::move(next));
}

void DraftEditor::setTheme(Theme theme) {
  LevelDraft next = draft();
  next.theme = theme;
  commit(std::move(next));
}

void DraftEditor::setMode(int mode) {
  LevelDraft next = draft();
  // Any value other than 1 is stored as 0.
  next.mode = mode == 1 ? 1 : 0;
  commit(std::move(next));
}

void DraftEditor::changeClock(float seconds) {
  LevelDraft next = draft();
  next.totalTime = std::clamp(next.totalTime + seconds, kMinClock, kMaxClock);
  commit(std::move(next));
}

void DraftEditor::setName(std::string name) {
  if (name.size() > kMaxNameLength) {
    // Cut between letters, never inside one: the file is UTF-8.
    std::size_t cut = kMaxNameLength;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    // With 23 one-byte letters and then a two-byte one, byte 24 is a continuation byte, so the cut
    // moves back to 23 and the whole last letter goes.
    name.resize(cut);
  }
  LevelDraft next = draft();
  next.name = std::move(name);
  commit(std::move(next));
}

void DraftEditor::toggleScenery() {
  LevelDraft next = draft();
  next.scenery = !next.scenery;
  commit(std::move(next));
}

void DraftEditor::setMedals(const MedalTimes& medals) {
  LevelDraft next = draft();
  next.medals = medals;
  // Goes straight to the history, since the private commit would clear the medals just set.
  history_.commit(std::move(next));
}

void DraftEditor::commit(LevelDraft next) {
  next.medals.reset();
  history_.commit(std::move(next));
}

bool DraftEditor::undo() {
  if (!history_.undo()) return false;
  // The index is not restored with the draft, only clamped to it: undoing the placing of a third
  // piece moves the choice from 2 to 1.
  select(selected_);
  return true;
}

bool DraftEditor::redo() {
  if (!history_.redo()) return false;
  // Redoing that placing leaves the choice at 1, not on the piece that came back.
  select(selected_);
  return true;
}

}  // namespace builder
