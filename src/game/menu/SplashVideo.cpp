/*
 * Requests the menu scene on start and does nothing else.
 */
#include "game/menu/SplashVideo.h"

#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"

void SplashVideo::start() { engine().loadScene(GameConstant::kMenuScene); }
