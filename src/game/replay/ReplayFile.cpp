/*
 * Turns a RunRecording into one checksummed byte string and back, and moves that string to and
 * from disk. `encode()` fills a Writer through the put functions; `decode()` checks magic,
 * version, length and checksum before a Reader runs through the matching get functions. Each pair
 * must handle the same fields in the same order, since nothing in the bytes names a field. A
 * Reader keeps its first error and yields zeros from then on, so the get functions may return
 * half-filled values, and `decode()` hands out a recording only when the body's Reader is still
 * ok.
 */
#include "game/replay/ReplayFile.h"

#include "platform/engine/file/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "game/replay/BitsAs.h"
#include "platform/engine/Time.h"

namespace replay {
namespace {

constexpr char kMagic[4] = {'S', 'D', 'R', 'P'};
/// magic, version, body length before the body; the checksum after it.
constexpr std::size_t kPrefixBytes = 4 + 2 + 4;
constexpr std::size_t kChecksumBytes = 8;

// Bounds of what a real run can hold; a count above them is a hostile file.
constexpr std::uint64_t kMaxFrames = 1'000'000;  // over 4 hours at 60 frames a second
constexpr std::uint64_t kMaxSteps = 1'000'000;   // over 5 hours at 50 steps a second
// Shared by both sides: the writer cuts a text to this many bytes and the reader refuses a longer
// one, so changing it affects which existing files can be read.
constexpr std::size_t kMaxText = 512;
constexpr std::size_t kMaxStoredInts = 256;
constexpr std::size_t kMaxPlacements = 64;
constexpr double kMaxFrameSeconds = 3600;
constexpr float kMaxInput = 16;
constexpr float kMaxCoordinate = 1e6f;
constexpr double kMicro = 1e6;

// Names the step fields that differ from the previous step. `kNitrousOn` carries the new value
// itself and counts only beside `kNitrousChanged`. The top bit is unused, and `getSteps()` refuses
// a byte that has it set.
enum StepBits : std::uint8_t {
  kThrottle = 1 << 0,
  kBrake = 1 << 1,
  kSteering = 1 << 2,
  kHandBrake = 1 << 3,
  kTilt = 1 << 4,
  kNitrousChanged = 1 << 5,
  kNitrousOn = 1 << 6,
};

// Appends to `out` byte by byte, low byte first, so the file does not depend on the machine's byte
// order. Floats go through their bit patterns and so lose nothing to rounding.
class Writer {
public:
  std::vector<std::uint8_t> out;

  void u8(std::uint8_t v) { out.push_back(v); }
  void u16(std::uint16_t v) { little(v, 2); }
  void u32(std::uint32_t v) { little(v, 4); }
  void u64(std::uint64_t v) { little(v, 8); }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void f32(float v) { u32(bitsAs<std::uint32_t>(v)); }
  void f64(double v) { u64(bitsAs<std::uint64_t>(v)); }
  // Seven bits a byte, lowest first, with the top bit saying that more follow. 300 becomes 0xAC
  // 0x02: the low seven bits 0x2C with the top bit set, then 300 >> 7 = 2. Values below 128 take
  // one byte.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1, -2
  // become 0, 1, 2, 3. Cast directly, -1 would take ten bytes.
  void svarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  // Cuts at a byte count, not at a character, so a text longer than the limit does not read back
  // equal to what was given.
  void text(const std::string& s) {
    const std::size_t n = std::min(s.size(), kMaxText);
    varint(n);
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }

private:
  void little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

/// Reads with every length checked; the first problem is kept and every
/// read after it yields zero, so a parse runs to its end and reports one line.
class Reader {
public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t left() const { return bytes_.size() - pos_; }
  // Moving to the end leaves `left()` at 0, so each later read of a byte or more comes up short,
  // calls this again and changes nothing. Loops over items must still test `ok()`, or they would
  // go on collecting zeros.
  void fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    pos_ = bytes_.size();
  }

