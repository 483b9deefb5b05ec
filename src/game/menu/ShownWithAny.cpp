/*
 * Polls the screens on each late update, skipping null entries, and calls setActive only on a
 * change.
 */
#include "game/menu/ShownWithAny.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

void ShownWithAny::lateUpdate() {
  if (!target) return;
  const bool any = std::any_of(screens.begin(), screens.end(), [](const auto& s) { return s && s->activeInHierarchy(); });
  if (target->activeSelf() != any) target->setActive(any);
}
