#pragma once
// A builder draft as an ordinary level file, and back. The file is read by
// the same loader as every level: a draft is only as good as what the loader
// accepts, and when it refuses, the reason is given for the piece concerned.
// Around the player's road the file gets what every level needs and the
// player does not build: the ground of the theme well below the road, a
// fall volume over that ground, the spawn point, a straight after the last
// piece with the finish on it and room to stop, the challenges the pieces
// hold, and medal times (the bot's when verified).

#include <optional>
#include <string>
#include <vector>

#include "game/builder/LevelDraft.h"
#include "scenes/levels/LevelData.h"
#include "scenes/levels/RoadCentreline.h"

namespace scenes {

struct DraftCheck {
  std::string text;                ///< the level file
  std::optional<LevelData> level;  ///< as the loader read it; empty when refused
  /// Why the loader (or the builder's own rule) refuses it, for the player:
  /// "Piece 4 (Curve): angle: a curve must turn".
  std::string message;
  int piece = -1;  ///< the piece concerned; -1 for the level as a whole
};

class DraftLevelFile {
public:
  /// The level file of `draft` as level `number` of its mode; the car starts
  /// on piece `startPiece` (a test drive from a chosen piece).
  static std::string write(const builder::LevelDraft& draft, int number, int startPiece = 0);
  /// write(), read back by the level loader.
  static DraftCheck check(const builder::LevelDraft& draft, int number, int startPiece = 0);
  /// The draft a builder's level file holds; none and `why` when the level
  /// was not made in the builder's form (more than one road, say).
  static std::optional<builder::LevelDraft> read(const LevelData& level, std::string& why);

  /// The road the draft's pieces make, as the loader would, and the finish
  /// straight the builder adds after them.
  static TrackRun trackOf(const builder::LevelDraft& draft);
  /// Where each piece begins, then where the last one and the finish
  /// straight end (pieces + 2 frames).
  static std::vector<RoadFrame> pieceJoints(const builder::LevelDraft& draft);
  /// The kinds of challenge the pieces and items make.
  static std::vector<std::string> challengesOf(const builder::LevelDraft& draft);
  /// Medal times from the bot's finished run of `seconds`, within `clock`:
  /// gold a little above the bot's time, silver a quarter slower, bronze
  /// about 60 % slower, never past the clock.
  static MedalTimes medalsFromRun(float seconds, float clock);
  /// Times for a level not yet verified: within its clock, in order.
  static MedalTimes clockMedals(float clock);
};

}  // namespace scenes
