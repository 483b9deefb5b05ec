/*
 * The renderer is looked up once at the start; its material is checked again at each physics step.
 */
#include "game/track/SciFiOffSet.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/render/MeshRenderer.h"

void SciFiOffSet::start() { rend = gameObject().getComponent<engine::MeshRenderer>(); }

void SciFiOffSet::fixedUpdate() {
  if (!rend->material) throw engine::MissingReference("SciFiOffSet: the renderer has no material");
  const auto t = static_cast<float>(engine().time().time());
  // Computed from total time, not accumulated: 10 s at -0.2 gives -2.
  rend->material->mainTextureOffset = {0.0f, t * scrollSpeed};
}