  std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
  std::uint64_t u64() { return little(8); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  float f32() { return bitsAs<float>(u32()); }
  double f64() { return bitsAs<double>(u64()); }
  // Stops at the first byte without its top bit. 0xAC 0x02 gives 0x2C, then 2 << 7 = 256, together
  // 300. Ten bytes are the most it takes, the shifts running from 0 to 63.
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (left() == 0) {
        fail("truncated");
        return 0;
      }
      const std::uint8_t b = bytes_[pos_++];
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return v;
    }
    fail("a number runs on past 64 bits");
    return 0;
  }
  // Undoes the writer's folding: the lowest bit picks a mask of all zeros or all ones. For z = 5
  // that is 2 ^ -1 = -3, and for z = 4 it is 2 ^ 0 = 2.
  std::int64_t svarint() {
    const std::uint64_t z = varint();
    return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
  }
  std::string text(const char* what) {
    const std::uint64_t n = varint();
    // Compared while still 64 bits wide, before the length is used as a size or added to `pos_`.
    if (n > kMaxText || n > left()) {
      fail(fmt::format("{} is {} bytes long, past {}", what, n, std::min<std::size_t>(kMaxText, left())));
      return {};
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return s;
  }
  /// A count of items of at least `minBytes` each: refused when the file
  /// cannot hold that many, or when it is above `max`.
  std::size_t count(const char* what, std::uint64_t max, std::size_t minBytes) {
    const std::uint64_t n = varint();
    if (!ok()) return 0;
    if (n > max) {
      fail(fmt::format("{} count {} is above the most a run has ({})", what, n, max));
      return 0;
    }
    // Divides rather than multiplies, because n * `minBytes` could wrap around for a huge n. With
    // 100 bytes left and 21 an item, 4 items pass and 5 are refused. A `minBytes` of 0 turns the
    // test off, for lists where a few bytes can stand for many items.
    if (minBytes > 0 && n > left() / minBytes) {
      fail(fmt::format("{} count {} runs past the end of the file", what, n));
      return 0;
    }
    return static_cast<std::size_t>(n);
  }

private:
  // All or nothing: when fewer than `bytes` remain, none is used as part of a value and the result
  // is zero.
  std::uint64_t little(int bytes) {
    if (left() < static_cast<std::size_t>(bytes)) {
      fail("truncated");
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_++]) << (8 * i);
    return v;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string error_;
};

// --- Start state -------------------------------------------------------------

using AdsState = ads::AdMediationService::State;
using Pending = ads::AdMediationService::Pending;
using Fill = ads::AdMediationService::Fill;

void putPending(Writer& w, const Pending& p) {
  w.u8(static_cast<std::uint8_t>(p.state));
  w.f64(p.readyAt);
  w.u64(p.frame);
}

Pending getPending(Reader& r) {
  Pending p;
  const std::uint8_t state = r.u8();
  if (state > static_cast<std::uint8_t>(Fill::Ready)) r.fail(fmt::format("ad fill state {} is unknown", state));
  p.state = static_cast<Fill>(state);
  p.readyAt = r.f64();
  // Only NaN is refused here; an infinite ready time passes, unlike the video's start time in
  // `getAds()`, which must be finite.
  if (std::isnan(p.readyAt)) r.fail("an ad's ready time is not a number");
  p.frame = r.u64();
  return p;
}

// The first byte says which optional parts follow, and absent parts take no space. Bit 2 holds the
// consent's value and bit 1 whether there is one: initialized with consent refused gives 1 | 2 =
// 3, with consent given 1 | 2 | 4 = 7. The interstitial and banner fills are written in either
// case, so they have no bit.
void putAds(Writer& w, const AdsState& a) {
  w.u8(static_cast<std::uint8_t>(a.initialized | a.consent.has_value() << 1 | a.consent.value_or(false) << 2 |
                                 a.starting.has_value() << 3 | a.interstitial.has_value() << 4 |
                                 a.bannerPlacement.has_value() << 5 | a.video.has_value() << 6));
  if (a.starting) putPending(w, *a.starting);
  putPending(w, a.interstitialFill);
  if (a.interstitial) w.i32(*a.interstitial);
  if (a.bannerPlacement) w.i32(*a.bannerPlacement);
  putPending(w, a.bannerFill);
  w.varint(a.rewarded.size());
  for (const auto& [placement, p] : a.rewarded) {
    w.i32(placement);
    putPending(w, p);
  }
  if (a.video) {
    w.i32(a.video->placement);
    w.f64(a.video->startedAt);
    w.u64(a.video->frame);
    w.u8(a.video->finished);
  }
}

AdsState getAds(Reader& r) {
  AdsState a;
  const std::uint8_t flags = r.u8();
  if (flags & 0x80) r.fail("ad state flags are unknown");
  a.initialized = flags & 1;
  if (flags & 2) a.consent = (flags & 4) != 0;
  if (flags & 8) a.starting = getPending(r);
  a.interstitialFill = getPending(r);
  if (flags & 16) a.interstitial = r.i32();
  if (flags & 32) a.bannerPlacement = r.i32();
  a.bannerFill = getPending(r);
  // An entry is 4 bytes of placement and 17 of Pending (1 + 8 + 8), 21 in all. This number must
  // follow any change to `putPending()`.
  const std::size_t n = r.count("ad placement", kMaxPlacements, 21);
  for (std::size_t i = 0; i < n && r.ok(); ++i) {
    const int placement = r.i32();
    a.rewarded[placement] = getPending(r);
  }
  if (flags & 64) {
    ads::AdMediationService::Video v;
    v.placement = r.i32();
    v.startedAt = r.f64();
    v.frame = r.u64();
    v.finished = r.u8() != 0;
    if (!std::isfinite(v.startedAt)) r.fail("the video's start time is not a finite number");
    a.video = v;
  }
  return a;
}

void putClock(Writer& w, const engine::Time::State& c) {
  w.f64(c.gameTime);
  w.f64(c.realTime);
  w.f64(c.timeScale);
  w.f64(c.fixedDelta);
  w.f64(c.accumulator);
  w.u64(c.frameCount);
  w.u64(c.stepCount);
}

engine::Time::State getClock(Reader& r) {
  engine::Time::State c;
  c.gameTime = r.f64();
  c.realTime = r.f64();
  c.timeScale = r.f64();
  c.fixedDelta = r.f64();
  c.accumulator = r.f64();
  c.frameCount = r.u64();
  c.stepCount = r.u64();
  // NaN and infinities fail `isfinite`, so one test covers them and the lower bound. The upper
  // bounds below are checked apart, and `fixedDelta` can be neither zero nor negative.
  const auto finiteAtLeast = [](double v, double lo) { return std::isfinite(v) && v >= lo; };
  // The step loop may leave its backlog a rounding error below zero.
  if (!finiteAtLeast(c.gameTime, 0) || !finiteAtLeast(c.realTime, 0) || !finiteAtLeast(c.timeScale, 0) ||
      !finiteAtLeast(c.accumulator, -1) || c.accumulator > 10 || !finiteAtLeast(c.fixedDelta, 1e-6) || c.fixedDelta > 1.0 ||
      c.timeScale > 100) {
    r.fail("the start clock holds a value out of range");
  }
  return c;
}

// --- Frames and steps --------------------------------------------------------------

void putFrames(Writer& w, const std::vector<double>& frames) {
  w.varint(frames.size());
  // Changes only at whole-microsecond entries, here and in `getFrames()`. A raw double between two
  // of them leaves it alone, so the next difference is still taken from the last whole value.
  std::int64_t previousMicros = 0;
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t run = 1;
    while (i + run < frames.size() && bitsAs<std::uint64_t>(frames[i + run]) == bitsAs<std::uint64_t>(frames[i])) ++run;
    const double v = frames[i];
    // True when dividing the rounded microseconds gives back the same double. 0.016667 passes as
    // 16667, while 1.0 / 60.0 rounds to 16667 too but is not equal to 0.016667, so it is stored as
    // a raw double. The range is tested first, which keeps NaN and huge values out of `llround`.
    const bool whole = v >= 0 && v <= kMaxFrameSeconds &&
                       static_cast<double>(std::llround(v * kMicro)) / kMicro == v;
    // The lowest bit says which form the length takes and the rest is the run: three equal
    // whole-microsecond frames give 6, three raw ones give 7.
    w.varint(static_cast<std::uint64_t>(run) << 1 | (whole ? 0 : 1));
    if (whole) {
      const std::int64_t micros = std::llround(v * kMicro);
      w.svarint(micros - previousMicros);
      previousMicros = micros;
    } else {
      w.f64(v);
    }
    i += run;
  }
}

std::vector<double> getFrames(Reader& r) {
  // No minimum size an item, since one short entry can stand for thousands of frames. `kMaxFrames`
  // alone bounds the memory, at 8 bytes a frame.
  const std::size_t n = r.count("frame", kMaxFrames, 0);
  std::vector<double> frames;
  std::int64_t previousMicros = 0;
  while (frames.size() < n && r.ok()) {
    const std::uint64_t head = r.varint();
    const std::uint64_t run = head >> 1;
    // A zero run would add nothing and let the loop spin through the file; a run above what is
    // still owed would overshoot. With n = 100 and 90 read, runs of 1 to 10 are accepted.
    if (run == 0 || run > n - frames.size()) {
      r.fail(fmt::format("the frame lengths do not add up to the {} frames the file declares", n));
      break;
    }
    double v = 0;
    if (head & 1) {
      v = r.f64();
    } else {
      const std::int64_t delta = r.svarint();
      if (std::abs(delta) > static_cast<std::int64_t>(kMaxFrameSeconds * kMicro)) {
        r.fail("a frame length is out of range");
        break;
      }
      previousMicros += delta;
      // The same division that `putFrames()` tested, so the replayed frame gets the very double
      // that was recorded.
      v = static_cast<double>(previousMicros) / kMicro;
    }
    if (!std::isfinite(v) || v < 0 || v > kMaxFrameSeconds) {
      r.fail("a frame length is out of range");
      break;
    }
    // Bounded by n, which the caller checked against kMaxFrames.
    frames.insert(frames.end(), static_cast<std::size_t>(run), v);
  }
  return frames;
}

void putSteps(Writer& w, const std::vector<StepInput>& steps) {
  w.varint(steps.size());
  // Both sides start from a default StepInput, and the first step is stored as its difference from
  // that. Changing a default in that struct would change what existing files mean.
  StepInput previous;
  for (std::size_t i = 0; i < steps.size();) {
    const StepInput& s = steps[i];
    std::size_t repeat = 0;
    while (i + 1 + repeat < steps.size() && steps[i + 1 + repeat] == s) ++repeat;
    std::uint8_t bits = 0;
    // Compares bits, not values: 0.0 and -0.0 count as different, and a NaN equals itself if its
    // bits do.
    const auto differs = [](float a, float b) { return bitsAs<std::uint32_t>(a) != bitsAs<std::uint32_t>(b); };
    if (differs(s.throttle, previous.throttle)) bits |= kThrottle;
    if (differs(s.brake, previous.brake)) bits |= kBrake;
    if (differs(s.steering, previous.steering)) bits |= kSteering;
    if (differs(s.handBrake, previous.handBrake)) bits |= kHandBrake;
    if (differs(s.tilt, previous.tilt)) bits |= kTilt;
    if (s.nitrous != previous.nitrous) bits |= kNitrousChanged | (s.nitrous ? kNitrousOn : 0);
    w.u8(bits);
    if (bits & kThrottle) w.f32(s.throttle);
    if (bits & kBrake) w.f32(s.brake);
    if (bits & kSteering) w.f32(s.steering);
    if (bits & kHandBrake) w.f32(s.handBrake);
    if (bits & kTilt) w.f32(s.tilt);
    // Counts the copies after the first, so four equal steps store 3 and a step that stands alone
    // stores 0.
    w.varint(repeat);
    previous = s;
    i += 1 + repeat;
  }
}

std::vector<StepInput> getSteps(Reader& r, std::size_t frames) {
  // A frame can run only so many steps, so the frames already read give a tighter bound than
  // `kMaxSteps` when the run is short. This is why the frames must be read first.
  const std::uint64_t most = std::min<std::uint64_t>(kMaxSteps, static_cast<std::uint64_t>(frames) * engine::Time::kMaxStepsPerFrame);
  const std::size_t n = r.count("physics step", most, 0);
  std::vector<StepInput> steps;
  StepInput s;
  const auto value = [&r](float lo, float hi) {
    const float v = r.f32();
    // Written as a negated "in range" because comparisons with NaN are false: `v < lo || v > hi`
    // would let NaN through.
    if (!(v >= lo && v <= hi)) r.fail("a step's input is out of range or not a number");
    return v;
  };
  while (steps.size() < n && r.ok()) {
    const std::uint8_t bits = r.u8();
    if (bits & 0x80) r.fail("a step's field bits are unknown");
    if (bits & kThrottle) s.throttle = value(-kMaxInput, kMaxInput);
    if (bits & kBrake) s.brake = value(-kMaxInput, kMaxInput);
    if (bits & kSteering) s.steering = value(-kMaxInput, kMaxInput);
    if (bits & kHandBrake) s.handBrake = value(-kMaxInput, kMaxInput);
    if (bits & kTilt) s.tilt = value(-kMaxInput, kMaxInput);
    // When the changed bit is clear, `s` keeps the nitrous state of the step before, as it does
    // for each float whose bit is clear.
    if (bits & kNitrousChanged) s.nitrous = (bits & kNitrousOn) != 0;
    const std::uint64_t repeat = r.varint();
    // Leaves before the insert, so that a step built from a failed read is not added.
    if (!r.ok()) break;
    // The step itself counts as one, hence `>=`. With 6 steps still owed, a repeat of 5 fills them
    // exactly and 6 is refused. Testing `repeat + 1` instead could wrap to zero for the largest
    // value.
    if (repeat >= n - steps.size()) {
      r.fail(fmt::format("a run of {} steps goes past the {} steps the file declares", repeat + 1, n));
      break;
    }
    steps.insert(steps.end(), static_cast<std::size_t>(repeat) + 1, s);
  }
  return steps;
}

// --- Events and poses -----------------------------------------------------------------

// A control event's flags byte (version 1 held only the first, as 0 or 1).
constexpr std::uint8_t kEventPersistent = 1;
constexpr std::uint8_t kEventHasSource = 2;
// Set only together with `kEventHasSource`; it belongs to the presser, while `kEventPersistent`
// belongs to the control.
constexpr std::uint8_t kEventSourcePersistent = 4;
/// No object carries this many components.
constexpr std::uint64_t kMaxComponentIndex = 1023;

void putEvents(Writer& w, const std::vector<ControlEvent>& events) {
  w.varint(events.size());
  std::uint32_t previous = 0;
  for (const ControlEvent& e : events) {
    // Events must come in frame order. A step backwards wraps to a huge unsigned difference, which
    // `getEvents()` then refuses as past the run's end.
    w.varint(e.frame - previous);
    previous = e.frame;
    w.u8(static_cast<std::uint8_t>(e.phase));
    w.u8(static_cast<std::uint8_t>(e.kind));
    w.u8(static_cast<std::uint8_t>(e.persistent | (e.source ? kEventHasSource : 0) |
                                   (e.source && e.source->persistent ? kEventSourcePersistent : 0)));
    w.text(e.path);
    if (e.source) {
      w.text(e.source->path);
      w.varint(e.source->component);
    }
  }
}

std::vector<ControlEvent> getEvents(Reader& r, std::size_t frames, std::uint16_t version) {
  // The smallest event is 5 bytes: one each for the frame difference, phase, kind, flags and the
  // length of an empty path. Allowing 4 events a frame and 16 more also limits what `reserve` can
  // ask for.
  const std::size_t n = r.count("control event", frames * 4 + 16, 5);
  std::vector<ControlEvent> events;
  events.reserve(n);
  std::uint64_t frame = 0;
  for (std::size_t i = 0; i < n && r.ok(); ++i) {
    ControlEvent e;
    frame += r.varint();
    // Summed in 64 bits and checked before it is narrowed to the 32-bit field. After a failure the
    // rest of this pass reads zeros, and the loop ends at its next test.
    if (frame >= frames) r.fail(fmt::format("a control event at frame {} is past the run's {} frames", frame, frames));
    e.frame = static_cast<std::uint32_t>(frame);
    const std::uint8_t phase = r.u8();
    if (phase > static_cast<std::uint8_t>(engine::FramePhase::EndOfFrame)) r.fail(fmt::format("frame phase {} is unknown", phase));
    e.phase = static_cast<engine::FramePhase>(phase);
    const std::uint8_t kind = r.u8();
    if (kind > static_cast<std::uint8_t>(ControlEvent::Kind::ButtonUp)) r.fail(fmt::format("control event kind {} is unknown", kind));
    e.kind = static_cast<ControlEvent::Kind>(kind);
    const std::uint8_t flags = r.u8();
    // In version 1 any value but zero means persistent, and the other two bits have no meaning, so
    // they are neither checked nor used.
    if (version < 2) {
      e.persistent = flags != 0;
    } else {
      // The three flags add up to 7, so any value above that has a bit this reader does not know.
      if (flags > (kEventPersistent | kEventHasSource | kEventSourcePersistent)) r.fail(fmt::format("control event flags {} are unknown", flags));
      e.persistent = (flags & kEventPersistent) != 0;
    }
    e.path = r.text("a control's path");
    if (version >= 2 && (flags & kEventHasSource) != 0) {
      PressSource source;
      source.persistent = (flags & kEventSourcePersistent) != 0;
      source.path = r.text("the path of the control's presser");
      const std::uint64_t component = r.varint();
      if (component > kMaxComponentIndex) r.fail(fmt::format("a presser's component index {} is out of range", component));
      source.component = static_cast<std::uint16_t>(component);
      e.source = std::move(source);
    }
    events.push_back(std::move(e));
  }
  return events;
}

// Scales -1..1 to -32767..32767, which leaves -32768 unused and keeps the range even on both
// sides: 0.5 becomes 16384 and -1 becomes -32767. The clamp keeps a part that rounding pushed just
// past 1 from overflowing the 16 bits.
std::int16_t quatPart(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

void putPoses(Writer& w, const std::vector<PoseSample>& poses) {
  w.varint(poses.size());
  for (const PoseSample& p : poses) {
    w.f32(p.time);
    w.f32(p.position.x);
    w.f32(p.position.y);
    w.f32(p.position.z);
    for (float part : {p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z}) {
      w.u16(static_cast<std::uint16_t>(quatPart(part)));
    }
  }
}

std::vector<PoseSample> getPoses(Reader& r, std::size_t frames) {
  // Four floats (time and position) and four 16-bit rotation parts, 24 bytes a pose as
  // `putPoses()` writes them.
  constexpr std::size_t kPoseBytes = 16 + 8;
  const std::size_t n = r.count("pose", frames + 1, kPoseBytes);
  std::vector<PoseSample> poses;
  poses.reserve(n);
  float previous = 0;
  for (std::size_t i = 0; i < n && r.ok(); ++i) {
    PoseSample p;
    p.time = r.f32();
    // The braces matter: they guarantee that the reads run left to right, as x, y, z. Arguments of
    // an ordinary function call have no such order.
    p.position = {r.f32(), r.f32(), r.f32()};
    float q[4];
    for (float& part : q) part = static_cast<float>(static_cast<std::int16_t>(r.u16())) / 32767.0f;
    // In the order w, x, y, z, the one `putPoses()` writes and this constructor takes.
    p.rotation = glm::quat(q[0], q[1], q[2], q[3]);
    // Equal times are allowed. As `previous` starts at 0, a negative first time is refused too,
    // and the negated comparison catches NaN.
    if (!(p.time >= previous) || !std::isfinite(p.time)) r.fail("pose times are not in order or not numbers");
    for (int k = 0; k < 3; ++k) {
      if (!(std::abs(p.position[k]) <= kMaxCoordinate)) r.fail("a pose's position is out of range or not a number");
    }
    // Refuses a quaternion shorter than half a unit, all zeros above all, which has no direction
    // to normalize. The small error left by the 16-bit parts passes easily. Length is only tested
    // here, not corrected.
    if (q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] < 0.25f) r.fail("a pose's rotation is not a rotation");
    previous = p.time;
    poses.push_back(p);
  }
  return poses;
}

// --- Body ------------------------------------------------------------------------

void putBody(Writer& w, const RunRecording& rec) {
  w.text(rec.buildVersion);
  w.u64(rec.levelHash);
  w.text(rec.levelName);
  w.u8(static_cast<std::uint8_t>(rec.mode));
  w.u16(static_cast<std::uint16_t>(rec.level));
  w.u8(static_cast<std::uint8_t>(rec.vehicle));
  w.u8(static_cast<std::uint8_t>(rec.start.colour));
  w.u8(static_cast<std::uint8_t>(rec.start.decal));
  putClock(w, rec.start.clock);
  putAds(w, rec.start.ads);
  w.u8(static_cast<std::uint8_t>(rec.start.rewardedVideoFill | rec.start.interstitialFill << 1));
  w.varint(rec.start.store.size());
  for (const StoredInt& s : rec.start.store) {
    w.text(s.key);
    w.i32(s.value);
  }
  putFrames(w, rec.frameSeconds);
  putSteps(w, rec.steps);
  putEvents(w, rec.events);
  putPoses(w, rec.poses);
  w.varint(rec.stepHashes.size());
  for (std::uint64_t h : rec.stepHashes) w.u64(h);
  w.u64(rec.finalHash);
  w.u8(static_cast<std::uint8_t>(rec.outcome));
  w.f32(rec.runSeconds);
  w.u8(static_cast<std::uint8_t>(rec.stars));
}

// Reads what `putBody()` writes, field for field. The order also carries meaning: the number of
// frames bounds the steps, events and poses, and the number of steps fixes how many hashes there
// must be. A new field needs a new format version and a test of `version` here, as `getEvents()`
// has, if older files are to stay readable.
RunRecording getBody(Reader& r, std::uint16_t version) {
  RunRecording rec;
  rec.buildVersion = r.text("the build version");
  rec.levelHash = r.u64();
  rec.levelName = r.text("the level's name");
  rec.mode = r.u8();
  rec.level = r.u16();
  rec.vehicle = r.u8();
  rec.start.colour = r.u8();
  rec.start.decal = r.u8();
  // Asked only while the reader is ok: after a failure `level` reads as 0, which would build a
  // message that `fail()` then drops.
  if (r.ok() && (rec.mode > 1 || rec.level < 1 || rec.level > 999 || rec.vehicle > 6)) {
    r.fail(fmt::format("mode {}, level {}, vehicle {} is not a level run the game has", rec.mode, rec.level, rec.vehicle));
  }
  rec.start.clock = getClock(r);
  rec.start.ads = getAds(r);
  const std::uint8_t fills = r.u8();
  if (fills > 3) r.fail("ad fill flags are unknown");
  rec.start.rewardedVideoFill = fills & 1;
  rec.start.interstitialFill = (fills & 2) != 0;
  // A stored value takes at least 5 bytes: one for the length of an empty key and four for the
  // number.
  const std::size_t stored = r.count("stored value", kMaxStoredInts, 5);
  for (std::size_t i = 0; i < stored && r.ok(); ++i) {
    StoredInt s;
    s.key = r.text("a stored key");
    s.value = r.i32();
    rec.start.store.push_back(std::move(s));
  }
  rec.frameSeconds = getFrames(r);
  rec.steps = getSteps(r, rec.frameSeconds.size());
  rec.events = getEvents(r, rec.frameSeconds.size(), version);
  rec.poses = getPoses(r, rec.frameSeconds.size());
  // One before each step that follows a whole interval of steps.
  const std::size_t expected = rec.steps.empty() ? 0 : (rec.steps.size() - 1) / kHashInterval;
  // With `expected` as the maximum, too many hashes are refused here and too few just below. Were
  // the interval 50, then 50 steps would need none, 51 one and 101 two.
  const std::size_t hashes = r.count("state hash", expected, 8);
  if (r.ok() && hashes != expected) {
    r.fail(fmt::format("{} state hashes for {} steps; a hash comes every {} steps", hashes, rec.steps.size(), kHashInterval));
  }
  for (std::size_t i = 0; i < hashes && r.ok(); ++i) rec.stepHashes.push_back(r.u64());
  rec.finalHash = r.u64();
  const std::uint8_t outcome = r.u8();
  if (outcome > static_cast<std::uint8_t>(RunOutcome::Failed)) r.fail(fmt::format("run outcome {} is unknown", outcome));
  rec.outcome = static_cast<RunOutcome>(outcome);
  rec.runSeconds = r.f32();
  if (!(rec.runSeconds >= 0 && rec.runSeconds <= 1e7f)) r.fail("the run's time is out of range or not a number");
  rec.stars = r.u8();
  if (rec.stars > 3) r.fail(fmt::format("{} stars: a run earns at most 3", rec.stars));
  // The checksum only proves that the body is what was written, not that its fields fill it.
  // Left-over bytes mean the two sides disagree about the layout.
  if (r.ok() && r.left() != 0) r.fail(fmt::format("{} bytes follow the end of the recording", r.left()));
  return rec;
}

}  // namespace

