// UI models: layout by anchors, which widget a press lands on, and the
// widgets' handlers.

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiHitTest.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Ui : public testing_support::EngineFixture {
protected:
  // Canvases with equal sort order stack by creation, the later one on top, so the order of these
  // calls matters in the hit tests.
  GameObject& canvas(std::string name = "Canvas", int sortOrder = 0) {
    GameObject& go = object(std::move(name));
    go.addComponent<Canvas>().sortOrder = sortOrder;
    return go;
  }
  // Anchors are fractions of the parent's rect, position is the pivot's offset from the anchors,
  // and size is added to the span between them. With anchors 0 to 1, a size of -200 therefore
  // means 200 narrower than the parent.
  GameObject& element(std::string name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                      glm::vec2 position, glm::vec2 size) {
    GameObject& go = object(std::move(name), &parent);
    auto& rt = go.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return go;
  }
  // Both anchors sit at the parent's origin and the pivot is central, so center is the button's
  // middle in parent units.
  GameObject& button(std::string name, GameObject& parent, glm::vec2 center, glm::vec2 size = {200, 100}) {
    GameObject& go = element(std::move(name), parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
    go.addComponent<Button>();
    return go;
  }
  // The default screen matches the canvas reference size, so points can be given in canvas units.
  Selectable* pick(glm::vec2 screenPoint, glm::vec2 screen = {1280, 720}) {
    return UiHitTest::pick(engine(), screen, screenPoint).widget;
  }
};

TEST_F(Ui, CanvasKeepsTheReferenceHeightOnAnyScreen) {
  Canvas& c = *canvas().getComponent<Canvas>();
  // The scale is the screen height over 720: 1080 / 720 = 1.5. The canvas height stays 720 and
  // only the width varies: 2400 / 1.5 = 1600.
  EXPECT_FLOAT_EQ(c.scaleFactor({1920, 1080}), 1.5f);
  EXPECT_EQ(c.canvasSize({1920, 1080}), glm::vec2(1280, 720));
  EXPECT_EQ(c.canvasSize({2400, 1080}), glm::vec2(1600, 720));
}

TEST_F(Ui, RectsFollowTheirAnchorsAtTwoCanvasSizes) {
  GameObject& root = canvas();
  // Inset 100 left/right and 50 top/bottom from the canvas.
  GameObject& panel = element("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -100});
  GameObject& corner = element("Corner", root, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
  GameObject& bar = element("Bar", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 80});
  GameObject& centred = element("Centred", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {200, 100});
  GameObject& half = element("Half", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {200, 100});
  // Scaling works about the pivot. The centre stays at 640, 410 on the small canvas, and 200 by
  // 100 shrinks to 100 by 50, giving the origin 590, 385.
  half.transform().setLocalScale({0.5f, 0.5f, 1});

  struct Case {
    GameObject* object;
    glm::vec2 canvasSize;
    Rect expected;
  };
  // Traced for Corner on the small canvas: its pivot is its far corner, at 1280 - 10 and 720 - 10,
  // so the origin is 1270 - 100 = 1170 and 710 - 50 = 660. On the wide canvas only x moves, by
  // 320. Bar stretches instead: 1280 - 40 = 1240 wide, then 1560.
  const Case cases[] = {
      {&panel, {1280, 720}, {100, 50, 1080, 620}},  {&panel, {1600, 720}, {100, 50, 1400, 620}},
      {&corner, {1280, 720}, {1170, 660, 100, 50}}, {&corner, {1600, 720}, {1490, 660, 100, 50}},
      {&bar, {1280, 720}, {20, 20, 1240, 80}},      {&bar, {1600, 720}, {20, 20, 1560, 80}},
      {&centred, {1280, 720}, {540, 360, 200, 100}}, {&centred, {1600, 720}, {700, 360, 200, 100}},
      {&half, {1280, 720}, {590, 385, 100, 50}},    {&root, {1600, 720}, {0, 0, 1600, 720}},
  };
  for (const Case& c : cases) {
    const Rect r = RectTransform::computeRect(*c.object, c.canvasSize);
    SCOPED_TRACE(c.object->name() + " at " + std::to_string(c.canvasSize.x));
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
  }
}

TEST_F(Ui, ScaledParentScalesItsChildrenAboutItsPivot) {
  GameObject& root = canvas();
  GameObject& panel = element("Panel", root, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
  panel.transform().setLocalScale({2, 2, 1});
  GameObject& child = element("Child", panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  // The panel keeps its pivot at 100, 100 and doubles to 800 by 400, so its far corner is at 900,
  // 500. The child hangs from that corner and doubles to 100 by 100, which puts its origin at 800,
  // 400.
  const Rect r = RectTransform::computeRect(child, {1280, 720});
  EXPECT_EQ(r, (Rect{800, 400, 100, 100}));
}

TEST_F(Ui, HitTestPicksTheTopmostWidgetUnderThePoint) {
  GameObject& hud = canvas("Hud");
  Selectable* under = button("Under", hud, {300, 300}).getComponent<Selectable>();
  GameObject& overGo = button("Over", hud, {350, 300});
  Selectable* over = overGo.getComponent<Selectable>();
  // Under spans x from 200 to 400 and Over from 250 to 450, so 330 hits both and 210 only the
  // first.
  const glm::vec2 both{330, 300}, onlyUnder{210, 300}, none{900, 600};

  EXPECT_EQ(pick(both), over);
  EXPECT_EQ(pick(onlyUnder), under);
  EXPECT_EQ(pick(none), nullptr);
  // Screen pixels map through the canvas scale: 1.5x on a 1920x1080 screen.
  EXPECT_EQ(pick(both * 1.5f, {1920, 1080}), over);

  // A widget that is not interactable swallows the press rather than pass it down.
  over->interactable = false;
  EXPECT_EQ(pick(both), nullptr);
  // Unlike a widget that is not interactable, an inactive one is out of the hit test, and the
  // press falls through to Under.
  overGo.setActive(false);
  EXPECT_EQ(pick(both), under);
  overGo.setActive(true);
  over->interactable = true;

  // A later canvas is on top; its panel blocks what lies beneath unless it
  // lets clicks through. A lower sort order sends it beneath again.
  GameObject& dialog = canvas("Dialog");
  GameObject& panel = element("Panel", dialog, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& image = panel.addComponent<Image>();
  EXPECT_EQ(pick(both), nullptr);
  // A child lies above its parent's image, so the button wins over the panel that blocks
  // everything else.
  Selectable* ok = button("Ok", panel, {330, 300}, {20, 20}).getComponent<Selectable>();
  EXPECT_EQ(pick(both), ok);
  // Takes the button away so that the image's raycastTarget alone decides whether the press gets
  // through.
  ok->gameObject().setActive(false);
  image.raycastTarget = false;
  EXPECT_EQ(pick(both), over);
  image.raycastTarget = true;
  // The image blocks again, but its whole canvas now lies below the first one, which has order 0.
  dialog.getComponent<Canvas>()->sortOrder = -1;
  EXPECT_EQ(pick(both), over);
}

TEST_F(Ui, PressOnAButtonsChildGoesToTheButton) {
  GameObject& hud = canvas();
  GameObject& b = button("Pause", hud, {300, 300});
  // The icon covers the whole button and has an image but no widget of its own, so the press has
  // to climb to the parent.
  GameObject& icon = element("Icon", b, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  icon.addComponent<Image>();
  const UiHitTest::Hit hit = UiHitTest::pick(engine(), {1280, 720}, {300, 300});
  EXPECT_EQ(hit.widget, b.getComponent<Selectable>());
  EXPECT_EQ(hit.rect, (Rect{200, 250, 200, 100}));
}

TEST_F(Ui, ButtonRunsItsHandlersOnlyWhenInteractable) {
  GameObject& go = button("Play", canvas(), {300, 300});
  Button& b = *go.getComponent<Button>();
  int clicks = 0;
  b.onClick.push_back([&] { ++clicks; });

  EXPECT_TRUE(b.click());
  b.interactable = false;
  EXPECT_FALSE(b.click());
  b.interactable = true;
  b.setEnabled(false);
  // A disabled component, like an inactive object below, refuses the click even though
  // interactable is true. The final count of 1 shows that refused clicks ran no handler.
  EXPECT_FALSE(b.click());
  b.setEnabled(true);
  go.setActive(false);
  EXPECT_FALSE(b.click());
  EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, ThrowingClickHandlerIsLoggedAndTheNextStillRuns) {
  Button& b = *button("Play", canvas(), {300, 300}).getComponent<Button>();
  bool second = false;
  // The exception is caught per handler: it does not leave click(), which still returns true, and
  // its text goes to the log.
  b.onClick.push_back([] { throw std::out_of_range("vector::at"); });
  b.onClick.push_back([&] { second = true; });
  EXPECT_TRUE(b.click());
  EXPECT_TRUE(second);
  EXPECT_TRUE(log::recentlyLogged("Button.onClick: vector::at"));
}

TEST_F(Ui, SliderClampsAndNotifiesOnlyOnChange) {
  GameObject& root = canvas();
  GameObject& go = element("Volume", root, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20});
  GameObject& fill = element("Fill", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Slider& s = go.addComponent<Slider>();
  s.maxValue = 10;
  // The slider shows its value by moving this rect's right anchor.
  s.fillRect = fill.getComponent<RectTransform>();
  std::vector<float> seen;
  s.onValueChanged.push_back([&](float v) { seen.push_back(v); });

  // 15 is clamped to 10 and reported; 10 is then no change; -3 becomes 0 and is reported; 4 is set
  // silently; NaN is ignored. That leaves two notifications and the value 4.
  s.setValue(15);
  s.setValue(10);
  s.setValue(-3);
  s.setValueWithoutNotify(4);
  s.setValue(std::nanf(""));
  EXPECT_EQ(seen, (std::vector<float>{10, 0}));
  EXPECT_FLOAT_EQ(s.value(), 4);
  // 4 of 10 is 0.4, and 0.4 of the 200 wide slider is 80. The silent setter must move the fill
  // too.
  EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax.x, 0.4f);
  EXPECT_FLOAT_EQ(RectTransform::computeRect(fill, {1280, 720}).width, 80);

  s.wholeNumbers = true;
  // (227 - 100) / 200 = 0.635, which is 6.35 on a scale to 10 and rounds to 6.
  s.setValue(s.valueAt(RectTransform::computeRect(go, {1280, 720}), {227, 110}));  // 63.5% along
  EXPECT_FLOAT_EQ(s.value(), 6);
}

}  // namespace
