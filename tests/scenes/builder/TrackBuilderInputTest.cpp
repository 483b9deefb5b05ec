// The builder by keys and by a finger on the level: keys choose, place,
// undo, redo and delete pieces; a tap on a piece in the view chooses it, and
// a drag moves the view without choosing anything.

#include <gtest/gtest.h>

#include "game/builder/BuilderCamera.h"
#include "game/builder/PlayerLevelFolder.h"
#include "platform/engine/input/Input.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "platform/engine/render/Camera.h"
#include "scenes/builder/DraftLevelFile.h"
#include "scenes/builder/TrackBuilderScreen.h"
#include "support/EngineFixture.h"

using builder::PieceKind;
using engine::Key;

namespace {

// Drives the track builder as a player would, through key and touch events on the input service,
// and reads the outcome from the editor's draft, the chosen piece and the camera. The fixture
// opens the builder scene before each test, and events take effect as frames are run, so presses,
// moves and releases are spread over frames. Further tests check that fitting the view brings the
// whole road on screen, that a pinch zooms, and that the draft, the chosen piece and the view
// survive a test drive in another scene.
class TrackBuilderInput : public testing_support::EngineFixture {
protected:
  TrackBuilderInput() {
    scenes::registerGameScenes(engine());
    engine().loadSceneNow(scenes::kBuilder);
    frames(1);
  }
  // Searched for anew on each call, so it also finds the new screen after a test has left the
  // builder scene and come back.
  scenes::TrackBuilderScreen& screen() { return *engine().findObjectOfType<scenes::TrackBuilderScreen>(); }
  builder::BuilderCamera& camera() { return *engine().findObjectOfType<builder::BuilderCamera>(); }
  engine::Input& input() { return engine().service<engine::Input>(); }
  // Control goes down before the key and comes up after it, so the frame that sees the key sees
  // Control held.
  void press(Key k, bool control = false) {
    if (control) input().pressKey(Key::Control);
    input().pressKey(k);
    frames(1);
    input().releaseKey(k);
    if (control) input().releaseKey(Key::Control);
    frames(1);
  }
  std::vector<PieceKind> kinds() {
    std::vector<PieceKind> out;
    for (const auto& p : screen().editor().draft().pieces) out.push_back(p.kind);
    return out;
  }
};

TEST_F(TrackBuilderInput, KeysChoosePlaceUndoRedoAndDelete) {
  ASSERT_EQ(kinds(), (std::vector<PieceKind>{PieceKind::Straight})) << "a new level starts with a straight";
  press(Key::Digit4);  // the kicker
  press(Key::Enter);
  press(Key::G);       // the gap
  // Space places the gap just as Enter placed the kicker; both keys are covered on purpose of the
  // check that follows.
  press(Key::Space);
  EXPECT_EQ(kinds(), (std::vector<PieceKind>{PieceKind::Straight, PieceKind::Kicker, PieceKind::Gap}));
  press(Key::Z, true);
  EXPECT_EQ(kinds(), (std::vector<PieceKind>{PieceKind::Straight, PieceKind::Kicker}));
  press(Key::Y, true);
  EXPECT_EQ(kinds().size(), 3u);
  press(Key::Tab);  // past the last piece: it stays chosen
  press(Key::Backspace);
  EXPECT_EQ(kinds(), (std::vector<PieceKind>{PieceKind::Straight, PieceKind::Kicker}));
  // With the third piece deleted, the choice falls back to the new last piece, index 1.
  EXPECT_EQ(screen().editor().selected(), 1);
}

TEST_F(TrackBuilderInput, ATapOnAPieceChoosesItAndADragMovesTheViewOnly) {
  press(Key::Enter);
  press(Key::Enter);
  ASSERT_EQ(kinds().size(), 3u);
  const glm::vec3 middle = camera().focus;  // the view follows the piece just placed
  // Choosing the start gives -1, so a later index can only come from the tap. The view is then put
  // back on the last piece to have it under the finger.
  screen().selectStart();
  ASSERT_EQ(screen().editor().selected(), -1);
  camera().lookAt(middle);
  frames(1);
  const glm::vec2 centre{640, 360};
  input().beginTouch(1, centre);
  frames(1);
  input().endTouch(1);
  // The finger went down and up without moving, which makes this a tap; the choice is read two
  // frames later.
  frames(2);
  EXPECT_EQ(screen().editor().selected(), 2) << "the piece under the finger";

  // Reset to -1 again, so that a drag which chose a piece would be noticed.
  screen().selectStart();
  const glm::vec3 before = camera().focus;
  input().beginTouch(1, centre);
  frames(1);
  // Ten steps of 20 pixels take the finger 200 to the right, a frame for each, so it reads as a
  // drag.
  for (int i = 1; i <= 10; ++i) {
    input().moveTouch(1, centre + glm::vec2(i * 20.0f, 0));
    frames(1);
  }
  input().endTouch(1);
  frames(2);
  EXPECT_EQ(screen().editor().selected(), -1) << "a drag chooses nothing";
  EXPECT_LT(camera().focus.x, before.x - 10) << "the level followed the finger to the right";
}

// FIT (and the F key) shows the whole road, however far the last piece went.
TEST_F(TrackBuilderInput, FitShowsTheWholeRoad) {
  // Makes 15 pieces with the starting straight, long enough for the zoomed view to lose the road's
  // start.
  for (int i = 0; i < 14; ++i) screen().place();
  camera().zoom(0.1f);
  frames(1);
  const auto seen = [this] {
    const engine::Camera& cam = *camera().gameObject().getComponent<engine::Camera>();
    const glm::vec2 size(static_cast<float>(device().screenWidth()), static_cast<float>(device().screenHeight()));
    const glm::mat4 viewProjection = cam.projectionMatrix(size.x / size.y) * cam.viewMatrix();
    int inView = 0;
    const auto joints = scenes::DraftLevelFile::pieceJoints(screen().editor().draft());
    for (const auto& joint : joints) {
      // Dividing by w gives coordinates from -1 to 1. A side panel a fifth of the width wide
      // covers 0.4 of that range, which leaves 0.6 on either side of the centre. Joints with w at
      // or below 0 are not in front of the camera and must not count, as their divided values
      // could still fall within the limits.
      const glm::vec4 clip = viewProjection * glm::vec4(joint.position, 1.0f);
      // Clear of the side panels (a fifth of the width each) and the bars.
      if (clip.w > 0 && std::abs(clip.x / clip.w) < 0.6f && std::abs(clip.y / clip.w) < 0.7f) ++inView;
    }
    return std::pair{inView, static_cast<int>(joints.size())};
  };
  const auto before = seen();
  // Without this the check after F could pass even if the key did nothing.
  ASSERT_LT(before.first, before.second) << "zoomed in on the last piece, the road's start is out of sight";
  press(Key::F);
  const auto after = seen();
  EXPECT_EQ(after.first, after.second) << "every joint of the road in sight";
}

TEST_F(TrackBuilderInput, TwoFingersPinchToZoom) {
  const float far = camera().distance;
  input().beginTouch(1, {600, 360});
  input().beginTouch(2, {680, 360});
  frames(1);
  // The fingers go from 80 pixels apart (600 and 680) to 380 (450 and 830). Their midpoint stays
  // at 640, so this is a pure pinch with no drag in it.
  for (int i = 1; i <= 10; ++i) {
    input().moveTouch(1, {600.0f - i * 15.0f, 360});
    input().moveTouch(2, {680.0f + i * 15.0f, 360});
    frames(1);
  }
  input().endTouch(1);
  input().endTouch(2);
  frames(2);
  EXPECT_LT(camera().distance, far * 0.6f) << "fingers apart bring the level closer";
}

}  // namespace