// Each byte is mixed in before the multiplication, so order matters. Passing one call's result as
// the next call's `seed` gives the hash of both pieces joined; empty input returns the seed
// unchanged.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The body is built apart because its length stands before it. The checksum is computed from
// `w.out` before its own 8 bytes are appended, so it covers magic, version, length and body.
std::vector<std::uint8_t> ReplayFile::encode(const RunRecording& recording) {
  Writer body;
  putBody(body, recording);
  Writer w;
  w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
  w.u16(kFormatVersion);
  w.u32(static_cast<std::uint32_t>(body.out.size()));
  w.out.insert(w.out.end(), body.out.begin(), body.out.end());
  w.u64(fnv1a(w.out));
  // A member of a local is not moved by itself on return; without `std::move` the whole buffer
  // would be copied.
  return std::move(w.out);
}

// Checks from the outside in, each step relying on the one before: the magic, room for header and
// checksum, the version, the exact length, the checksum, then the fields. The version comes before
// the length and checksum so that a file of another format is reported as such and not as damaged.
ReplayFile::ReadResult ReplayFile::decode(std::span<const std::uint8_t> bytes) {
  ReadResult result;
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    result.error = "not a run recording (it does not start with SDRP)";
    return result;
  }
  if (bytes.size() < kPrefixBytes + kChecksumBytes) {
    result.error = fmt::format("truncated: {} bytes, not even a header", bytes.size());
    return result;
  }
  Reader prefix(bytes.subspan(4, kPrefixBytes - 4));
  const std::uint16_t version = prefix.u16();
  const std::uint32_t bodyLength = prefix.u32();
  if (version < kOldestFormatVersion || version > kFormatVersion) {
    result.error = fmt::format("format version {}, this build reads versions {} to {}", version, kOldestFormatVersion, kFormatVersion);
    return result;
  }
  // 10 bytes of prefix, the body and 8 of checksum: a body of 100 bytes makes a file of exactly
  // 118. Both a shorter and a longer one are refused.
  const std::size_t whole = kPrefixBytes + static_cast<std::size_t>(bodyLength) + kChecksumBytes;
  if (bytes.size() < whole) {
    result.error = fmt::format("truncated: {} bytes of the {} it declares", bytes.size(), whole);
    return result;
  }
  if (bytes.size() > whole) {
    result.error = fmt::format("{} bytes follow the end of the recording", bytes.size() - whole);
    return result;
  }
  Reader tail(bytes.subspan(whole - kChecksumBytes));
  if (tail.u64() != fnv1a(bytes.first(whole - kChecksumBytes))) {
    result.error = "damaged: its checksum does not match its content";
    return result;
  }
  Reader body(bytes.subspan(kPrefixBytes, bodyLength));
  RunRecording rec = getBody(body, version);
  if (!body.ok()) {
    result.error = body.error();
    return result;
  }
  result.recording = std::move(rec);
  return result;
}

