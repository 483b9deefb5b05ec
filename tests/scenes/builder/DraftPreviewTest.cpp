// The builder's preview after a run of edits, each shown by building only
// what it changed, is the level a whole build makes of the same file: the
// same objects, placements, meshes, materials and settings. And an edit
// at the end of a long road builds little.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/builder/DraftEditor.h"
#include "game/builder/PieceSettings.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "scenes/builder/DraftLevelFile.h"
#include "scenes/builder/DraftPreview.h"
#include "scenes/levels/LevelBuilder.h"
#include "support/EngineFixture.h"

namespace {

using builder::ItemKind;
using builder::PieceKind;

/// Rounded so that the same number printed twice reads the same.
std::string num(float v) { return fmt::format("{:.4f}", std::abs(v) < 5e-5f ? 0.0f : v); }
std::string vec(glm::vec3 v) { return num(v.x) + "," + num(v.y) + "," + num(v.z); }

std::string geometryOf(const engine::Mesh& mesh) {
  if (!mesh.geometry) return "built-in";
  // Every vertex counts: a sum over all of them, weighted by place.
  double sum = 0;
  for (std::size_t i = 0; i < mesh.geometry->vertices.size(); ++i) {
    const auto& v = mesh.geometry->vertices[i];
    const double w = static_cast<double>(i % 97 + 1);
    sum += w * (v.position.x + 2.0 * v.position.y + 3.0 * v.position.z + v.normal.x + v.uv.x + v.uv.y + v.color.r + v.paint);
  }
  std::uint64_t indices = 0;
  for (std::uint32_t i : mesh.geometry->indices) indices = indices * 31 + i;
  return fmt::format("{}v {}i {:.3f} {}", mesh.geometry->vertices.size(), mesh.geometry->indices.size(), sum, indices);
}

std::string materialOf(const engine::Material* m) {
  if (!m) return "none";
  std::string out = fmt::format("{} {} {} {} {} {} {}", m->name, num(m->color.r), num(m->color.g), num(m->color.b),
                                num(m->color.a), num(m->mainTextureScale.x), num(m->mainTextureScale.y));
  if (m->mainTexture) out += " " + m->mainTexture->pattern;
  if (m->blendTexture) out += " blend " + m->blendTexture->pattern;
  return out;
}

/// One line an object below `root`: where it hangs, where it stands, what it
/// draws and what runs on it. Sorted: the order objects were made in is
/// not what the player sees.
std::vector<std::string> describe(engine::GameObject& root) {
  std::vector<std::string> lines;
  std::function<void(engine::GameObject&, const std::string&)> visit = [&](engine::GameObject& go, const std::string& path) {
    if (go.destroyQueued()) return;
    const engine::Transform& t = go.transform();
    std::string line = path + " active " + std::to_string(go.activeSelf()) + " tag " + go.tag() + " at " + vec(t.position()) +
                       " turned " + vec({t.rotation().x, t.rotation().y, t.rotation().z}) + "," +
                       num(t.rotation().w) + " scale " + vec(t.localScale());
    for (const auto& c : go.components()) {
      line += " | " + c->className() + (c->enabled() ? "" : " off");
      if (const auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get())) {
        line += fmt::format(" mesh {} {} {} material {} shadows {} batchable {} backdrop {}", static_cast<int>(r->mesh.kind),
                            vec(r->mesh.size), geometryOf(r->mesh), materialOf(r->material.get()), r->castShadows, r->batchable,
                            r->backdrop);
      }
    }
    lines.push_back(line);
    for (engine::Transform* child : t.children()) visit(child->gameObject(), path + "/" + child->gameObject().name());
  };
  visit(root, root.name());
  std::sort(lines.begin(), lines.end());
  return lines;
}

/// A road of every kind of piece, with pickups, checkpoints, zones, rings and crates.
builder::LevelDraft mixedRoad(int count) {
  builder::LevelDraft d;
  d.name = "Preview";
  d.totalTime = 1200;
  const PieceKind cycle[] = {PieceKind::Straight, PieceKind::Curve,   PieceKind::Ramp,   PieceKind::Bridge,
                             PieceKind::Kicker,   PieceKind::Gap,     PieceKind::LandingRamp, PieceKind::Tunnel,
                             PieceKind::Curve,    PieceKind::Platform};
  for (int i = 0; i < count; ++i) {
    builder::DraftPiece p = builder::PieceSettings::defaults(cycle[i % 10]);
    if (p.kind == PieceKind::Curve) p.angle = (i / 10) % 2 == 0 ? 60.0f : -75.0f;
    if (p.kind == PieceKind::Ramp) p.rise = (i / 10) % 2 == 0 ? 4.0f : -4.0f;
    if (p.kind == PieceKind::Straight) p.items = {{ItemKind::Nitrous, 0.5f}, {ItemKind::Checkpoint, 0.8f}};
    if (p.kind == PieceKind::Bridge) p.items = {{ItemKind::FlameRing, 0.5f}};
    if (p.kind == PieceKind::Tunnel) p.items = {{ItemKind::Crates, 0.4f}, {ItemKind::TimeBonus, 0.7f}};
    if (p.kind == PieceKind::Platform) p.items = {{ItemKind::LowGravity, 0.5f}};
    d.pieces.push_back(p);
  }
  return d;
}

