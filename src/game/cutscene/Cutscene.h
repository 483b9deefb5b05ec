#pragma once
// Plays a level's opening shots one at a time, each shown for its time and
// hidden before the next, after showing the passenger figures of the level
// (the female pair on level 2, the male pair on level 4, none elsewhere).
// The shots play once per instance; deactivating the object stops them and
// leaves the shot on screen as it was.

#include <vector>

#include "game/cutscene/CutsceneObject.h"
#include "platform/engine/Component.h"

class Cutscene : public engine::Component {
public:
  using Object = engine::Ref<engine::GameObject>;

  std::vector<CutsceneObject> cutscenes;  ///< in playing order
  Object femaleWalk;
  Object MaleWalk;
  Object FemaleSit;
  Object MaleSit;

  /// Seconds between the passengers and the first shot.
  static constexpr double kLeadIn = 2.05;

  void start() override;

  /// Index of the current shot (the number played once they are all over).
  int shot() const { return i; }

private:
  engine::Sequence opening();
  engine::Sequence shots();

  int i = 0;
};
