#include "game/menu/SplashVideo.h"

#include "platform/engine/Engine.h"

namespace {
constexpr int kMenuScene = 1;
}

void SplashVideo::start() { engine().loadScene(kMenuScene); }
