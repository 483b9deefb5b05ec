/*
 * Turns an object into a path of sibling names and back. controlPath() climbs from the object to
 * its root, putting each step in front; findControl() walks down from the scene's roots, matching
 * one part per level. Both must count same-named siblings in the same order for a path to lead
 * back.
 */
#include "game/replay/ControlPath.h"

#include <charconv>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace replay {
namespace {

std::vector<engine::GameObject*> siblingsOf(const engine::GameObject& object) {
  std::vector<engine::GameObject*> out;
  if (const engine::Transform* parent = object.transform().parent()) {
    for (engine::Transform* child : parent->children()) out.push_back(&child->gameObject());
  } else {
    out = object.scene().rootObjects();
  }
  return out;
}

/// "Name" or "Name#n" for the n-th (from 0) of the siblings called Name.
std::string step(const engine::GameObject& object) {
  int twin = 0;
  for (const engine::GameObject* s : siblingsOf(object)) {
    if (s == &object) break;
    if (s->name() == object.name()) ++twin;
  }
  return twin == 0 ? object.name() : object.name() + "#" + std::to_string(twin);
}

engine::GameObject* pick(const std::vector<engine::GameObject*>& among, std::string_view part) {
  std::string_view name = part;
  int twin = 0;
  if (const auto hash = part.rfind('#'); hash != std::string_view::npos) {
    const std::string_view digits = part.substr(hash + 1);
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Only a whole positive number after the last # is an index: "Slot#2" means the third Slot,
    // while "Slot#0" or "Slot#a" is looked up as a plain name.
    if (ec == std::errc() && end == digits.data() + digits.size() && n > 0) {
      name = part.substr(0, hash);
      twin = n;
    }
  }
  for (engine::GameObject* o : among) {
    if (o->destroyQueued() || o->name() != name) continue;
    // Counts down past earlier twins: for 2, the first two matches are skipped and the third
    // returned.
    if (twin-- == 0) return o;
  }
  return nullptr;
}

}  // namespace

std::string controlPath(const engine::GameObject& object) {
  std::string path = step(object);
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) path = step(t->gameObject()) + "/" + path;
  return path;
}

engine::GameObject* findControl(const engine::Scene& scene, std::string_view path) {
  std::vector<engine::GameObject*> among = scene.rootObjects();
  engine::GameObject* found = nullptr;
  // An empty path finds nothing and gives null.
  while (!path.empty()) {
    const auto slash = path.find('/');
    found = pick(among, path.substr(0, slash));
    if (!found) return nullptr;
    // The last part has no slash, so its match is the answer.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    among.clear();
    for (engine::Transform* child : found->transform().children()) among.push_back(&child->gameObject());
  }
  return found;
}

}  // namespace replay
