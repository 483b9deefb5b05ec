/*
 * Reads level files in JSON and turns each one into a checked LevelData or a single message that
 * names the file, the field and the reason. loadFolder lists the files, loadEach shares them among
 * threads, and each goes through loadFile and parse to parseLevel. There a Fields wrapper per JSON
 * object hands values to small readers that check type and range, and the first bad one throws a
 * FieldError, which parse turns into the message. The order inside parseLevel matters, because
 * later steps use earlier results: medals need the clock, props the cutscene, and the fall check
 * the expanded tracks. Threads loading different files share only constant tables and the counter
 * that deals out the work.
 */
#include "scenes/levels/LevelLoader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/engine/file/BoundedFile.h"

#include "scenes/levels/RoadCentreline.h"
#include "scenes/levels/TrackPlacer.h"

namespace scenes {
namespace {

using nlohmann::json;

/// Thrown inside the parser with the JSON path of the bad field.
struct FieldError : std::runtime_error {
  // Kept apart from what() so that parse can put the message together as file, field, reason.
  std::string field;
  FieldError(std::string f, const std::string& what) : std::runtime_error(what), field(std::move(f)) {}
};

// The one format parseLevel accepts; a file with another value is refused before its other fields
// are read.
constexpr int kFormat = 1;
// Sizes and distances beyond this are typing mistakes, not tracks.
constexpr float kMaxExtent = 100000.0f;

// An empty base is the top level, so the key stands alone: join("", "name") gives "name", while
// join("lighting", "fog") gives "lighting.fog".
std::string join(const std::string& base, const std::string& key) { return base.empty() ? key : base + "." + key; }
// Counts from 0, as the arrays do: index("pieces", 2) is the third piece.
std::string index(const std::string& base, std::size_t i) { return base + "[" + std::to_string(i) + "]"; }

const char* typeName(const json& j) { return j.type_name(); }

/// Reads an object's fields, remembering which were used, so that unknown
/// (usually misspelt) fields can be reported.
class Fields {
public:
  // Refuses a value that is not an object before a field of it is looked up. An empty path stands
  // for the root, which has no name of its own, so the message says "(file)".
  Fields(const json& j, std::string path) : j_(j), path_(std::move(path)) {
    if (!j_.is_object()) throw FieldError(path_.empty() ? "(file)" : path_, std::string("expected an object, found ") + typeName(j_));
  }

  // Looks without marking the key as used, so a key seen only through here still ends as an
  // unknown field in rejectUnknown.
  bool has(const std::string& key) const { return j_.contains(key); }
  std::string path(const std::string& key) const { return join(path_, key); }

  // Only absence is refused here. A key written with null is present, and the reader that gets the
  // value refuses it by its type. The reference points into the parsed document and lasts as long
  // as that does.
  const json& required(const std::string& key) {
    used_.insert(key);
    if (!j_.contains(key)) throw FieldError(path(key), "missing");
    return j_.at(key);
  }
  // Returns null when the key is absent, and callers then leave the default of the struct they
  // fill. A key written with null is not absent: it comes back as a pointer to a JSON null, which
  // the readers refuse.
  const json* optional(const std::string& key) {
    used_.insert(key);
    return j_.contains(key) ? &j_.at(key) : nullptr;
  }

