#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <spdlog/spdlog.h>

#include "game/autopilot/DrivingLine.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/track/FinishLineHandler.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/OnScreenInput.h"

namespace autopilot {
namespace {

/// A person takes a moment to read a dialog before pressing anything.
constexpr double kReactionSeconds = 0.4;
/// Real seconds an interstitial is looked at before it is closed.
constexpr double kInterstitialSeconds = 1.5;
/// Real seconds the "Reward earned" card of a watched video is read before it
/// is closed; the reward takes effect then.
constexpr double kRewardCardSeconds = 0.8;
/// Real seconds the results stay up before they are read: the count-up and
/// the stars are done by then.
constexpr double kResultsSettle = 2.8;
/// Metres off the line past which the car is taken to have been moved
/// (a revive) and the line is searched again from its start.
constexpr float kLostDistance = 25.0f;
/// The named input that rights an overturned car.
constexpr const char* kResetButton = "Reset Rotation";
/// Real seconds on its side or roof before the car is put back on its wheels.
constexpr double kOverturnedSeconds = 1.0;
/// Steering angle, radians, that asks for full lock.
constexpr float kFullLock = 0.45f;

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

float angleBetween(glm::vec2 a, glm::vec2 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-4f || lb < 1e-4f) return 0.0f;
  const glm::vec2 na = a / la, nb = b / lb;
  return std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f));
}

/// The fastest the car may go now, metres per second, so that it can still
/// brake for every corner of the line ahead. A corner's radius is judged from
/// how far the line turns within a short stretch, so a smooth curve drawn
/// with many points and one sharp corner of a polyline read alike.
float cornerSpeed(const std::vector<glm::vec3>& w, std::size_t segment, glm::vec2 p) {
  constexpr float kLookAhead = 90;  // metres of line searched for corners
  constexpr float kStretch = 30;    // metres over which a turn is added up
  constexpr float kGrip = 6;        // m/s^2 the car corners at without sliding
  constexpr float kBraking = 5;     // m/s^2 it slows at
  constexpr float kMinCorner = 10, kNoCorner = 1e6f;
  float best = kNoCorner;
  float toCorner = glm::length(flat(w[segment]) - p);
  for (std::size_t k = segment; k + 1 < w.size() && toCorner < kLookAhead; ++k) {
    float turn = 0, along = 0;
    for (std::size_t j = k; j + 1 < w.size() && along <= kStretch; ++j) {
      turn += angleBetween(flat(w[j]) - flat(w[j - 1]), flat(w[j + 1]) - flat(w[j]));
      along += glm::length(flat(w[j + 1]) - flat(w[j]));
    }
    if (turn > glm::radians(10.0f)) {
      const float radius = kStretch / turn;
      const float corner = std::max(kMinCorner, std::sqrt(kGrip * radius));
      best = std::min(best, std::sqrt(corner * corner + 2 * kBraking * toCorner));
    }
    toCorner += glm::length(flat(w[k + 1]) - flat(w[k]));
  }
  return best;
}

struct Projection {
  float along = 0;  ///< 0..1 along the segment
  float distance = 0;
  glm::vec2 point{0.0f};
};

Projection project(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  Projection r;
  r.along = len2 > 0 ? glm::dot(p - a, ab) / len2 : 1.0f;
  const float t = std::clamp(r.along, 0.0f, 1.0f);
  r.point = a + ab * t;
  r.distance = glm::length(p - r.point);
  return r;
}

/// Closes the full-screen ad with its own close control, as a player does
/// (so a recording of the run has the press to give back).
void pressClose(ads::AdMediationService& ads, const char* what) {
  if (engine::Button* close = ads.closeControl(); close && close->click()) {
    spdlog::info("Autopilot closed the {}", what);
  } else if (std::string(what) == "interstitial") {
    ads.closeInterstitial();
  } else {
    ads.closeRewardedVideo();
  }
}

}  // namespace

namespace {

/// A text as it reads, without its markup ("<b>GOLD MEDAL</b>").
std::string plainText(const std::string& text) {
  std::string out;
  bool inTag = false;
  for (const char ch : text) {
    if (ch == '<') inTag = true;
    else if (ch == '>') inTag = false;
    else if (!inTag) out += ch;
  }
  return out;
}

}  // namespace

