// Copies of an object template wake with their settings and at their place.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Instantiates a template whose builder makes a car with one wheel, and checks what the wheel saw
// in its awake. The radius is set after addComponent and the copy's place is given to instantiate,
// so awake has to wait for both.
struct Wheel : Component {
  float radius = 0;
  float radiusAtAwake = -1;
  glm::vec3 placeAtAwake{0.0f};
  void awake() override {
    radiusAtAwake = radius;
    placeAtAwake = transform().position();
  }
};

class PrefabTest : public testing_support::EngineFixture {};

TEST_F(PrefabTest, CopyWakesWithItsSettingsAtItsPlace) {
  const Prefab car{"Car", [](Scene& s) -> GameObject& {
                     GameObject& root = s.createObject("Car");
                     GameObject& wheel = s.createObject("Wheel", root);
                     wheel.transform().setLocalPosition({1, 0, 0});
                     wheel.addComponent<Wheel>().radius = 0.4f;
                     return root;
                   }};
  GameObject& copy = instantiate(car, scene(), {0, 0, 10}, glm::quat(1, 0, 0, 0));
  const Wheel* w = copy.getComponentInChildren<Wheel>();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->radiusAtAwake, 0.4f);
  EXPECT_FLOAT_EQ(w->placeAtAwake.x, 1.0f);
  // The wheel's local x of 1 under an unturned root at z = 10 gives (1, 0, 10).
  EXPECT_FLOAT_EQ(w->placeAtAwake.z, 10.0f);
  // A template without a builder is refused with an exception.
  EXPECT_THROW(instantiate(Prefab{}, scene(), {}, glm::quat(1, 0, 0, 0)), std::invalid_argument);
}

}  // namespace
