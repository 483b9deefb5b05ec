#include "desktop/OggVorbisStream.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include <spdlog/spdlog.h>

// The decoder's code is compiled with OggVorbisDecoder.cpp (or Debian's libstb).
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace desktop {
namespace {

/// A decoded sample as the sound bank keeps it: scaled to -1..1 as the whole
/// decode does, then rounded to 16 bits.
std::int16_t kept(short decoded) {
  const float x = std::clamp(static_cast<float>(decoded) / 32768.0f, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(x * 32767.0f));
}

}  // namespace

std::unique_ptr<OggVorbisStream> OggVorbisStream::open(std::span<const unsigned char> ogg, int rate, std::size_t length) {
  if (ogg.empty() || ogg.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(ogg.data(), static_cast<int>(ogg.size()), &error, nullptr);
  if (!vorbis) {
    spdlog::warn("An Ogg Vorbis recording does not open (error {})", error);
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels != 1 || static_cast<int>(info.sample_rate) != rate) {
    spdlog::info("An Ogg Vorbis recording of {} channel(s) at {} Hz is decoded whole, not streamed", info.channels,
                 info.sample_rate);
    stb_vorbis_close(vorbis);
    return nullptr;
  }
  return std::unique_ptr<OggVorbisStream>(new OggVorbisStream(vorbis, ogg.data(), length));
}

OggVorbisStream::OggVorbisStream(stb_vorbis* vorbis, const unsigned char* data, std::size_t length)
    : vorbis_(vorbis), data_(data), length_(length) {
  window_.reserve(3 * kBlock);
  decodeBlock();
  head_ = window_;
}

OggVorbisStream::~OggVorbisStream() { stb_vorbis_close(vorbis_); }

bool OggVorbisStream::decodeBlock() {
  if (ended_) return false;
  // Keep the block before the new one: an interpolating reader looks one
  // sample back across the seam.
  if (window_.size() > kBlock) {
    const std::size_t drop = window_.size() - kBlock;
    window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(drop));
    windowStart_ += drop;
  }
  std::array<short, kBlock> block{};
  const int got = stb_vorbis_get_samples_short_interleaved(vorbis_, 1, block.data(), static_cast<int>(block.size()));
  if (got <= 0) {
    ended_ = true;
    return false;
  }
  for (int i = 0; i < got; ++i) window_.push_back(kept(block[static_cast<std::size_t>(i)]));
  return true;
}

void OggVorbisStream::restartAt(std::size_t i) {
  window_.clear();
  ended_ = false;
  // Near the start, decode again from the start: the very samples of the
  // first pass. Further in, seek (rare: the game moved the song's time).
  if (i < 4 * kBlock || !stb_vorbis_seek(vorbis_, static_cast<unsigned int>(std::min<std::size_t>(i, UINT_MAX)))) {
    stb_vorbis_seek_start(vorbis_);
    windowStart_ = 0;
  } else {
    windowStart_ = i;
  }
}

float OggVorbisStream::at(std::size_t i) {
  if (i >= length_) return 0.0f;
  constexpr float kScale = 1.0f / 32767.0f;
  if (i < head_.size()) return static_cast<float>(head_[i]) * kScale;
  if (i < windowStart_ || i >= windowStart_ + window_.size() + 4 * kBlock) restartAt(i);
  while (i >= windowStart_ + window_.size()) {
    if (!decodeBlock()) return 0.0f;
  }
  return static_cast<float>(window_[i - windowStart_]) * kScale;
}

}  // namespace desktop
