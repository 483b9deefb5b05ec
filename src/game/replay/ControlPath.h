#pragma once
// Names a control by where it sits, so a replay finds the same control in the
// scene it rebuilds: "Root/Child/Control" from its scene's root, with "#n"
// after a name that n earlier siblings share.

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace replay {

std::string controlPath(const engine::GameObject& object);
/// The object at `path` in `scene`, or null.
engine::GameObject* findControl(const engine::Scene& scene, std::string_view path);

}  // namespace replay
