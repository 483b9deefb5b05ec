#pragma once
// Decodes an Ogg Vorbis stream held in memory (stb_vorbis) into mono
// samples at a given rate: channels are averaged, another rate is resampled
// linearly. Bad or truncated data gives an empty result and a log line.

#include <span>
#include <vector>

namespace desktop {

std::vector<float> decodeOggVorbisMono(std::span<const unsigned char> ogg, int rate);

}  // namespace desktop
