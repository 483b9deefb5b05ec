#pragma once
// Keeps a software GL's queue of triangles short. llvmpipe sorts each
// triangle it is given into the screen's tiles, with the data to shade it
// (a few hundred bytes), and goes on taking triangles while its threads
// draw the earlier ones: with a level's few hundred thousand triangles in
// a frame it held 35-55 MiB of them at once, the largest part of a level's
// peak memory. Told of every draw, this lets no more than kBatchesAhead
// batches of about kBatchTriangles wait: past that, the renderer waits for
// the oldest batch to be drawn. The picture is the same; the threads still
// draw one batch while the next is sorted; a draw larger than a batch is
// made in parts. A GPU keeps its queue in its own memory, so with one (and
// in a browser, which cannot wait) this does nothing. Needs a current GL
// context.

#include <cstddef>
#include <deque>

namespace desktop {

class GpuMesh;
class InstanceBuffer;

class RasterBacklog {
public:
  /// Triangles handed over between two fences. On Racing 10, 20,000 peaked
  /// some 9 MiB higher; 5,000 only 4 MiB lower, for twice the flushes.
  static constexpr std::size_t kBatchTriangles = 10000;
  /// Batches left waiting to be drawn, beside the one being sorted.
  static constexpr std::size_t kBatchesAhead = 1;

  /// `software`: the GL draws on the CPU (see isSoftwareRenderer()).
  explicit RasterBacklog(bool software);
  ~RasterBacklog();
  RasterBacklog(const RasterBacklog&) = delete;
  RasterBacklog& operator=(const RasterBacklog&) = delete;

  /// The current context's renderer draws on the CPU (llvmpipe, softpipe, swrast).
  static bool isSoftwareRenderer();

  /// Draws `count` copies of `mesh` as GpuMesh::drawInstanced does; for a
  /// software GL, in parts of at most kBatchTriangles (whole copies, or
  /// ranges of one copy's triangles), in the same order, each told to drew().
  /// Returns the draw calls made.
  std::size_t draw(const GpuMesh& mesh, const InstanceBuffer& instances, std::size_t first, std::size_t count);
  /// After each draw call: `triangles` more were handed to the GL.
  void drew(std::size_t triangles);
  /// At the end of a frame: the frame's fences are dropped (its last batch
  /// is flushed by the swap).
  void endFrame();

  bool active() const { return software_; }
  /// Times a draw waited for an older batch, since the start.
  std::size_t waits() const { return waits_; }

private:
  bool software_;
  std::size_t sinceFence_ = 0;
  std::size_t waits_ = 0;
  std::deque<void*> fences_;  ///< GLsync, oldest first
};

}  // namespace desktop
