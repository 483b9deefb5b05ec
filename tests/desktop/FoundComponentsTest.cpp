// The front end's kept lists of components stay what a fresh find returns,
// through every change a frame can make to what exists and what is active.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/FoundComponents.h"
#include "platform/engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Checks a kept component list against the engine's own search while one small scene is changed
// step by step. A table of named changes runs in order on three objects, and after each the kept
// list must equal a fresh find. The steps share the objects and one renderer pointer, so they
// cannot be reordered or run alone.
class FoundComponents : public testing_support::EngineFixture {};

TEST_F(FoundComponents, AKeptListMatchesAFreshFindAfterEachChange) {
  engine::Scene& scene = engine().activeScene();
  engine::GameObject& parent = scene.createObject("Parent");
  engine::GameObject& child = scene.createObject("Child", &parent.transform());
  engine::GameObject& other = scene.createObject("Other");
  engine::MeshRenderer* childRenderer = nullptr;

  // The second step fills childRenderer, and the disable and destroy steps dereference it, so they
  // must come after it. The lambdas capture by reference, which is how they see the pointer set
  // later.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a component added", [&] { parent.addComponent<engine::MeshRenderer>(); }},
      {"one added on a child", [&] { childRenderer = &child.addComponent<engine::MeshRenderer>(); }},
      {"the parent deactivated", [&] { parent.setActive(false); }},
      {"the parent activated", [&] { parent.setActive(true); }},
      {"the child moved under a deactivated object",
       [&] {
         // Deactivated before the move, so that it is the reparenting itself that takes the child
         // out of the active tree.
         other.setActive(false);
         child.transform().setParent(&other.transform());
       }},
      {"that object activated", [&] { other.setActive(true); }},
      {"a component disabled", [&] { childRenderer->setEnabled(false); }},
      {"a component destroyed", [&] { childRenderer->destroy(); }},
      {"the frame ends", [&] { frames(1); }},
      {"an object destroyed", [&] { parent.destroy(); }},
      {"the frame ends again", [&] { frames(1); }},
  };
  // One instance lives through all the steps. Asking it first while no renderer exists gives it an
  // empty answer that the first change makes stale.
  desktop::FoundComponents<engine::MeshRenderer> kept;
  EXPECT_TRUE(kept.in(engine()).empty());
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_EQ(kept.in(engine()), engine().findObjectsOfType<engine::MeshRenderer>()) << "after " << what;
  }
  EXPECT_TRUE(kept.in(engine()).empty()) << "everything was destroyed";
}

}  // namespace
