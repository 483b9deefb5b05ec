// The end of a level run. For now a run that ends only stops: the clock
// halts, the run is marked as ended so neither end happens twice, and the log
// says which end it was. The results screen and the failure panel build on
// these two operations.

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "platform/engine/GameObject.h"

void GamePlayScript_Handler::level_complete_dailoug() {
  if (level_complete_or_fail_event) return;
  IsGameStarted = false;
  level_complete_or_fail_event = true;
  timeTicker->setActive(false);
  spdlog::info("level complete");
}

void GamePlayScript_Handler::level_fail_dailoug() {
  if (level_complete_or_fail_event) return;
  IsGameStarted = false;
  timeTicker->setActive(false);
  level_complete_or_fail_event = true;
  spdlog::info("level failed");
}
