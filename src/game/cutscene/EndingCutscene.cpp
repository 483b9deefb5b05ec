/*
 * Chooses the ending figure by the gameplay controller's level number, so that controller must
 * exist before this object is first enabled.
 */
#include "game/cutscene/EndingCutscene.h"

#include "game/gameplay/GamePlayScript_Handler.h"
#include "platform/engine/GameObject.h"

void EndingCutscene::onEnable() {
  const int level = GamePlayScript_Handler::gph->selectedLevel_Prefs;
  if (level == 1 || level == 3) {
    Female->setActive(true);
  } else {
    Male->setActive(true);
  }
  invoke([this] { ActiveImage(); }, 2.0, "ActiveImage");
}

void EndingCutscene::ActiveImage() { CoinImage->setActive(true); }
