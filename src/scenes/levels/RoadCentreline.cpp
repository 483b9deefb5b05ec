#include "scenes/levels/RoadCentreline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "game/replay/BitsAs.h"

namespace scenes {
namespace {

constexpr float kStep = 0.25f;     ///< integration step, metres
constexpr float kSampleEvery = 1;  ///< metres between the samples kept

/// The same float, to the bit (a -0 is not a 0 here: the sines differ in sign).
bool same(float a, float b) { return replay::bitsAs<std::uint32_t>(a) == replay::bitsAs<std::uint32_t>(b); }

float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

/// How a piece bends over its length: heading, climb and bank at a fraction
/// of it, given the frame it starts from.
struct Profile {
  float length = 1;
  std::function<float(float)> heading, climb, bank;
};

/// The integration steps over a profile: how many, and how long each.
struct Steps {
  int count;
  float length;
};
Steps stepsOver(const Profile& p) {
  const int count = std::max(1, static_cast<int>(std::ceil(p.length / kStep)));
  return {count, p.length / static_cast<float>(count)};
}

/// Integrates the profile from `start`, keeping a sample about every metre.
/// A banked sample is lifted so that its lower edge stays where a level road
/// would be: the outside of the turn rises and the inside never digs into
/// the ground beside it.
std::vector<RoadFrame> walk(const RoadFrame& start, const Profile& p, float width = 0) {
  auto lifted = [width](RoadFrame f) {
    f.position.y += width / 2 * std::sin(glm::radians(std::abs(f.bank)));
    return f;
  };
  std::vector<RoadFrame> out;
  RoadFrame f = start;
  f.heading = p.heading(0);
  f.climb = p.climb(0);
  f.bank = p.bank(0);
  out.push_back(lifted(f));
  const auto [steps, h] = stepsOver(p);
  const int keepEvery = std::max(1, static_cast<int>(std::lround(kSampleEvery / h)));
  out.reserve(static_cast<std::size_t>(steps / keepEvery) + 2);
  // Most steps head and climb as the one before (a straight, a ramp's
  // steady middle): its direction is reused, the same bits without the sines.
  RoadFrame mid;
  glm::vec3 midForward = mid.forward();
  for (int i = 1; i <= steps; ++i) {
    // Midpoint rule: the direction halfway through the step.
    const float tm = (static_cast<float>(i) - 0.5f) / static_cast<float>(steps);
    const float heading = p.heading(tm), climb = p.climb(tm);
    if (!same(heading, mid.heading) || !same(climb, mid.climb)) {
      mid.heading = heading;
      mid.climb = climb;
      midForward = mid.forward();
    }
    f.position += midForward * h;
    f.distance += h;
    // Only a kept sample's heading, climb and bank are ever read.
    if (i % keepEvery == 0 || i == steps) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      f.heading = p.heading(t);
      f.climb = p.climb(t);
      f.bank = p.bank(t);
      out.push_back(lifted(f));
    }
  }
  return out;
}

/// The height walk() gains over the profile: the same sums in the same
/// order, so the same number, without the headings, banks and samples.
float riseOf(const RoadFrame& start, const Profile& p) {
  const auto [steps, h] = stepsOver(p);
  float y = start.position.y;
  float climb = 0, gain = 0;  // sin(0) is 0: the cached pair starts true
  for (int i = 1; i <= steps; ++i) {
    const float tm = (static_cast<float>(i) - 0.5f) / static_cast<float>(steps);
    const float c = p.climb(tm);
    if (!same(c, climb)) climb = c, gain = std::sin(glm::radians(c));
    y += gain * h;
  }
  return y - start.position.y;
}

/// What a solved grade depends on: the family's kind and the numbers it is
/// made from, and the start's climb and height (riseOf's sums start there).
struct GradeQuestion {
  SegmentKind kind;
  float length, rise, climb, height;
  bool operator==(const GradeQuestion&) const = default;
};

struct GradeQuestionHash {
  std::size_t operator()(const GradeQuestion& q) const {
    std::size_t h = static_cast<std::size_t>(q.kind);
    // + 0: minus zero, equal to zero, hashes as zero.
    for (float v : {q.length, q.rise, q.climb, q.height}) h = h * 1000003u ^ std::hash<float>{}(v + 0.0f);
    return h;
  }
};

/// The grade (degrees) at which a profile family gains `rise` metres:
/// `family(g)` must gain more as g grows. Answers are remembered: each is
/// some forty walks of the piece, and the track builder traces the same
/// road several times over for every edit.
float solveGrade(SegmentKind kind, const RoadFrame& start, float rise, float length,
                 const std::function<Profile(float)>& family) {
  thread_local std::unordered_map<GradeQuestion, float, GradeQuestionHash> solved;
  const GradeQuestion question{kind, length, rise, start.climb, start.position.y};
  if (const auto it = solved.find(question); it != solved.end()) return it->second;
  // Enough for the longest roads a few times over; a new start beyond it.
  if (solved.size() > 20000) solved.clear();
  float lo = 0.5f, hi = 85.0f;
  for (int i = 0; i < 40; ++i) {
    const float g = 0.5f * (lo + hi);
    // Bounds a float apart: every further halving gives the same answer.
    if (g == lo || g == hi) break;
    (std::abs(riseOf(start, family(g))) < std::abs(rise) ? lo : hi) = g;
  }
  return solved[question] = 0.5f * (lo + hi);
}

Profile profileFor(const TrackSegment& s, const RoadFrame& start) {
  const float h0 = start.heading, c0 = start.climb;
  Profile p;
  p.length = s.length;
  p.heading = [h0](float) { return h0; };
  p.climb = [c0](float) { return c0; };
  p.bank = [](float) { return 0.0f; };
  switch (s.kind) {
    case SegmentKind::Curve: {
      p.length = s.radius * glm::radians(std::abs(s.angle));
      const float turn = s.angle, bank = s.angle >= 0 ? s.bank : -s.bank;
      p.heading = [h0, turn](float t) { return h0 + turn * t; };
      // Banked only inside the turn, so it joins level neighbours level.
      p.bank = [bank](float t) { return bank * smooth(std::min(t, 1 - t) * 4); };
      break;
    }
    case SegmentKind::Ramp: {
      const float rise = s.rise, sign = s.rise < 0 ? -1.0f : 1.0f;
      const auto family = [&, c0, sign](float grade) {
        const float g = grade * sign;
        Profile q = p;
        // Eased in and out, so it joins level road at both ends: a road up
        // onto a bridge or a platform, not a launch (that is a kicker).
        q.climb = [c0, g](float t) { return (c0 + (g - c0) * smooth(t / 0.35f)) * (1 - smooth((t - 0.65f) / 0.35f)); };
        return q;
      };
      p = family(solveGrade(s.kind, start, rise, s.length, family));
      break;
    }
    case SegmentKind::Kicker: {
      const float a = s.angle;
      p.climb = [c0, a](float t) { return c0 + (a - c0) * t; };
      break;
    }
    case SegmentKind::MegaRamp: {
      const auto family = [&, c0](float g) {
        Profile q = p;
        q.climb = [c0, g](float t) {
          // Bends of even curvature: a long lip a car rolling over it at
          // speed stays on, and a longer run-out that a fast car takes
          // without bottoming out.
          if (t < 0.25f) return c0 + (-g - c0) * (t / 0.25f);
          if (t < 0.5f) return -g;
          return -g * (1 - (t - 0.5f) / 0.5f);
        };
        return q;
      };
      p = family(solveGrade(s.kind, start, s.rise, s.length, family));
      break;
    }
    case SegmentKind::LandingRamp: {
      const auto family = [&](float g) {
        Profile q = p;
        q.climb = [g](float t) { return t < 0.4f ? -g : -g * (1 - smooth((t - 0.4f) / 0.6f)); };
        return q;
      };
      p = family(solveGrade(s.kind, start, s.rise, s.length, family));
      break;
    }
    case SegmentKind::QuarterPipe:
      p.length = s.radius * glm::half_pi<float>();
      p.climb = [c0](float t) { return c0 + (88.0f - c0) * t; };
      break;
    default: break;
  }
  return p;
}

}  // namespace

