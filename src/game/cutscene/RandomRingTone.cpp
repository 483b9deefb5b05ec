/*
 * Chooses the clip by a stored flag and plays it on the audio source of the same object, which
 * must have one.
 */
#include "game/cutscene/RandomRingTone.h"

#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioSource.h"

void RandomRingTone::onEnable() {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  engine::Store& store = engine().store();
  // An unset flag reads as 0, which selects the first tone.
  if (store.getInt("FirstTimeTone", 0) == 0) {
    source->clip = Ringtones.at(0);
    store.setInt("FirstTimeTone", 1);
  } else {
    source->clip = Ringtones.at(1);
  }
  spdlog::debug("Ring tone: {}", source->clip ? source->clip->name : std::string("(none)"));
  source->play();
}