  // Must come after the last required or optional call on the object, since a key not asked for by
  // then counts as misspelt. It throws at the first such key, so a file with two of them shows
  // them one at a time.
  void rejectUnknown() const {
    for (const auto& [key, value] : j_.items()) {
      if (!used_.count(key)) throw FieldError(path(key), "unknown field");
    }
  }

private:
  // A reference, not a copy: the parsed document must outlive this object. parse keeps the root
  // alive until parseLevel has returned.
  const json& j_;
  std::string path_;
  // Keys asked for so far, whether or not the object had them.
  std::set<std::string> used_;
};

// Whole numbers are accepted as well as fractions, and both bounds are inclusive. The range is
// tested on the double, before it is narrowed, so a value too large for a float is refused instead
// of becoming infinite.
float number(const json& j, const std::string& path, float lo = -kMaxExtent, float hi = kMaxExtent) {
  if (!j.is_number()) throw FieldError(path, std::string("expected a number, found ") + typeName(j));
  const double v = j.get<double>();
  // A NaN compares false against both bounds and would pass them, hence the separate finite test.
  if (!std::isfinite(v) || v < lo || v > hi) {
    std::ostringstream s;
    s << "value " << v << " is outside " << lo << ".." << hi;
    throw FieldError(path, s.str());
  }
  return static_cast<float>(v);
}

// A number written with a fraction is refused even when it is whole: 2.0 is stored as floating
// point and is no integer here. Both bounds are inclusive.
int integer(const json& j, const std::string& path, int lo, int hi) {
  if (!j.is_number_integer()) throw FieldError(path, std::string("expected an integer, found ") + typeName(j));
  const std::string range = " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
  // A number above the largest signed one is stored unsigned; read as signed
  // it would wrap and be reported as a different value.
  if (j.is_number_unsigned()) {
    // The upper bound goes first: once v is at most hi, the cast to signed below cannot wrap. The
    // cast of hi itself needs hi to be 0 or more, as the callers here pass it. With a range of
    // 1..8, a 0 passes the first test and is caught by the second.
    const auto v = j.get<unsigned long long>();
    if (v > static_cast<unsigned long long>(hi)) throw FieldError(path, "value " + std::to_string(v) + range);
    // Every number written without a sign is read this way, 0 included: the
    // lower bound holds here too.
    if (static_cast<long long>(v) < lo) throw FieldError(path, "value " + std::to_string(v) + range);
    return static_cast<int>(v);
  }
  // A parsed number gets here only when it was written with a minus sign.
  const auto v = j.get<long long>();
  if (v < lo || v > hi) throw FieldError(path, "value " + std::to_string(v) + range);
  return static_cast<int>(v);
}

bool boolean(const json& j, const std::string& path) {
  if (!j.is_boolean()) throw FieldError(path, std::string("expected true or false, found ") + typeName(j));
  return j.get<bool>();
}

std::string text(const json& j, const std::string& path) {
  if (!j.is_string()) throw FieldError(path, std::string("expected a string, found ") + typeName(j));
  return j.get<std::string>();
}

// The length must match exactly, and a bad element is reported under its own index, such as
// "spawnPoint.position[1]". The bounds apply to each component alike.
template <int N>
glm::vec<N, float> vec(const json& j, const std::string& path, float lo = -kMaxExtent, float hi = kMaxExtent) {
  if (!j.is_array() || j.size() != N) throw FieldError(path, "expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = number(j[static_cast<std::size_t>(i)], index(path, static_cast<std::size_t>(i)), lo, hi);
  return v;
}

// Alpha becomes 1 when only three values are given. A wrong length is reported for the colour as a
// whole, a value out of range for its own element.
glm::vec4 colour(const json& j, const std::string& path) {
  // [r, g, b] or [r, g, b, a], each 0..1.
  if (j.is_array() && j.size() == 3) return glm::vec4(vec<3>(j, path, 0.0f, 1.0f), 1.0f);
  if (j.is_array() && j.size() == 4) return vec<4>(j, path, 0.0f, 1.0f);
  throw FieldError(path, "expected a colour [r, g, b] or [r, g, b, a] with values 0..1");
}

// The lower bound in number is inclusive, so a 0 gets through vec and needs the test below. That
// test also catches a positive value so small that it becomes 0 when narrowed to float, such as
// 1e-60.
glm::vec3 size(const json& j, const std::string& path) {
  glm::vec3 s = vec<3>(j, path, 0.0f, kMaxExtent);
  for (int i = 0; i < 3; ++i) {
    if (s[i] <= 0.0f) throw FieldError(index(path, static_cast<std::size_t>(i)), "a size must be above 0");
  }
  return s;
}

// Reads the two fields out of the caller's object and leaves rejectUnknown to the caller, who
// usually has more fields to ask for. The angles are in degrees; planOf turns them into radians.
Placement placement(Fields& f) {
  Placement p;
  p.position = vec<3>(f.required("position"), f.path("position"));
  if (const json* r = f.optional("rotation")) p.rotation = vec<3>(*r, f.path("rotation"), -360.0f, 360.0f);
  return p;
}

// For an object that holds a placement and nothing else, such as "spawnPoint"; another field in it
// is an error.
Placement placementObject(const json& j, const std::string& path) {
  Fields f(j, path);
  Placement p = placement(f);
  f.rejectUnknown();
  return p;
}

// Names are matched exactly, capitals included: "Box" is refused.
PieceShape shape(const json& j, const std::string& path) {
  const std::string s = text(j, path);
  static const std::pair<const char*, PieceShape> shapes[] = {{"box", PieceShape::Box},
                                                               {"ramp", PieceShape::Ramp},
                                                               {"cylinder", PieceShape::Cylinder},
                                                               {"sphere", PieceShape::Sphere},
                                                               {"plane", PieceShape::Plane}};
  for (const auto& [name, value] : shapes) {
    if (s == name) return value;
  }
  throw FieldError(path, "unknown shape \"" + s + "\" (box, ramp, cylinder, sphere or plane)");
}

// Reads an array by calling `each` on its elements with the path of each one, such as
// "tracks[0].pieces[2]". An absent key gives the same empty list as [], so a caller that must tell
// them apart calls required on the key first. One bad element throws and the whole level is
// refused.
template <class T, class Fn>
std::vector<T> list(Fields& parent, const std::string& key, Fn&& each) {
  std::vector<T> out;
  const json* arr = parent.optional(key);
  if (!arr) return out;
  if (!arr->is_array()) throw FieldError(parent.path(key), std::string("expected an array, found ") + typeName(*arr));
  for (std::size_t i = 0; i < arr->size(); ++i) out.push_back(each((*arr)[i], index(parent.path(key), i)));
  return out;
}

// Serves both "checkpoints" and "fallVolumes". Without "size" the volume keeps the default size of
// its type.
Volume volume(const json& j, const std::string& path) {
  Fields f(j, path);
  Volume v;
  v.place = placement(f);
  if (const json* s = f.optional("size")) v.size = size(*s, f.path("size"));
  f.rejectUnknown();
  return v;
}

/// One of `names`, by its name in the file.
template <class E, std::size_t N>
E named(const json& j, const std::string& path, const std::pair<const char*, E> (&names)[N], const char* what) {
  const std::string s = text(j, path);
  // Gathered while searching, so it lists the full table exactly when no name matched and the
  // message needs it.
  std::string allowed;
  for (const auto& [name, value] : names) {
    if (s == name) return value;
    allowed += (allowed.empty() ? "" : ", ") + std::string(name);
  }
  throw FieldError(path, "unknown " + std::string(what) + " \"" + s + "\" (" + allowed + ")");
}

// Names allowed in "piece". The table also supplies the list shown for an unknown name, so a kind
// added here appears in the message by itself; trackSegment must then decide which fields the kind
// takes.
constexpr std::pair<const char*, SegmentKind> kSegmentKinds[] = {
    {"straight", SegmentKind::Straight},   {"curve", SegmentKind::Curve},
    {"ramp", SegmentKind::Ramp},           {"kicker", SegmentKind::Kicker},
    {"megaRamp", SegmentKind::MegaRamp},   {"landingRamp", SegmentKind::LandingRamp},
    {"quarterPipe", SegmentKind::QuarterPipe}, {"platform", SegmentKind::Platform},
    {"bridge", SegmentKind::Bridge},       {"tunnel", SegmentKind::Tunnel},
    {"gap", SegmentKind::Gap}};

// Names allowed in a scenery item's "kind", used for the lookup and for the error message in the
// same way.
constexpr std::pair<const char*, SceneryKind> kSceneryKinds[] = {
    {"tree", SceneryKind::Tree},           {"pine", SceneryKind::Pine},
    {"rock", SceneryKind::Rock},           {"cone", SceneryKind::Cone},
    {"tyreStack", SceneryKind::TyreStack}, {"barrel", SceneryKind::Barrel},
    {"flag", SceneryKind::Flag},           {"crowdStand", SceneryKind::CrowdStand},
    {"billboard", SceneryKind::Billboard}, {"building", SceneryKind::Building},
    {"water", SceneryKind::Water},         {"cloud", SceneryKind::Cloud}};

/// Every time pickup adds the same ten seconds to the clock, so a level
/// cannot set its own: a "seconds" field would promise what the game does not
/// do, and is refused by name rather than ignored.
void refuseTimePickSeconds(const Fields& f, const std::string& tag) {
  // Has to run before rejectUnknown, which would otherwise report the same key with its general
  // message. For other tags nothing happens here, and "seconds" is left to be refused there as
  // unknown.
  if (tag == "TimePick" && f.has("seconds")) throw FieldError(f.path("seconds"), "not used: every time pickup adds 10 seconds to the clock");
}

// Reads something carried by a piece of road. It takes the trigger tags and also "checkpoint",
// which is not in that table because free-standing checkpoints have a list of their own in the
// level.
SegmentItem segmentItem(const json& j, const std::string& path) {
  Fields f(j, path);
  SegmentItem item;
  item.tag = text(f.required("tag"), f.path("tag"));
  const auto& tags = LevelLoader::triggerTags();
  if (item.tag != "checkpoint" && std::find(tags.begin(), tags.end(), item.tag) == tags.end()) {
    throw FieldError(f.path("tag"), "unknown tag \"" + item.tag + "\" (a trigger tag or \"checkpoint\")");
  }
  if (const json* x = f.optional("at")) item.at = number(*x, f.path("at"), 0.0f, 1.0f);
  if (const json* x = f.optional("offset")) item.offset = number(*x, f.path("offset"), -100.0f, 100.0f);
  if (const json* x = f.optional("height")) item.height = number(*x, f.path("height"), -50.0f, 100.0f);
  if (const json* x = f.optional("ahead")) item.ahead = number(*x, f.path("ahead"), 0.0f, 500.0f);
  if (const json* x = f.optional("size")) item.size = size(*x, f.path("size"));
  refuseTimePickSeconds(f, item.tag);
  f.rejectUnknown();
  return item;
}

// The kind decides which fields are asked for. One that does not belong to the kind, such as
// "radius" on a straight, is never asked for and so ends as an unknown field.
TrackSegment trackSegment(const json& j, const std::string& path) {
  Fields f(j, path);
  TrackSegment s;
  s.kind = named(f.required("piece"), f.path("piece"), kSegmentKinds, "piece");
  const bool curve = s.kind == SegmentKind::Curve, pipe = s.kind == SegmentKind::QuarterPipe;
  // Curves and quarter pipes take their length from radius and angle.
  if (!curve && !pipe) s.length = number(f.required("length"), f.path("length"), 1.0f, 5000.0f);
  if (curve || pipe) s.radius = number(f.required("radius"), f.path("radius"), 3.0f, 2000.0f);
  // The sign is kept in the angle; trackRun takes the absolute value when it measures the road.
  // The range still contains 0, which the next line refuses.
  if (curve) s.angle = number(f.required("angle"), f.path("angle"), -270.0f, 270.0f);
  if (curve && s.angle == 0.0f) throw FieldError(f.path("angle"), "a curve must turn");
  // A kicker stores its own angle in the same member as a curve, within a narrower range and
  // without a negative side.
  if (s.kind == SegmentKind::Kicker) s.angle = number(f.required("angle"), f.path("angle"), 1.0f, 60.0f);
  if (curve) {
    if (const json* x = f.optional("bank")) s.bank = number(*x, f.path("bank"), 0.0f, 45.0f);
  }
  // These three kinds must give a "rise". A gap may give one too, but under its own rules further
  // down.
  const bool rises = s.kind == SegmentKind::Ramp || s.kind == SegmentKind::MegaRamp ||
                     s.kind == SegmentKind::LandingRamp;
  if (rises) {
    // A ramp may go down as well as up; the other two only go down.
    const float lowest = s.kind == SegmentKind::Ramp ? -500.0f : 0.5f;
    s.rise = number(f.required("rise"), f.path("rise"), lowest, 500.0f);
    // Needed for a plain ramp, whose range runs through 0; the other two already start at 0.5.
    if (std::abs(s.rise) < 0.5f) throw FieldError(f.path("rise"), "a ramp climbs or drops at least 0.5 m");
    // Bounds the slope by the length read above: a ramp 20 long may rise or fall by 19 at most, so
    // 19.5 is refused.
    if (std::abs(s.rise) > s.length * 0.95f) throw FieldError(f.path("rise"), "steeper than the piece is long");
    // The file gives the drop as a positive number and the level holds it as a negative rise: 12
    // on a landing ramp becomes -12. The checks above use absolute values, so they hold either
    // way.
    if (s.kind != SegmentKind::Ramp) s.rise = -s.rise;  // those two go down
  }
  // A gap may stay level, so there is no least rise and no slope limit; without the field the
  // default stays.
  if (s.kind == SegmentKind::Gap) {
    if (const json* x = f.optional("rise")) s.rise = number(*x, f.path("rise"), -500.0f, 100.0f);
  }
  if (const json* x = f.optional("width")) s.width = number(*x, f.path("width"), 3.0f, 200.0f);
  if (const json* x = f.optional("barriers")) s.barriers = boolean(*x, f.path("barriers"));
  // Items are read for a gap as well, so that the author gets the message below and not "unknown
  // field". An empty list on a gap does no harm and passes.
  s.items = list<SegmentItem>(f, "items", segmentItem);
  if (s.kind == SegmentKind::Gap && !s.items.empty()) throw FieldError(f.path("items"), "a gap has no road to carry them");
  f.rejectUnknown();
  return s;
}

// Reads one continuous road: where it starts, the settings for the run, and its pieces in driving
// order. A piece can carry its own width and barriers next to the ones given here.
TrackRun trackRun(const json& j, const std::string& path) {
  Fields f(j, path);
  TrackRun run;
  run.start = vec<3>(f.required("start"), f.path("start"));
  if (const json* x = f.optional("heading")) run.heading = number(*x, f.path("heading"), -360.0f, 360.0f);
  if (const json* x = f.optional("width")) run.width = number(*x, f.path("width"), 3.0f, 200.0f);
  if (const json* x = f.optional("thickness")) run.thickness = number(*x, f.path("thickness"), 0.1f, 20.0f);
  if (const json* x = f.optional("barriers")) run.barriers = boolean(*x, f.path("barriers"));
  if (const json* x = f.optional("color")) run.color = colour(*x, f.path("color"));
  if (const json* x = f.optional("texture")) run.texture = text(*x, f.path("texture"));
  if (const json* x = f.optional("groundY")) run.groundY = number(*x, f.path("groundY"));
  run.segments = list<TrackSegment>(f, "pieces", trackSegment);
  if (run.segments.empty()) throw FieldError(f.path("pieces"), "a track needs at least one piece");
  // Each metre of road becomes geometry: a run past this is a typing
  // mistake, and would cost the game its memory rather than give a track.
  constexpr float kMaxRunMetres = 20000;
  // Length of the run along its centre line, summed from the pieces as they were read, before
  // geometry is built from them.
  float metres = 0;
  for (const TrackSegment& seg : run.segments) {
    // An arc is radius times angle in radians: radius 50 through -90 degrees is 50 * 1.571, about
    // 78.5 m. Without the absolute value, turns of opposite sign would cancel out and a long
    // winding road would look short.
    if (seg.kind == SegmentKind::Curve) {
      metres += seg.radius * glm::radians(std::abs(seg.angle));
    } else if (seg.kind == SegmentKind::QuarterPipe) {
      // A quarter pipe is a quarter of a circle: radius 10 gives about 15.7 m.
      metres += seg.radius * glm::half_pi<float>();
    } else {
      // The length as written; the rise of a ramp is not added.
      metres += seg.length;
    }
  }
  if (metres > kMaxRunMetres) {
    throw FieldError(f.path("pieces"), "the track is " + std::to_string(static_cast<long>(metres)) +
                                           " m long; at most 20000 m");
  }
  f.rejectUnknown();
  return run;
}

// An item has one of two forms: a row beside a track when "along" is present, or a single object
// at "position". Fields of the other form are not asked for and are refused as unknown, for
// example "yaw" on a row or "every" on a single tree.
SceneryItem sceneryItem(const json& j, const std::string& path) {
  Fields f(j, path);
  SceneryItem item;
  item.kind = named(f.required("kind"), f.path("kind"), kSceneryKinds, "scenery");
  if (const json* x = f.optional("along")) {
    // Only the plain range is checked here, because this function does not see the tracks.
    // parseLevel checks that the track exists once both lists are read.
    item.along = integer(*x, f.path("along"), 0, 999);
    if (const json* e = f.optional("every")) item.every = number(*e, f.path("every"), 2.0f, 1000.0f);
    if (const json* o = f.optional("offset")) item.offset = number(*o, f.path("offset"), 0.0f, 500.0f);
    if (const json* s = f.optional("side")) {
      const std::string side = text(*s, f.path("side"));
      if (side != "both" && side != "left" && side != "right") {
        throw FieldError(f.path("side"), "expected \"both\", \"left\" or \"right\"");
      }
      // Each side is on unless the other was named: "left" gives left true and right false, "both"
      // gives true for the two.
      item.left = side != "right";
      item.right = side != "left";
    }
  } else {
    item.position = vec<3>(f.required("position"), f.path("position"));
    if (const json* y = f.optional("yaw")) item.yaw = number(*y, f.path("yaw"), -360.0f, 360.0f);
  }
  if (const json* x = f.optional("scale")) item.scale = number(*x, f.path("scale"), 0.05f, 100.0f);
  if (const json* x = f.optional("color")) item.color = colour(*x, f.path("color"));
  f.rejectUnknown();
  return item;
}

DoorPanel doorPanel(const json& j, const std::string& path) {
  Fields f(j, path);
  DoorPanel d;
  d.place = placement(f);
  if (const json* s = f.optional("size")) d.size = size(*s, f.path("size"));
  if (const json* c = f.optional("color")) d.color = colour(*c, f.path("color"));
  if (const json* l = f.optional("lift")) d.lift = number(*l, f.path("lift"), 0.0f, 1000.0f);
  if (const json* s = f.optional("seconds")) d.seconds = number(*s, f.path("seconds"), 0.05f, 60.0f);
  f.rejectUnknown();
  // A lift of 0 stands for the panel's own height plus half a metre, so a door 4 high is lifted by
  // 4.5. This has to follow the reading of "size", which it uses.
  if (d.lift == 0) d.lift = d.size.y + 0.5f;
  return d;
}

/// Ground plan (x, z) of a rotated box: the corners of its world bounds.
struct Plan {
  // The second component, y, holds the world z. Height is dropped.
  glm::vec2 lo, hi;
};

// Turns the eight corners of the box and takes the smallest and largest x and z among them. A box
// 10 by 2 by 4 turned 90 degrees about y gives a plan 4 wide in x and 10 in z.
Plan planOf(const Placement& p, glm::vec3 size) {
  const glm::vec3 r = glm::radians(p.rotation);
  // The right-hand factor acts first: the box turns about z, then x, then y. Another order would
  // give a different plan for a box turned about more than one axis.
  const glm::quat q = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                      glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Starts inside out, with bounds no corner can reach, so the first corner sets both. A position
  // goes up to 100000 and half the diagonal of the largest box adds about 86600, which stays below
  // the 400000 used here.
  Plan plan{glm::vec2(kMaxExtent * 4), glm::vec2(-kMaxExtent * 4)};
  // The three bits of the counter choose the sign on x, y and z: corner 5 is binary 101, so +x,
  // -y, +z.
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 c((corner & 1 ? 0.5f : -0.5f) * size.x, (corner & 2 ? 0.5f : -0.5f) * size.y,
                      (corner & 4 ? 0.5f : -0.5f) * size.z);
    const glm::vec3 w = p.position + q * c;
    plan.lo = glm::min(plan.lo, glm::vec2(w.x, w.z));
    plan.hi = glm::max(plan.hi, glm::vec2(w.x, w.z));
  }
  return plan;
}

/// The parts of `r` that `cut` leaves uncovered (up to four rectangles).
void subtract(const Plan& r, const Plan& cut, std::vector<Plan>& out) {
  // No overlap, so the rectangle stays whole. Touching edges count as no overlap, which avoids
  // slivers of zero width.
  if (cut.hi.x <= r.lo.x || cut.lo.x >= r.hi.x || cut.hi.y <= r.lo.y || cut.lo.y >= r.hi.y) {
    out.push_back(r);
    return;
  }
  Plan rest = r;
  // The strips left and right of the cut take the full depth, and `rest` is then narrowed to the
  // cut's width, so the two strips below cannot overlap them. With r from (0,0) to (10,10) and cut
  // from (2,3) to (5,20), the parts are (0,0)-(2,10), (5,0)-(10,10) and (2,0)-(5,3); nothing is
  // left beyond the cut's far side.
  if (cut.lo.x > rest.lo.x) out.push_back({rest.lo, {cut.lo.x, rest.hi.y}}), rest.lo.x = cut.lo.x;
  if (cut.hi.x < rest.hi.x) out.push_back({{cut.hi.x, rest.lo.y}, rest.hi}), rest.hi.x = cut.hi.x;
  if (cut.lo.y > rest.lo.y) out.push_back({rest.lo, {rest.hi.x, cut.lo.y}});
  if (cut.hi.y < rest.hi.y) out.push_back({{rest.lo.x, cut.hi.y}, rest.hi});
}

/// A car must never fall for ever: wherever a piece lets it drive, leave or
/// jump off, a fall volume is underneath. Each piece's ground plan must lie
/// inside the union of the fall volumes' ground plans. `traced` is each
/// track run's centre line.
void checkFallCover(const LevelData& level, const std::vector<std::vector<SegmentPath>>& traced) {
  // Rounding in the rotated corners must not fail a plan that ends exactly
  // at a volume's edge.
  constexpr float kSlack = 0.01f;
  // Ground plans of the fall volumes, each grown by the slack. Two volumes that should meet may
  // therefore lie up to about 0.02 apart and still count as joined.
  std::vector<Plan> cover;
  for (const Volume& v : level.fallVolumes) {
    Plan c = planOf(v.place, v.size);
    cover.push_back({c.lo - kSlack, c.hi + kSlack});
  }
  // Where each plan comes from, named only for the one that fails: a long
  // road has a plan every metre.
  struct Source {
    std::size_t run;    ///< a track run's index, or kPiece for a piece of "pieces"
    std::size_t index;  ///< the piece's index in its list
  };
  // The largest value of the type, which no index of a run can reach.
  constexpr std::size_t kPiece = static_cast<std::size_t>(-1);
  // Builds the field name: run 1, index 4 gives "tracks[1].pieces[4]", and kPiece with index 4
  // gives "pieces[4]". For a run this names the right piece only as long as `traced` holds one
  // path per piece, in the order of the file.
  const auto fieldOf = [](const Source& s) {
    return s.run == kPiece ? index("pieces", s.index) : index(index("tracks", s.run) + ".pieces", s.index);
  };
  std::vector<std::pair<Source, Plan>> plans;
  for (std::size_t i = 0; i < level.pieces.size(); ++i) {
    plans.emplace_back(Source{kPiece, i}, planOf(level.pieces[i].place, level.pieces[i].size));
  }
  for (std::size_t r = 0; r < traced.size(); ++r) {
    const auto& paths = traced[r];
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // Each frame of the centre line stands for a square around that point. The square keeps to
      // the world axes whichever way the road runs, so it needs no rotation.
      for (const RoadFrame& frame : paths[i].frames) {
        const glm::vec2 at(frame.position.x, frame.position.z);
        // A road 8 wide reaches 8 / 2 + 1.5 = 5.5 from its centre, so the square is 11 on a side.
        const float reach = paths[i].width / 2 + 1.5f;  // the road and its walls
        plans.emplace_back(Source{r, i}, Plan{at - reach, at + reach});
      }
    }
  }
  // Each volume can split what is left of a plan into more pieces: fall
  // volumes laid as a lattice of strips under a big piece would take the
  // square of their number in pieces (and memory). No real level comes near
  // these bounds; a file that does is refused rather than left to run.
  constexpr std::size_t kMaxOpenPieces = 100000;
  // Limits the work for the whole level, while the bound above limits one plan. A long road with
  // 20000 plans over 100 volumes, each plan staying in one part, takes about 2 million steps.
  constexpr std::uint64_t kMaxSteps = 20000000;
  // Counts tests of one rectangle against one volume, and is not reset between plans.
  std::uint64_t steps = 0;
  std::vector<Plan> open, next;
  // Starts with the whole plan as uncovered and takes away what each volume covers. If nothing is
  // left, the volumes together cover the plan, even where no single one does.
  for (const auto& [source, plan] : plans) {
    open.assign(1, plan);
    for (const Plan& c : cover) {
      if (open.empty()) break;  // covered already: the other volumes change nothing
      steps += open.size();
      if (open.size() > kMaxOpenPieces || steps > kMaxSteps) {
        throw FieldError("fallVolumes", "too many, or too broken up, to check against the track (over " +
                                            std::to_string(open.size() > kMaxOpenPieces ? kMaxOpenPieces : kMaxSteps) +
                                            (open.size() > kMaxOpenPieces ? " uncovered pieces" : " steps") +
                                            "): use fewer, larger fall volumes");
      }
      // subtract reads from `open` and appends to `next`, so they must be two lists. Swapping them
      // afterwards reuses their memory over the many plans.
      next.clear();
      for (const Plan& r : open) subtract(r, c, next);
      open.swap(next);
    }
    if (open.empty()) continue;
    // The middle of the first part left over, which gives the author a spot where cover is
    // missing. Further gaps show up only after this one is mended, since the throw ends the check.
    const glm::vec2 at = (open.front().lo + open.front().hi) * 0.5f;
    std::ostringstream s;
    s << "reaches past the fall volumes (around x " << at.x << ", z " << at.y
      << "): a car leaving it there would fall for ever";
    throw FieldError(fieldOf(source), s.str());
  }
}

/// The opening's dressing and the props; defined at the end of this namespace.
LevelProps props(Fields& f, const LevelData& level);

/// "medals": the three times, each faster than the next, the slowest within
/// the clock (a bronze past the clock could never be earned).
MedalTimes medalTimes(const json& j, const std::string& path, float totalTime) {
  Fields f(j, path);
  MedalTimes m;
  m.gold = number(f.required("gold"), f.path("gold"), 0.0f, 3600.0f);
  m.silver = number(f.required("silver"), f.path("silver"), 0.0f, 3600.0f);
  m.bronze = number(f.required("bronze"), f.path("bronze"), 0.0f, 3600.0f);
  f.rejectUnknown();
  // number accepts 0 as its lower bound, so a gold time of 0 has to be refused here.
  if (m.gold <= 0) throw FieldError(f.path("gold"), "must be above 0 seconds");
  if (m.silver <= m.gold) throw FieldError(f.path("silver"), "must be slower than gold (above " + std::to_string(m.gold) + " s)");
  if (m.bronze <= m.silver) throw FieldError(f.path("bronze"), "must be slower than silver (above " + std::to_string(m.silver) + " s)");
  // A bronze equal to the clock is allowed: with a totalTime of 90, the times 40, 60 and 90 pass
  // and 40, 60 and 95 do not.
  if (m.bronze > totalTime) {
    std::ostringstream s;
    s << "must be within the level's clock (totalTime " << totalTime << " s), not " << m.bronze << " s";
    throw FieldError(f.path("bronze"), s.str());
  }
  return m;
}

/// "challenges": known kinds, each once. How many a level needs is the
/// level check's rule, not the loader's.
std::vector<std::string> challengeList(const json& j, const std::string& path) {
  if (!j.is_array()) throw FieldError(path, std::string("expected an array of challenge kinds, found ") + typeName(j));
  const auto& kinds = LevelLoader::challengeKinds();
  std::vector<std::string> out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string at = index(path, i);
    std::string kind = text(j[i], at);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
      std::string allowed;
      for (const auto& k : kinds) allowed += (allowed.empty() ? "" : ", ") + k;
      throw FieldError(at, "unknown challenge \"" + kind + "\" (expected one of " + allowed + ")");
    }
    // Since repeats are refused, the list cannot grow longer than the table of known kinds.
    if (std::find(out.begin(), out.end(), kind) != out.end()) throw FieldError(at, "\"" + kind + "\" is declared twice");
    out.push_back(std::move(kind));
  }
  return out;
}