ReplayFile::ReadResult ReplayFile::read(const std::filesystem::path& file) {
  ReadResult result;
  auto refuse = [&](const std::string& why) {
    result.error = file.string() + ": " + why;
    return result;
  };
  // Non-blocking, so a FIFO put where a recording should be cannot hang the game.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::strerror(errno));
  struct stat st {};
  // Asks the open descriptor and not the path, so the file checked is the one read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse("not a regular file");
  }
  // Before the buffer is allocated, since its size comes straight from this number.
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    return refuse(fmt::format("{} bytes, larger than a recording can be ({} bytes)", st.st_size, kMaxFileBytes));
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  // One `read` may return less than asked, so it repeats until the buffer is full. A signal only
  // means trying again; the end of the file or an error stops it.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file that shrank or failed midway leaves fewer bytes than `st_size` said. Cut to what was
  // read, it is refused by `decode()` instead of being parsed with zeros at its end.
  bytes.resize(got);
  result = decode(bytes);
  if (!result.recording) result.error = file.string() + ": " + result.error;
  return result;
}

bool ReplayFile::write(const std::filesystem::path& file, const RunRecording& recording, std::string& error) {
  const std::vector<std::uint8_t> bytes = encode(recording);
  // Synced with its folder: a power cut must not bring back the old file
  // after a new best's time was stored.
  return engine::AtomicFile::write(file, bytes.data(), bytes.size(), error);
}

// Compares the two encodings and not the input, which may differ rightly: a version 1 file is
// written back as version 2, and a number may have come in more bytes than it needs. Refused input
// is a normal result; a mismatch traps, so that the fuzzer records a crash.
int fuzzReplayReader(const std::uint8_t* data, std::size_t size) {
  const ReplayFile::ReadResult first = ReplayFile::decode({data, size});
  if (!first.recording) return 0;
  const std::vector<std::uint8_t> again = ReplayFile::encode(*first.recording);
  const ReplayFile::ReadResult second = ReplayFile::decode(again);
  if (!second.recording || ReplayFile::encode(*second.recording) != again) __builtin_trap();
  return 0;
}

}  // namespace replay
