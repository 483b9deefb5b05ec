/*
 * Builds the player's car from a numbered prefab, wires the camera, driving aids and dashboard to
 * it, and then mirrors its state on screen. `update` copies the three toggles into `autoShift`,
 * `assist` and `stuntMode` every frame, and `SpawnVehicle` configures the new car from those
 * copies. `SpawnVehicle` also fills the references that the control, boost and chase methods work
 * through, so those methods need it to have run first. Until it sets `vp`, `update` stops after
 * the toggles and the chase cooldown.
 */
#include "game/vehicle/VehicleMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/vehicle/Motor.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle_kit/AiFollower.h"
#include "platform/vehicle_kit/DrivingAssist.h"
#include "platform/vehicle_kit/FlipControl.h"
#include "platform/vehicle_kit/TouchInputReader.h"

namespace {
/// Metres per second to miles per hour.
constexpr double kMph = 2.23694;
/// Seconds the last stunt's name stays after the stunt.
constexpr float kStuntTextHold = 2;
}  // namespace

void VehicleMenu::awake() { VM = this; }

std::string VehicleMenu::formatThousands(double value) {
  // llround has no answer for NaN or a value past long long, and the
  // magnitude of the lowest long long does not fit one.
  constexpr double kMax = static_cast<double>(std::numeric_limits<long long>::max());
  if (std::isnan(value)) value = 0;
  // As a double, `kMax` rounds up to 2^63, so `>=` catches the values llround could not return.
  // The negative bound is minus the maximum, which keeps `-n` below representable.
  const long long n = value >= kMax    ? std::numeric_limits<long long>::max()
                      : value <= -kMax ? -std::numeric_limits<long long>::max()
                                       : std::llround(value);
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: for 12345 that is
    // at i = 2 with 3 left, giving "12,345".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

void VehicleMenu::SpawnVehicle(int vehicleNumber) {
  // `at` throws std::out_of_range for a number with no prefab; a negative one becomes a huge index
  // and throws too.
  const engine::Prefab& prefab = vehicles.at(static_cast<std::size_t>(vehicleNumber));
  // The spawn point's local values are taken as world values.
  engine::Transform& spawn = *GamePlayScript_Handler::gph->currentArchitecture->spawnPoint;
  engine::GameObject& copy =
      engine::instantiate(prefab, gameObject().scene(), spawn.localPosition(), spawn.localRotation());
  newVehicle = copy;
  const glm::vec3 at = copy.transform().position();
  spdlog::info("Vehicle {} ({}) spawned at ({:.1f}, {:.1f}, {:.1f})", vehicleNumber, copy.name(), at.x, at.y, at.z);

  cam->target = copy.transform();
  cam->initialize();

  vp = copy.getComponent<vehicle::VehicleRoot>();

  trans = copy.getComponentInChildren<vehicle::Transmission>(true);
  if (trans) {
    trans->automatic = autoShift;
    vp->brakeIsReverse = autoShift;
    // The kind of transmission decides which reference is set, and with it whether `update` shows
    // a gear or a ratio.
    if (auto* g = dynamic_cast<vehicle::GearboxTransmission*>(trans.get())) {
      gearbox = g;
    } else if (auto* c = dynamic_cast<vehicle::ContinuousTransmission*>(trans.get())) {
      varTrans = c;
      // Without automatic shifting a continuously variable car could not back up.
      if (!autoShift) vp->brakeIsReverse = true;
    }
  }

  if (auto* a = copy.getComponent<vehicle::DrivingAssist>()) a->setEnabled(assist);

  auto* flip = copy.getComponent<vehicle::FlipControl>();
  auto* detector = copy.getComponent<vehicle::StuntDetector>();
  if (flip && detector) {
    // With assist on, stunt mode gives flip power and no rotation correction, and normal mode the
    // reverse. With assist off both are zero.
    flip->flipPower = stuntMode && assist ? glm::vec3(10, 10, -10) : glm::vec3(0);
    flip->rotationCorrection = !stuntMode && assist ? glm::vec3(5, 1, 10) : glm::vec3(0);
    flip->stopFlip = assist;
    stunter = detector;
    // Starting from the detector's present count keeps `update` from announcing earlier awards as
    // new.
    shownAwards_ = detector->awards();
  }

  engine_ = copy.getComponentInChildren<Motor>(true);
  propertySetter = copy.getComponent<vehicle::SteeringPresetSwitcher>();

  stuntText->gameObject().setActive(stuntMode);
  scoreText->gameObject().setActive(stuntMode);
}

void VehicleMenu::AddBoost(float val) { engine_->boost += val; }

void VehicleMenu::setAccelerometer(bool on) {
  vp->gameObject().getComponentInChildren<vehicle::TouchInputReader>(true)->useAccelerometer = on;
}

bool VehicleMenu::accelerometer() const {
  return vp->gameObject().getComponentInChildren<vehicle::TouchInputReader>(true)->useAccelerometer;
}

void VehicleMenu::ArrowControl() {
  setAccelerometer(false);
  ControlButtons->setActive(true);
  ControlTilt->setActive(false);
  arrowLite->setActive(true);
  tiltLite->setActive(false);
}

void VehicleMenu::TiltControl() {
  setAccelerometer(true);
  ControlButtons->setActive(false);
  ControlTilt->setActive(true);
  arrowLite->setActive(false);
  tiltLite->setActive(true);
}

void VehicleMenu::ChangeControls() {
  // Read before the switch: the old tilt state is also the new visibility of the arrow buttons.
  const bool wasTilt = accelerometer();
  setAccelerometer(!wasTilt);
  ControlButtons->setActive(wasTilt);
  ControlTilt->setActive(!wasTilt);
}

void VehicleMenu::SpawnChaseVehicle() { spawnChase(chaseVehicle); }
void VehicleMenu::SpawnChaseVehicleDamage() { spawnChase(chaseVehicleDamage); }

void VehicleMenu::spawnChase(const engine::Prefab& prefab) {
  // Both chase prefabs share this one-second cooldown. `update` clamps it at exactly 0, so the
  // equality test works.
  if (chaseCarSpawnTime != 0) return;
  chaseCarSpawnTime = 1;
  // `spawnRot` is a direction, not angles; it may have any length but zero, since it is
  // normalized.
  const glm::quat facing = glm::quatLookAtLH(glm::normalize(spawnRot), glm::vec3(0, 1, 0));
  engine::GameObject& copy = engine::instantiate(prefab, gameObject().scene(), spawnPoint, facing);
  copy.getComponentInChildren<vehicle::AiFollower>(true)->target = newVehicle->transform();
}

void VehicleMenu::update() {
  autoShift = autoShiftToggle->isOn();
  assist = assistToggle->isOn();
  stuntMode = stuntToggle->isOn();
  const float dt = engine().time().deltaTime();
  chaseCarSpawnTime = std::max(0.0f, chaseCarSpawnTime - dt);
  if (!vp) return;

  // The texts are formatted only when what they show changes: most frames
  // (and every headless one) the numbers on the dashboard stay the same.
  char buffer[64];
  const double mph = std::nearbyint(vp->speed() * kMph);  // the number "%.0f" prints
  // The shown value starts as NaN, which equals nothing, so the first pass writes. The suffix test
  // rewrites the text if something else has replaced it.
  if (!sameShown(mph, shownMph_) || !speedText->text.ends_with(" MPH")) {
    std::snprintf(buffer, sizeof buffer, "%.0f MPH", mph);
    speedText->text = buffer;
    shownMph_ = mph;
  }

  if (trans) {
    if (gearbox) {
      const int g = gearbox->currentGear();
      if (g != shownGear_ || !gearText->text.starts_with("Gear: ")) {
        // Gear indices start at reverse: 0 shows R, 1 shows N, and 2 shows 1.
        gearText->text = "Gear: " + (g == 0 ? std::string("R") : g == 1 ? std::string("N") : std::to_string(g - 1));
        shownGear_ = g;
      }
    } else if (varTrans) {
      const double ratio = varTrans->currentRatio();
      if (!sameShown(ratio, shownRatio_) || !gearText->text.starts_with("Ratio: ")) {
        std::snprintf(buffer, sizeof buffer, "Ratio: %.2f", ratio);
        gearText->text = buffer;
        shownRatio_ = ratio;
      }
    }
  }

  if (engine_) {
    rpmMeter->setValue(engine_->targetPitch);
    // A motor with no gauge capacity would divide by zero here.
    if (engine_->maxBoost > 0) boostMeter->setFillAmount(engine_->boost / engine_->maxBoost);
  }

  if (stuntMode && stunter) {
    // A new award is tested first, so its name wins over a stunt still in progress in that frame.
    if (stunter->awards() != shownAwards_) {
      // A stunt just scored (a landing, a drift, a near miss): its name and points, held a moment.
      shownAwards_ = stunter->awards();
      stuntText->text = stunter->lastAward();
      stuntEndTime = kStuntTextHold;
    } else if (stunter->stuntText().empty()) {
      // The hold runs down only while no stunt is in progress: from 2, frames of 0.5 s clear the
      // text on the fourth.
      stuntEndTime = std::max(0.0f, stuntEndTime - dt);
      if (stuntEndTime == 0) stuntText->text.clear();
    } else {
      stuntEndTime = kStuntTextHold;
      stuntText->text = stunter->stuntText();
    }
    const double score = stunter->score();
    if (!sameShown(score, shownScore_)) {
      scoreText->text = "Score: " + formatThousands(score);
      shownScore_ = score;
    }
  }

  if (propertySetter) {
    const int p = propertySetter->preset();
    propertySetterText->text = p == 0 ? "Normal Steering" : p == 1 ? "Skid Steering" : "Crab Steering";
  }
}
