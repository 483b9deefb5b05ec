// The vehicle kit on flat ground and in the air: driving, braking, reversing,
// steering, ramps, triggers, kinematic stops, floating, the AI follower and
// the motor's engine sound.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "TestCar.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/ConvexMeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/AiFollower.h"
#include "platform/vehicle_kit/ContinuousTransmission.h"
#include "platform/vehicle_kit/GearboxTransmission.h"
#include "platform/vehicle_kit/OnScreenInput.h"
#include "platform/vehicle_kit/SteeringPresetSwitcher.h"
#include "platform/vehicle_kit/TouchInputReader.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::TestCar;

namespace {

// Builds a car on flat ground in the fixture's scene, writes inputs to its VehicleRoot, lets
// simulated time pass with run (seconds) or frames (a count), then checks speed, position, wheel
// state and sound. Driving settles one car in its constructor, while Transmissions builds its car
// inside the test because the transmission has to go in through makeCar's callback. Inputs stay
// set until a test overwrites them, so many steps rely on a pedal pressed earlier. Thresholds are
// mostly loose bounds rather than exact physics results.
struct TriggerLog : Component {
  std::vector<std::string> events;
  void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
  void onTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
};

// GoogleTest constructs a new fixture for each TEST_F, so each one starts with its own settled car
// near the origin, facing +z, and nothing carries over between tests.
class Driving : public testing_support::EngineFixture {
protected:
  Driving() {
    testing_support::flatGround(scene());
    car = testing_support::makeCar(scene(), {0, 0, 0});
    run(0.5);  // settle on the springs
  }
  vehicle::VehicleRoot& v() { return *car.vehicle; }
  // Returned by value, so a stored result is a snapshot that does not follow the car.
  glm::vec3 pos() { return car.root->transform().position(); }
  // Writes all three inputs on each call: leaving out steer straightens the wheels. The handbrake
  // and the boost are not touched.
  void pedals(float throttle, float brake, float steer = 0.0f) {
    v().throttleInput = throttle;
    v().brakeInput = brake;
    v().steerInput = steer;
  }

