/*
 * Turns a whole recording into one mono float vector in two passes, first averaging the
 * interleaved 16-bit channels, then resampling only when the file's rate differs from the one
 * asked for. An empty vector is the only failure signal.
 */
#include "desktop/OggVorbisDecoder.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include <spdlog/spdlog.h>

// Debian's libstb holds the decoder; the web build's stb library carries only
// the image writer, so there this file compiles the decoder itself.
#ifndef __EMSCRIPTEN__
#define STB_VORBIS_HEADER_ONLY
#endif
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace desktop {

std::vector<float> decodeOggVorbisMono(std::span<const unsigned char> ogg, int rate) {
  // The decoder takes its length as an int, so a larger span is refused before the cast could
  // wrap.
  if (ogg.empty() || ogg.size() > static_cast<std::size_t>(INT_MAX) || rate <= 0) return {};
  int channels = 0, fileRate = 0;
  short* raw = nullptr;
  const int frames = stb_vorbis_decode_memory(ogg.data(), static_cast<int>(ogg.size()), &channels, &fileRate, &raw);
  // The decoder allocates the buffer with malloc; holding it here frees it on the early return
  // too.
  const std::unique_ptr<short, decltype(&std::free)> owned(raw, &std::free);
  if (frames <= 0 || channels <= 0 || fileRate <= 0 || !raw) {
    spdlog::warn("An Ogg Vorbis recording did not decode");
    return {};
  }
  std::vector<float> mono(static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += static_cast<float>(raw[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
    mono[i] = sum / (32768.0f * static_cast<float>(channels));
  }
  if (fileRate == rate) return mono;
  // From 22050 to 44100 Hz the step is 0.5: 100 frames become 200, and output 3 reads position
  // 1.5, halfway between frames 1 and 2.
  const double step = static_cast<double>(fileRate) / rate;
  std::vector<float> out(static_cast<std::size_t>(static_cast<double>(mono.size()) / step));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double at = static_cast<double>(i) * step;
    const auto k = static_cast<std::size_t>(at);
    const float f = static_cast<float>(at - static_cast<double>(k));
    // The last frame has no successor, so it is held.
    const float next = k + 1 < mono.size() ? mono[k + 1] : mono[k];
    out[i] = mono[k] + (next - mono[k]) * f;
  }
  return out;
}

}  // namespace desktop
