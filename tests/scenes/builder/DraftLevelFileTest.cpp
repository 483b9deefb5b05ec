// A builder draft is an ordinary level file: the loader reads it, reads it
// back into the same draft, and refuses what it refuses with the piece named.

#include <gtest/gtest.h>

#include "game/builder/PieceSettings.h"
#include "scenes/builder/DraftLevelFile.h"

using builder::DraftPiece;
using builder::ItemKind;
using builder::LevelDraft;
using builder::PieceKind;
using builder::PieceSettings;
using scenes::DraftLevelFile;

namespace {

DraftPiece piece(PieceKind kind, std::vector<builder::DraftItem> items = {}) {
  DraftPiece p = PieceSettings::defaults(kind);
  p.items = std::move(items);
  return p;
}

/// Ten pieces: a run-up with nitrous, a jump over a gap, a checkpoint after
/// the landing, a banked bend, a flame ring and crates, and the straight the
/// finish stands on.
LevelDraft tenPieces() {
  LevelDraft d;
  d.name = "Ten \"quoted\" pieces";
  d.theme = builder::Theme::Snow;
  d.totalTime = 80;
  d.pieces = {piece(PieceKind::Straight, {{ItemKind::Nitrous, 0.5f}}),
              piece(PieceKind::Kicker),
              piece(PieceKind::Gap),
              piece(PieceKind::LandingRamp),
              piece(PieceKind::Straight, {{ItemKind::Checkpoint, 0.5f}}),
              piece(PieceKind::Curve),
              piece(PieceKind::Straight, {{ItemKind::FlameRing, 0.5f}, {ItemKind::TimeBonus, 0.2f}}),
              piece(PieceKind::Ramp),
              piece(PieceKind::Bridge, {{ItemKind::Crates, 0.5f}}),
              piece(PieceKind::Straight)};
  return d;
}

}  // namespace

TEST(DraftLevelFile, TenPiecesLoadAndReadBackAsTheSameDraft) {
  const LevelDraft draft = tenPieces();
  const scenes::DraftCheck check = DraftLevelFile::check(draft, 500);
  ASSERT_TRUE(check.level) << check.message;
  const scenes::LevelData& level = *check.level;
  EXPECT_EQ(level.number, 500);
  EXPECT_EQ(level.name, draft.name);
  ASSERT_EQ(level.tracks.size(), 1u);
  EXPECT_EQ(level.tracks[0].segments.size(), 11u) << "the ten pieces and the finish straight";
  EXPECT_EQ(level.checkpoints.size(), 1u);
  EXPECT_EQ(level.props.flameRings.size(), 1u);
  EXPECT_EQ(level.props.breakables.size(), 1u);
  // The finish is put on the straight after the last piece.
  const auto tagged = [&level](const std::string& tag) {
    return std::count_if(level.volumes.begin(), level.volumes.end(), [&](const auto& v) { return v.tag == tag; });
  };
  EXPECT_EQ(tagged("Levelcomplete"), 1);
  EXPECT_EQ(tagged("NosPickUp"), 1);
  EXPECT_EQ(level.challenges, (std::vector<std::string>{"jump", "banked", "timed-hazard"}));

  std::string why;
  const auto back = DraftLevelFile::read(level, why);
  ASSERT_TRUE(back) << why;
  LevelDraft expected = draft;
  expected.medals = DraftLevelFile::clockMedals(draft.totalTime);
  ASSERT_EQ(back->pieces.size(), expected.pieces.size());
  for (std::size_t i = 0; i < expected.pieces.size(); ++i) {
    EXPECT_EQ(back->pieces[i].kind, expected.pieces[i].kind) << i;
    EXPECT_FLOAT_EQ(back->pieces[i].rise, expected.pieces[i].rise) << i;
    ASSERT_EQ(back->pieces[i].items.size(), expected.pieces[i].items.size()) << i;
  }
  EXPECT_EQ(back->theme, draft.theme);
  // Read back and written again, it is the same file.
  EXPECT_EQ(DraftLevelFile::write(*back, 500), check.text);
}

