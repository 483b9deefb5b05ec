/*
 * The player's entry starts a timed notice and hands this object's transform to the fall volumes
 * found at that moment.
 */
#include "game/track/GetCheckPoint.h"

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/track/CheckPoint_Respawn.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

void GetCheckPoint::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  startSequence(TextAppear());
  for (CheckPoint_Respawn* fallVolume : engine().findObjectsOfType<CheckPoint_Respawn>(true)) {
    fallVolume->assignRespawnPoint(transform());
  }
}

engine::Sequence GetCheckPoint::TextAppear() {
  // Kept across the wait, so the object shown is also the one hidden.
  engine::Ref<engine::GameObject> text = GamePlayScript_Handler::gph->positionSavedText;
  text->setActive(true);
  co_await engine::WaitForSeconds{2};
  text->setActive(false);
}
