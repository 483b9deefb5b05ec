#pragma once
// The level file's props and cutscene dressing, after validation: the
// scripted opening with its driver, the opening shots with their passengers,
// flame rings, breakable stacks, runway lights, scrolling panels and
// waterfalls. Units as in LevelData.h.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "scenes/levels/Placement.h"

namespace scenes {

/// A fixed camera: where it stands and what it looks at.
struct Viewpoint {
  glm::vec3 position{0.0f};
  glm::vec3 lookAt{0.0f, 0.0f, 1.0f};
};

/// The scripted opening: the driver walks, takes a call and gets into the car.
struct OpeningScene {
  std::vector<Viewpoint> viewpoints;   ///< exactly 4, in the order the camera visits them
  Placement driverStart;               ///< where the driver stands when the level opens
  std::vector<glm::vec3> driverPath;   ///< at least 2 points; the car stands past the last
  float driverSpeed = 1.4f;            ///< metres per second, 0.2..5
  float femaleVoiceSeconds = 3.2f;     ///< length of the passenger's line, 0.5..20
  float driverVoiceSeconds = 2.8f;     ///< length of the driver's line, 0.5..20
};

/// One opening shot: a camera shown for `time` seconds.
struct OpeningShot {
  Viewpoint view;
  float time = 1.0f;  ///< seconds, 0..60 (0 lasts one frame)
};

struct OpeningShots {
  std::vector<OpeningShot> shots;
  Placement passengers;  ///< where the passenger figures of levels 2 and 4 wait
};

/// A ring of flames that burns and goes out on a 4 s rhythm; while it burns
/// its collider is a "Stunt" volume, so driving through plays the stunt shot.
struct FlameRing {
  Placement place;       ///< the ring stands upright, facing along its local z
  float radius = 4.0f;   ///< metres to the middle of the flames, 1..20
};

/// A stack of loose crates or barrels that scatters when a vehicle hits it.
struct Breakable {
  Placement place;
  std::string kind = "crates";  ///< "crates" or "barrels"
  int columns = 3;              ///< side by side, 1..8
  int layers = 2;               ///< on top of each other, 1..6
  float pieceSize = 1.0f;       ///< metres, 0.3..3
};

/// A row of lamps that light one after another along a run-up.
struct RunwayLights {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f, 0.0f, 10.0f};
  int count = 8;                             ///< lamps, 0..200 (the last stays dark)
  float delay = 0.12f;                       ///< seconds between lamps, 0.01..10
  glm::vec4 color{1.0f, 0.8f, 0.2f, 1.0f};
};

/// A panel whose picture scrolls: "arrows" sideways, "scifi" upward.
struct Scroller {
  std::string kind = "arrows";
  Placement place;
  glm::vec3 size{6.0f, 2.0f, 0.2f};  ///< metres
  float speed = -0.2f;               ///< repeats per second, -20..20
};

/// A falling sheet of water whose texture runs downward.
struct Waterfall {
  Placement place;
  glm::vec3 size{10.0f, 20.0f, 0.5f};  ///< metres
  float speed = 0.6f;                  ///< repeats per second, -20..20
};

struct LevelProps {
  std::optional<OpeningScene> opening;
  std::optional<OpeningShots> shots;
  std::vector<FlameRing> flameRings;
  std::vector<Breakable> breakables;
  std::vector<RunwayLights> runwayLights;
  std::vector<Scroller> scrollers;
  std::vector<Waterfall> waterfalls;
};

}  // namespace scenes
