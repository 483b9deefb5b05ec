#pragma once
// What a car sounds like apart from its engine: tyres squealing by how much
// they slide, the wind by how fast the car goes, and a thump on landing by
// how hard it comes down. Sits on the car (or below it) with three audio
// sources of its own: two loops and one for the thump.
//
//   skid:    volume = skidVolume x the slip of the most sliding wheel on the
//            ground, from slipFrom (silent) to 1 (full), once the car moves
//            faster than skidSpeedFrom; pitch rises a little with speed.
//   wind:    volume = windVolume x (speed / windFullSpeed) squared, capped at
//            windVolume; pitch 0.8 .. 1.3 with speed.
//   landing: after at least minAirSeconds airborne (no wheel, or a hover
//            car's pads, on the ground), the first physics step that touches
//            down plays the thump's clip once, at
//            landingVolume x the downward speed just before touching down /
//            landingFullSpeed (capped at 1); a hop slower than
//            landingFromSpeed makes no sound.
// Both loops ease to their volume (so a wheel that skips does not click),
// play only while they are heard, and fall silent while the game is frozen
// behind a dialog: a car standing still in time has no wind.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/audio/AudioSource.h"

namespace vehicle {

class VehicleRoot;

class RoadSounds : public engine::Component {
public:
  engine::Ref<engine::AudioSource> skid;
  engine::Ref<engine::AudioSource> wind;
  engine::Ref<engine::AudioSource> landing;

  float skidVolume = 0.7f;
  float slipFrom = 0.2f;           ///< wheel slip 0..1 where the squeal starts
  float skidSpeedFrom = 2.0f;      ///< metres per second
  float windVolume = 0.45f;
  float windFullSpeed = 45.0f;     ///< metres per second
  float landingVolume = 1.0f;
  float minAirSeconds = 0.25f;     ///< game seconds in the air before a landing counts
  float landingFromSpeed = 2.0f;   ///< metres per second down, the softest landing heard
  float landingFullSpeed = 12.0f;  ///< metres per second down, the hardest
  float easeRate = 12.0f;          ///< per second

  /// The target volumes of this frame, before easing.
  float skidLevel() const { return skidLevel_; }
  float windLevel() const { return windLevel_; }
  /// Every landing heard so far, and the volume of the last.
  int landings() const { return landings_; }
  float lastLandingVolume() const { return lastLandingVolume_; }

  void start() override;
  void fixedUpdate() override;
  void update() override;

private:
  void follow(engine::AudioSource& source, float target, float dt);

  engine::Ref<VehicleRoot> vehicle_;
  float airSeconds_ = 0.0f;
  float fallSpeed_ = 0.0f;  ///< metres per second down, last step in the air
  float skidLevel_ = 0.0f;
  float windLevel_ = 0.0f;
  int landings_ = 0;
  float lastLandingVolume_ = 0.0f;
};

}  // namespace vehicle