// Builds the whole level from the parsed root, or throws at the first problem. Single fields come
// first, then the rules that need several of them together.
LevelData parseLevel(const json& root, const std::string& path) {
  Fields f(root, "");
  LevelData level;
  level.path = path;
  // The range is wider than the one accepted value so that a file of format 2 gets the message
  // about formats below and not one about a range. It is read first, so that a file in another
  // format is not blamed for a field it may rightly lack.
  const int format = integer(f.required("format"), "format", 1, 1000);
  if (format != kFormat) throw FieldError("format", "this game reads format " + std::to_string(kFormat) + ", not " + std::to_string(format));
  level.name = text(f.required("name"), "name");
  level.mode = integer(f.required("mode"), "mode", 0, 1);
  level.number = integer(f.required("number"), "number", 0, 999);
  // Tested ahead of required only to give a fuller message than "missing".
  if (!root.contains("spawnPoint")) throw FieldError("spawnPoint", "missing: every level needs a spawn point");
  level.spawnPoint = placementObject(f.required("spawnPoint"), "spawnPoint");
  const json* start = f.optional("startPoint");
  // Without a start point of its own, the level uses the spawn point for it.
  level.startPoint = start ? placementObject(*start, "startPoint") : level.spawnPoint;

  if (const json* l = f.optional("lighting")) {
    // A nested object has its own Fields and must call rejectUnknown itself: the outer one only
    // knows that "lighting" was used.
    Fields lf(*l, "lighting");
    auto& out = level.lighting;
    if (const json* c = lf.optional("sky")) out.sky = colour(*c, lf.path("sky"));
    if (const json* c = lf.optional("equator")) out.equator = colour(*c, lf.path("equator"));
    if (const json* c = lf.optional("ground")) out.ground = colour(*c, lf.path("ground"));
    if (const json* c = lf.optional("fog")) out.fog = colour(*c, lf.path("fog"));
    if (const json* c = lf.optional("skyTop")) out.skyTop = colour(*c, lf.path("skyTop"));
    if (const json* c = lf.optional("skyHorizon")) out.skyHorizon = colour(*c, lf.path("skyHorizon"));
    if (const json* c = lf.optional("sunColor")) out.sunColor = colour(*c, lf.path("sunColor"));
    if (const json* d = lf.optional("sunDirection")) {
      out.sunDirection = vec<3>(*d, lf.path("sunDirection"), -1.0f, 1.0f);
      // A zero vector points nowhere. Other lengths are fine, and the vector is stored as written,
      // not normalised.
      if (out.sunDirection == glm::vec3(0.0f)) throw FieldError(lf.path("sunDirection"), "must not be zero");
    }
    if (const json* i = lf.optional("sunIntensity")) out.sunIntensity = number(*i, lf.path("sunIntensity"), 0.0f, 8.0f);
    lf.rejectUnknown();
  }
  if (const json* r = f.optional("rain")) level.isRain = boolean(*r, "rain");
  // Must be read before the medals, which are held against it; without the field they are held
  // against the default.
  if (const json* t = f.optional("totalTime")) level.totalTime = number(*t, "totalTime", 10.0f, 3600.0f);
  if (const json* c = f.optional("cutscene")) {
    Fields cf(*c, "cutscene");
    // Once the "cutscene" object is there it must say whether there is one. Without the object the
    // defaults stay.
    level.cutscene.containsCutScene = boolean(cf.required("contains"), cf.path("contains"));
    if (const json* x = cf.optional("isFirstLevel")) level.cutscene.isFirstLevel = boolean(*x, cf.path("isFirstLevel"));
    if (const json* x = cf.optional("delay")) level.cutscene.delay = number(*x, cf.path("delay"), 0.0f, 120.0f);
    cf.rejectUnknown();
  }
  level.medals = medalTimes(f.required("medals"), "medals", level.totalTime);
  level.challenges = challengeList(f.required("challenges"), "challenges");

  level.pieces = list<TrackPiece>(f, "pieces", [](const json& j, const std::string& p) {
    Fields pf(j, p);
    TrackPiece piece;
    piece.shape = shape(pf.required("shape"), pf.path("shape"));
    piece.place = placement(pf);
    piece.size = size(pf.required("size"), pf.path("size"));
    if (const json* c = pf.optional("color")) piece.color = colour(*c, pf.path("color"));
    if (const json* t = pf.optional("texture")) piece.texture = text(*t, pf.path("texture"));
    pf.rejectUnknown();
    return piece;
  });
  // Reads the free-standing trigger volumes. Unlike an item on a road piece, a volume cannot use
  // the tag "checkpoint", which has a list of its own below.
  level.volumes = list<TaggedVolume>(f, "volumes", [](const json& j, const std::string& p) {
    Fields vf(j, p);
    TaggedVolume v;
    v.tag = text(vf.required("tag"), vf.path("tag"));
    const auto& tags = LevelLoader::triggerTags();
    if (std::find(tags.begin(), tags.end(), v.tag) == tags.end()) {
      std::string allowed;
      for (const auto& t : tags) allowed += (allowed.empty() ? "" : ", ") + t;
      throw FieldError(vf.path("tag"), "unknown tag \"" + v.tag + "\" (expected one of " + allowed + ")");
    }
    v.place = placement(vf);
    if (const json* s = vf.optional("size")) v.size = size(*s, vf.path("size"));
    refuseTimePickSeconds(vf, v.tag);
    // Tag and panel must come together: a panel on another tag is refused, and so is a "door"
    // volume without one.
    if (const json* d = vf.optional("door")) {
      if (v.tag != "door") throw FieldError(vf.path("door"), "only a \"door\" volume opens a door");
      v.door = doorPanel(*d, vf.path("door"));
    } else if (v.tag == "door") {
      throw FieldError(vf.path("door"), "missing: a \"door\" volume needs the door it opens");
    }
    vf.rejectUnknown();
    return v;
  });
  level.checkpoints = list<Volume>(f, "checkpoints", volume);
  // Called only for its throw, since list would take a missing key for an empty list. An array
  // written as [] gets the message two lines down.
  f.required("fallVolumes");
  level.fallVolumes = list<Volume>(f, "fallVolumes", volume);
  if (level.fallVolumes.empty()) throw FieldError("fallVolumes", "a level needs fall volumes under its track");
  // Without tracks nothing else can supply the line, so its absence is reported at once. With
  // tracks it may be absent here, and its points are counted after the expansion.
  if (!root.contains("tracks")) f.required("drivingLine");
  level.drivingLine = list<glm::vec3>(f, "drivingLine", [](const json& j, const std::string& p) { return vec<3>(j, p); });
  level.tracks = list<TrackRun>(f, "tracks", trackRun);
  level.scenery = list<SceneryItem>(f, "scenery", sceneryItem);
  // The first point where scenery and tracks are both known. Indexes start at 0, so with two
  // tracks an "along" of 2 is refused.
  for (std::size_t i = 0; i < level.scenery.size(); ++i) {
    const int along = level.scenery[i].along;
    if (along >= 0 && static_cast<std::size_t>(along) >= level.tracks.size()) {
      throw FieldError(index("scenery", i) + ".along", "no track " + std::to_string(along) + " (the level has " +
                                                          std::to_string(level.tracks.size()) + ")");
    }
  }
  // Needs the cutscene already read, because both kinds of opening depend on it. It asks through
  // the same Fields, so its keys are marked as used before the unknown ones are refused.
  level.props = props(f, level);
  f.rejectUnknown();
  // A level of track runs may leave its driving line to the first run's centre line.
  const auto traced = TrackPlacer::expand(level);
  // Counted only after the expansion, because a line taken from the first run is not there before
  // it.
  if (level.drivingLine.size() < 2) throw FieldError("drivingLine", "needs at least two points, start to finish");
  checkFallCover(level, traced);
  return level;
}

