#pragma once
// A sound asset. The desktop front end synthesises the samples; headless
// runs need only the length, which is what playback follows.

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  static constexpr int kSampleRate = 44100;  ///< samples per second, mono

  std::string name;
  float length = 0.0f;         ///< seconds; playback of a clip of length 0 ends at once
  std::vector<float> samples;  ///< -1..1, mono at kSampleRate; empty until synthesised
};

}  // namespace engine
