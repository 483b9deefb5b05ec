/*
 * Keeps collider bounds in a Bullet dynamic tree and finds those that meet a box. insert() returns
 * a leaf that the caller must hold on to, since move() and remove() work by leaf and not by
 * collider.
 */
#include "platform/physics/TriggerTree.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "platform/physics/BulletMath.h"

namespace engine {

using bullet::toBt;

struct TriggerTree::Tree {
  btDbvt dbvt;
  btAlignedObjectArray<const btDbvtNode*> stack;  ///< reused by every query
};

TriggerTree::TriggerTree() : tree_(std::make_unique<Tree>()) {}
TriggerTree::~TriggerTree() = default;

// The leaf stores only the collider's address, which query() casts back, so a collider must be
// removed before it is destroyed.
btDbvtNode* TriggerTree::insert(Collider& c, glm::vec3 min, glm::vec3 max) {
  return tree_->dbvt.insert(btDbvtVolume::FromMM(toBt(min), toBt(max)), &c);
}

void TriggerTree::move(btDbvtNode* leaf, glm::vec3 min, glm::vec3 max) {
  btDbvtVolume volume = btDbvtVolume::FromMM(toBt(min), toBt(max));
  tree_->dbvt.update(leaf, volume);
}

void TriggerTree::remove(btDbvtNode* leaf) { tree_->dbvt.remove(leaf); }

bool TriggerTree::empty() const { return tree_->dbvt.empty(); }

// The traversal stack is shared between calls, so two threads must not query the same tree at
// once.
void TriggerTree::query(glm::vec3 min, glm::vec3 max, std::vector<Collider*>& out) {
  struct Collect : btDbvt::ICollide {
    std::vector<Collider*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<Collider*>(leaf->data)); }
  } collect;
  collect.out = &out;
  if (tree_->dbvt.m_root) {
    tree_->dbvt.collideTVNoStackAlloc(tree_->dbvt.m_root, btDbvtVolume::FromMM(toBt(min), toBt(max)), tree_->stack,
                                      collect);
  }
}

}  // namespace engine
