#pragma once
// What one level file describes, after validation. Units: metres, degrees
// (Euler x pitch, y yaw, z roll), seconds; colours are RGBA 0..1.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/gameplay/Medal.h"
#include "scenes/levels/LevelProps.h"
#include "scenes/levels/Placement.h"
#include "scenes/levels/TrackLayout.h"

namespace scenes {

enum class PieceShape { Box, Ramp, Cylinder, Sphere, Plane };

/// A solid part of the track: road, ramp, wall, pillar, ground.
struct TrackPiece {
  PieceShape shape = PieceShape::Box;
  Placement place;
  glm::vec3 size{1.0f};               ///< metres; a ramp rises along +z to its full height
  glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
  std::string texture;                ///< procedural pattern name, may be empty
};

/// The gate a "door" volume opens: a solid panel that slides up out of the
/// way when the car enters the volume.
struct DoorPanel {
  Placement place;
  glm::vec3 size{12.0f, 6.0f, 0.5f};  ///< metres
  glm::vec4 color{0.55f, 0.3f, 0.15f, 1.0f};
  float lift = 0;        ///< metres it rises; 0 means its own height and a little more
  float seconds = 0.8f;  ///< how long the opening takes
};

/// A trigger volume recognised by its tag.
struct TaggedVolume {
  std::string tag;  ///< one of LevelLoader::triggerTags()
  Placement place;
  glm::vec3 size{4.0f, 3.0f, 1.0f};  ///< metres
  std::optional<DoorPanel> door;     ///< "door": the gate it opens (required there)
};

/// Checkpoints and fall volumes are untagged boxes with a role.
struct Volume {
  Placement place;
  glm::vec3 size{10.0f, 4.0f, 1.0f};  ///< metres
};

struct LevelLighting {
  glm::vec4 sky{0.55f, 0.65f, 0.8f, 1.0f};      ///< ambient from above
  glm::vec4 equator{0.45f, 0.45f, 0.45f, 1.0f}; ///< ambient from the horizon
  glm::vec4 ground{0.25f, 0.22f, 0.2f, 1.0f};   ///< ambient from below
  glm::vec4 fog{0.7f, 0.78f, 0.88f, 1.0f};
  glm::vec4 skyTop{0.25f, 0.45f, 0.85f, 1.0f};     ///< sky box zenith colour
  glm::vec4 skyHorizon{0.75f, 0.85f, 0.95f, 1.0f}; ///< sky box horizon colour
  glm::vec3 sunDirection{-0.4f, -1.0f, 0.3f};      ///< where the light travels
  glm::vec4 sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  float sunIntensity = 1.0f;
};

struct LevelCutscene {
  bool containsCutScene = false;
  bool isFirstLevel = false;  ///< the four-shot opening
  float delay = 0;            ///< seconds a single timed cutscene runs
};

struct LevelData {
  std::string path;  ///< the file it came from
  std::string name;
  int mode = 0;      ///< 0 or 1
  int number = 1;    ///< level number: index in the mode's list
  LevelLighting lighting;
  bool isRain = false;
  LevelCutscene cutscene;
  float totalTime = 90;  ///< seconds on the race clock at the start, 10..3600
  /// Seconds of driving each medal asks for: 0 < gold < silver < bronze <= totalTime.
  MedalTimes medals;
  /// The kinds of challenge the level declares (LevelLoader::challengeKinds()),
  /// each once. The level check asks for at least three; loading does not,
  /// so a level with fewer still plays.
  std::vector<std::string> challenges;
  Placement spawnPoint;
  Placement startPoint;
  std::vector<TrackPiece> pieces;
  /// Roads made of chained pieces; what they carry (pickups, checkpoints) is
  /// already in `volumes` and `checkpoints`, and rows of scenery along them
  /// are already single items in `scenery`.
  std::vector<TrackRun> tracks;
  std::vector<SceneryItem> scenery;
  std::vector<TaggedVolume> volumes;
  std::vector<Volume> checkpoints;
  /// Under all of the track: every piece's ground plan lies inside them.
  std::vector<Volume> fallVolumes;
  /// The line a good driver takes, start to finish (at least two points).
  std::vector<glm::vec3> drivingLine;
  /// The opening's dressing and the props (LevelProps.h).
  LevelProps props;
};

}  // namespace scenes