// ---- The opening's dressing and the props (LevelProps.h) ----

Viewpoint viewpoint(const json& j, const std::string& path) {
  Fields f(j, path);
  Viewpoint v;
  v.position = vec<3>(f.required("position"), f.path("position"));
  v.lookAt = vec<3>(f.required("lookAt"), f.path("lookAt"));
  // Two points this close give no dependable direction to look in.
  if (glm::length(v.lookAt - v.position) < 0.01f) throw FieldError(f.path("lookAt"), "must differ from the position");
  f.rejectUnknown();
  return v;
}

OpeningScene openingScene(const json& j, const std::string& path) {
  Fields f(j, path);
  OpeningScene o;
  // Makes a missing list say "missing"; list alone would return it empty and the count below would
  // be blamed.
  f.required("viewpoints");
  o.viewpoints = list<Viewpoint>(f, "viewpoints", viewpoint);
  if (o.viewpoints.size() != 4) throw FieldError(f.path("viewpoints"), "needs exactly 4 viewpoints, one for each camera move");
  o.driverStart = placementObject(f.required("driverStart"), f.path("driverStart"));
  f.required("driverPath");
  o.driverPath = list<glm::vec3>(f, "driverPath", [](const json& p, const std::string& at) { return vec<3>(p, at); });
  if (o.driverPath.size() < 2) throw FieldError(f.path("driverPath"), "needs at least two points");
  if (const json* x = f.optional("driverSpeed")) o.driverSpeed = number(*x, f.path("driverSpeed"), 0.2f, 5.0f);
  if (const json* x = f.optional("femaleVoiceSeconds")) o.femaleVoiceSeconds = number(*x, f.path("femaleVoiceSeconds"), 0.5f, 20.0f);
  if (const json* x = f.optional("driverVoiceSeconds")) o.driverVoiceSeconds = number(*x, f.path("driverVoiceSeconds"), 0.5f, 20.0f);
  f.rejectUnknown();
  return o;
}

