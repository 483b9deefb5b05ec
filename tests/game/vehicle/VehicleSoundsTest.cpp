// The player's car as it is heard, in the real gameplay scene: the engine's
// layers crossfaded by engine speed and load (with the gearbox's shifts), the
// wind by speed, the tyres by slip and the landing thump by impact.

#include <algorithm>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/GearboxTransmission.h"
#include "platform/vehicle_kit/RoadSounds.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/motors/EngineSound.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "support/EngineFixture.h"

namespace {

using engine::Key;

// Loads the gameplay scene with the chosen vehicle and hands each test the spawned car and its
// sound components. The constructor does all the driving up to that point, so a test begins with
// the car standing on its wheels and the keys live. Only the car itself is checked for null here;
// the components are looked up without a check.
class VehicleSounds : public testing_support::EngineFixture {
protected:
  // The statics are reset before the mode is chosen, and the mode, level and car are all set
  // before the scenes load. The default argument lets gtest, which builds fixtures without
  // arguments, use this class directly.
  explicit VehicleSounds(int vehicleNumber = 0) {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    GameConstant::selectedMode = 1;
    store().setInt("Selected_level", 2);  // no cutscene: the car is there after a second
    store().setInt("selectedCar", vehicleNumber);
    engine().loadSceneNow(scenes::kSplash);
    engine().loadSceneNow(scenes::kGameplay);
    run(1.5);
    car = VehicleMenu::VM->spawnedVehicle();
    // ASSERT macros cannot be used in a constructor, so a missing car is reported by throwing,
    // before the pointer is used below.
    if (!car) throw std::runtime_error("no car spawned");
    vehicle = car->getComponent<vehicle::VehicleRoot>();
    sound = car->getComponentInChildren<vehicle::EngineSound>();
    road = car->getComponent<vehicle::RoadSounds>();
    GamePlayScript_Handler::gph->controls->setActive(true);  // the driving controls read the keys
    run(1.0);  // settled on its wheels
  }
  // The mode set in the constructor is static and would otherwise outlive this fixture into the
  // next test in the process.
  ~VehicleSounds() override { GameConstant::resetStatics(); }

  engine::Input& input() { return engine().service<engine::Input>(); }
  /// Summed volumes of the under-load and the coasting layers.
  std::pair<float, float> onAndOff() const {
    float on = 0, off = 0;
    // The conditional yields the variable itself, not a copy, so the one += adds to either on or
    // off.
    for (const auto& layer : sound->layers) (layer.underLoad ? on : off) += layer.source->volume;
    return {on, off};
  }
  /// The engine speed (rpm) of the loudest layer.
  float loudestLayerRpm() const {
    // Needs at least one layer: with none, max_element returns the end iterator, which must not be
    // dereferenced. On a tie the earlier layer wins.
    const auto it = std::max_element(sound->layers.begin(), sound->layers.end(),
                                     [](const auto& a, const auto& b) { return a.source->volume < b.source->volume; });
    return it->rpm;
  }

  engine::GameObject* car = nullptr;
  vehicle::VehicleRoot* vehicle = nullptr;
  vehicle::EngineSound* sound = nullptr;
  vehicle::RoadSounds* road = nullptr;
};

TEST_F(VehicleSounds, TheEngineCrossfadesItsLayersBySpeedAndLoad) {
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->layers.size(), 8u);
  EXPECT_LT(vehicle->speed(), 0.5f) << "the premise: standing";
  // This is the layer's own stored rpm, not the engine's running speed, so it can be compared
  // exactly.
  EXPECT_EQ(loudestLayerRpm(), 1000.0f) << "idling: the lowest layer";
  const auto [idleOn, idleOff] = onAndOff();
  EXPECT_GT(idleOff, idleOn) << "no throttle: the coasting layers";

  input().pressKey(Key::Up);
  // The peak is kept frame by frame because an upshift drops the engine speed, and the last frame
  // may fall just after one.
  float highestRpm = 0;
  for (int i = 0; i < 5 * 60; ++i) {
    frames(1);
    highestRpm = std::max(highestRpm, sound->rpm01());
  }
  EXPECT_GT(vehicle->speed(), 10.0f) << "the premise: it drove off";
  const auto [pullOn, pullOff] = onAndOff();
  EXPECT_GT(sound->load(), 0.9f);
  EXPECT_GT(pullOn, pullOff * 3.0f) << "full throttle: the under-load layers";
  EXPECT_GT(highestRpm, 0.6f);
  // With eight layers and at most four playing, at least four must be stopped, not merely turned
  // down to zero.
  int playing = 0;
  for (const auto& layer : sound->layers) playing += layer.source->isPlaying() ? 1 : 0;
  EXPECT_LE(playing, 4) << "only the layers heard play: two speeds under load, at most two coasting";

  input().releaseKey(Key::Up);
  run(1.0);
  const auto [liftOn, liftOff] = onAndOff();
  EXPECT_GT(liftOff, liftOn * 3.0f) << "off the throttle: coasting";
}

