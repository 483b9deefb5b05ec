// The race clock: every frame the controller first carries out the end
// requests that track objects leave, then counts the time left down, warns
// below ten seconds and offers extra time when it runs out.

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "platform/engine/Engine.h"

namespace {

/// Below this many seconds the clock turns red and the ticker runs.
constexpr float kLowTime = 10.0f;
/// The most the display can show: 9999 : 59.
constexpr double kMaxShownSeconds = 9999.0 * 60.0 + 59.0;
/// The clock's text in its low-time colour.
constexpr engine::Color kLowTimeColor = engine::Color::red();

/// The whole second the display shows for `t`; the text depends on nothing else.
long long shownSecond(float t) {
  if (std::isnan(t) || t <= 0.0f) return 0;
  return static_cast<long long>(std::min(static_cast<double>(t), kMaxShownSeconds));
}

}  // namespace

void GamePlayScript_Handler::update() {
  if (setupFailed_) return;

  // A watched video's reward, held back while the ad's closing card was up.
  if (rewardOwed_ && !fullScreenAdUp()) {
    const RewardType reward = *rewardOwed_;
    rewardOwed_.reset();
    grantReward(reward);
  }

  // Track objects only raise these flags; ending the run from here keeps it
  // out of their trigger callbacks. A run that has completed ignores a
  // failure asked for in the same frame.
  if (level_complete_test) {
    level_complete_test = false;
    level_complete_dailoug();
  }
  if (level_fail_test) {
    level_fail_test = false;
    level_fail_dailoug();
  }

  if (!IsGameStarted) return;
  // The player cannot see the clock under a full-screen ad: it waits.
  if (fullScreenAdUp()) return;

  if (totalTime >= 0) {
    totalTime -= engine().time().deltaTime();
    if (!runDecided()) countRunTime(engine().time().deltaTime());
    if (const long long second = shownSecond(totalTime); second != shownSecond_) {
      shownSecond_ = second;
      TimeText->text = ToMinuteSeconds(totalTime);
      // A line every ten seconds, and every second of the last ten.
      if (second % 10 == 0 || totalTime < kLowTime) spdlog::info("Clock {}", TimeText->text);
    }
    if (totalTime < kLowTime) {
      if (!timeTicker->activeSelf()) spdlog::info("Clock below {:.0f} s: warning shown", kLowTime);
      TimeText->color = kLowTimeColor;
      timeTicker->setActive(true);
    }
  } else {
    // Out of time: the time-out shows on the frame after the clock passed
    // zero, and the display keeps the last text it showed.
    timeTicker->setActive(false);
    IsGameStarted = false;
    if (runDecided()) {
      // The end is on its way (a low-gravity zone left, a fail volume hit): extra time would buy nothing.
      spdlog::info("Time is up after the run was decided: no extra-time offer");
      return;
    }
    // Nothing is driven behind the offer: the car stops and waits for the answer.
    gph->WatchVideoDialogue_Time->setActive(true);
    holdCar();
    spdlog::info("Time is up: extra-time offer shown, car held");
  }
}

void GamePlayScript_Handler::AddTime(float extratime) {
  totalTime += extratime;
  TimeText->color = engine::Color::white();
  timeTicker->setActive(false);
  spdlog::info("Clock: {:+.0f} s, {:.1f} s left", extratime, totalTime);
}

std::string GamePlayScript_Handler::ToMinuteSeconds(float time) {
  const long long whole = shownSecond(time);
  const long long minutes = whole / 60;
  const long long seconds = whole % 60;
  return std::to_string(minutes) + (seconds > 9 ? " : " : " : 0") + std::to_string(seconds);
}
