#pragma once
// The keyboard and the game pad on a scene's dialogs, the way a player
// expects them on a console: the topmost open dialog takes the keys.
//   Left / Right / Up / Down (arrow keys, WASD, the pad's d-pad), Tab
//       move the highlight between the dialog's controls;
//   Enter, Space or the pad's A press the highlighted control;
//   Back (Escape, the pad's B or Start) presses the dialog's cancel control,
//       when it has one.
// With no dialog open, Back presses the first of `backButtons` that can be
// pressed (the pause button while driving, the skip button in an opening).
// While an interstitial or a rewarded video is up the keys go to the ad
// instead: Enter or Back closes an interstitial; Back skips a rewarded video
// (no reward, as its own skip control), and Enter closes one that has run
// to its end.
//
// The highlight is a child named "Focus" of each control, shown only on the
// highlighted one while a key or the pad is in use.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Selectable.h"

namespace scenes {

class DialogNavigator : public engine::Component {
public:
  struct Dialog {
    engine::Ref<engine::GameObject> root;                 ///< open while active in the hierarchy
    std::vector<engine::Ref<engine::Selectable>> controls;  ///< Buttons and Toggles, in reading order
    int cancel = -1;     ///< index of the control Back presses; -1: Back does nothing here
    int preferred = 0;   ///< index highlighted when the dialog opens
  };

  /// In drawing order: when several are open the last one has the keys.
  std::vector<Dialog> dialogs;
  std::vector<engine::Ref<engine::Button>> backButtons;

  void update() override;

  /// The dialog that has the keys, or -1.
  int openDialog() const;
  /// The highlighted control of the open dialog, or null.
  engine::Selectable* focused() const;

private:
  bool handleAd();
  void move(const Dialog& d, int step);
  void showFocus(const Dialog* d);

  int open_ = -1;
  int focus_ = 0;
};

}  // namespace scenes
