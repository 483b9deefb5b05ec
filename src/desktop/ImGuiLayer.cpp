#include "desktop/ImGuiLayer.h"

#include <cstdint>
#include <stdexcept>

#include <epoxy/gl.h>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

#include "desktop/FontSet.h"
#include "desktop/GlProgram.h"
#include "desktop/UiStep.h"
#include "desktop/Window.h"

namespace desktop {

ImGuiLayer::ImGuiLayer(Window& window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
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
  // The UI's shader is made now, at start, not in the first frame. The back
  // end makes its font texture with it, from an atlas still empty (ImGui's
  // small default font), which is dropped for ours.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts->Clear();
  fonts_ = std::make_unique<FontSet>();
  createFontTexture();
}

ImGuiLayer::~ImGuiLayer() {
  glDeleteTextures(1, &fontTexture_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::createFontTexture() {
  // The atlas is coverage only: kept as one byte a pixel, read as white with
  // that alpha, it is a quarter of the RGBA copy the back end would make
  // (8 MiB of the software GL's memory at 1024 x 2048).
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
  // WebGL has no texture swizzle: the page takes the RGBA copy.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
  spdlog::debug("UI font atlas {}x{}", width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
  // The GL texture holds the pixels now, and the fonts their glyph tables:
  // the pixels and the font files' bytes are not needed any more.
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();
}

void ImGuiLayer::begin() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The back end measures the step on SDL's clock, which may not have moved.
  ImGuiIO& io = ImGui::GetIO();
  io.DeltaTime = positiveUiStep(io.DeltaTime);
  ImGui::NewFrame();
}

ImDrawList& ImGuiLayer::background() { return *ImGui::GetBackgroundDrawList(); }
ImDrawList& ImGuiLayer::foreground() { return *ImGui::GetForegroundDrawList(); }

void ImGuiLayer::end() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
