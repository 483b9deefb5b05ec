// Building a level's objects from its file.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "support/EngineFixture.h"

namespace {

class LevelBuilderTest : public testing_support::EngineFixture {};

bool finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// The fly-over starts 25 m up and 40 m behind the spawn point and looks at the
// middle of the driving line: a last point at (0, 51, -80) puts that middle
// exactly where the camera starts.
TEST_F(LevelBuilderTest, FlyOverThatStandsOnItsTargetKeepsAnOrientation) {
  const auto parsed = scenes::LevelLoader::parse(R"({
    "format": 1, "medals": {"gold": 5, "silver": 7, "bronze": 9}, "challenges": ["jump"],  "name": "Odd Line", "mode": 1, "number": 5,
    "spawnPoint": {"position": [0, 1, 0]},
    "cutscene": {"contains": true, "delay": 2},
    "pieces": [{"shape": "box", "position": [0, 0, 0], "size": [10, 1, 10]}],
    "fallVolumes": [{"position": [0, -8, 0], "size": [40, 4, 40]}],
    "drivingLine": [[0, 1, 0], [0, 51, -80]]
  })", "odd.json");
  ASSERT_TRUE(parsed.level) << parsed.error;
  engine::GameObject& root = scenes::LevelBuilder::build(scene(), *parsed.level);
  engine::Transform* cutscene = root.transform().find("CutScene");
  ASSERT_NE(cutscene, nullptr);
  engine::Transform* fly = cutscene->find("FlyOver");
  ASSERT_NE(fly, nullptr);
  EXPECT_TRUE(finite(fly->rotation()));

  root.setActive(true);
  cutscene->gameObject().setActive(true);
  for (int i = 0; i < 60; ++i) {
    frames(1);
    ASSERT_TRUE(finite(fly->rotation())) << "frame " << i;
    ASSERT_TRUE(std::isfinite(fly->position().y)) << "frame " << i;
  }
}

// Where a cutscene shows "the car" (the opening's parked car, the ending's
// car at the kerb) it is the player's, as the scene that plays the level
// builds it.
TEST_F(LevelBuilderTest, CutscenesShowThePlayersCar) {
  const auto set = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  int built = 0;
  const scenes::CarModelBuilder playerCar = [&built](engine::Scene& s, engine::GameObject& parent,
                                                     const std::string& name) -> engine::GameObject& {
    ++built;
    engine::GameObject& car = s.createObject(name, parent);
    s.createObject("PlayersOwnBody", car);
    return car;
  };
  struct Case {
    int mode, number;
    std::vector<std::string> path;  ///< from the level's root to the car
  };
  for (const Case& c : {Case{0, 1, {"CutScene", "OpeningCar"}}, Case{1, 1, {"EndScene", "EndingTaxi"}}}) {
    SCOPED_TRACE(c.path.back());
    const auto level = std::find_if(set.levels.begin(), set.levels.end(),
                                    [&](const auto& l) { return l.mode == c.mode && l.number == c.number; });
    ASSERT_NE(level, set.levels.end());
    built = 0;
    engine::GameObject& root = scenes::LevelBuilder::build(scene(), *level, playerCar);
    const engine::Transform* at = &root.transform();
    for (const std::string& step : c.path) {
      at = at->find(step);
      ASSERT_NE(at, nullptr) << step;
    }
    EXPECT_NE(at->find("PlayersOwnBody"), nullptr);
    EXPECT_EQ(built, 1);
  }
}

}  // namespace
