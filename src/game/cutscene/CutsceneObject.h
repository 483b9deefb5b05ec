#pragma once
// One shot of a Cutscene: an object shown for a time and hidden again.

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

struct CutsceneObject {
  engine::Ref<engine::GameObject> scene;  ///< shown while the shot runs
  float time = 0;                         ///< game seconds; 0 lasts until the next frame
};
