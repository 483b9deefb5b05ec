/*
 * Keeps one lasting root object with a canvas for each layer, and builds the panels, labels and
 * buttons that are drawn on them. Objects are held by Ref and checked with alive() before use, and
 * root() and layer() remake whatever has gone. The conversions into overlay units go through
 * canvas(), so asking for one can itself create the overlay. The builders stack up: element() and
 * stretched() make and position an object, and panel(), backdrop(), label() and button() add the
 * widgets to it. Positioning can be redone afterwards, so callers may build with an empty rect and
 * then pin or stretch the result.
 */
#include "platform/ads/AdOverlay.h"

#include <spdlog/spdlog.h>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"

namespace ads {
namespace {

// Indexed by the value of Layer, as layers_ is: the names must stay in the enum's order, and a new
// layer needs an entry in all three places.
constexpr const char* kLayerNames[] = {"Banners", "FullScreen", "Dialogs", "Toasts"};

// Android's baseline density: one density-independent unit is one pixel at 160 dpi.
constexpr float kBaselineDpi = 160.0f;

}  // namespace

AdOverlay::AdOverlay(engine::Engine& engine)
    : engine_(engine),
      panelSprite_(std::make_shared<engine::Sprite>(engine::Sprite{"AdPanel", 64, 64, "panel", engine::Color::white()})),
      buttonSprite_(
          std::make_shared<engine::Sprite>(engine::Sprite{"AdButton", 64, 64, "button", engine::Color::white()})) {}

// An object already marked for destruction counts as gone even though the Ref still reaches it, so
// a replacement can be made in the same frame.
engine::GameObject* AdOverlay::alive(const engine::Ref<engine::GameObject>& view) {
  engine::GameObject* go = view.get();
  return go && !go->destroyQueued() ? go : nullptr;
}

// The Ref is cleared even if its object has already gone, so calling this on an empty view does no
// harm.
void AdOverlay::remove(engine::Ref<engine::GameObject>& view) {
  if (engine::GameObject* go = alive(view)) go->destroy();
  view.reset();
}

engine::GameObject& AdOverlay::makeLayer(engine::GameObject& root, std::size_t index) {
  // A Canvas of its own under a root that has none: each layer is a root
  // canvas, drawn in its own place among the game's.
  engine::GameObject& go = root.scene().createObject(kLayerNames[index], &root.transform());
  auto& canvas = go.addComponent<engine::Canvas>();
  canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {1280.0f, 720.0f};
  // Gives 1000 for Banners, then 30000, 30001 and 30002 for FullScreen, Dialogs and Toasts.
  canvas.sortOrder = index == 0 ? kBannerSortOrder : kSortOrder + static_cast<int>(index) - 1;
  // Must come after referenceResolution is set, since fit() reads it. Fitting here spares a layer
  // made in mid-frame from waiting for the next beginFrame().
  fit(canvas);
  layers_[index] = go;
  return go;
}

engine::GameObject& AdOverlay::root() {
  if (engine::GameObject* go = alive(root_)) return *go;
  engine::GameObject& go = engine_.activeScene().createObject("AdOverlay");
  // The object is created in whichever scene is active, and would go with that scene without this.
  go.dontDestroyOnLoad();
  root_ = go;
  // A new root gets a full set of new layers, overwriting the Refs to those under the old one.
  for (std::size_t i = 0; i < std::size(layers_); ++i) makeLayer(go, i);
  return go;
}

engine::GameObject& AdOverlay::layer(Layer which) {
  // Comes before the check on the layer: if the root was gone, this refills layers_, and the
  // lookup then finds a layer under the new root instead of a leftover.
  engine::GameObject& r = root();
  const auto index = static_cast<std::size_t>(which);
  if (engine::GameObject* go = alive(layers_[index])) return *go;
  // Someone destroyed the layer alone: make it again; its sort order keeps
  // its place in the drawing order.
  return makeLayer(r, index);
}

engine::Canvas& AdOverlay::canvas() {
  return *layer(Layer::FullScreen).getComponent<engine::Canvas>();
}

// Touches existing layers only; it never creates the overlay.
void AdOverlay::beginFrame() {
  for (const auto& layer : layers_) {
    if (engine::GameObject* go = alive(layer)) {
      if (auto* c = go->getComponent<engine::Canvas>()) fit(*c);
    }
  }
}

void AdOverlay::fit(engine::Canvas& canvas) const {
  const glm::vec2 screen = screenSize();
  const glm::vec2 reference = canvas.referenceResolution;
  // With no usable screen size the canvas keeps its last setting, and the divisions below are
  // never by zero.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return;
  // 0 matches the width, 1 the height. A 1024x768 screen (1.33 against 1.78) matches the width, at
  // a scale of 0.8; 1920x1080 has equal ratios and matches the height, at 1.5.
  canvas.matchWidthOrHeight = screen.x / screen.y < reference.x / reference.y ? 0.0f : 1.0f;
}

glm::vec2 AdOverlay::screenSize() const {
  const engine::Device& d = engine_.device();
  return {static_cast<float>(std::max(0, d.screenWidth())), static_cast<float>(std::max(0, d.screenHeight()))};
}

glm::vec2 AdOverlay::canvasSize() { return canvas().canvasSize(screenSize()); }

engine::Rect AdOverlay::fromDensityIndependent(float x, float y, float width, float height) {
  float dpi = engine_.device().screenDpi();
  // Written as a negation so that a NaN density also falls back to the baseline.
  if (!(dpi > 0.0f)) dpi = kBaselineDpi;  // a device that knows no density
  const float k = dpi / kBaselineDpi;
  const glm::vec2 screen = screenSize();
  // Flips y from top-down to bottom-up, taking the rect's lower edge as its origin. At 320 dpi k
  // is 2, so on a screen 1080 pixels high y = 20 with height 50 gives 1080 - 70 * 2 = 940.
  return fromScreenPixels(engine::Rect{x * k, screen.y - (y + height) * k, width * k, height * k});
}

engine::Rect AdOverlay::fromScreenPixels(const engine::Rect& pixels) {
  // The full-screen canvas stands in for every layer, since all share one reference size and one
  // fitting rule. At a scale of 1.5, 300 pixels become 200 units.
  const float s = canvas().scaleFactor(screenSize());
  return engine::Rect{pixels.x / s, pixels.y / s, pixels.width / s, pixels.height / s};
}

std::optional<engine::Rect> AdOverlay::screenRectOf(const engine::GameObject& element) const {
  const engine::Canvas* owner = engine::Canvas::rootOf(element);
  if (!owner) return std::nullopt;
  const glm::vec2 screen = screenSize();
  // Uses the owning canvas's own size and scale, which may differ from the overlay's. The rect
  // comes out in that canvas's units and is multiplied into pixels, the reverse of
  // fromScreenPixels().
  const engine::Rect r = engine::RectTransform::computeRect(element, owner->canvasSize(screen));
  const float s = owner->scaleFactor(screen);
  return engine::Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

engine::GameObject& AdOverlay::element(engine::GameObject& parent, std::string name, const engine::Rect& rect) {
  engine::GameObject& go = parent.scene().createObject(std::move(name), &parent.transform());
  place(go, rect);
  return go;
}

void AdOverlay::pin(engine::GameObject& element, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size, glm::vec2 offset) {
  // An existing RectTransform is reused, so an element can be pinned again and the last call
  // decides its place.
  auto* rt = element.getComponent<engine::RectTransform>();
  if (!rt) rt = &element.addComponent<engine::RectTransform>();
  rt->setAnchors(anchor);
  rt->pivot = pivot;
  rt->anchoredPosition = offset;
  rt->sizeDelta = size;
}

void AdOverlay::stretch(engine::GameObject& element, float inset) {
  auto* rt = element.getComponent<engine::RectTransform>();
  if (!rt) rt = &element.addComponent<engine::RectTransform>();
  rt->stretchToParent();
  // The inset is the same on every side only about the middle (a panel made
  // with a rect arrives pivoted at its corner).
  rt->pivot = glm::vec2(0.5f);
  // The size is relative to the parent's, so each side gives up half of this: an inset of 48 makes
  // -96, and a 1280x720 parent leaves 1184x624.
  rt->sizeDelta = glm::vec2(-2.0f * inset);
}

void AdOverlay::place(engine::GameObject& element, const engine::Rect& rect) {
  // With anchor and pivot both at the bottom-left corner, the rect's minimum is the offset itself.
  pin(element, {0.0f, 0.0f}, {0.0f, 0.0f}, rect.size(), rect.min());
}

engine::GameObject& AdOverlay::stretched(engine::GameObject& parent, std::string name, float inset) {
  engine::GameObject& go = parent.scene().createObject(std::move(name), &parent.transform());
  stretch(go, inset);
  return go;
}

engine::GameObject& AdOverlay::panel(engine::GameObject& parent, std::string name, const engine::Rect& rect,
                                     engine::Color color) {
  engine::GameObject& go = element(parent, std::move(name), rect);
  auto& image = go.addComponent<engine::Image>();
  image.sprite = panelSprite_;
  image.color = color;
  image.type = engine::Image::Type::Sliced;
  return go;
}

engine::GameObject& AdOverlay::backdrop(engine::GameObject& parent, std::string name, engine::Color color) {
  engine::GameObject& go = stretched(parent, std::move(name));
  auto& image = go.addComponent<engine::Image>();
  image.color = color;
  return go;
}

engine::Text& AdOverlay::label(engine::GameObject& parent, std::string name, std::string text, int fontSize,
                               engine::Color color, engine::Text::Alignment alignment, float inset) {
  // The text gets a child object of its own, so several labels can share one parent, each with its
  // own alignment and inset.
  engine::GameObject& go = stretched(parent, std::move(name), inset);
  auto& label = go.addComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  label.richText = false;  // ad texts and toasts are shown as given
  return label;
}

engine::Button& AdOverlay::button(engine::GameObject& parent, std::string name, const engine::Rect& rect,
                                  std::string caption, std::function<void()> onClick) {
  engine::GameObject& go = element(parent, std::move(name), rect);
  auto& image = go.addComponent<engine::Image>();
  image.sprite = buttonSprite_;
  image.color = engine::Color::rgb8(245, 245, 245);
  image.type = engine::Image::Type::Sliced;
  auto& b = go.addComponent<engine::Button>();
  b.onClick.push_back(std::move(onClick));
  // Buttons made with an empty rect are pinned to their size afterwards: they
  // get the caption size of a 64-unit button rather than none at all.
  const float height = rect.height > 0.0f ? rect.height : 64.0f;
  // The name "Caption" is relied on: the rewarded video finds "Close/Caption" to change its text.
  // The default height gives 64 * 0.45 = 28.8, cut to a font size of 28.
  engine::Text& text = label(go, "Caption", std::move(caption), static_cast<int>(height * 0.45f),
                             engine::Color::rgb8(30, 30, 30), engine::Text::Alignment::MiddleCenter);
  text.bold = true;
  return b;
}

}  // namespace ads