namespace {

TEST_F(TrackBuilderInput, ATestDriveFromAChosenPieceComesBackToTheSameBuilder) {
  engine().loadSceneNow(scenes::kSplash);  // what lives across scenes
  engine().loadSceneNow(scenes::kBuilder);
  for (int i = 0; i < 3; ++i) press(Key::Enter);
  press(Key::Tab, false);
  // Shift is held around the whole press of Tab. Four pieces exist and the last stays chosen after
  // the first Tab, so one step back gives index 2.
  input().pressKey(Key::Shift);
  press(Key::Tab);  // Shift+Tab: back to piece 3
  input().releaseKey(Key::Shift);
  frames(1);
  // Copied by value, since the screen it comes from is left behind with its scene.
  const builder::LevelDraft before = screen().editor().draft();
  const int chosen = screen().editor().selected();
  ASSERT_EQ(chosen, 2);
  // The view is changed before the focus is noted, so both values are the ones the builder is left
  // with and has to restore.
  camera().setView(builder::BuilderCamera::View::Orbit);
  const glm::vec3 focus = camera().focus;

  screen().testDrive(true);
  frames(2);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  // A new draft is of the mode last chosen in the menu.
  const engine::GameObject* level = engine().find("Level_" + std::to_string(before.mode) + "_999");
  ASSERT_TRUE(level) << "the test drive plays the draft";
  run(3);
  const engine::GameObject* spawn = engine().find("SpawnPoint");
  ASSERT_TRUE(spawn);
  EXPECT_GT(spawn->transform().position().z, 80.0f) << "the car starts on piece 3, past the first two straights";

  // This load is given frames to take effect, after which the active scene is checked;
  // loadSceneNow above needs none.
  engine().loadScene(scenes::kBuilder);
  frames(2);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kBuilder);
  EXPECT_EQ(screen().editor().draft(), before);
  EXPECT_EQ(screen().editor().selected(), chosen);
  EXPECT_EQ(camera().view, builder::BuilderCamera::View::Orbit);
  // Exact equality: the camera must come back to the very focus it had, not to one near the chosen
  // piece.
  EXPECT_EQ(camera().focus, focus);
}

}  // namespace
