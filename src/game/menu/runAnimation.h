#pragma once
// The loading bar on the way into a level. Once its object is first active it
// fills by 15 x the frame's length once a game second; the first step that
// takes it past 0.38 starts loading the gameplay scene in the background,
// held back, and 5 game seconds later fills the bar and lets the scene take
// over. The load is started once per bar. Everything is game time, so a
// frozen game (time scale 0) neither fills the bar nor loads.

#include <memory>

#include "platform/engine/AsyncSceneLoad.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"

class runAnimation : public engine::Component {
public:
  static constexpr float kStartLoadingAbove = 0.38f;
  static constexpr double kHoldSeconds = 5.0;

  /// A filled image starting at 0.
  engine::Ref<engine::Image> fillImage;

  void start() override;

  /// The background load, once it has started.
  const std::shared_ptr<engine::AsyncSceneLoad>& load() const { return async; }

private:
  void fillIt();
  void switchLevel();
  engine::Sequence myFunc();

  std::shared_ptr<engine::AsyncSceneLoad> async;
  float speed = 5;
  bool goGoGo = true;
};