TEST_F(VehicleSounds, AnUpshiftDropsTheEngineSpeed) {
  auto* gearbox = dynamic_cast<vehicle::GearboxTransmission*>(vehicle->transmission());
  ASSERT_NE(gearbox, nullptr) << "the first car has a gearbox";
  input().pressKey(Key::Up);
  int shifts = 0;
  for (int i = 0; i < 8 * 60 && shifts < 2; ++i) {
    // Gear and engine speed are read before the frame is stepped, so when the gear changes they
    // still hold the values from just before the shift.
    const int gear = gearbox->currentGear();
    const float before = sound->rpm01();
    frames(1);
    // Upshifts out of gear indices 0 and 1 are passed over; the first one counted leaves index 2.
    if (gearbox->currentGear() > gear && gear >= 2) {
      ++shifts;
      // The drop is measured 0.3 s after the shift: an engine at 0.85 before it must by then be
      // below 0.70.
      run(0.3);
      EXPECT_LT(sound->rpm01(), before - 0.15f) << "shift " << shifts << " from gear index " << gear;
    }
  }
  EXPECT_EQ(shifts, 2) << "the premise: it went up through the gears";
}

TEST_F(VehicleSounds, WindFollowsSpeedAndSkidsFollowSlip) {
  ASSERT_NE(road, nullptr);
  EXPECT_LT(road->windLevel(), 0.001f) << "standing: no wind";
  EXPECT_EQ(road->skidLevel(), 0.0f) << "standing: no skid";
  input().pressKey(Key::Up);
  run(2);
  const float slowWind = road->windLevel();
  run(3);
  EXPECT_GT(vehicle->speed(), 15.0f);
  EXPECT_GT(road->windLevel(), slowWind) << "faster, louder";
  EXPECT_GT(road->wind->volume, 0.0f);
  EXPECT_TRUE(road->wind->isPlaying());

  // A hand-brake turn at speed: the rear wheels slide.
  input().releaseKey(Key::Up);
  input().pressKey(Key::Space);
  input().pressKey(Key::Left);
  // The slide may peak and fade within the second, so the level is judged by its loudest frame,
  // while the source must still be playing at the end.
  float loudestSkid = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    loudestSkid = std::max(loudestSkid, road->skidLevel());
  }
  EXPECT_GT(loudestSkid, 0.2f);
  EXPECT_TRUE(road->skid->isPlaying());

  // Frozen behind a dialog, the car is silent but for its engine.
  engine().time().setTimeScale(GameConstant::kFrozenTimeScale);
  run(0.5);
  EXPECT_LT(road->wind->volume, 0.01f);
  EXPECT_LT(road->skid->volume, 0.01f);
}

TEST_F(VehicleSounds, ALandingThumpsByHowHardTheCarComesDown) {
  ASSERT_NE(road, nullptr);
  auto& body = *car->getComponent<engine::Rigidbody>();
  // The drops must stay in rising order, since each landing that is heard has to be louder than
  // the one heard before it.
  const struct {
    float drop;  ///< metres
    bool heard;
  } cases[] = {{0.05f, false}, {1.0f, true}, {5.0f, true}};
  float previousVolume = 0;
  for (const auto& c : cases) {
    const int before = road->landings();
    car->transform().setPosition(car->transform().position() + glm::vec3(0, c.drop, 0));
    // Starting each drop from rest leaves the height to set the impact: in free fall, 5 m lands
    // about 2.2 times as fast as 1 m, the square root of 5.
    body.setVelocity(glm::vec3(0));
    std::size_t thumps = 0;
    for (int i = 0; i < 150; ++i) {
      frames(1);
      // Keeping the highest count means a thump that has ended before the wait is over is still
      // seen.
      thumps = std::max(thumps, road->landing->oneShotCount());
    }
    EXPECT_EQ(thumps > 0, c.heard) << "the thump's clip played: " << c.drop << " m";
    ASSERT_FALSE(vehicle->airborne()) << "the premise: it came down";
    // The count must rise by exactly one, so a bounce on touch-down that registered as a second
    // landing would fail here.
    EXPECT_EQ(road->landings() - before, c.heard ? 1 : 0) << c.drop << " m";
    if (c.heard) {
      EXPECT_GT(road->lastLandingVolume(), previousVolume) << "a higher drop, a harder thump: " << c.drop << " m";
      previousVolume = road->lastLandingVolume();
    }
  }
}

/// The hover racer (vehicle 6): no wheels and no gearbox, a turbine instead of pistons.
class HoverSounds : public VehicleSounds {
protected:
  HoverSounds() : VehicleSounds(6) {}
};

TEST_F(HoverSounds, TheTurbineRisesWithTheThrottleAndHasNoTyresToSqueal) {
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->layers.size(), 2u) << "one turbine, pushing and idling";
  EXPECT_EQ(road->skid, nullptr) << "no tyres";
  // Layer 0 is the pushing one and layer 1 the idling one, as the last check relies on. The pitch
  // is taken before the key goes down, so a resting pitch of 0.5 would have to pass 0.6.
  const float idlePitch = sound->layers[0].source->pitch;
  input().pressKey(Key::Up);
  run(4);
  EXPECT_GT(vehicle->speed(), 5.0f) << "the premise: it flew off";
  EXPECT_GT(sound->layers[0].source->pitch, idlePitch * 1.2f) << "the whine rises";
  EXPECT_GT(sound->layers[0].source->volume, sound->layers[1].source->volume) << "pushing, not idling";
}

}  // namespace
