#include "desktop/RasterBacklog.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include <epoxy/gl.h>

#include "desktop/GpuMesh.h"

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

std::size_t RasterBacklog::draw(const GpuMesh& mesh, const InstanceBuffer& instances, std::size_t first, std::size_t count) {
  const std::size_t each = mesh.triangleCount();
  if (!software_ || each * count <= kBatchTriangles) {
    mesh.drawInstanced(instances, first, count);
    drew(each * count);
    return 1;
  }
  std::size_t calls = 0;
  if (each > kBatchTriangles) {
    // Copy by copy, each in ranges of its triangles.
    for (std::size_t copy = first; copy < first + count; ++copy) {
      for (std::size_t t = 0; t < each; t += kBatchTriangles) {
        const std::size_t part = std::min(kBatchTriangles, each - t);
        mesh.drawInstanced(instances, copy, 1, t, part);
        drew(part);
        ++calls;
      }
    }
    return calls;
  }
  const std::size_t run = std::max<std::size_t>(1, kBatchTriangles / std::max<std::size_t>(each, 1));
  for (std::size_t from = first; from < first + count; from += run) {
    const std::size_t copies = std::min(run, first + count - from);
    mesh.drawInstanced(instances, from, copies);
    drew(each * copies);
    ++calls;
  }
  return calls;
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
