/*
 * The material is taken once at the start and its own offset carries the scroll from frame to
 * frame.
 */
#include "game/track/WaterFall_Texture.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/render/MeshRenderer.h"

void WaterFall_Texture::start() { mat = gameObject().getComponent<engine::MeshRenderer>()->material; }

void WaterFall_Texture::update() {
  if (!mat) throw engine::MissingReference("WaterFall_Texture.mat");
  // At 0.5, a 0.02 s frame adds 0.01.
  mat->mainTextureOffset = {0.0f, mat->mainTextureOffset.y + speed * engine().time().deltaTime()};
}