TEST(DraftLevelFile, RefusalsNameThePieceConcerned) {
  struct Case {
    const char* what;
    std::function<void(LevelDraft&)> change;
    int piece;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a ramp steeper than long", [](LevelDraft& d) { d.pieces[7].rise = 40; }, 7, "Piece 8 (Ramp): rise: steeper"},
      {"a start over a gap", [](LevelDraft& d) { d.pieces.insert(d.pieces.begin(), piece(PieceKind::Gap)); }, 0,
       "Piece 1 (Gap): the car cannot start here"},
      {"a quarter pipe", [](LevelDraft& d) { d.pieces.insert(d.pieces.begin() + 4, piece(PieceKind::QuarterPipe)); }, 4,
       "Piece 5 (Quarter pipe): it turns the road up"},
      {"a pickup on a gap", [](LevelDraft& d) { d.pieces[2].items.push_back({ItemKind::Nitrous, 0.5f}); }, 2,
       "Piece 3 (Gap): items: a gap has no road"},
      {"no pieces", [](LevelDraft& d) { d.pieces.clear(); }, -1, "Place a piece"},
  };
  for (const Case& c : cases) {
    LevelDraft d = tenPieces();
    c.change(d);
    const scenes::DraftCheck check = DraftLevelFile::check(d, 500);
    EXPECT_FALSE(check.level) << c.what;
    EXPECT_EQ(check.piece, c.piece) << c.what << ": " << check.message;
    EXPECT_NE(check.message.find(c.says), std::string::npos) << c.what << ": " << check.message;
  }
}

// Eight bends of 60 degrees turn the road round one and a third times: what
// stands on it after the first full turn, and a test drive from there, still
// load.
TEST(DraftLevelFile, ARoadThatTurnsRoundMoreThanOnceStillLoadsWithItsRingsCratesAndStart) {
  LevelDraft d;
  d.pieces.push_back(piece(PieceKind::Straight));
  for (int i = 0; i < 8; ++i) {
    DraftPiece bend = piece(PieceKind::Curve);
    bend.angle = 60;
    d.pieces.push_back(bend);
  }
  d.pieces.push_back(piece(PieceKind::Straight, {{ItemKind::FlameRing, 0.5f}, {ItemKind::Crates, 0.7f}}));
  const std::vector<scenes::RoadFrame> joints = DraftLevelFile::pieceJoints(d);
  ASSERT_GT(joints[9].heading, 400.0f) << "the premise: the last straight heads past a full turn";
  const scenes::DraftCheck check = DraftLevelFile::check(d, 500, 9);
  ASSERT_TRUE(check.level) << check.message;
  EXPECT_EQ(check.level->props.flameRings.size(), 1u);
  EXPECT_EQ(check.level->props.breakables.size(), 1u);
  // The same way as the road: a turn and a third is a third of a turn.
  EXPECT_NEAR(check.level->spawnPoint.rotation.y, joints[9].heading - 360.0f, 0.01f);
}

TEST(DraftLevelFile, MedalsFromTheBotsRunStayInOrderWithinTheClock) {
  struct Case {
    float run, clock;
  };
  for (const Case c : {Case{20.0f, 90.0f}, Case{50.0f, 60.0f}, Case{59.5f, 60.0f}, Case{0.2f, 10.0f}}) {
    const MedalTimes m = DraftLevelFile::medalsFromRun(c.run, c.clock);
    EXPECT_GT(m.gold, 0) << c.run;
    EXPECT_LT(m.gold, m.silver) << c.run;
    EXPECT_LT(m.silver, m.bronze) << c.run;
    EXPECT_LE(m.bronze, c.clock) << c.run;
    EXPECT_GE(m.gold, std::min(c.run, m.silver - 0.25f)) << "the bot's own time earns gold: " << c.run;
  }
}