// The other form of opening: the number of shots is free and each one carries its own time. The
// two points are read in place, because viewpoint would refuse the "time" beside them as an
// unknown field.
OpeningShots openingShots(const json& j, const std::string& path) {
  Fields f(j, path);
  OpeningShots o;
  f.required("shots");
  o.shots = list<OpeningShot>(f, "shots", [](const json& s, const std::string& at) {
    Fields sf(s, at);
    OpeningShot shot;
    shot.view.position = vec<3>(sf.required("position"), sf.path("position"));
    shot.view.lookAt = vec<3>(sf.required("lookAt"), sf.path("lookAt"));
    if (glm::length(shot.view.lookAt - shot.view.position) < 0.01f) throw FieldError(sf.path("lookAt"), "must differ from the position");
    shot.time = number(sf.required("time"), sf.path("time"), 0.0f, 60.0f);
    sf.rejectUnknown();
    return shot;
  });
  o.passengers = placementObject(f.required("passengers"), f.path("passengers"));
  f.rejectUnknown();
  return o;
}

// Reads the optional extras from the top level of the file. Each list may be absent and is then
// empty, so a level without props needs no field for them.
LevelProps props(Fields& f, const LevelData& level) {
  LevelProps p;
  if (const json* o = f.optional("opening")) {
    if (!level.cutscene.containsCutScene) throw FieldError("opening", "needs \"cutscene\": {\"contains\": true}");
    p.opening = openingScene(*o, "opening");
  }
  if (const json* o = f.optional("openingShots")) {
    if (!level.cutscene.containsCutScene) throw FieldError("openingShots", "needs \"cutscene\": {\"contains\": true}");
    // Relies on "opening" having been read above; the two exclude each other.
    if (p.opening) throw FieldError("openingShots", "a level has either an \"opening\" or \"openingShots\", not both");
    p.shots = openingShots(*o, "openingShots");
  }
  p.flameRings = list<FlameRing>(f, "flameRings", [](const json& j, const std::string& path) {
    Fields rf(j, path);
    FlameRing r;
    r.place = placement(rf);
    if (const json* x = rf.optional("radius")) r.radius = number(*x, rf.path("radius"), 1.0f, 20.0f);
    rf.rejectUnknown();
    return r;
  });
  p.breakables = list<Breakable>(f, "breakables", [](const json& j, const std::string& path) {
    Fields bf(j, path);
    Breakable b;
    b.place = placement(bf);
    // Without "kind" the default of the type stays, so only a name from the file is checked.
    if (const json* x = bf.optional("kind")) {
      b.kind = text(*x, bf.path("kind"));
      if (b.kind != "crates" && b.kind != "barrels") throw FieldError(bf.path("kind"), "unknown kind \"" + b.kind + "\" (crates or barrels)");
    }
    if (const json* x = bf.optional("columns")) b.columns = integer(*x, bf.path("columns"), 1, 8);
    if (const json* x = bf.optional("layers")) b.layers = integer(*x, bf.path("layers"), 1, 6);
    if (const json* x = bf.optional("pieceSize")) b.pieceSize = number(*x, bf.path("pieceSize"), 0.3f, 3.0f);
    bf.rejectUnknown();
    return b;
  });
  p.runwayLights = list<RunwayLights>(f, "runwayLights", [](const json& j, const std::string& path) {
    Fields lf(j, path);
    RunwayLights r;
    r.from = vec<3>(lf.required("from"), lf.path("from"));
    r.to = vec<3>(lf.required("to"), lf.path("to"));
    if (const json* x = lf.optional("count")) r.count = integer(*x, lf.path("count"), 0, 200);
    if (const json* x = lf.optional("delay")) r.delay = number(*x, lf.path("delay"), 0.01f, 10.0f);
    if (const json* x = lf.optional("color")) r.color = colour(*x, lf.path("color"));
    lf.rejectUnknown();
    return r;
  });
  p.scrollers = list<Scroller>(f, "scrollers", [](const json& j, const std::string& path) {
    Fields sf(j, path);
    Scroller s;
    s.kind = text(sf.required("kind"), sf.path("kind"));
    // Here the kind is required and has no default to fall back on.
    if (s.kind != "arrows" && s.kind != "scifi") throw FieldError(sf.path("kind"), "unknown kind \"" + s.kind + "\" (arrows or scifi)");
    s.place = placement(sf);
    if (const json* x = sf.optional("size")) s.size = size(*x, sf.path("size"));
    if (const json* x = sf.optional("speed")) s.speed = number(*x, sf.path("speed"), -20.0f, 20.0f);
    sf.rejectUnknown();
    return s;
  });
  p.waterfalls = list<Waterfall>(f, "waterfalls", [](const json& j, const std::string& path) {
    Fields wf(j, path);
    Waterfall w;
    w.place = placement(wf);
    if (const json* x = wf.optional("size")) w.size = size(*x, wf.path("size"));
    if (const json* x = wf.optional("speed")) w.speed = number(*x, wf.path("speed"), -20.0f, 20.0f);
    wf.rejectUnknown();
    return w;
  });
  return p;
}

