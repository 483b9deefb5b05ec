// Track runs made of chained pieces: each piece ends where the table says,
// the next starts exactly there, and the collider is where the road is drawn.

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/RoadCentreline.h"
#include "scenes/levels/RoadMesh.h"
#include "support/EngineFixture.h"

namespace {

using scenes::SegmentKind;

// Fields with no parameter here keep the defaults of TrackSegment. The arguments are positional,
// so piece(Kicker, 8, 0, 0, 30) means length 8, rise 0, radius 0 and angle 30. The curves in the
// table pass length 0, because radius and angle alone fix how far they reach.
scenes::TrackSegment piece(SegmentKind kind, float length, float rise = 0, float radius = 40, float angle = 0,
                           float bank = 0) {
  scenes::TrackSegment s;
  s.kind = kind;
  s.length = length;
  s.rise = rise;
  s.radius = radius;
  s.angle = angle;
  s.bank = bank;
  return s;
}

// One row of the table below. A NAN in end.y or climb switches that comparison off. Headings grow
// to the right, towards +x, and are not wrapped: the left curve ends at -90, not 270.
struct PieceCase {
  const char* name;
  scenes::TrackSegment segment;
  glm::vec3 end;     ///< where it ends, from a start at the origin heading +z
  float heading;     ///< degrees at its end
  float climb;       ///< degrees at its end
};

// The piece under test sits between two level straights, so it has a neighbour to start from and
// one to hand over to. A 90 degree right curve of radius 40, entered heading +z, moves the road 40
// along x and 40 along z.
TEST(TrackPieces, EachPieceEndsWhereItShouldAndTheNextStartsThere) {
  const float r = 40;
  const PieceCase cases[] = {
      {"straight", piece(SegmentKind::Straight, 30), {0, 0, 30}, 0, 0},
      {"right curve", piece(SegmentKind::Curve, 0, 0, r, 90, 10), {r, 0, r}, 90, 0},
      {"left curve", piece(SegmentKind::Curve, 0, 0, r, -90, 10), {-r, 0, r}, -90, 0},
      {"ramp", piece(SegmentKind::Ramp, 30, 6), {0, 6, 0}, 0, 0},
      {"ramp down", piece(SegmentKind::Ramp, 30, -6), {0, -6, 0}, 0, 0},
      {"mega ramp", piece(SegmentKind::MegaRamp, 120, -40), {0, -40, 0}, 0, 0},
      {"landing ramp", piece(SegmentKind::LandingRamp, 40, -8), {0, -8, 0}, 0, 0},
      {"kicker", piece(SegmentKind::Kicker, 8, 0, 0, 30), {0, NAN, 0}, 0, 30},
      {"quarter pipe", piece(SegmentKind::QuarterPipe, 0, 0, 6), {0, NAN, 0}, 0, 88},
      {"gap", piece(SegmentKind::Gap, 25, -3), {0, -3, 25}, 0, 0},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    scenes::TrackRun run;
    run.segments = {piece(SegmentKind::Straight, 10), c.segment, piece(SegmentKind::Straight, 10)};
    run.segments[1].items.clear();
    const auto paths = scenes::RoadCentreline::trace(run);
    ASSERT_EQ(paths.size(), 3u);
    const scenes::RoadFrame& end = paths[1].end;
    // Measured from the end of the first straight, so its 10 units do not count. The first
    // straight does not turn, so the difference can be compared with the table's axes directly.
    const glm::vec3 moved = end.position - paths[0].end.position;
    // Only the axes the table gives: a ramp's run depends on its easing.
    if (c.segment.kind == SegmentKind::Curve || c.segment.kind == SegmentKind::Gap ||
        c.segment.kind == SegmentKind::Straight) {
      EXPECT_NEAR(moved.x, c.end.x, 0.05f);
      EXPECT_NEAR(moved.z, c.end.z, 0.05f);
    }
    // The kicker and the quarter pipe are given by an angle or a radius rather than a rise, so
    // their rows leave the height out and pin the climb instead: 30 and 88 degrees.
    if (!std::isnan(c.end.y)) {
      EXPECT_NEAR(moved.y, c.end.y, 0.05f);
    }
    EXPECT_NEAR(end.heading, c.heading, 0.01f);
    if (!std::isnan(c.climb)) {
      EXPECT_NEAR(end.climb, c.climb, 0.01f);
    }
    // Exact on purpose: even the curves banked by 10 degrees must hand over a level road, or the
    // next piece would start tilted.
    EXPECT_EQ(end.bank, 0.0f);
    // The next piece starts on the spot, heading and grade of this one's end.
    const scenes::RoadFrame& next = paths[2].frames.front();
    EXPECT_LT(glm::length(next.position - end.position), 1e-4f);
    EXPECT_FLOAT_EQ(next.heading, end.heading);
    // A climb carries over into the next piece, so the straight after the kicker starts at 30
    // degrees. After a gap the road starts level again.
    EXPECT_FLOAT_EQ(next.climb, c.segment.kind == SegmentKind::Gap ? 0.0f : end.climb);
    // No sample jumps: the surface is continuous along the piece.
    for (std::size_t i = 1; i < paths[1].frames.size(); ++i) {
      // Starts at the second sample, so a piece with no samples or a single one passes without a
      // comparison.
      ASSERT_LT(glm::length(paths[1].frames[i].position - paths[1].frames[i - 1].position), 1.6f) << i;
    }
  }
}

TEST(TrackPieces, ACurveBanksIntoTheTurnAndLevelsOutAtItsEnds) {
  scenes::TrackRun run;
  run.segments = {piece(SegmentKind::Curve, 0, 0, 40, 90, 12)};
  const auto paths = scenes::RoadCentreline::trace(run);
  const auto& frames = paths[0].frames;
  EXPECT_EQ(frames.front().bank, 0.0f);
  EXPECT_NEAR(frames.back().bank, 0.0f, 1e-3f);
  // Halfway round, the bank must have reached the full 12 degrees the segment asks for. The right
  // vector then drops by sin 12, about 0.21, which is well past the -0.1 asked for below.
  const scenes::RoadFrame middle = scenes::RoadCentreline::at(paths[0], 0.5f);
  EXPECT_NEAR(middle.bank, 12.0f, 0.01f);
  // A right turn lowers the right edge, the inside of the turn.
  EXPECT_LT(middle.right().y, -0.1f);
  EXPECT_NEAR(glm::length(middle.up()), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(middle.up(), middle.right()), 0.0f, 1e-4f);
  // The inside edge stays at the level road's height, clear of the ground
  // beside it; the outside rises.
  for (const auto& f : frames) {
    // For the inside edge to stay at 0 the centre line itself must rise with the bank: on a road
    // 12 wide, by 6 times 0.21, about 1.25, at the middle of the bend.
    const glm::vec3 inside = f.position + f.right() * (run.width / 2);
    ASSERT_NEAR(inside.y, 0.0f, 1e-3f) << f.distance;
  }
}

// Needs a running scene for the colliders; the plain tests around it work on traced or parsed data
// alone.
class TrackRunInScene : public testing_support::EngineFixture {};

// A ray down onto the road finds the surface where the centre line says it is,
// across the road's width, on every kind of piece that carries a car.
TEST_F(TrackRunInScene, TheColliderIsTheDrawnSurface) {
  const auto parsed = scenes::LevelLoader::parse(R"({
    "format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "Pieces", "mode": 0, "number": 7,
    "spawnPoint": {"position": [0, 1, 0]},
    "fallVolumes": [{"position": [0, -10, 0], "size": [2000, 4, 2000]}],
    "tracks": [{"start": [0, 20, 0], "width": 12, "pieces": [
      {"piece": "straight", "length": 20},
      {"piece": "curve", "radius": 30, "angle": 60, "bank": 12},
      {"piece": "ramp", "length": 25, "rise": 4},
      {"piece": "gap", "length": 15, "rise": -2},
      {"piece": "landingRamp", "length": 30, "rise": 6},
      {"piece": "bridge", "length": 20},
      {"piece": "tunnel", "length": 20},
      {"piece": "platform", "length": 20},
      {"piece": "megaRamp", "length": 60, "rise": 10},
      {"piece": "kicker", "length": 8, "angle": 25}
    ]}]
  })", "pieces.json");
  ASSERT_TRUE(parsed.level) << parsed.error;
  engine::GameObject& root = scenes::LevelBuilder::build(scene(), *parsed.level);
  root.setActive(true);
  frames(2);
  auto& world = engine::PhysicsWorld::of(scene());
  // Traced afresh from the parsed track, so the rays test the built collider against the centre
  // line and not against itself.
  const auto paths = scenes::RoadCentreline::trace(parsed.level->tracks[0]);
  int probes = 0;
  for (const auto& path : paths) {
    // Every third sample keeps the number of rays down. The gap is not skipped by name: a ray over
    // it would have to hit too, so the loop relies on its path holding no samples.
    for (std::size_t i = 0; i < path.frames.size(); i += 3) {
      const scenes::RoadFrame& f = path.frames[i];
      // The road is 12 wide, so probes 4.5 to either side stay 1.5 inside its edges.
      for (float across : {-4.5f, 0.0f, 4.5f}) {
        const glm::vec3 surface = f.position + f.right() * across;
        // The ray follows the road's own up vector, not the world's, so it meets banked and
        // climbing surfaces squarely. It starts 1 above the surface and is 3 long, so it ends 2
        // below.
        const auto hit = world.raycast(surface + f.up() * 1.0f, -f.up(), 3.0f);
        ASSERT_TRUE(hit) << "piece " << static_cast<int>(path.segment->kind) << " sample " << i;
        EXPECT_LT(glm::length(hit->point - surface), 0.03f) << "piece " << static_cast<int>(path.segment->kind);
        ++probes;
      }
    }
  }
  // Keeps the test from passing on empty paths. With three rays a sample, it takes at least 34
  // samples.
  EXPECT_GT(probes, 100);
}