std::string LevelResult::line() const {
  return fmt::format("Autopilot result: level {}, mode {}, {}, time left {:.1f} s, stars {}{}, coins {}{}", level, mode,
                     result, timeLeft, stars, attempts.empty() ? "" : " (" + attempts + ")", coins.empty() ? "-" : coins,
                     medal.empty() ? "" : "; " + medal + (timeLine.empty() ? "" : "; " + timeLine) + "; " + runLine);
}

void Autopilot::engage(AutopilotOptions options) {
  options_ = options;
  engaged_ = true;
  spdlog::info("Autopilot engaged ({} the videos{})", options_.watchVideos ? "watching" : "declining",
               options_.fallOffOnce ? ", falling off once" : "");
}

void Autopilot::disengage() {
  if (engaged_ && VehicleMenu::VM) {
    if (auto* input = VehicleMenu::VM->gameObject().getComponent<vehicle::OnScreenInput>()) input->release();
  }
  engaged_ = false;
}

void Autopilot::sceneLoaded(engine::Scene&) {
  line_ = nullptr;
  lineSought_ = false;
  segment_ = 1;
  skip_ = nos_ = tutorial_ = revive_ = time_ = {};
  endSeen_ = -1;
  reported_ = false;
  driving_ = false;
  slowSince_ = reverseUntil_ = overturnedSince_ = -1;
  videoOverSince_ = interstitialSince_ = -1;
  fellOff_ = false;
  // A reset asked for in the scene left behind is not pressed in the new
  // one; one already pressed is still let go of.
  if (resetPress_ == 1) resetPress_ = 0;
}

void Autopilot::beginFrame() {
  // A button press is seen by the frame it is made in: press at the start of
  // the frame, let go at the start of the next.
  if (resetPress_ == 1) {
    engine_.service<engine::Input>().pressButton(kResetButton);
    resetPress_ = 2;
  } else if (resetPress_ == 2) {
    engine_.service<engine::Input>().releaseButton(kResetButton);
    resetPress_ = 0;
  }
}

void Autopilot::afterUpdate() {
  if (!engaged_ || !GamePlayScript_Handler::gph) return;
  // A controller left over from an earlier scene is not the one playing.
  if (&GamePlayScript_Handler::gph->gameObject().scene() != &engine_.activeScene()) return;
  closeAds();
  answerDialogs();
  drive();
  watchForTheEnd();
}

void Autopilot::press(engine::GameObject* dialog, const std::string& suffix) {
  for (engine::Button* b : dialog->getComponentsInChildren<engine::Button>()) {
    const std::string& name = b->gameObject().name();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      if (b->click()) spdlog::info("Autopilot pressed {}", name);
      return;
    }
  }
}

void Autopilot::answer(engine::GameObject* dialog, Dialog& state, bool watch) {
  if (!dialog || !dialog->activeInHierarchy()) {
    state = {};
    return;
  }
  const double now = engine_.time().unscaledTime();
  // A video playing covers the dialog: wait for it, as a person must.
  if (GamePlayScript_Handler::gph->fullScreenAdUp()) {
    if (state.watched >= 0) state.watched = now;
    return;
  }
  if (state.seen < 0) state.seen = now;
  if (now - state.seen < kReactionSeconds) return;
  if (!watch) {
    if (state.watched < 0 || now - state.watched > options_.videoPatience) {
      state.watched = now;
      press(dialog, "Skip");
    }
    return;
  }
  if (state.watched < 0) {
    state.watched = now;
    press(dialog, "Watch");
  } else if (now - state.watched > options_.videoPatience) {
    spdlog::info("Autopilot: no video came for {}; declining", dialog->name());
    press(dialog, "Skip");
    state.watched = now;  // if declining does nothing either, try again later
  }
}

