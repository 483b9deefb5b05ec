#pragma once
// The builder's edits on a draft: the palette's piece and its parameters,
// placing it after the chosen piece (at the end of the road, normally),
// deleting, items, the start, the theme and the clock, each one step of
// undo. Any change to the level drops its medal times: a level changed
// after the bot drove it is not the level the bot drove.

#include <cstddef>
#include <string>

#include "game/builder/DraftHistory.h"
#include "game/builder/LevelDraft.h"

namespace builder {

class DraftEditor {
public:
  /// The most pieces a level holds.
  static constexpr std::size_t kMaxPieces = 1000;
  /// Bytes of a level's name (UTF-8).
  static constexpr std::size_t kMaxNameLength = 24;

  explicit DraftEditor(LevelDraft draft = {});

  const LevelDraft& draft() const { return history_.current(); }
  /// The chosen piece; -1 is the start (nothing placed yet, or the start chosen).
  int selected() const { return selected_; }
  void select(int piece);
  void selectNext(int step);

  /// The piece the palette places.
  const DraftPiece& palette() const { return palette_; }
  void choose(PieceKind kind);
  /// Moves the palette's parameter `index` (PieceSettings::parameters) by
  /// `steps` of its step; the chosen piece, when it is of the palette's
  /// kind, changes with it.
  void adjust(std::size_t index, int steps);

  /// Places the palette's piece after the chosen one and chooses it.
  bool place();
  /// Deletes the chosen piece; the road closes up behind it.
  bool removeSelected();
  /// An item on the chosen piece: a second of a kind goes further along.
  bool addItem(ItemKind kind);
  bool clearItems();
  /// Metres along the level's x, y and z axes.
  void moveStart(glm::vec3 by);
  void turnStart(float degrees);
  void setTheme(Theme theme);
  void setMode(int mode);
  void changeClock(float seconds);
  void setName(std::string name);
  void toggleScenery();
  /// The bot's medal times: the only change that keeps the level as driven.
  void setMedals(const MedalTimes& medals);

  bool undo();
  bool redo();
  bool canUndo() const { return history_.canUndo(); }
  bool canRedo() const { return history_.canRedo(); }
  /// Starts over from `draft` (a level opened for editing).
  void open(LevelDraft draft);

private:
  void commit(LevelDraft next);
  DraftHistory history_;
  int selected_ = -1;
  DraftPiece palette_;
};

}  // namespace builder