TEST(TrackPieces, BadPiecesAreReportedByTheirField) {
  struct Case {
    const char* pieces;
    const char* error;
  };
  // Each error is only the start of the expected message. The fall volume reaches 1000 from the
  // origin, so a 1200 straight leaves it. The last row leaves it too, yet must report its length:
  // four times 5000 plus a quarter circle of radius 2000, about 3141, gives 23141.
  const Case cases[] = {
      {R"([{"piece": "loop", "length": 5}])", "bad.json: tracks[0].pieces[0].piece: unknown piece \"loop\""},
      {R"([{"piece": "curve", "radius": 30, "angle": 0}])", "bad.json: tracks[0].pieces[0].angle: a curve must turn"},
      {R"([{"piece": "ramp", "length": 10, "rise": 12}])", "bad.json: tracks[0].pieces[0].rise: steeper than"},
      {R"([{"piece": "straight"}])", "bad.json: tracks[0].pieces[0].length: missing"},
      {R"([{"piece": "gap", "length": 5, "items": [{"tag": "TimePick"}]}])", "bad.json: tracks[0].pieces[0].items: a gap"},
      {R"([{"piece": "straight", "length": 5, "items": [{"tag": "Coin"}]}])", "bad.json: tracks[0].pieces[0].items[0].tag: unknown tag"},
      {R"([{"piece": "straight", "length": 5, "items": [{"tag": "TimePick", "seconds": 15}]}])",
       "bad.json: tracks[0].pieces[0].items[0].seconds: not used: every time pickup adds 10 seconds"},
      {R"([])", "bad.json: tracks[0].pieces: a track needs at least one piece"},
      {R"([{"piece": "straight", "length": 1200}])", "bad.json: tracks[0].pieces[0]: reaches past the fall volumes"},
      {R"([{"piece": "straight", "length": 5000}, {"piece": "straight", "length": 5000}, {"piece": "straight", "length": 5000},
           {"piece": "straight", "length": 5000}, {"piece": "curve", "radius": 2000, "angle": 90}])",
       "bad.json: tracks[0].pieces: the track is 23141 m long; at most 20000 m"},
  };
  for (const Case& c : cases) {
    // Everything but the pieces is the same valid level for each row, so a refusal can only come
    // from the pieces.
    const std::string text = std::string(R"({"format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "Bad", "mode": 0, "number": 3,
      "spawnPoint": {"position": [0, 1, 0]}, "fallVolumes": [{"position": [0, -10, 0], "size": [2000, 4, 2000]}],
      "tracks": [{"start": [0, 0, 0], "pieces": )") + c.pieces + "}]}";
    const auto r = scenes::LevelLoader::parse(text, "bad.json");
    EXPECT_FALSE(r.level) << c.error;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "got: " << r.error << "\nwanted: " << c.error;
  }
  // This level has a driving line of its own and no tracks, so a scenery row along track 2 has
  // nothing to follow.
  const auto r = scenes::LevelLoader::parse(R"({"format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "Bad", "mode": 0, "number": 3,
      "spawnPoint": {"position": [0, 1, 0]}, "fallVolumes": [{"position": [0, -10, 0], "size": [2000, 4, 2000]}],
      "drivingLine": [[0, 0, 0], [0, 0, 10]], "scenery": [{"kind": "tree", "along": 2}]})", "bad.json");
  EXPECT_EQ(r.error.rfind("bad.json: scenery[0].along: no track 2 (the level has 0)", 0), 0u) << r.error;
}

