#pragma once
// Dear ImGui set up as the UI's drawing back end: its SDL2 and OpenGL 3
// backends, the font set, no settings file and no widgets of its own. Each
// frame: begin(), fill the draw lists, end() renders them.

#include <memory>

struct ImDrawList;

namespace desktop {

class FontSet;
class Window;

class ImGuiLayer {
public:
  explicit ImGuiLayer(Window& window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void begin();
  /// Drawn first: screen effects and the game's UI.
  ImDrawList& background();
  /// Drawn last: the keys and stats overlays.
  ImDrawList& foreground();
  void end();

  const FontSet& fonts() const { return *fonts_; }

private:
  void createFontTexture();

  std::unique_ptr<FontSet> fonts_;
  unsigned fontTexture_ = 0;
};

}  // namespace desktop
