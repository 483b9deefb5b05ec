#include "desktop/ImGuiLayer.h"

#include <stdexcept>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

#include "desktop/FontSet.h"
#include "desktop/GlProgram.h"
#include "desktop/Window.h"

namespace desktop {

ImGuiLayer::ImGuiLayer(Window& window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  fonts_ = std::make_unique<FontSet>();
  if (!ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext())) {
    ImGui::DestroyContext();
    throw std::runtime_error("ImGui SDL2 back end did not start");
  }
  const std::string version = GlProgram::versionHeader();
  if (!ImGui_ImplOpenGL3_Init(version.substr(0, version.find('\n')).c_str())) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    throw std::runtime_error("ImGui OpenGL 3 back end did not start");
  }
  // The font atlas and the UI's shader are made now, at start, not in the
  // first frame.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  spdlog::debug("UI font atlas {}x{}", io.Fonts->TexWidth, io.Fonts->TexHeight);
  // The GL texture holds the pixels now; the atlas keeps only its glyph table.
  io.Fonts->ClearTexData();
}

ImGuiLayer::~ImGuiLayer() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::begin() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

ImDrawList& ImGuiLayer::background() { return *ImGui::GetBackgroundDrawList(); }
ImDrawList& ImGuiLayer::foreground() { return *ImGui::GetForegroundDrawList(); }

void ImGuiLayer::end() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
