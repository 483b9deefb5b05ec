#include "scenes/ui/LevelLoadingScreen.h"

#include "game/menu/runAnimation.h"
#include "platform/engine/GameObject.h"
#include "scenes/ui/UiBuilder.h"

namespace scenes {

using engine::Color;

engine::GameObject& addLevelLoadingScreen(UiBuilder& ui) {
  engine::GameObject& canvas = ui.canvas("LevelLoadingCanvas", 95);
  engine::Image& cover = ui.panel(canvas, "LevelLoadingScreen", Place::fill(), Color::rgb8(14, 18, 28));
  engine::GameObject& screen = cover.gameObject();
  ui.image(screen, "LevelLoadingLogo", Place::center({600, 150}, {0, 90}), sprite("logo", 600, 150)).raycastTarget = false;
  ui.text(screen, "LevelLoadingText", Place::center({600, 50}, {0, -30}), "<b>Loading level...</b>", 30, Color::white());
  engine::Image& track = ui.panel(screen, "LoadingBarTrack", Place::center({640, 34}, {0, -100}), Color::rgb8(40, 46, 60));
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