// The straight runs 40 along +z, so "at" 0.5 puts the pickup at z 20, and its offset of 2 goes to
// the right, to x 2. The checkpoint at 1 lands at z 40 and goes into its own list, not among the
// volumes.
TEST(TrackPieces, ItemsBecomeVolumesOnTheRoadAndTheDrivingLineFollowsIt) {
  const auto parsed = scenes::LevelLoader::parse(R"({
    "format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "Items", "mode": 0, "number": 8,
    "spawnPoint": {"position": [0, 1, 0]},
    "fallVolumes": [{"position": [0, -10, 0], "size": [2000, 4, 2000]}],
    "tracks": [{"start": [0, 0, 0], "pieces": [
      {"piece": "straight", "length": 40, "items": [{"tag": "TimePick", "at": 0.5, "offset": 2},
                                                    {"tag": "checkpoint", "at": 1}]},
      {"piece": "curve", "radius": 20, "angle": 90}
    ]}],
    "scenery": [{"kind": "pine", "along": 0, "every": 10, "offset": 5, "side": "left"}]
  })", "items.json");
  ASSERT_TRUE(parsed.level) << parsed.error;
  const auto& level = *parsed.level;
  ASSERT_EQ(level.volumes.size(), 1u);
  EXPECT_EQ(level.volumes[0].tag, "TimePick");
  EXPECT_NEAR(level.volumes[0].place.position.x, 2.0f, 1e-3f);
  EXPECT_NEAR(level.volumes[0].place.position.z, 20.0f, 1e-3f);
  ASSERT_EQ(level.checkpoints.size(), 1u);
  EXPECT_NEAR(level.checkpoints[0].place.position.z, 40.0f, 1e-3f);
  ASSERT_GE(level.drivingLine.size(), 5u);
  // The file gives no driving line, so this one comes from the track: 40 straight on, then a right
  // quarter turn of radius 20, ending at x 20, z 60.
  EXPECT_NEAR(glm::length(level.drivingLine.back() - glm::vec3(20, 0, 60)), 0.0f, 0.05f);
  // Left of the road only, clear of its edge, turned to face it.
  ASSERT_FALSE(level.scenery.empty());
  for (const auto& tree : level.scenery) {
    // The row has become single placements, which no longer refer to a track.
    EXPECT_EQ(tree.along, -1);
    // Only trees beside the straight have a fixed x: half of a 12 wide road plus the offset of 5
    // gives -11. Yaw 90 looks along +x, back at the road. Along the curve both values change.
    if (tree.position.z < 40) {
      EXPECT_NEAR(tree.position.x, -11.0f, 1e-3f);
      EXPECT_NEAR(tree.yaw, 90.0f, 1e-3f);
    }
  }
}

}  // namespace
