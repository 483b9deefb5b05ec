#pragma once
// Plays a mono Ogg Vorbis recording held in memory a block at a time, so a
// song never lies in memory whole (a 30 s loop is 2.6 MiB as 16-bit
// samples, and its decode passed through floats twice that). Samples are
// asked for in playing order: forwards, wrapping to the start at a loop
// (its first block is kept, so the wrap costs no wait), and now and then a
// jump, which seeks. They come out as the whole decode gives them to the
// sound bank: 16-bit, rounded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct stb_vorbis;

namespace desktop {

class OggVorbisStream {
public:
  /// Samples decoded at a time.
  static constexpr std::size_t kBlock = 4096;

  /// A stream of `length` samples (past the recording's end: silence); null
  /// when the data is not a mono recording at `rate` (a log line says so).
  static std::unique_ptr<OggVorbisStream> open(std::span<const unsigned char> ogg, int rate, std::size_t length);
  ~OggVorbisStream();
  OggVorbisStream(const OggVorbisStream&) = delete;
  OggVorbisStream& operator=(const OggVorbisStream&) = delete;

  /// Sample `i`, -1..1; 0 at or past length().
  float at(std::size_t i);
  std::size_t length() const { return length_; }
  /// Where the data starts: a voice whose clip now plays other data opens a new stream.
  const unsigned char* data() const { return data_; }

private:
  OggVorbisStream(stb_vorbis* vorbis, const unsigned char* data, std::size_t length);
  /// Decodes the next block onto the window; false at the recording's end.
  bool decodeBlock();
  /// Starts decoding again at sample `i` (from the start when it is near it).
  void restartAt(std::size_t i);

  stb_vorbis* vorbis_;
  const unsigned char* data_;
  std::size_t length_;
  std::vector<std::int16_t> head_;    ///< the first block, for a loop's wrap
  std::vector<std::int16_t> window_;  ///< the latest decoded samples, from windowStart_
  std::size_t windowStart_ = 0;
  bool ended_ = false;                ///< the decoder reached the recording's end
};

}  // namespace desktop
