/*
 * The renderer found at the start is reused, and each physics step derives the horizontal offset
 * afresh from the clock.
 */
#include "game/track/TextureOffSet.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/render/MeshRenderer.h"

void TextureOffSet::start() { rend = gameObject().getComponent<engine::MeshRenderer>(); }

void TextureOffSet::fixedUpdate() {
  if (!rend->material) throw engine::MissingReference("TextureOffSet: the renderer has no material");
  const auto t = static_cast<float>(engine().time().time());
  // At -0.2, 5 s of game time gives a horizontal offset of -1.
  rend->material->mainTextureOffset = {t * scrollSpeed, 0.0f};
}
