/*
 * Moves a highlight among the menu's controls by key and draws a frame around the focused one. On
 * a key press update() collects the controls that can be reached now, then places the highlight,
 * presses the control, steps a slider or moves to a neighbour. lateUpdate() takes the focus and
 * the showing flag that update() left and lays the frame over the control. The candidate list is
 * built anew for each key press, so a focus that has since been covered is noticed at the next
 * key.
 */
#include "game/menu/MenuNavigator.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiHitTest.h"

namespace {

// At least 1 pixel each way: the canvas scales are worked out from this size, and lateUpdate()
// divides by one of them.
glm::vec2 screenSize(engine::Engine& e) {
  return {static_cast<float>(std::max(1, e.device().screenWidth())), static_cast<float>(std::max(1, e.device().screenHeight()))};
}

}  // namespace

std::vector<MenuNavigator::Candidate> MenuNavigator::reachable() const {
  engine::Engine& e = engine();
  const glm::vec2 screen = screenSize(e);
  std::vector<Candidate> out;
  auto consider = [&](engine::Selectable* s) {
    if (!s->isInteractable()) return;
    const engine::Canvas* canvas = engine::Canvas::rootOf(s->gameObject());
    if (!canvas) return;
    const float scale = canvas->scaleFactor(screen);
    const engine::Rect r = engine::RectTransform::computeRect(s->gameObject(), canvas->canvasSize(screen));
    // From canvas units to pixels, so controls on canvases of different scale can be compared: at
    // scale 1.5, x 100 and width 200 become 150 and 300.
    const engine::Rect px{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    // Reachable when a press at its centre would land on it: on screen and
    // not under a dialogue, an ad or another control.
    if (engine::UiHitTest::pick(e, screen, px.center()).widget != s) return;
    out.push_back({s, px});
  };
  for (auto* b : e.findObjectsOfType<engine::Button>()) consider(b);
  for (auto* t : e.findObjectsOfType<engine::Toggle>()) consider(t);
  for (auto* s : e.findObjectsOfType<engine::Slider>()) consider(s);
  return out;
}

void MenuNavigator::update() {
  auto& input = engine().service<engine::Input>();
  if (input.typing()) return;  // Space and Enter are letters and OK of the field
  if (std::any_of(input.touches().begin(), input.touches().end(),
                  [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; })) {
    // focused_ keeps its value, but with the flag down the next key press chooses afresh from the
    // middle.
    showing_ = false;
  }
  glm::vec2 direction(0.0f);
  // A later test overwrites an earlier one, so Up and Right in the same frame give right; the
  // direction is never diagonal.
  if (input.getKeyDown(engine::Key::Up)) direction = {0, 1};
  if (input.getKeyDown(engine::Key::Down)) direction = {0, -1};
  if (input.getKeyDown(engine::Key::Left)) direction = {-1, 0};
  if (input.getKeyDown(engine::Key::Right)) direction = {1, 0};
  const bool confirm = input.getKeyDown(engine::Key::Enter) || input.getKeyDown(engine::Key::Space) || input.getButtonDown("Boost");
  // Leaves before reachable(), which hit-tests the interactable controls and is needed only on a
  // key press.
  if (direction == glm::vec2(0.0f) && !confirm) return;

  const std::vector<Candidate> candidates = reachable();
  const bool stillReachable = std::any_of(candidates.begin(), candidates.end(),
                                          [&](const Candidate& c) { return c.widget == focused_.get(); });
  if (!showing_ || !stillReachable) {
    // The first key press only shows where the highlight is: on the control
    // nearest the middle of the screen, the one a screen is built around.
    const glm::vec2 middle = screenSize(engine()) * 0.5f;
    float best = std::numeric_limits<float>::max();
    focused_ = nullptr;
    for (const Candidate& c : candidates) {
      const float d = glm::length(c.screenRect.center() - middle);
      if (d < best) {
        best = d;
        focused_ = c.widget;
      }
    }
    // With no candidate the highlight stays hidden, and the next key press tries again.
    showing_ = focused_ != nullptr;
    return;
  }
  if (confirm) return press();
  // Only left and right are taken by a slider; up and down fall through to move(), so the
  // highlight can leave it.
  if (auto* slider = dynamic_cast<engine::Slider*>(focused_.get()); slider && direction.y == 0.0f) {
    slider->setNormalizedValue(slider->normalizedValue() + direction.x * sliderStep);
    return;
  }
  move(direction, candidates);
}

// The focused control must be in `candidates`, since `from` is used unchecked; update() makes sure
// of it through stillReachable.
void MenuNavigator::move(glm::vec2 direction, const std::vector<Candidate>& candidates) {
  const auto from = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.widget == focused_.get(); });
  const glm::vec2 origin = from->screenRect.center();
  float best = std::numeric_limits<float>::max();
  engine::Selectable* next = nullptr;
  for (const Candidate& c : candidates) {
    if (c.widget == focused_.get()) continue;
    const glm::vec2 d = c.screenRect.center() - origin;
    const float along = glm::dot(d, direction);
    if (along <= 1.0f) continue;
    // Straight ahead beats a little closer but off to the side.
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Pressing right, a control 100 ahead and 60 off the line scores 100 + 2 x 60 = 220 and loses
    // to one 180 straight ahead.
    const float score = along + 2.0f * across;
    if (score < best) {
      best = score;
      next = c.widget;
    }
  }
  // With nothing on that side the focus stays put; it does not wrap round.
  if (next) focused_ = next;
}

// A focused slider matches neither cast, so confirming on it does nothing.
void MenuNavigator::press() {
  if (auto* button = dynamic_cast<engine::Button*>(focused_.get())) {
    button->click();
  } else if (auto* toggle = dynamic_cast<engine::Toggle*>(focused_.get())) {
    toggle->click();
  }
}

void MenuNavigator::lateUpdate() {
  if (!highlight) return;
  engine::GameObject& frame = highlight->gameObject();
  const bool visible = showing_ && focused_ && focused_->isInteractable();
  if (frame.activeSelf() != visible) frame.setActive(visible);
  if (!visible) return;
  const engine::Canvas* own = engine::Canvas::rootOf(frame);
  const engine::Canvas* target = engine::Canvas::rootOf(focused_->gameObject());
  if (!own || !target) return;
  const glm::vec2 screen = screenSize(engine());
  const engine::Rect r = engine::RectTransform::computeRect(focused_->gameObject(), target->canvasSize(screen));
  // The rectangle is in the target canvas's units and the frame lives on its own canvas: with
  // scales 1.5 and 0.75 the numbers double.
  const float scale = target->scaleFactor(screen) / own->scaleFactor(screen);
  auto* rect = frame.getComponent<engine::RectTransform>();
  // With both anchors and the pivot at the bottom-left corner, the position is that corner and
  // sizeDelta is the whole size.
  rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
  rect->pivot = glm::vec2(0.0f);
  rect->anchoredPosition = glm::vec2(r.x, r.y) * scale;
  rect->sizeDelta = glm::vec2(r.width, r.height) * scale;
}