void Autopilot::closeAds() {
  // Full-screen ads stay up until their close control is pressed: a finished
  // video a moment after its end (so it counts as watched), an interstitial
  // once a person would have found its close control.
  auto& ads = engine_.service<ads::AdMediationService>();
  const double now = engine_.time().unscaledTime();
  if (ads.rewardedVideoPlaying() && ads.rewardedVideoSecondsLeft() == 0) {
    if (videoOverSince_ < 0) videoOverSince_ = now;
    if (now - videoOverSince_ >= kRewardCardSeconds) pressClose(ads, "rewarded video");
  } else {
    videoOverSince_ = -1;
  }
  if (ads.interstitialShown()) {
    if (interstitialSince_ < 0) interstitialSince_ = now;
    if (now - interstitialSince_ >= kInterstitialSeconds) pressClose(ads, "interstitial");
  } else {
    interstitialSince_ = -1;
  }
}

void Autopilot::answerDialogs() {
  GamePlayScript_Handler& c = *GamePlayScript_Handler::gph;
  const double now = engine_.time().unscaledTime();
  // The opening cutscene: a player in a hurry skips it. A scripted opening
  // hides the game's skip control and shows its own.
  engine::Button* skip = nullptr;
  if (c.skipbutton && c.skipbutton->activeInHierarchy()) {
    skip = c.skipbutton->getComponent<engine::Button>();
  } else if (c.currentArchitecture && c.currentArchitecture->cutscene && c.currentArchitecture->cutscene->activeInHierarchy()) {
    for (engine::Button* b : c.currentArchitecture->cutscene->getComponentsInChildren<engine::Button>()) {
      if (b->gameObject().name() == "SkipButton" && b->isInteractable()) skip = b;
    }
  }
  if (skip) {
    if (skip_.seen < 0) skip_.seen = now;
    if (now - skip_.seen >= kReactionSeconds) {
      if (skip->click()) spdlog::info("Autopilot skipped the opening");
      skip_.seen = now + 1;  // not every frame
    }
  } else {
    skip_ = {};
  }
  answer(c.WatchVideoDialogue_Nos.get(), nos_, options_.watchVideos || options_.watchNitrousVideo);
  answer(c.WatchVideoDialogue_Revive.get(), revive_, options_.watchVideos);
  answer(c.WatchVideoDialogue_Time.get(), time_, options_.watchVideos);
  // The tutorial overlay has one control: close it.
  if (engine::GameObject* tutorial = c.tutorialimage.get(); tutorial && tutorial->activeInHierarchy()) {
    if (tutorial_.seen < 0) tutorial_.seen = now;
    if (now - tutorial_.seen >= kReactionSeconds) {
      for (engine::Button* b : tutorial->getComponentsInChildren<engine::Button>()) {
        if (b->click()) spdlog::info("Autopilot closed the tutorial");
      }
      tutorial_.seen = now + 1;
    }
  } else {
    tutorial_ = {};
  }
  // The rating prompt before the results: not now, as most players answer.
  if (engine::GameObject* rate = c.rate_us_dialoug.get(); rate && rate->activeInHierarchy()) {
    if (rate_.seen < 0) rate_.seen = now;
    if (now - rate_.seen >= kReactionSeconds) {
      press(rate, "NotNow");
      rate_.seen = now + 1;
    }
  } else {
    rate_ = {};
  }
}