/// Follows a document through the parser's events to name the field being
/// read where the parser stopped ("lighting.sunIntensity"). It builds
/// nothing, so a second pass over a file that failed costs one more linear
/// read, never a rescan.
class JsonPathTracker final : public nlohmann::json_sax<json> {
public:
  /// The field being read where `text` stops parsing; "(file)" at the top.
  static std::string fieldAtError(std::string_view text) {
    // For {"lighting": {"sunIntensity": 1e400}} the parser opens two objects and reports two keys
    // before it fails on the number, so the frames left behind spell "lighting.sunIntensity". The
    // result of sax_parse is ignored, as the text is known to fail.
    JsonPathTracker where;
    json::sax_parse(text, &where);
    return where.path();
  }

  // Plain values are not looked at. Finishing one only matters for the count when it stands in an
  // array.
  bool null() override { return elementDone(); }
  bool boolean(bool) override { return elementDone(); }
  bool number_integer(number_integer_t) override { return elementDone(); }
  bool number_unsigned(number_unsigned_t) override { return elementDone(); }
  bool number_float(number_float_t, const string_t&) override { return elementDone(); }
  bool string(string_t&) override { return elementDone(); }
  bool binary(binary_t&) override { return elementDone(); }
  bool start_object(std::size_t) override { return push(false); }
  // Keys occur only inside an object, so there is a frame on top to take it. The new key replaces
  // that of the field before.
  bool key(string_t& key) override {
    frames_.back().key = key;
    return true;
  }
  bool end_object() override { return pop(); }
  bool start_array(std::size_t) override { return push(true); }
  bool end_array() override { return pop(); }
  // Returning false stops the parser here and leaves the frames as they were at the bad value.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
  struct Frame {
    bool array;
    std::string key;       ///< objects: the key whose value is being read
    std::size_t next = 0;  ///< arrays: the index of the element being read
  };
  // Joins the open containers from the outermost inwards. An object whose first key has not been
  // read yet adds nothing.
  std::string path() const {
    std::string out;
    for (const Frame& f : frames_) {
      if (f.array) {
        out = index(out, f.next);
      } else if (!f.key.empty()) {
        out = join(out, f.key);
      }
    }
    return out.empty() ? "(file)" : out;
  }
  bool push(bool array) {
    frames_.push_back({array, {}, 0});
    return true;
  }
  // A closed object or array is itself a finished element of the one around it, so the parent's
  // count moves on. In [[1, 2], 1e400] the inner array ends, the outer count becomes 1 and the
  // path reads "[1]".
  bool pop() {
    frames_.pop_back();
    return elementDone();
  }
  // Only arrays count; inside an object the key gives the place.
  bool elementDone() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
    return true;
  }
  std::vector<Frame> frames_;
};

