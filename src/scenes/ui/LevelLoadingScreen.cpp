#include "scenes/ui/LevelLoadingScreen.h"

#include "game/menu/runAnimation.h"
#include "platform/engine/GameObject.h"
#include "scenes/ui/UiBuilder.h"

namespace scenes {

using engine::Color;

namespace {

/// The showroom puts the large banner up at the right while the bar starts
/// to fill: like the play flow's screens, the title and the bar keep to the
/// left of its place (the middle of 0.05..0.60 of the width).
Place inColumn(glm::vec2 size, float y) { return Place{{0.325f, 0.5f}, {0.5f, 0.5f}, {0, y}, size, false, 0}; }

}  // namespace

engine::GameObject& addLevelLoadingScreen(UiBuilder& ui) {
  engine::GameObject& canvas = ui.canvas("LevelLoadingCanvas", 95);
  engine::Image& cover = ui.panel(canvas, "LevelLoadingScreen", Place::fill(), Color::rgb8(14, 18, 28));
  engine::GameObject& screen = cover.gameObject();
  ui.image(screen, "LevelLoadingLogo", inColumn({600, 150}, 90), sprite("logo", 600, 150)).raycastTarget = false;
  ui.text(screen, "LevelLoadingText", inColumn({600, 50}, -30), "<b>Loading level...</b>", 30, Color::white());
  engine::Image& track = ui.panel(screen, "LoadingBarTrack", inColumn({640, 34}, -100), Color::rgb8(40, 46, 60));
  track.raycastTarget = false;
  engine::Image& fill = ui.image(track.gameObject(), "LoadingBarFill", Place::fill(4), sprite("panel"), Color::rgb8(255, 170, 30));
  fill.raycastTarget = false;
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.setFillAmount(0);
  screen.addComponent<runAnimation>().fillImage = fill;
  screen.setActive(false);
  return screen;
}

}  // namespace scenes
