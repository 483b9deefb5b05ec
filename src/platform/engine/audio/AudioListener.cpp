/*
 * Registers the listener with AudioSystem while it is enabled; with none registered, voices get
 * gain 0.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::onEnable() { engine().service<AudioSystem>().addListener(*this); }
void AudioListener::onDisable() { engine().service<AudioSystem>().removeListener(*this); }

}  // namespace engine
