#pragma once
// The physics world's static trigger volumes, kept apart from Bullet's world
// in a bounding-volume tree of their own. Bullet walks every object it holds
// on every step; volumes kept here cost nothing until a moving body's bounds
// reach them.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

struct btDbvtNode;

namespace engine {

class Collider;

class TriggerTree {
public:
  TriggerTree();
  ~TriggerTree();
  TriggerTree(const TriggerTree&) = delete;
  TriggerTree& operator=(const TriggerTree&) = delete;

  btDbvtNode* insert(Collider& c, glm::vec3 min, glm::vec3 max);
  void move(btDbvtNode* leaf, glm::vec3 min, glm::vec3 max);
  void remove(btDbvtNode* leaf);
  bool empty() const;
  /// Appends the volumes whose bounds meet the box.
  void query(glm::vec3 min, glm::vec3 max, std::vector<Collider*>& out);

private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

}  // namespace engine
