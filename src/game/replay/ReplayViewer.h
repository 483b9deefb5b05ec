#pragma once
// "Watch it again" on the results screen: plays the run just finished from
// its recorded poses (nothing is simulated, so the results, the coins and
// the saves stay exactly as they are), seen from the chase view or from the
// trackside cinematic viewpoints, paused and played at a quarter, half,
// normal or double speed; back returns to the results.
//
// While it plays, the level stands shown again and the game runs at time
// scale 1 (the cameras move in game time); back puts the results' frozen
// time scale and the hidden level back. The car is drawn by the front end at
// this object's transform (see `showing()`), from the player's car's model.
// The Replay control is shown once the run's recording is complete.

#include <memory>

#include "game/replay/RunRecording.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace replay {

class ReplayViewer : public engine::Component {
public:
  /// The viewer of the level run under way, for the front end to draw from.
  static inline engine::Ref<ReplayViewer> current;

  // Scene settings.
  engine::Ref<engine::GameObject> results;       ///< the results screen, hidden while the replay plays
  engine::Ref<engine::GameObject> replayButton;  ///< on the results screen
  engine::Ref<engine::GameObject> panel;         ///< the replay's own controls
  engine::Ref<engine::GameObject> camera;        ///< a camera with a car camera, for the replay's views
  engine::Ref<engine::Text> clockText;           ///< "0:12.34 / 0:41.80"
  engine::Ref<engine::Text> speedText;
  engine::Ref<engine::Text> pauseText;
  engine::Ref<engine::Text> viewText;

  /// Speeds the speed control steps through.
  static constexpr float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f};

  // Control targets.
  void Open();
  void Back();
  void TogglePause();
  void NextSpeed();
  void SwitchView();

  bool showing() const { return run_ != nullptr; }
  bool paused() const { return paused_; }
  float speed() const { return kSpeeds[speed_]; }
  /// Seconds of the run's clock shown now.
  double at() const { return t_; }
  /// The run this scene finished, once its recording is complete; null before.
  std::shared_ptr<const RunRecording> finishedRun() const;

  void awake() override;
  void update() override;

private:
  void place();
  void showLabels();

  std::shared_ptr<const RunRecording> run_;
  std::uint64_t sceneFrame_ = 0;  ///< the engine's frame count when this scene was built
  double t_ = 0;
  int speed_ = 2;
  bool paused_ = false;
  bool chase_ = true;
  float frozenScale_ = 1.0f;
};

}  // namespace replay