  TestCar car;
};

// None adds no transmission component and leaves the car as makeCar builds it.
enum class Box { None, Gearbox, Continuous };

class Transmissions : public testing_support::EngineFixture, public ::testing::WithParamInterface<Box> {};

TEST_P(Transmissions, AcceleratesStopsUnderBrakeAndReversesOnlyWithBrakeIsReverse) {
  testing_support::flatGround(scene());
  TestCar car = testing_support::makeCar(scene(), {0, 0, 0}, "Car", [](GameObject& root) {
    if (GetParam() == Box::Gearbox) root.addComponent<vehicle::GearboxTransmission>();
    if (GetParam() == Box::Continuous) root.addComponent<vehicle::ContinuousTransmission>();
  });
  vehicle::VehicleRoot& v = *car.vehicle;
  // Null for None and Continuous, so the gear checks below run only for the gearbox.
  auto* gearbox = car.root->getComponent<vehicle::GearboxTransmission>();
  auto z = [&] { return car.root->transform().position().z; };
  run(0.5);

  v.throttleInput = 1;
  run(3.0);
  EXPECT_GT(v.forwardSpeed(), 8.0f);
  EXPECT_GT(z(), 8.0f);
  EXPECT_NEAR(car.root->transform().position().x, 0.0f, 0.2f);
  if (gearbox) {
    EXPECT_GE(gearbox->currentGear(), 3);  // shifted up from first (index 2)
  }

  v.throttleInput = 0;
  v.brakeInput = 1;
  run(3.0);
  EXPECT_LT(v.speed(), 0.2f);
  // Reference point for two checks: the car must hold within 5 cm of it now, and back more than 2
  // m away from it later.
  const float stoppedAt = z();
  run(1.0);  // brake still held: stays put
  EXPECT_NEAR(z(), stoppedAt, 0.05f);
  EXPECT_FALSE(v.reversing());

  // The brake is still fully pressed, so setting this flag is the only change that turns holding
  // still into reversing.
  v.brakeIsReverse = true;
  run(2.0);
  EXPECT_TRUE(v.reversing());
  EXPECT_LT(v.forwardSpeed(), -3.0f);
  EXPECT_LT(z(), stoppedAt - 2.0f);
  if (gearbox) {
    EXPECT_EQ(gearbox->currentGear(), 0);
  }

  // The throttle brakes the backing car, then drives it forward.
  v.brakeInput = 0;
  // brakeIsReverse is still on. Three seconds must cover stopping from more than 3 m/s backwards
  // and then passing 2 m/s forwards.
  v.throttleInput = 1;
  run(3.0);
  EXPECT_FALSE(v.reversing());
  EXPECT_GT(v.forwardSpeed(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, Transmissions, ::testing::Values(Box::None, Box::Gearbox, Box::Continuous));

TEST_F(Driving, TurnsWithSteeringAndPosesItsWheels) {
  pedals(0.6f, 0);
  run(2.0);
  const float spinBefore = car.wheels[2]->spinAngle();
  pedals(0.6f, 0, 1.0f);  // full right
  run(0.1);
  EXPECT_NE(car.wheels[2]->spinAngle(), spinBefore);
  run(1.9);
  // With +z as the starting direction, x above 0.3 means the nose has swung at least about 17
  // degrees to the right.
  const glm::vec3 heading = car.root->transform().forward();
  EXPECT_GT(heading.x, 0.3f);
  EXPECT_GT(pos().x, 1.0f);

  EXPECT_GT(car.wheels[0]->steerAngle(), 15.0f);
  EXPECT_EQ(car.wheels[2]->steerAngle(), 0.0f);
  // The wheel objects are posed: at their centre, turned with the steering
  // (steered right, the axle's outer end swings back).
  const Transform& fl = car.wheels[0]->transform();
  const Transform& root = car.root->transform();
  EXPECT_LT(glm::length(fl.position() - root.transformPoint(car.wheels[0]->localCentre())), 1e-3f);
  // For a wheel steered right by angle a, this dot product is about -sin(a). The 15 degrees
  // required above give -0.259, which just clears the -0.25 limit.
  EXPECT_LT(glm::dot(fl.rotation() * glm::vec3(1, 0, 0), root.forward()), -0.25f);
  EXPECT_TRUE(car.wheels[0]->grounded());

  // Crab steering turns the rear wheels too.
  car.root->addComponent<vehicle::SteeringPresetSwitcher>().setPreset(2);
  run(0.2);
  EXPECT_GT(car.wheels[2]->steerAngle(), 15.0f);
}

TEST_F(Driving, LeavesARampAirborneAndLandsOnItsWheels) {
  // A wedge rising 2.5 m over 10 m, from z = 20.
  GameObject& ramp = object("Ramp");
  ramp.transform().setPosition({0, 0, 20});
  ramp.addComponent<ConvexMeshCollider>().setPoints(
      {{-5, 0, 0}, {5, 0, 0}, {-5, 0, 10}, {5, 0, 10}, {-5, 2.5f, 10}, {5, 2.5f, 10}});
  // Starting at 20 m/s brings the ramp about a second away. The 14 degree slope turns that into
  // roughly 4.9 m/s upwards, and from a 2.5 m edge this gives some 1.3 s of flight, well over the
  // 0.8 s asked for.
  v().body().setVelocity({0, 0, 20});
  pedals(0.3f, 0);
  float airTime = 0.0f;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    // Adds up every airborne frame, so small hops after the landing count as well.
    if (v().airborne()) airTime += time().deltaTime();
  }
  EXPECT_GT(airTime, 0.8f);
  EXPECT_GT(pos().z, 50.0f);
  EXPECT_EQ(v().groundedWheelCount(), 4);
  EXPECT_GT(car.root->transform().up().y, 0.95f);
}

TEST_F(Driving, DrivingThroughATriggerGivesOneEnterAndOneExitAndADisabledOneNothing) {
  // Makes a trigger box standing on the ground (y 0 to 3) and reaching 1 m before and behind z,
  // with a log on the same object to receive its events.
  auto volume = [&](const char* name, float z) -> TriggerLog& {
    GameObject& go = object(name);
    go.transform().setPosition({0, 1.5f, z});
    auto& box = go.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize({8, 3, 2});
    return go.addComponent<TriggerLog>();
  };
  TriggerLog& open = volume("Open", 20);
  TriggerLog& closed = volume("Closed", 40);
  // Only the collider is switched off; the log beside it stays enabled, so an empty log means the
  // collider raised no events.
  closed.gameObject().getComponent<BoxCollider>()->setEnabled(false);
  auto& carLog = car.root->addComponent<TriggerLog>();
  v().body().setVelocity({0, 0, 15});
  pedals(0.5f, 0);
  run(4.0);
  // The car must have passed the closed volume at z = 40, otherwise its empty log would prove
  // nothing.
  ASSERT_GT(pos().z, 50.0f);
  EXPECT_EQ(open.events, (std::vector<std::string>{"enter Car", "exit Car"}));
  EXPECT_TRUE(closed.events.empty());
  EXPECT_EQ(carLog.events, (std::vector<std::string>{"enter Open", "exit Open"}));
}

TEST_F(Driving, KinematicCarStaysWhereItIsUntilMadeDynamicAgain) {
  pedals(1, 0);
  run(1.0);
  // Full throttle stays on while the body is kinematic, so the exact position match shows that the
  // drive cannot move it.
  v().body().setKinematic(true);
  const glm::vec3 held = pos();
  run(1.0);
  EXPECT_EQ(pos(), held);
  EXPECT_EQ(v().speed(), 0.0f);

  v().body().setKinematic(false);
  run(1.0);
  EXPECT_GT(v().forwardSpeed(), 2.0f);
  EXPECT_TRUE(std::isfinite(pos().z));
}

TEST_F(Driving, HittingAWallIsACrashAndDrivingIsNot) {
  GameObject& wall = object("Wall");
  wall.transform().setPosition({0, 1.5f, 40});
  wall.addComponent<BoxCollider>().setSize({20, 3, 1});
  pedals(1, 0, 0.2f);
  bool crashed = false;
  for (int i = 0; i < 120; ++i) {  // weaving up to speed: no crash
    pedals(1, 0, i % 60 < 30 ? 0.2f : -0.2f);
    frames(1);
    // Latches the flag frame by frame, so a crash that ends before the loop does is still caught.
    crashed = crashed || v().crashing();
  }
  EXPECT_FALSE(crashed);
  pedals(0, 0);
  v().body().setVelocity({0, 0, 15});
  // Keeps the settled height and faces the car along +z. The wall's near face is at z = 39.5, so
  // 9.5 m at 15 m/s takes about 0.6 s and the hit falls inside the next second.
  car.root->transform().setPositionAndRotation({0, pos().y, 30}, glm::quat(1, 0, 0, 0));
  run(1.0);
  EXPECT_TRUE(v().crashing());
  EXPECT_LT(v().speed(), 5.0f);
  run(1.5);
  EXPECT_FALSE(v().crashing());  // the crash state lasts handling.crashTime
}

TEST_F(Driving, ConstantForceFloatsTheCar) {
  auto& lift = car.root->addComponent<ConstantForce>();
  // 1.2 times the weight leaves a net upward pull of 0.2 g, about 2 m/s². From rest that lifts the
  // car nearly 4 m in two seconds, against the 2 m checked.
  lift.force = {0, 1.2f * v().handling.mass * 9.81f, 0};
  run(1.0);
  EXPECT_LT(pos().y, 0.4f);  // off by default
  lift.setEnabled(true);
  run(2.0);
  EXPECT_GT(pos().y, 2.0f);
  EXPECT_TRUE(v().airborne());
}

TEST_F(Driving, TouchReaderCopiesTheOnScreenControlsAndSteersByTiltWhenAsked) {
  auto& controls = object("Controls").addComponent<vehicle::OnScreenInput>();
  controls.throttle = 0.7f;
  controls.brake = 0.2f;
  controls.steering = -0.5f;
  controls.ebrake = 1.0f;
  controls.boost = true;
  auto& reader = car.root->addComponent<vehicle::TouchInputReader>();
  frames(2);
  EXPECT_EQ(v().throttleInput, 0.7f);
  EXPECT_EQ(v().brakeInput, 0.2f);
  EXPECT_EQ(v().steerInput, -0.5f);
  EXPECT_EQ(v().ebrakeInput, 1.0f);
  EXPECT_TRUE(v().boostButton);

  reader.useAccelerometer = true;
  engine().service<Input>().setAcceleration({0.3f, 0.0f, -1.0f});  // tilted to the right
  frames(2);
  // The on-screen steering is still -0.5, so this value shows that tilt replaces it. The dead zone
  // is subtracted from the tilt before scaling, so steering grows from zero at its edge.
  EXPECT_FLOAT_EQ(v().steerInput, (0.3f - reader.tiltDeadZone) * reader.tiltSteering);
}

TEST_F(Driving, AiFollowerDrivesToItsTargetAndStopsThere) {
  GameObject& goal = object("Goal");
  goal.transform().setPosition({15, 0, 30});  // ahead and to the right
  auto& ai = car.root->addComponent<vehicle::AiFollower>();
  ai.target = goal.transform();
  run(10.0);
  const glm::vec3 gap = goal.transform().position() - pos();
  // Distance is measured on the ground plane, so the car's ride height does not count.
  EXPECT_LT(glm::length(glm::vec2(gap.x, gap.z)), ai.stopDistance + 3.0f);
  EXPECT_LT(v().speed(), 1.0f);
}

TEST_F(Driving, MotorLoadDrivesTheEngineSoundAndIgnitionOffSilencesIt) {
  // The motor finds its sound at start: build a car with one.
  GameObject& noisy = testing_support::makeCar(scene(), {10, 0, 0}, "Noisy").root->transform().gameObject();
  auto& sound = noisy.addComponent<AudioSource>();
  auto& motor = *noisy.getComponent<vehicle::GasMotor>();
  auto& vehicle = *noisy.getComponent<vehicle::VehicleRoot>();
  motor.minPitch = 0.8f;
  motor.maxPitch = 1.8f;
  frames(1);
  EXPECT_FLOAT_EQ(sound.pitch, 0.8f);

  vehicle.throttleInput = 1.0f;
  run(2.0);
  EXPECT_GT(motor.targetPitch, 0.3f);
  // The pitch range is 1.0 wide, so passing 1.1 means the sound has climbed more than 30 percent
  // of the way from minPitch to maxPitch.
  EXPECT_GT(sound.pitch, 0.8f + 0.3f);
  EXPECT_LE(sound.pitch, 1.8f);
  EXPECT_GT(sound.volume, 0.5f);

  // The throttle stays at 1, so the loss of speed measured below comes from the ignition and not
  // from a released pedal.
  motor.ignition = false;
  run(1.0);
  EXPECT_EQ(motor.targetPitch, 0.0f);
  EXPECT_FALSE(sound.enabled());
  const float coasting = vehicle.forwardSpeed();
  run(1.0);
  EXPECT_LT(vehicle.forwardSpeed(), coasting);  // no drive with the engine off
}

TEST_F(Driving, HoldingTheBoostGainsMoreSpeedOverTheSameSeconds) {
  TestCar other = testing_support::makeCar(scene(), {10, 0, 0}, "Boosted");
  // Lets the second car settle too before either one gets throttle, so both start the comparison
  // from rest.
  run(0.5);
  pedals(1, 0);
  other.vehicle->throttleInput = 1;
  other.vehicle->boostButton = true;
  run(3.0);
  // The boost must still be burning at the end; had it run out, the speed ratio below would
  // measure something else.
  ASSERT_TRUE(other.motor->boosting);
  EXPECT_FALSE(car.motor->boosting);
  const float ratio = other.vehicle->forwardSpeed() / v().forwardSpeed();
  // 1 + the curve, which runs from 0.1 at rest toward 0.2 at 50 m/s.
  EXPECT_GT(ratio, 1.08f);
  EXPECT_LT(ratio, 1.2f);
  EXPECT_GT(other.root->transform().position().z, pos().z + 1.0f);
}

}  // namespace