class DraftPreviewTest : public testing_support::EngineFixture {
protected:
  /// Shows the editor's draft; the level must load.
  void show(scenes::DraftPreview& preview, const builder::DraftEditor& editor) {
    const scenes::DraftCheck check = scenes::DraftLevelFile::check(editor.draft(), 999);
    ASSERT_TRUE(check.level) << check.message;
    preview.show(scene(), *check.level);
    frames(1);  // what the edit took away goes at the end of the frame
    level_ = *check.level;
  }

  /// The preview against a whole build of the level it shows.
  void expectLikeWholeBuild(scenes::DraftPreview& preview, const std::string& after) {
    ASSERT_NE(preview.root(), nullptr);
    engine::GameObject& whole = scenes::LevelBuilder::build(scene(), level_);
    for (engine::Collider* c : whole.getComponentsInChildren<engine::Collider>(true)) c->setEnabled(false);
    whole.setActive(true);
    const std::vector<std::string> shown = describe(*preview.root()), built = describe(whole);
    whole.destroy();
    frames(1);
    ASSERT_GT(built.size(), 100u) << "the level must have something to compare";
    std::vector<std::string> missing, extra;
    std::set_difference(built.begin(), built.end(), shown.begin(), shown.end(), std::back_inserter(missing));
    std::set_difference(shown.begin(), shown.end(), built.begin(), built.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.empty() && extra.empty())
        << "after " << after << ": " << missing.size() << " objects of the whole build are not in the preview (first: "
        << (missing.empty() ? "" : missing.front()) << "), " << extra.size() << " are there instead (first: "
        << (extra.empty() ? "" : extra.front()) << ")";
  }

  scenes::LevelData level_;
};

TEST_F(DraftPreviewTest, AfterEveryKindOfEditThePreviewIsTheWholeBuildOfTheLevel) {
  builder::DraftEditor editor(mixedRoad(60));
  scenes::DraftPreview preview;
  show(preview, editor);
  expectLikeWholeBuild(preview, "the first show");

  struct Edit {
    const char* what;
    std::function<bool(builder::DraftEditor&)> apply;
  };
  const Edit edits[] = {
      {"a piece placed at the end",
       [](builder::DraftEditor& e) {
         e.select(59);
         e.choose(PieceKind::Curve);
         return e.place();
       }},
      {"a middle piece's turn changed",
       [](builder::DraftEditor& e) {
         e.select(31);
         e.choose(PieceKind::Curve);
         e.adjust(1, 2);
         return e.draft().pieces[31].angle != mixedRoad(60).pieces[31].angle;
       }},
      {"a pickup added to an early piece",
       [](builder::DraftEditor& e) {
         e.select(4);
         return e.addItem(ItemKind::Nitrous);
       }},
      {"a flame ring and crates added", [](builder::DraftEditor& e) {
         e.select(12);
         return e.addItem(ItemKind::FlameRing) && e.addItem(ItemKind::Crates);
       }},
      {"an early piece deleted",
       [](builder::DraftEditor& e) {
         e.select(7);
         return e.removeSelected();
       }},
      {"the items of a piece cleared",
       [](builder::DraftEditor& e) {
         e.select(19);
         return e.clearItems();
       }},
      {"undo", [](builder::DraftEditor& e) { return e.undo(); }},
      {"redo", [](builder::DraftEditor& e) { return e.redo(); }},
      {"the start raised", [](builder::DraftEditor& e) {
         e.moveStart({0, 2, 0});
         return true;
       }},
      {"the theme changed", [](builder::DraftEditor& e) {
         e.setTheme(builder::Theme::Snow);
         return true;
       }},
      {"the scenery row taken away", [](builder::DraftEditor& e) {
         e.toggleScenery();
         return true;
       }},
      {"the scenery row put back", [](builder::DraftEditor& e) {
         e.toggleScenery();
         return true;
       }},
      {"the mode switched", [](builder::DraftEditor& e) {
         e.setMode(1);
         return true;
       }},
  };
  for (const Edit& edit : edits) {
    const builder::LevelDraft before = editor.draft();
    ASSERT_TRUE(edit.apply(editor)) << edit.what;
    ASSERT_FALSE(editor.draft() == before) << edit.what << " must change the level";
    show(preview, editor);
    expectLikeWholeBuild(preview, edit.what);
  }
}

TEST_F(DraftPreviewTest, APiecePlacedAtTheEndOfALongRoadBuildsOnlyItsNeighbourhood) {
  builder::DraftEditor editor(mixedRoad(300));
  scenes::DraftPreview preview;
  show(preview, editor);
  const std::size_t whole = preview.objectsBuilt();
  editor.select(299);
  editor.choose(PieceKind::Straight);
  ASSERT_TRUE(editor.place());
  show(preview, editor);
  // The premise: the first show built the whole level.
  ASSERT_GT(whole, 3000u);
  // The new piece, the finish straight moved on, the terrain and what
  // stands round the end.
  EXPECT_LT(preview.objectsBuilt() * 20, whole) << preview.objectsBuilt() << " of " << whole << " objects built again";
  expectLikeWholeBuild(preview, "a piece placed at the end");
}

}  // namespace
