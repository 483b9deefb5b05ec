#pragma once
// The engine's voice: looping recordings of the engine at a few engine
// speeds, each under load (throttle open) and off load (coasting), played
// together and crossfaded by how fast the engine turns and how hard it
// works, instead of one loop pitched up and down. A layer is pitched only
// between its neighbours' speeds, so no speed sounds stretched.
//
// Every frame:
//   rpm  = the transmission's engine speed (so the gear counts: it drops on
//          each upshift); in the air, or with no transmission, the motor's
//          free-revving load; eased at rpmRate per second;
//   load = the pedal that drives (the whole of it while boosting), 0 with
//          the engine off or dead; eased at loadRate per second;
//   each layer's volume = volume x an equal-power weight by rpm between the
//          two nearest layer speeds x sqrt(load) (under-load layers) or
//          sqrt(1 - load) (coasting ones); its pitch = engine rpm / its
//          own rpm, with the motor's damage wobble.
// A layer that falls silent is paused rather than left running at volume
// 0; a stopped engine (no ignition, no health) silences every layer.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/audio/AudioSource.h"

class Motor;

namespace vehicle {

class VehicleRoot;

class EngineSound : public engine::Component {
public:
  struct Layer {
    engine::Ref<engine::AudioSource> source;  ///< a looping clip of the engine at `rpm`
    float rpm = 1000.0f;                      ///< revolutions per minute it was made at
    bool underLoad = true;                    ///< throttle open (true) or coasting
  };
  /// Ordered by rpm; an under-load and a coasting layer may share one.
  std::vector<Layer> layers;
  float idleRpm = 900.0f;      ///< revolutions per minute at engine speed 0
  float redlineRpm = 6800.0f;  ///< at engine speed 1
  float volume = 0.6f;         ///< 0..1, the whole engine at full weight
  float rpmRate = 12.0f;       ///< easing of the engine speed, per second
  float loadRate = 8.0f;       ///< easing of the load, per second

  /// Engine speed 0 (idle) .. 1 (red line) and load 0..1, as heard now.
  float rpm01() const { return rpm_; }
  float load() const { return load_; }

  void start() override;
  void update() override;
  void onDisable() override;

private:
  float rpmTarget(const VehicleRoot& vehicle, const Motor& motor) const;

  engine::Ref<VehicleRoot> vehicle_;
  engine::Ref<Motor> motor_;
  float rpm_ = 0.0f;
  float load_ = 0.0f;
};

}  // namespace vehicle
