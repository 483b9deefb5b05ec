/*
 * Works out the finished run's time line when the object is enabled, from the recorder's current
 * run and the stored best.
 */
#include "game/replay/BestTimeBanner.h"

#include "game/replay/BestTimes.h"
#include "game/replay/RunRecorder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace replay {

void BestTimeBanner::onEnable() {
  if (shown_) return;
  const RunRecording* run = engine().service<RunRecorder>().current();
  if (!run || run->runSeconds <= 0) {
    if (timeText) timeText->text.clear();
    if (newBest) newBest->setActive(false);
    return;
  }
  // Set only past the early return, so an enable without a timed run leaves the banner free to try
  // again on the next.
  shown_ = true;
  const std::optional<float> best = engine().service<BestTimes>().best(run->mode, run->level);
  const bool beaten = !best || run->runSeconds < *best;
  if (timeText) {
    timeText->text = "Time " + formatRunTime(run->runSeconds) + (best ? "   Best " + formatRunTime(*best) : "");
  }
  if (newBest) newBest->setActive(beaten);
}

}  // namespace replay
