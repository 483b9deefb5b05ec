// Sound: the click any gameplay control may play.

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/SoundManager_Script.h"

void GamePlayScript_Handler::ButtonClickSound() {
  // A level started straight from the command line or a test may have no
  // sound manager; the control still works, silently.
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}