void Autopilot::drive() {
  GamePlayScript_Handler& c = *GamePlayScript_Handler::gph;
  VehicleMenu* vm = VehicleMenu::VM.get();
  if (!vm || !vm->vp) return;
  auto* input = vm->gameObject().getComponent<vehicle::OnScreenInput>();
  vehicle::VehicleRoot& car = *vm->vp;
  const bool controlsUp = c.controls && c.controls->activeInHierarchy();
  const bool paused = c.pause_dailoug && c.pause_dailoug->activeInHierarchy();
  const auto* finish = car.gameObject().getComponent<FinishLineHandler>();
  if (!lineSought_ && car.gameObject().activeInHierarchy()) {
    line_ = engine_.findObjectOfType<DrivingLine>();
    lineSought_ = true;
  }
  const DrivingLine* line = line_.get();
  const auto* body = car.gameObject().getComponent<engine::Rigidbody>();
  // Once the run is decided there is nothing left to drive for, and a car
  // caught by a fall volume waits, frozen, for the revive.
  const bool decided = c.level_complete_or_fail_event || (finish && finish->runDecided());
  const bool frozen = body && body->isKinematic();
  if (c.WatchVideoDialogue_Revive && c.WatchVideoDialogue_Revive->activeInHierarchy()) fellOff_ = true;
  if (!input || !controlsUp || paused || !car.gameObject().activeInHierarchy() || (finish && finish->turn) || decided ||
      frozen || !line || line->waypoints.size() < 2) {
    if (driving_) {
      driving_ = false;
      overturnedSince_ = slowSince_ = -1;
      spdlog::info("Autopilot stopped driving{}", decided ? ": the run is decided" : frozen ? ": the car is caught" : "");
    }
    return;
  }
  if (!driving_) {
    driving_ = true;
    spdlog::info("Autopilot driving");
  }
  const std::vector<glm::vec3>& w = line->waypoints;
  const glm::vec2 p = flat(car.transform().position());

  // Where on the line the car is: move on past segments it has finished,
  // and search the whole line again after it was put somewhere else.
  segment_ = std::clamp<std::size_t>(segment_, 1, w.size() - 1);
  if (project(p, flat(w[segment_ - 1]), flat(w[segment_])).distance > kLostDistance) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t k = 1; k < w.size(); ++k) {
      const float d = project(p, flat(w[k - 1]), flat(w[k])).distance;
      if (d < best) best = d, segment_ = k;
    }
  }
  while (segment_ + 1 < w.size() && project(p, flat(w[segment_ - 1]), flat(w[segment_])).along >= 1.0f) ++segment_;
  const Projection here = project(p, flat(w[segment_ - 1]), flat(w[segment_]));

  // Aim at a point ahead on the line: farther the faster the car goes.
  const float speed = car.speed();
  float ahead = std::clamp(speed * 0.7f, 8.0f, 30.0f);
  glm::vec2 aim = here.point;
  for (std::size_t k = segment_; k < w.size(); ++k) {
    const glm::vec2 to = flat(w[k]);
    const float left = glm::length(to - aim);
    if (left >= ahead || k + 1 == w.size()) {
      aim = left > 1e-4f ? aim + (to - aim) * std::min(1.0f, ahead / left) : to;
      break;
    }
    ahead -= left;
    aim = to;
  }

  const glm::vec2 forward = glm::normalize(flat(car.transform().forward()) + glm::vec2(1e-6f));
  const glm::vec2 right = glm::normalize(flat(car.transform().right()) + glm::vec2(1e-6f));
  const glm::vec2 toAim = aim - p;
  const float heading = std::atan2(glm::dot(toAim, right), glm::dot(toAim, forward));

  // The next bend: how sharp.
  float bend = 0;
  if (segment_ + 1 < w.size()) {
    bend = angleBetween(flat(w[segment_]) - flat(w[segment_ - 1]), flat(w[segment_ + 1]) - flat(w[segment_]));
  }
  const float bendDegrees = glm::degrees(bend);
  const float target = cornerSpeed(w, segment_, p);

  const double now = engine_.time().unscaledTime();
  const bool airborne = car.airborne();
  float throttle = 1, brake = 0, steering = std::clamp(heading / kFullLock, -1.0f, 1.0f);
  if (speed > target + 2) throttle = 0, brake = 1;
  else if (std::abs(heading) > 0.8f) throttle = 0.6f;

  // Stuck against something: back off for a moment, steering the other way.
  if (throttle > 0 && speed < 1.0f && !airborne) {
    if (slowSince_ < 0) slowSince_ = now;
    if (now - slowSince_ > 2.5) reverseUntil_ = now + 1.5, slowSince_ = -1;
  } else {
    slowSince_ = -1;
  }
  if (now < reverseUntil_) throttle = 0, brake = 1, steering = -steering;

  // On its side or roof and no longer flying: put it back on its wheels.
  if (car.transform().up().y < 0.3f && (!airborne || speed < 3.0f)) {
    if (overturnedSince_ < 0) overturnedSince_ = now;
    if (now - overturnedSince_ > kOverturnedSeconds && resetPress_ == 0) {
      spdlog::info("Autopilot: the car is overturned; resetting it");
      resetPress_ = 1;
      overturnedSince_ = -1;
    }
  } else {
    overturnedSince_ = -1;
  }
  // In the air the pedals pitch the car and the steering yaws and rolls it
  // (stunt control): hold it level and let the car's own damping take the
  // spin away, so it lands on its wheels.
  if (airborne) {
    const float nose = car.transform().forward().y;  // up is positive
    steering = 0;
    throttle = nose > 0.25f ? 0.3f : 0.0f;
    brake = nose < -0.25f ? 0.3f : 0.0f;
  }

  if (now >= nextTrace_) {
    nextTrace_ = now + 0.5;
    const glm::vec3 at = car.transform().position();
    // The game time is what --screenshot --at takes: where the car is when.
    spdlog::trace("Autopilot at ({:.1f}, {:.1f}, {:.1f}) {:.1f} m/s, game time {:.1f} s, segment {}, heading {:.2f}, "
                  "up {:.2f}, steer {:.2f}, throttle {:.1f}, brake {:.1f}{}",
                  at.x, at.y, at.z, speed, engine_.time().time(), segment_, heading, car.transform().up().y, steering,
                  throttle, brake, airborne ? ", in the air" : "");
  }
  // Told to fall once: past the first bend of the line, leave the road.
  if (options_.fallOffOnce && !fellOff_ && segment_ >= 2 && !airborne) steering = 1, throttle = 1, brake = 0;
  input->steering = steering;
  input->throttle = throttle;
  input->brake = brake;
  input->ebrake = 0;
  input->boost = !airborne && brake == 0 && std::abs(heading) < 0.1f && bendDegrees < 8 && target > speed * 1.3f;
}