/// nlohmann's message without its "[json.exception.out_of_range.406] " prefix.
std::string jsonReason(const json::exception& e) {
  // Cuts only when the message starts with the expected prefix and the bracket is closed;
  // otherwise it is returned whole. The 2 skips the bracket and the space after it.
  const std::string what = e.what();
  const auto close = what.find("] ");
  return what.rfind("[json.exception.", 0) == 0 && close != std::string::npos ? what.substr(close + 2) : what;
}

}  // namespace

// Tags a level file may use, matched exactly, capitals included. The list is built once on first
// use, which the language guarantees even when several loading threads arrive together, and is
// only read after that.
const std::vector<std::string>& LevelLoader::triggerTags() {
  static const std::vector<std::string> tags = {"Levelcomplete", "LevelFail", "NosPickUp", "Stunt",      "TimePick",
                                                "Gravity",       "FinishTrigger", "door", "ColorChange", "tutorial"};
  return tags;
}

const std::vector<std::string>& LevelLoader::challengeKinds() {
  // "jump": a jump to land square; "narrow": road with no room to spare;
  // "banked": a banked curve taken fast; "timed-hazard": something that
  // moves or switches on a timer; "split": a fork with a faster way;
  // "low-gravity": a float; "mega-ramp": a mega ramp; "air-control":
  // landing asks for steering in the air.
  static const std::vector<std::string> kinds = {"jump",  "narrow",      "banked",    "timed-hazard",
                                                 "split", "low-gravity", "mega-ramp", "air-control"};
  return kinds;
}