glm::vec3 RoadFrame::forward() const {
  const float h = glm::radians(heading), c = glm::radians(climb);
  return {std::sin(h) * std::cos(c), std::sin(c), std::cos(h) * std::cos(c)};
}

glm::vec3 RoadFrame::right() const {
  const float h = glm::radians(heading), b = glm::radians(bank);
  const glm::vec3 level(std::cos(h), 0.0f, -std::sin(h));
  const glm::vec3 flatUp = glm::cross(forward(), level);
  return level * std::cos(b) - flatUp * std::sin(b);
}

glm::vec3 RoadFrame::up() const { return glm::normalize(glm::cross(forward(), right())); }

std::vector<SegmentPath> RoadCentreline::trace(const TrackRun& run) {
  std::vector<SegmentPath> out;
  RoadFrame cursor;
  cursor.position = run.start;
  cursor.heading = run.heading;
  for (const TrackSegment& s : run.segments) {
    SegmentPath path;
    path.segment = &s;
    path.width = s.width > 0 ? s.width : (s.kind == SegmentKind::Platform ? run.width + 8 : run.width);
    if (s.kind == SegmentKind::Gap) {
      RoadFrame end = cursor;
      const float h = glm::radians(cursor.heading);
      end.position += glm::vec3(std::sin(h), 0, std::cos(h)) * s.length + glm::vec3(0, s.rise, 0);
      end.distance += std::sqrt(s.length * s.length + s.rise * s.rise);
      end.climb = 0;
      end.bank = 0;
      path.end = end;
    } else {
      path.frames = walk(cursor, profileFor(s, cursor), path.width);
      path.end = path.frames.back();
      path.end.bank = 0;
    }
    cursor = path.end;
    out.push_back(std::move(path));
  }
  return out;
}

RoadFrame RoadCentreline::at(const SegmentPath& path, float at) {
  if (path.frames.empty()) return path.end;
  const float x = std::clamp(at, 0.0f, 1.0f) * static_cast<float>(path.frames.size() - 1);
  const auto i = std::min(static_cast<std::size_t>(x), path.frames.size() - 2);
  const float t = x - static_cast<float>(i);
  const RoadFrame& a = path.frames[i];
  const RoadFrame& b = path.frames[i + 1];
  RoadFrame f = a;
  f.position = a.position + (b.position - a.position) * t;
  f.heading = a.heading + (b.heading - a.heading) * t;
  f.climb = a.climb + (b.climb - a.climb) * t;
  f.bank = a.bank + (b.bank - a.bank) * t;
  f.distance = a.distance + (b.distance - a.distance) * t;
  return f;
}

}  // namespace scenes