void Autopilot::watchForTheEnd() {
  if (reported_) return;
  GamePlayScript_Handler& c = *GamePlayScript_Handler::gph;
  if (!c.level_complete_or_fail_event) return;
  const bool completed = c.LevelCompleteCanvas && c.LevelCompleteCanvas->activeInHierarchy();
  const bool failed = c.level_fail && c.level_fail->activeInHierarchy();
  if (!completed && !failed) return;
  const double now = engine_.time().unscaledTime();
  if (endSeen_ < 0) endSeen_ = now;
  if (now - endSeen_ < kResultsSettle) return;
  report(completed ? "completed" : "failed");
}

void Autopilot::report(const std::string& result) {
  GamePlayScript_Handler& c = *GamePlayScript_Handler::gph;
  LevelResult r;
  r.level = c.selectedLevel_Prefs;
  r.mode = GameConstant::selectedMode;
  r.result = result;
  r.timeLeft = c.totalTime;
  if (c.starsController && c.starsController->activeInHierarchy()) {
    for (const engine::Transform* star : c.starsController->transform().children()) r.stars += star->gameObject().activeSelf();
  }
  if (c.LevelCompleteCanvas && c.LevelCompleteCanvas->activeInHierarchy()) {
    if (c.Coins) r.coins = c.Coins->text;
    if (c.noOfAtemts && c.noOfAtemts->gameObject().activeInHierarchy()) r.attempts = c.noOfAtemts->text;
    if (c.MedalText && c.MedalText->gameObject().activeInHierarchy()) r.medal = plainText(c.MedalText->text);
    if (c.RunTimeText && c.RunTimeText->gameObject().activeInHierarchy()) r.timeLine = c.RunTimeText->text;
    if (c.RunScoreText && c.RunScoreText->gameObject().activeInHierarchy()) r.runLine = c.RunScoreText->text;
  }
  reported_ = true;
  lastResult_ = r;
  spdlog::info("{}", r.line());
  if (onResult) onResult(r);
  if (options_.quitAfterResult) engine_.requestQuit();
}

void Autopilot::reportUnfinished() {
  if (!engaged_ || reported_ || !GamePlayScript_Handler::gph) return;
  if (&GamePlayScript_Handler::gph->gameObject().scene() != &engine_.activeScene()) return;
  report("unfinished");
}

}  // namespace autopilot
