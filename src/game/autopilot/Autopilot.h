#pragma once
// The driving bot. It plays the gameplay scene the way a good player would:
// skips the opening, answers the nitrous offer, drives the player's car along
// the level's driving line (steering for a point ahead on the line, full
// throttle, nitrous on the straights, braking for the turns), closes the
// tutorial, puts an overturned car back on its wheels with the reset
// control, watches the revive and extra-time videos (or declines them), and
// when the level ends writes one result line: level, mode, result, time
// left, stars, coins.
//
// It works through the same controls a player has: it presses the dialogs'
// buttons and the close control of a full-screen ad, and writes the
// on-screen input after the controls panel has written it each frame (so a
// person at the keys is overruled while it drives), and only while the
// driving controls are shown. It lives as an
// engine service, so it carries on across scene loads: the menu can use it
// for an attract drive and level authors to check that a level can be
// finished.

#include <functional>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

class DrivingLine;

namespace autopilot {

struct AutopilotOptions {
  /// Watch the rewarded videos the game offers (nitrous, revive, extra
  /// time); false declines every offer.
  bool watchVideos = true;
  /// Watch the nitrous offer's video (three charges) even when declining
  /// the others: the fastest a level can be driven, as the medal times ask.
  bool watchNitrousVideo = false;
  /// Ask the engine to quit once the result line is written.
  bool quitAfterResult = false;
  /// Seconds a shown offer is given for its video before the bot declines
  /// it (no video to show).
  double videoPatience = 4.0;
  /// Steer off the track once, after the first checkpoint, to go through a
  /// fall and the revive offer (level checks, tests of the revive).
  bool fallOffOnce = false;
};

/// What a finished level run showed.
struct LevelResult {
  int level = 0;
  int mode = 0;
  std::string result;  ///< "completed", "failed" or "unfinished"
  float timeLeft = 0;  ///< seconds on the clock
  int stars = 0;
  std::string coins;   ///< the results screen's coin counter
  std::string attempts;  ///< the results screen's attempts line ("2nd Attempts!!"), if any
  std::string medal;     ///< the results screen's medal ("GOLD MEDAL"), if any
  std::string timeLine;  ///< the results screen's time and the level's best before it, if any
  std::string runLine;   ///< the results screen's score and best stunt, if any
  /// "Autopilot result: level 1, mode 0, completed, time left 41.3 s, stars 3, coins 2500",
  /// with the attempts line after the stars when the results show one:
  /// "..., stars 2 (2nd Attempts!!), coins 2500"; a completed run ends with
  /// the medal, the time line and the score line:
  /// "...; GOLD MEDAL; Time 0:09.21   Best 0:09.80; Score 1,250".
  std::string line() const;
};

class Autopilot final : public engine::EngineService {
public:
  explicit Autopilot(engine::Engine& engine) : engine_(engine) {}

  /// Starts driving with these options (from the next frame).
  void engage(AutopilotOptions options = {});
  void disengage();
  bool engaged() const { return engaged_; }

  /// Called with every result line written (the program prints it).
  std::function<void(const LevelResult&)> onResult;
  /// The last result written in this process, if any.
  const std::optional<LevelResult>& lastResult() const { return lastResult_; }
  /// Writes an "unfinished" line for a level run still going (the run was
  /// cut short); nothing when a result was written for it already.
  void reportUnfinished();

  void beginFrame() override;
  void afterUpdate() override;
  void sceneLoaded(engine::Scene& scene) override;

private:
  /// When an offer or overlay was first seen up, and when its video was asked for.
  struct Dialog {
    double seen = -1;
    double watched = -1;
  };
  void closeAds();
  void answerDialogs();
  /// Presses the dialog's watch control (or its skip control) a moment after
  /// it shows, as a person would; declines when no video comes.
  void answer(engine::GameObject* dialog, Dialog& state, bool watch);
  void press(engine::GameObject* dialog, const std::string& suffix);
  void drive();
  void watchForTheEnd();
  void report(const std::string& result);

  engine::Engine& engine_;
  AutopilotOptions options_;
  bool engaged_ = false;

  // Per level run.
  /// The level's driving line, looked up once the car is out (the level's
  /// root is active by then) and kept until the next scene load.
  engine::Ref<DrivingLine> line_;
  bool lineSought_ = false;
  std::size_t segment_ = 1;  ///< driving toward waypoint segment_ from segment_ - 1
  Dialog skip_, nos_, tutorial_, revive_, time_, rate_;
  double endSeen_ = -1;
  bool reported_ = false;
  bool driving_ = false;
  double slowSince_ = -1;    ///< real time the car has been nearly still while driving
  double reverseUntil_ = -1; ///< backing off an obstacle until this real time
  double nextTrace_ = 0;     ///< real time of the next trace line
  double videoOverSince_ = -1;      ///< real time the video on screen ran to its end
  double interstitialSince_ = -1;   ///< real time the interstitial on screen came up
  bool fellOff_ = false;         ///< the one fall asked for by fallOffOnce has happened
  double overturnedSince_ = -1;  ///< real time the car has been on its side or roof
  int resetPress_ = 0;       ///< "Reset Rotation": 1 press at the next frame's start, 2 release
  std::optional<LevelResult> lastResult_;
};

}  // namespace autopilot
