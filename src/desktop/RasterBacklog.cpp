#include "desktop/RasterBacklog.h"

#include <cstdint>
#include <string_view>

#include <epoxy/gl.h>

namespace desktop {
namespace {

/// Long enough for any batch; a lost context must not hang the game.
constexpr std::uint64_t kWaitNanoseconds = 1'000'000'000;

GLsync sync(void* fence) { return static_cast<GLsync>(fence); }

}  // namespace

RasterBacklog::RasterBacklog(bool software) : software_(software) {}

RasterBacklog::~RasterBacklog() { endFrame(); }

bool RasterBacklog::isSoftwareRenderer() {
#ifdef __EMSCRIPTEN__
  // WebGL may not block on a fence, and the page's GL is the browser's.
  return false;
#else
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string_view renderer(name);
  for (std::string_view software : {"llvmpipe", "softpipe", "swrast"}) {
    if (renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
#endif
}

void RasterBacklog::drew(std::size_t triangles) {
  if (!software_) return;
  sinceFence_ += triangles;
  if (sinceFence_ < kBatchTriangles) return;
  sinceFence_ = 0;
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (!fence) return;
  // Hand the batch to the drawing threads now, not at the frame's end.
  glFlush();
  fences_.push_back(fence);
  while (fences_.size() > kBatchesAhead) {
    glClientWaitSync(sync(fences_.front()), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
    glDeleteSync(sync(fences_.front()));
    fences_.pop_front();
    ++waits_;
  }
}

void RasterBacklog::endFrame() {
  for (void* fence : fences_) glDeleteSync(sync(fence));
  fences_.clear();
  sinceFence_ = 0;
}

}  // namespace desktop
