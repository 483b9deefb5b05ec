/*
 * Plays a level's opening: after a lead-in wait, each run of the shot sequence shows one shot for
 * its time, hides it and starts the next, until i reaches the list's size.
 */
#include "game/cutscene/Cutscene.h"

#include "game/gameplay/GamePlayScript_Handler.h"

void Cutscene::start() { startSequence(opening()); }

engine::Sequence Cutscene::opening() {
  const int level = GamePlayScript_Handler::gph->selectedLevel_Prefs;
  if (level == 2) {
    femaleWalk->setActive(true);
    FemaleSit->setActive(true);
  } else if (level == 4) {
    MaleSit->setActive(true);
    MaleWalk->setActive(true);
  }
  co_await engine::WaitForSeconds{kLeadIn};
  startSequence(shots());
}

engine::Sequence Cutscene::shots() {
  if (i >= static_cast<int>(cutscenes.size())) co_return;
  const CutsceneObject& shot = cutscenes[static_cast<std::size_t>(i)];
  shot.scene->setActive(true);
  co_await engine::WaitForSeconds{shot.time};
  // Indexed again after the wait, because the earlier reference would dangle if the vector had
  // reallocated meanwhile.
  cutscenes[static_cast<std::size_t>(i)].scene->setActive(false);
  ++i;
  startSequence(shots());
}
