#include "desktop/Mixer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

Mixer::Mixer(int outputRate, int clipRate) : outputRate_(std::max(outputRate, 1)), clipRate_(std::max(clipRate, 1)) {}

std::size_t Mixer::sounding() const {
  std::size_t n = 0;
  for (const auto& [id, s] : states_) n += s.finished ? 0 : 1;
  return n;
}

float Mixer::sample(State& s, double at) const {
  const Samples& x = s.samples;
  const auto i = static_cast<long long>(std::floor(at));
  const float f = static_cast<float>(at - static_cast<double>(i));
  auto get = [&](long long k) -> float {
    if (s.loop && s.end >= 1.0) {
      const auto period = static_cast<long long>(s.end);
      k %= period;
      if (k < 0) k += period;
    }
    if (k < 0 || k >= static_cast<long long>(x.size())) return 0.0f;
    if (!x.ogg.empty()) return s.stream ? s.stream->at(static_cast<std::size_t>(k)) : 0.0f;
    return x[static_cast<std::size_t>(k)];
  };
  return get(i) + (get(i + 1) - get(i)) * f;
}

void Mixer::render(State& s, float gainFrom, float gainTo, float fadeStep, std::span<float> out) const {
  // Clip samples per output sample: pitch 1 with a 24000 Hz clip on a 48000 Hz output steps by
  // 0.5.
  const double step = static_cast<double>(s.pitch) * clipRate_ / outputRate_;
  const float n = static_cast<float>(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (s.finished) return;
    if (s.cursor >= s.end) {
      if (s.loop && s.end > 0.0) {
        // The remainder keeps the fraction, and copes with a step longer than the whole loop.
        s.cursor = std::fmod(s.cursor, s.end);
      } else {
        s.finished = true;
        return;
      }
    }
    // Stops one step short of gainTo, which is where the next block starts.
    const float g = gainFrom + (gainTo - gainFrom) * (static_cast<float>(i) / n);
    out[i] += sample(s, s.cursor) * g * s.fade;
    s.cursor += step;
    if (fadeStep > 0.0f) {
      s.fade -= fadeStep;
      if (s.fade <= 0.0f) {
        s.finished = true;
        return;
      }
    }
  }
}

void Mixer::mix(std::span<const Voice> voices, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (auto& [id, s] : states_) s.listed = false;

  for (const Voice& v : voices) {
    if (!v.owner) continue;
    const double end = std::max(v.length, 0.0) * clipRate_;
    const double modelCursor = std::max(v.position, 0.0) * clipRate_;
    // A non-finite gain or pitch would turn the whole sum into NaN: that voice is silent instead.
    const bool finite = std::isfinite(v.gain) && std::isfinite(v.pitch);
    const float gain = finite ? std::max(v.gain, 0.0f) : 0.0f;
    auto [it, fresh] = states_.try_emplace(v.id);
    State& s = it->second;
    if (fresh) {
      s.cursor = modelCursor;
      s.gain = gain;
    } else if (!s.finished) {
      // Follow a seek; a loop's distance is measured the short way round.
      double apart = std::abs(modelCursor - s.cursor);
      if (v.loop && end > 0.0) apart = std::min(apart, end - std::fmod(apart, end));
      if (apart > kResyncSeconds * clipRate_) s.cursor = modelCursor;
    }
    s.samples = v.samples;
    s.owner = v.owner;
    if (s.streamData != v.samples.ogg.data()) {
      // Opened once per voice and recording; null when it does not open, and
      // the voice is silent (the bank streams only what opens).
      s.streamData = v.samples.ogg.data();
      s.stream = v.samples.ogg.empty() ? nullptr : OggVorbisStream::open(v.samples.ogg, clipRate_, v.samples.oggLength);
    }
    s.end = end;
    s.loop = v.loop;
    s.pitch = finite ? std::max(v.pitch, 0.0f) : 0.0f;
    s.listed = true;
    s.fade = 1.0f;
    const float from = s.gain;
    s.gain = gain;
    render(s, from, s.gain, 0.0f, out);
  }

  const float fadeStep = static_cast<float>(1.0 / (kFadeSeconds * outputRate_));
  for (auto it = states_.begin(); it != states_.end();) {
    State& s = it->second;
    if (!s.listed) {
      if (!s.finished) render(s, s.gain, s.gain, fadeStep, out);
      // Gone from the model and silent: forget it. A voice the model still
      // lists stays, finished, so it does not start again.
      if (s.finished) {
        it = states_.erase(it);
        continue;
      }
    }
    ++it;
  }
  limit(out);
}

void Mixer::limit(std::span<float> out) {
  // A peak follower that rises at once and falls exponentially; the gain
  // keeps the follower at the threshold, so no sample can pass it.
  const float release = static_cast<float>(std::exp(-1.0 / (kLimitReleaseSeconds * outputRate_)));
  for (float& x : out) {
    const float level = std::isfinite(x) ? std::abs(x) : 0.0f;
    if (!std::isfinite(x)) x = 0.0f;
    envelope_ = std::max(level, envelope_ * release);
    if (envelope_ > kLimitThreshold) x *= kLimitThreshold / envelope_;
  }
}

}  // namespace desktop
