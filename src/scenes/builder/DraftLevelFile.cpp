#include "scenes/builder/DraftLevelFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "game/builder/DraftEditor.h"
#include "game/builder/PieceSettings.h"
#include "scenes/levels/LevelLoader.h"

namespace scenes {
namespace {

using builder::DraftItem;
using builder::DraftPiece;
using builder::ItemKind;
using builder::LevelDraft;
using builder::PieceKind;
using builder::Theme;
using nlohmann::json;

// The builder's kinds are the level file's kinds, in the same order.
static_assert(static_cast<int>(PieceKind::Gap) == static_cast<int>(SegmentKind::Gap));
static_assert(static_cast<int>(PieceKind::MegaRamp) == static_cast<int>(SegmentKind::MegaRamp));
static_assert(static_cast<int>(PieceKind::Tunnel) == static_cast<int>(SegmentKind::Tunnel));

/// Metres of ground and fall volume beyond the road on every side.
constexpr float kGroundMargin = 300;
/// Metres from the lowest road down to the ground, and from the ground up
/// to the middle of the fall volume (4 m tall).
constexpr float kGroundDepth = 10;
constexpr float kFallAboveGround = 4;
/// The road's width, and a flame ring's radius: through it, wall to wall.
constexpr float kRoadWidth = 12;
constexpr float kRingRadius = 5;
/// Where on the first piece the car stands, and how far above the road.
constexpr float kSpawnAlong = 0.15f;
constexpr float kSpawnHeight = 0.8f;
/// The straight the builder puts after the player's last piece, with the
/// finish arch and the level's end on it and room to stop beyond them.
constexpr float kFinishLength = 90;
constexpr float kFinishAt = 0.15f, kCompleteAt = 0.3f;

struct ThemeLook {
  const char* texture;
  glm::vec3 ground;
  const char* scenery;  ///< the kind of the row beside the road
  float every, offset;
};

ThemeLook lookOf(Theme theme) {
  switch (theme) {
    case Theme::Grass: return {"grass", {0.42f, 0.6f, 0.3f}, "tree", 22, 8};
    case Theme::Sand: return {"sand", {0.86f, 0.74f, 0.5f}, "rock", 30, 10};
    case Theme::Snow: return {"snow", {0.92f, 0.94f, 0.97f}, "pine", 20, 8};
    case Theme::City: return {"concrete", {0.55f, 0.55f, 0.56f}, "building", 70, 24};
    case Theme::Quarry: return {"dirt", {0.55f, 0.42f, 0.3f}, "tyreStack", 30, 6};
    case Theme::Moon: return {"rock", {0.5f, 0.5f, 0.53f}, "rock", 35, 12};
  }
  return lookOf(Theme::Grass);
}

const char* tagOf(ItemKind kind) {
  switch (kind) {
    case ItemKind::Nitrous: return "NosPickUp";
    case ItemKind::TimeBonus: return "TimePick";
    case ItemKind::Checkpoint: return "checkpoint";
    case ItemKind::StuntZone: return "Stunt";
    case ItemKind::LowGravity: return "Gravity";
    case ItemKind::FlameRing:
    case ItemKind::Crates: return nullptr;  // props, not items
  }
  return nullptr;
}

std::optional<ItemKind> itemOfTag(const std::string& tag) {
  for (int k = 0; k < builder::kItemKinds; ++k) {
    const char* t = tagOf(static_cast<ItemKind>(k));
    if (t && tag == t) return static_cast<ItemKind>(k);
  }
  return std::nullopt;
}

bool isRoad(PieceKind kind) { return kind != PieceKind::Gap && kind != PieceKind::QuarterPipe; }

json pieceJson(const DraftPiece& p) {
  json j = {{"piece", builder::fileName(p.kind)}};
  switch (p.kind) {
    case PieceKind::Curve: j["radius"] = p.radius, j["angle"] = p.angle, j["bank"] = p.bank; break;
    case PieceKind::QuarterPipe: j["radius"] = p.radius; break;
    case PieceKind::Kicker: j["length"] = p.length, j["angle"] = p.angle; break;
    case PieceKind::Ramp:
    case PieceKind::MegaRamp:
    case PieceKind::LandingRamp:
    case PieceKind::Gap: j["length"] = p.length, j["rise"] = p.rise; break;
    default: j["length"] = p.length; break;
  }
  if (p.width > 0) j["width"] = p.width;
  json items = json::array();
  for (const DraftItem& item : p.items) {
    if (const char* tag = tagOf(item.kind)) items.push_back({{"tag", tag}, {"at", item.at}});
  }
  if (!items.empty()) j["items"] = std::move(items);
  return j;
}

json vec3(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }

/// Rounded to a centimetre: the file reads as a person would write it.
float cm(float v) { return std::round(v * 100.0f) / 100.0f; }

/// A heading as the file takes it (-180..180): a road that winds round more
/// than once heads past a full turn, and the loader refuses a rotation
/// beyond one.
float turnOf(float heading) { return cm(std::remainder(heading, 360.0f)); }

struct Bounds {
  glm::vec3 lo{std::numeric_limits<float>::max()};
  glm::vec3 hi{std::numeric_limits<float>::lowest()};
  void add(glm::vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

/// Which piece a field of the level file belongs to: "tracks[0].pieces[3]"
/// is piece 3; a prop is the piece it was put on.
int pieceOfField(const std::string& error, const std::vector<int>& ringPiece, const std::vector<int>& cratePiece) {
  std::smatch m;
  static const std::regex piece(R"(tracks\[0\]\.pieces\[(\d+)\])");
  static const std::regex ring(R"(flameRings\[(\d+)\])");
  static const std::regex crates(R"(breakables\[(\d+)\])");
  const auto indexIn = [](const std::smatch& match, const std::vector<int>& map) {
    const auto i = std::stoul(match[1].str());
    return i < map.size() ? map[i] : -1;
  };
  if (std::regex_search(error, m, piece)) return static_cast<int>(std::stoul(m[1].str()));
  if (std::regex_search(error, m, ring)) return indexIn(m, ringPiece);
  if (std::regex_search(error, m, crates)) return indexIn(m, cratePiece);
  return -1;
}

/// The loader's "<path>: <field>: <problem>" without the path, and with the
/// piece's own field for the piece's part. The finish straight is told as
/// what comes after the last piece.
std::string forPlayer(const std::string& error, const LevelDraft& draft, int piece) {
  std::string rest = error;
  if (const auto colon = rest.find(": "); colon != std::string::npos) rest = rest.substr(colon + 2);
  if (piece < 0 || draft.pieces.empty()) return rest;
  if (static_cast<std::size_t>(piece) >= draft.pieces.size()) {
    static const std::regex prefix(R"(^tracks\[0\]\.pieces\[\d+\]\.?)");
    return fmt::format("The finish straight after piece {}: {}", draft.pieces.size(), std::regex_replace(rest, prefix, ""));
  }
  static const std::regex prefix(R"(^tracks\[0\]\.pieces\[\d+\]\.?)");
  rest = std::regex_replace(rest, prefix, "");
  return fmt::format("Piece {} ({}): {}", piece + 1, builder::displayName(draft.pieces[static_cast<std::size_t>(piece)].kind),
                     rest);
}

json finishJson() {
  return {{"piece", "straight"},
          {"length", kFinishLength},
          {"items", json::array({{{"tag", "FinishTrigger"}, {"at", kFinishAt}}, {{"tag", "Levelcomplete"}, {"at", kCompleteAt}}})}};
}

/// The builder's own rules, which the loader cannot know: the car starts on
/// road, and the road goes on to the finish.
DraftCheck refusedByBuilder(const LevelDraft& draft, int startPiece) {
  DraftCheck out;
  if (draft.pieces.empty()) {
    out.message = "Place a piece: the road starts at the start flag";
    return out;
  }
  const auto& start = draft.pieces[static_cast<std::size_t>(std::clamp(startPiece, 0, static_cast<int>(draft.pieces.size()) - 1))];
  if (!isRoad(start.kind) || start.kind == PieceKind::Kicker) {
    out.piece = startPiece;
    out.message = fmt::format("Piece {} ({}): the car cannot start here: start on a flat piece of road", startPiece + 1,
                              builder::displayName(start.kind));
    return out;
  }
  for (std::size_t i = 0; i < draft.pieces.size(); ++i) {
    if (draft.pieces[i].kind != PieceKind::QuarterPipe) continue;
    out.piece = static_cast<int>(i);
    out.message = fmt::format("Piece {} (Quarter pipe): it turns the road up to vertical, and the road must go on to the finish",
                              i + 1);
    return out;
  }
  return out;
}

}  // namespace

TrackRun DraftLevelFile::trackOf(const LevelDraft& draft) {
  TrackRun run;
  run.start = draft.start;
  run.heading = draft.heading;
  run.width = kRoadWidth;
  run.barriers = true;
  for (const DraftPiece& p : draft.pieces) {
    TrackSegment s;
    s.kind = static_cast<SegmentKind>(p.kind);
    s.length = p.length;
    s.radius = p.radius;
    s.angle = p.angle;
    s.bank = p.bank;
    // The file's mega ramps and landing ramps name their drop as a rise.
    s.rise = (p.kind == PieceKind::MegaRamp || p.kind == PieceKind::LandingRamp) ? -p.rise : p.rise;
    s.width = p.width;
    run.segments.push_back(s);
  }
  TrackSegment finish;
  finish.kind = SegmentKind::Straight;
  finish.length = kFinishLength;
  run.segments.push_back(finish);
  return run;
}

std::vector<RoadFrame> DraftLevelFile::pieceJoints(const LevelDraft& draft) {
  const TrackRun run = trackOf(draft);
  const std::vector<SegmentPath> paths = RoadCentreline::trace(run);
  std::vector<RoadFrame> joints;
  RoadFrame first;
  first.position = draft.start;
  first.heading = draft.heading;
  joints.push_back(first);
  for (const SegmentPath& path : paths) joints.push_back(path.end);
  return joints;
}

std::vector<std::string> DraftLevelFile::challengesOf(const LevelDraft& draft) {
  bool jump = false, banked = false, mega = false, narrow = false, gravity = false, rings = false;
  for (std::size_t i = 0; i < draft.pieces.size(); ++i) {
    const DraftPiece& p = draft.pieces[i];
    if (p.kind == PieceKind::Gap && i > 0 &&
        (draft.pieces[i - 1].kind == PieceKind::Kicker || draft.pieces[i - 1].kind == PieceKind::Ramp ||
         draft.pieces[i - 1].kind == PieceKind::MegaRamp)) {
      jump = true;
    }
    if (p.kind == PieceKind::Curve && p.bank >= 10) banked = true;
    if (p.kind == PieceKind::MegaRamp) mega = true;
    if ((p.width > 0 && p.width <= 6)) narrow = true;
    for (const DraftItem& item : p.items) {
      if (item.kind == ItemKind::LowGravity) gravity = true;
      if (item.kind == ItemKind::FlameRing) rings = true;
    }
  }
  std::vector<std::string> out;
  if (mega) out.push_back("mega-ramp");
  if (jump) out.push_back("jump");
  if (banked) out.push_back("banked");
  if (narrow) out.push_back("narrow");
  if (rings) out.push_back("timed-hazard");
  if (gravity) out.push_back("low-gravity");
  return out;
}

MedalTimes DraftLevelFile::medalsFromRun(float seconds, float clock) {
  // As the shipped levels: the bot's best time plus 3 %, up to the half second.
  const auto halfUp = [](float s) { return std::ceil(s * 2.0f) / 2.0f; };
  MedalTimes m;
  m.gold = std::max(0.5f, halfUp(seconds * 1.03f));
  m.silver = halfUp(m.gold * 1.25f);
  m.bronze = halfUp(m.gold * 1.6f);
  m.bronze = std::min(m.bronze, clock);
  m.silver = std::min(m.silver, m.bronze - 0.25f);
  m.gold = std::min(m.gold, m.silver - 0.25f);
  return m;
}

MedalTimes DraftLevelFile::clockMedals(float clock) { return {clock * 0.5f, clock * 0.75f, clock}; }

std::string DraftLevelFile::write(const LevelDraft& draft, int number, int startPiece) {
  const ThemeLook look = lookOf(draft.theme);
  const TrackRun run = trackOf(draft);
  const std::vector<SegmentPath> paths = RoadCentreline::trace(run);

  Bounds bounds;
  bounds.add(draft.start);
  for (const SegmentPath& path : paths) {
    for (const RoadFrame& f : path.frames) bounds.add(f.position);
    bounds.add(path.end.position);
  }
  // As the shipped levels: the ground lies well below the road, under the
  // fall volume, so leaving the road (or falling short of a gap's far side)
  // is a fall, not a drive on across the grass.
  const float groundY = std::min(0.0f, bounds.lo.y) - kGroundDepth;
  const glm::vec3 centre = (bounds.lo + bounds.hi) * 0.5f;
  const glm::vec3 extent = bounds.hi - bounds.lo + glm::vec3(2 * kGroundMargin);

  json pieces = json::array();
  json rings = json::array();
  json crates = json::array();
  for (std::size_t i = 0; i < draft.pieces.size(); ++i) {
    const DraftPiece& p = draft.pieces[i];
    pieces.push_back(pieceJson(p));
    if (i >= paths.size() || paths[i].frames.empty()) continue;
    for (const DraftItem& item : p.items) {
      const RoadFrame f = RoadCentreline::at(paths[i], item.at);
      if (item.kind == ItemKind::FlameRing) {
        const glm::vec3 centreOfRing = f.position + glm::vec3(0, kRingRadius + 0.6f, 0);
        rings.push_back({{"position", vec3(centreOfRing)}, {"rotation", {0, turnOf(f.heading), 0}}, {"radius", kRingRadius}});
      } else if (item.kind == ItemKind::Crates) {
        crates.push_back({{"kind", "crates"}, {"position", vec3(f.position)}, {"rotation", {0, turnOf(f.heading), 0}},
                          {"columns", 3}, {"layers", 2}, {"pieceSize", 1.0}});
      }
    }
  }

  pieces.push_back(finishJson());

  // The car starts a little way onto the piece it starts on.
  const std::size_t first = static_cast<std::size_t>(std::clamp(startPiece, 0, std::max(0, static_cast<int>(draft.pieces.size()) - 1)));
  RoadFrame spawn;
  spawn.position = draft.start;
  spawn.heading = draft.heading;
  if (first < paths.size() && !paths[first].frames.empty()) spawn = RoadCentreline::at(paths[first], kSpawnAlong);

  const MedalTimes medals = draft.medals.value_or(clockMedals(draft.totalTime));
  json level = {
      {"format", 1},
      {"name", draft.name},
      {"mode", draft.mode},
      {"number", number},
      {"totalTime", draft.totalTime},
      {"medals", {{"gold", medals.gold}, {"silver", medals.silver}, {"bronze", medals.bronze}}},
      {"challenges", challengesOf(draft)},
      {"spawnPoint",
       {{"position", vec3(spawn.position + glm::vec3(0, kSpawnHeight, 0))}, {"rotation", {0, turnOf(spawn.heading), 0}}}},
      {"pieces",
       json::array({{{"shape", "plane"},
                     {"position", {cm(centre.x), groundY, cm(centre.z)}},
                     {"size", {std::ceil(extent.x), 1, std::ceil(extent.z)}},
                     {"color", vec3(look.ground)},
                     {"texture", look.texture}}})},
      {"tracks", json::array({{{"start", vec3(draft.start)},
                               {"heading", draft.heading},
                               {"width", kRoadWidth},
                               {"barriers", true},
                               {"groundY", groundY},
                               {"pieces", std::move(pieces)}}})},
      {"fallVolumes", json::array({{{"position", {cm(centre.x), groundY + kFallAboveGround, cm(centre.z)}},
                                    {"size", {std::ceil(extent.x), 4, std::ceil(extent.z)}}}})},
  };
  if (draft.scenery && !draft.pieces.empty()) {
    level["scenery"] = json::array({{{"kind", look.scenery}, {"along", 0}, {"every", look.every}, {"offset", look.offset}}});
  }
  if (!rings.empty()) level["flameRings"] = std::move(rings);
  if (!crates.empty()) level["breakables"] = std::move(crates);
  return level.dump(1);
}

DraftCheck DraftLevelFile::check(const LevelDraft& draft, int number, int startPiece) {
  DraftCheck out = refusedByBuilder(draft, startPiece);
  if (!out.message.empty()) return out;
  out.text = write(draft, number, startPiece);
  LevelLoadResult loaded = LevelLoader::parse(out.text, "level");
  if (loaded.level) {
    out.level = std::move(loaded.level);
    return out;
  }
  // Props are numbered in the file in the order of the pieces they stand on.
  std::vector<int> ringPiece, cratePiece;
  for (std::size_t i = 0; i < draft.pieces.size(); ++i) {
    for (const DraftItem& item : draft.pieces[i].items) {
      if (item.kind == ItemKind::FlameRing) ringPiece.push_back(static_cast<int>(i));
      if (item.kind == ItemKind::Crates) cratePiece.push_back(static_cast<int>(i));
    }
  }
  out.piece = pieceOfField(loaded.error, ringPiece, cratePiece);
  out.message = forPlayer(loaded.error, draft, out.piece);
  return out;
}

std::optional<LevelDraft> DraftLevelFile::read(const LevelData& level, std::string& why) {
  if (level.tracks.size() != 1) {
    why = fmt::format("not made in the builder: it has {} roads, the builder edits one", level.tracks.size());
    return std::nullopt;
  }
  const TrackRun& run = level.tracks.front();
  const std::size_t props = level.props.flameRings.size() + level.props.breakables.size();
  if (run.segments.size() > builder::DraftEditor::kMaxPieces + 1 || props > builder::DraftEditor::kMaxPieces) {
    why = fmt::format("more than the builder holds: {} pieces and {} props, at most {} of each", run.segments.size(), props,
                      builder::DraftEditor::kMaxPieces);
    return std::nullopt;
  }
  LevelDraft draft;
  draft.name = level.name;
  draft.mode = level.mode;
  draft.totalTime = level.totalTime;
  draft.start = run.start;
  draft.heading = run.heading;
  draft.scenery = !level.scenery.empty();
  draft.medals = level.medals;
  if (!level.pieces.empty()) {
    for (int t = 0; t < builder::kThemes; ++t) {
      if (level.pieces.front().texture == lookOf(static_cast<Theme>(t)).texture) draft.theme = static_cast<Theme>(t);
    }
  }
  // The last piece is the finish straight the builder adds.
  const bool finished = !run.segments.empty() && std::any_of(run.segments.back().items.begin(), run.segments.back().items.end(),
                                                            [](const SegmentItem& i) { return i.tag == "Levelcomplete"; });
  const std::size_t pieceCount = run.segments.size() - (finished ? 1 : 0);
  for (std::size_t n = 0; n < pieceCount; ++n) {
    const TrackSegment& s = run.segments[n];
    DraftPiece p;
    p.kind = static_cast<PieceKind>(s.kind);
    p.length = s.length;
    p.radius = s.radius;
    p.angle = s.angle;
    p.bank = s.bank;
    p.rise = (s.kind == SegmentKind::MegaRamp || s.kind == SegmentKind::LandingRamp) ? -s.rise : s.rise;
    p.width = s.width;
    for (const SegmentItem& item : s.items) {
      if (const auto kind = itemOfTag(item.tag)) p.items.push_back({*kind, item.at});
    }
    draft.pieces.push_back(builder::PieceSettings::canonical(std::move(p)));
  }
  // Rings and crates go back on the piece whose road passes nearest.
  const std::vector<SegmentPath> paths = RoadCentreline::trace(run);
  const auto nearest = [&paths, &draft](glm::vec3 at, DraftItem& item) -> int {
    float best = std::numeric_limits<float>::max();
    int bestPiece = -1;
    for (std::size_t i = 0; i < std::min(paths.size(), draft.pieces.size()); ++i) {
      const auto& frames = paths[i].frames;
      // A few dozen samples a piece find the nearest piece; a metre-by-metre
      // search of a long road for every prop would not end soon.
      const std::size_t step = std::max<std::size_t>(1, frames.size() / 64);
      for (std::size_t k = 0; k < frames.size(); k += step) {
        const glm::vec3 d = frames[k].position - at;
        const float flat = d.x * d.x + d.z * d.z;
        if (flat < best) {
          best = flat;
          bestPiece = static_cast<int>(i);
          item.at = frames.size() > 1 ? static_cast<float>(k) / static_cast<float>(frames.size() - 1) : 0.5f;
        }
      }
    }
    return bestPiece;
  };
  const auto put = [&](ItemKind kind, glm::vec3 at) {
    DraftItem item{kind, 0.5f};
    const int piece = nearest(at, item);
    if (piece >= 0) draft.pieces[static_cast<std::size_t>(piece)].items.push_back(item);
  };
  for (const FlameRing& ring : level.props.flameRings) put(ItemKind::FlameRing, ring.place.position);
  for (const Breakable& stack : level.props.breakables) put(ItemKind::Crates, stack.place.position);
  return draft;
}

}  // namespace scenes
