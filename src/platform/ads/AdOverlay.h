#pragma once
// The canvases the local ad services draw their house ads on: a root object
// "AdOverlay" that survives scene loads, holding one Canvas per layer, each
// laid out for a 1280x720 reference screen matched by height, or by width on
// a screen narrower than that (4:3, a phone held upright), so a banner or an
// ad card never runs off the sides or over half the screen; they follow a
// resized screen from the next frame. A scene load or a game that destroys
// it gets a new one the next time a service asks.
// One per engine: engine.service<ads::AdOverlay>().
//
// Layers, bottom to top: Banners (small and large banners, native ads) at
// kBannerSortOrder, over the game's screens and notices but under the sort
// orders a game keeps for its modal dialogues (kBannerSortOrder + 1 up to
// kSortOrder - 1), so a banner never covers a question the player must
// answer; then, over everything of the game, FullScreen (interstitial,
// rewarded video) at kSortOrder, Dialogs (exit dialog) and Toasts above it.
// The helpers build the house ads from the engine's UI widgets only, so
// they exist with no window and the desktop front end draws them.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Button;
class Canvas;
struct Sprite;
}  // namespace engine

namespace ads {

class AdOverlay final : public engine::EngineService {
public:
  enum class Layer { Banners, FullScreen, Dialogs, Toasts };
  /// The full-screen layer's sort order; Dialogs and Toasts follow it.
  static constexpr int kSortOrder = 30000;
  /// The banners' sort order.
  static constexpr int kBannerSortOrder = 1000;

  explicit AdOverlay(engine::Engine& engine);

  /// The overlay's root object, made (again) when there is none.
  engine::GameObject& root();
  /// A layer's object, which carries that layer's Canvas.
  engine::GameObject& layer(Layer which);
  /// The full-screen layer's Canvas; every layer is laid out as it is.
  engine::Canvas& canvas();

  /// Fits the canvas to the screen as it is now.
  void beginFrame() override;

  /// The screen in pixels, as the device reports it.
  glm::vec2 screenSize() const;
  /// The overlay canvas's size in its own units.
  glm::vec2 canvasSize();
  /// A rect given in density-independent units from the screen's top-left
  /// (x right, y down), as banner positions are, in overlay canvas units.
  engine::Rect fromDensityIndependent(float x, float y, float width, float height);
  /// A rect in screen pixels (origin bottom-left), in overlay canvas units.
  engine::Rect fromScreenPixels(const engine::Rect& pixels);
  /// The screen rect, in pixels, of a UI object inside any root Canvas; none
  /// when it is not inside one.
  std::optional<engine::Rect> screenRectOf(const engine::GameObject& element) const;

  // Builders. Rects are in the parent's units, origin at its bottom-left.
  /// An object placed at `rect` inside `parent`.
  engine::GameObject& element(engine::GameObject& parent, std::string name, const engine::Rect& rect);
  /// Pins an element's `pivot` point (fractions of its size) to the `anchor`
  /// point of its parent (fractions of the parent's size), moved by `offset`,
  /// so it keeps its place when the screen's shape changes.
  static void pin(engine::GameObject& element, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
                  glm::vec2 offset = glm::vec2(0.0f));
  /// Stretches an element over its parent, inset by `inset` on every side.
  static void stretch(engine::GameObject& element, float inset = 0.0f);
  /// Moves an element to `rect` in its parent's units.
  static void place(engine::GameObject& element, const engine::Rect& rect);
  /// An object stretched over `parent`, inset by `inset` on every side.
  engine::GameObject& stretched(engine::GameObject& parent, std::string name, float inset = 0.0f);
  /// A coloured panel (sprite kind "panel") at `rect`; it takes presses, so
  /// nothing under it is pressed by mistake.
  engine::GameObject& panel(engine::GameObject& parent, std::string name, const engine::Rect& rect,
                            engine::Color color);
  /// A plain full-size backdrop over `parent` that takes every press.
  engine::GameObject& backdrop(engine::GameObject& parent, std::string name, engine::Color color);
  /// A label stretched over `parent`.
  engine::Text& label(engine::GameObject& parent, std::string name, std::string text, int fontSize,
                      engine::Color color, engine::Text::Alignment alignment, float inset = 0.0f);
  /// A button (sprite kind "button") at `rect` with a caption.
  engine::Button& button(engine::GameObject& parent, std::string name, const engine::Rect& rect,
                         std::string caption, std::function<void()> onClick);

  /// The live object behind a view Ref: null once destroyed or marked for
  /// destruction.
  static engine::GameObject* alive(const engine::Ref<engine::GameObject>& view);
  /// Marks a view for destruction and forgets it.
  static void remove(engine::Ref<engine::GameObject>& view);

private:
  engine::GameObject& makeLayer(engine::GameObject& root, std::size_t index);
  void fit(engine::Canvas& canvas) const;

  engine::Engine& engine_;
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::GameObject> layers_[4];
  std::shared_ptr<engine::Sprite> panelSprite_;
  std::shared_ptr<engine::Sprite> buttonSprite_;
};

}  // namespace ads