// Returns either a level or an error. Bad content does not leave here as an exception: the first
// block deals with text that is not usable JSON, the second with JSON that is not a valid level.
LevelLoadResult LevelLoader::parse(std::string_view textIn, const std::string& path) {
  LevelLoadResult result;
  // Declared outside the try blocks because the second one reads it, and the Fields objects inside
  // parseLevel refer into it.
  json root;
  try {
    // parse_error is derived from json::exception, so its handler has to stand first or it would
    // never be reached.
    root = json::parse(textIn);
  } catch (const json::parse_error& e) {
    result.error = path + ": not valid JSON (byte " + std::to_string(e.byte) + ")";
    return result;
  } catch (const json::exception& e) {
    // The text is JSON but a value cannot be held (a number beyond any
    // double, such as 1e400): name the field being read.
    result.error = path + ": " + JsonPathTracker::fieldAtError(textIn) + ": " + jsonReason(e);
    return result;
  }
  try {
    result.level = parseLevel(root, path);
  } catch (const FieldError& e) {
    // Gives, for example, "a.json: medals.gold: missing". FieldError is itself a std::exception,
    // so this handler must come before the general one.
    result.error = path + ": " + e.field + ": " + e.what();
  } catch (const std::exception& e) {
    // Every field is checked before it is read, so this is a check missed; it
    // still costs this file alone.
    result.error = path + ": " + e.what();
  }
  return result;
}

LevelLoadResult LevelLoader::loadFile(const std::filesystem::path& file) {
  engine::BoundedFile read = engine::BoundedFile::read(file, kMaxFileBytes);
  // A read without bytes has failed. Its reason goes out with the file name, and the parser is not
  // called.
  if (!read.bytes) return {std::nullopt, file.string() + ": " + read.error};
  spdlog::debug("Level file read: {} ({} bytes)", file.string(), read.bytes->size());
  return parse(*read.bytes, file.string());
}

namespace {

// Also keeps exceptions inside the worker threads: one that escaped a thread's function would end
// the whole program.
LevelLoadResult loadGuarded(const std::filesystem::path& file) {
  try {
    return LevelLoader::loadFile(file);
  } catch (const std::exception& e) {
    // Whatever goes wrong with one file, the other levels still load.
    return {std::nullopt, file.string() + ": " + e.what()};
  }
}

/// Every file read and checked, in the order given. The files are
/// independent and the game's start waits on them all (the menu lists every
/// level), so they are shared among a few threads; each result lands in its
/// own slot, so the set comes out the same however the work fell.
std::vector<LevelLoadResult> loadEach(const std::vector<std::filesystem::path>& files) {
  // Sized in advance, so the slots do not move while threads write to them. No two threads write
  // the same slot, which is why no lock is needed.
  std::vector<LevelLoadResult> results(files.size());
#ifdef __EMSCRIPTEN__
  // The page has no threads.
  for (std::size_t i = 0; i < files.size(); ++i) results[i] = loadGuarded(files[i]);
#else
  // Deals out the files: each increment gives an index to exactly one thread. A thread that
  // finishes early simply takes the next one, so slow files do not hold up a fixed share.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) results[i] = loadGuarded(files[i]);
  };
  // A thread costs tens of microseconds to start; a level file takes some
  // hundreds to check, so a few files each make it worth it.
  constexpr std::size_t kFilesPerThread = 3;
  constexpr std::size_t kMostThreads = 8;
  // hardware_concurrency may return 0 when the count is not known; one core is assumed then.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // The 1 taken off is the calling thread, which works too. With 20 files and 4 cores this is
  // min(8, 4, 6) - 1 = 3 helpers; with 5 files 5 / 3 gives 1, so there are no helpers and the
  // caller reads them alone.
  const std::size_t helpers =
      std::min({kMostThreads, cores, std::max<std::size_t>(1, files.size() / kFilesPerThread)}) - 1;
  std::vector<std::thread> threads;
  // With the room set aside, adding a thread does not make the vector grow while earlier threads
  // are already running.
  threads.reserve(helpers);
  try {
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: this one reads them all.
  }
  // Runs even when some or no helpers could be started, so the files are all taken. Helpers
  // started before a failure keep working and are joined below.
  work();
  // Must happen before returning: the threads use `results`, `next` and `files` by reference, and
  // destroying a thread that was not joined ends the program.
  for (std::thread& t : threads) t.join();
#endif
  return results;
}

}  // namespace

// Loads the .json files directly in the folder, without going into subfolders. A refused file adds
// a line to the errors and the rest still load; only a folder that cannot be listed gives a set
// without levels at once.
LevelSet LevelLoader::loadFolder(const std::filesystem::path& folder) {
  LevelSet set;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) {
    set.errors.push_back(folder.string() + ": cannot list level files: " + ec.message());
    return set;
  }
  // A directory is listed in no particular order. Sorting fixes the order of the errors and also
  // which of two files with the same mode and number is kept.
  std::sort(files.begin(), files.end());
  std::vector<LevelLoadResult> results = loadEach(files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path& file = files[i];
    LevelLoadResult& r = results[i];
    if (!r.level) {
      set.errors.push_back(r.error);
      continue;
    }
    // The first file by path wins: if a.json and b.json both hold mode 0, number 3, a.json is kept
    // and b.json is reported.
    const bool duplicate = std::any_of(set.levels.begin(), set.levels.end(), [&](const LevelData& l) {
      return l.mode == r.level->mode && l.number == r.level->number;
    });
    if (duplicate) {
      set.errors.push_back(file.string() + ": number: mode " + std::to_string(r.level->mode) + " already has level " +
                           std::to_string(r.level->number));
      continue;
    }
    // Moves the level out of its result, so `r` must not be read after this.
    set.levels.push_back(std::move(*r.level));
  }
  // Orders by mode, then by number. The pairs are unique after the test above, so the order does
  // not depend on file names.
  std::sort(set.levels.begin(), set.levels.end(),
            [](const LevelData& a, const LevelData& b) { return a.mode != b.mode ? a.mode < b.mode : a.number < b.number; });
  return set;
}

// Tries three places in turn: the environment variable, a path fixed at build time if it exists,
// and a folder relative to the current directory, which depends on where the program was started.
std::filesystem::path LevelLoader::defaultFolder() {
  // An empty variable counts as not set. A set one is taken without a look at the disk, so a wrong
  // path shows up later as loadFolder's "cannot list level files".
  if (const char* env = std::getenv("STUNT_DRIVE_ASSETS"); env && *env) return std::filesystem::path(env) / "levels";
#ifdef STUNT_SOURCE_ASSETS
  if (std::filesystem::exists(STUNT_SOURCE_ASSETS)) return std::filesystem::path(STUNT_SOURCE_ASSETS) / "levels";
#endif
  return std::filesystem::path("assets") / "levels";
}

}  // namespace scenes
