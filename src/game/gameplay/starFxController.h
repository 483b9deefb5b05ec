#pragma once
// The star display of the results screen. It becomes active with the
// results' star group; the controller sets `ea` (how many stars the run
// earned) right after showing it, and the stars then appear one `delay`
// apart: star i shows (i + 1) x delay seconds of game time after the start.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class starFxController : public engine::Component {
public:
  /// The live star display; set when it is created.
  static inline engine::Ref<starFxController> myStarFxController;

  std::vector<engine::Ref<engine::GameObject>> starFX;  ///< the three stars, revealed in this order
  int ea = 0;             ///< stars to reveal
  int currentEa = 0;      ///< stars revealed so far
  float delay = 0.4f;     ///< seconds of game time between reveals
  float currentDelay = 0;
  bool isEnd = false;     ///< every requested star is shown
  int idStar = 0;

  void awake() override;
  void start() override;
  void update() override;
};
