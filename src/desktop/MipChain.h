#pragma once
// The smaller copies of a painted texture that minification samples from,
// made on the CPU: a software GL (llvmpipe) builds them with a draw per level
// on the render thread, ~2 ms for a 256 x 256 texture, so a level's textures
// cost the first gameplay frame tens of milliseconds. Made next to the
// painting, on its worker thread, they only need uploading.

#include <vector>

#include "desktop/TexturePainter.h"

namespace desktop {

/// The image and each half-size copy of it down to 1 x 1 (a side of 1 stays
/// 1), every pixel the average of the 2 x 2 (or, at an odd edge, fewer)
/// pixels it covers. An empty image gives an empty chain.
std::vector<PaintedImage> mipChain(PaintedImage image);

}  // namespace desktop
