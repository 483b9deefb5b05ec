// Level files: a good one loads whole; a bad one is named by path and field
// and yields nothing.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "scenes/levels/LevelLoader.h"

using scenes::LevelLoader;

namespace {

// The tests' baseline level, which the helpers below change by literal text, so its spacing and
// number formats matter: "36.5" or "[0, 1, 20]" written otherwise is no longer found. Some values
// sit on a limit on purpose. Bronze equals totalTime, and the fall volume at z 100, 400 long,
// spans z -100 to 300, which the cases on coverage count on.
const char* kGood = R"({
  "format": 1, "name": "Test Run", "mode": 1, "number": 2,
  "medals": {"gold": 30, "silver": 36.5, "bronze": 45}, "challenges": ["jump", "banked", "timed-hazard"],
  "spawnPoint": {"position": [0, 1, 0], "rotation": [0, 90, 0]},
  "lighting": {"sky": [0.5, 0.6, 0.9], "fog": [0.8, 0.8, 0.9, 1]},
  "cutscene": {"contains": true, "delay": 4.5},
  "totalTime": 45,
  "pieces": [{"shape": "ramp", "position": [0, 0, 40], "size": [8, 3, 12], "color": [0.9, 0.3, 0.1]}],
  "volumes": [{"tag": "TimePick", "position": [0, 1, 20]},
              {"tag": "Levelcomplete", "position": [0, 1, 200], "size": [20, 6, 2]}],
  "checkpoints": [{"position": [0, 1, 100]}],
  "fallVolumes": [{"position": [0, -20, 100], "size": [400, 4, 400]}],
  "drivingLine": [[0, 0, 0], [0, 0, 200]]
})";

// Works on its own copy and replaces the first match, so a text that occurs more than once needs
// enough context to pick the right one. A text not found is reported by name, and replace then
// throws std::out_of_range at npos, which ends the test.
std::string withChangeOf(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

TEST(LevelLoader, GoodFileLoadsWhole) {
  auto r = LevelLoader::parse(kGood, "good.json");
  // ASSERT rather than EXPECT, because the next line dereferences the level. The loader's own
  // message is printed when there is none.
  ASSERT_TRUE(r.level) << r.error;
  const auto& l = *r.level;
  EXPECT_EQ(l.mode, 1);
  EXPECT_EQ(l.number, 2);
  EXPECT_FLOAT_EQ(l.spawnPoint.rotation.y, 90.0f);
  EXPECT_FLOAT_EQ(l.startPoint.position.y, 1.0f);  // defaults to the spawn point
  EXPECT_TRUE(l.cutscene.containsCutScene);
  // The baseline leaves this flag out, so this checks its default.
  EXPECT_FALSE(l.cutscene.isFirstLevel);
  // The sky is given as three numbers and gets an alpha of 1. The fog in the same file has four,
  // so both lengths are accepted.
  EXPECT_FLOAT_EQ(l.lighting.sky.a, 1.0f);
  ASSERT_EQ(l.volumes.size(), 2u);
  EXPECT_EQ(l.checkpoints.size(), 1u);
  EXPECT_EQ(l.drivingLine.size(), 2u);
  EXPECT_FLOAT_EQ(l.totalTime, 45.0f);
  EXPECT_FLOAT_EQ(l.medals.gold, 30.0f);
  EXPECT_FLOAT_EQ(l.medals.silver, 36.5f);
  EXPECT_FLOAT_EQ(l.medals.bronze, 45.0f);  // a bronze may take the whole clock
  EXPECT_EQ(l.challenges, (std::vector<std::string>{"jump", "banked", "timed-hazard"}));
}

// The list is emptied, not removed: a file with no challenges field at all is refused, as
// BadFilesNameTheField checks.
TEST(LevelLoader, FewerThanThreeChallengesStillLoad) {
  // Three is the level check's rule: a level with fewer is played all the same.
  auto r = LevelLoader::parse(withChangeOf(kGood, R"(["jump", "banked", "timed-hazard"])", R"([])"), "good.json");
  ASSERT_TRUE(r.level) << r.error;
  EXPECT_TRUE(r.level->challenges.empty());
}

TEST(LevelLoader, ClockStartValueIsOptional) {
  std::string text = kGood;
  // The trailing comma is erased with the field, or the text would no longer be valid JSON. The
  // same literal serves for the search and the length, so the two must be kept alike.
  text.erase(text.find(R"("totalTime": 45,)"), std::string(R"("totalTime": 45,)").size());
  auto r = LevelLoader::parse(text, "good.json");
  ASSERT_TRUE(r.level) << r.error;
  // The default clock is 90 seconds. The baseline's bronze of 45 still lies within it, so the
  // medals stay valid without the field.
  EXPECT_FLOAT_EQ(r.level->totalTime, 90.0f);
}

// Starts from the baseline afresh at each call, so no case inherits another's change. The first
// match is replaced, and a text not found is reported by name before replace throws.
std::string withChange(const std::string& from, const std::string& to) {
  std::string s = kGood;
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

// Each case is a whole file text with the beginning of the message it must give. Most are the good
// file with one edit, so the message can be traced to that edit.
TEST(LevelLoader, BadFilesNameTheField) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Indexes in the messages count from 0, in file order. Adding a "Stunt" volume after the first
  // makes it volumes[1], and a third driving line point is drivingLine[2], whose z is [2]. The
  // ramp moved to z 297 is 12 long and ends at 303, past the fall volume's end at 300. Medal
  // limits are strict: gold equal to silver at 36.5 is refused. A gold of 0 passes the 0..3600
  // range and fails the later check, while -1 fails the range itself. 1e400 is beyond a double,
  // and 18446744073709551615 is the largest unsigned 64-bit value, to be reported as written and
  // not as -1.
  const std::vector<Case> cases = {
      {withChange(R"("tag": "TimePick")", R"("tag": "Timepick")"), "bad.json: volumes[0].tag: unknown tag \"Timepick\""},
      {withChange(R"("spawnPoint": {"position": [0, 1, 0], "rotation": [0, 90, 0]},)", ""),
       "bad.json: spawnPoint: missing"},
      {withChange(R"("mode": 1)", R"("mode": "1")"), "bad.json: mode: expected an integer, found string"},
      {withChange(R"("mode": 1)", R"("mode": 2)"), "bad.json: mode: value 2 is outside 0..1"},
      {withChange(R"("size": [8, 3, 12])", R"("size": [8, 0, 12])"), "bad.json: pieces[0].size[1]: a size must be above 0"},
      {withChange(R"("shape": "ramp")", R"("shape": "loop")"), "bad.json: pieces[0].shape: unknown shape"},
      {withChange(R"("sky": [0.5, 0.6, 0.9])", R"("sky": [0.5, 0.6, 1.9])"), "bad.json: lighting.sky[2]"},
      {withChange(R"("delay": 4.5)", R"("dealy": 4.5)"), "bad.json: cutscene.dealy: unknown field"},
      // The game adds ten seconds for every time pickup: a level cannot set its own.
      {withChange(R"("position": [0, 1, 20])", R"("position": [0, 1, 20], "seconds": 15)"),
       "bad.json: volumes[0].seconds: not used: every time pickup adds 10 seconds"},
      {withChange(R"("position": [0, 1, 20]})", R"("position": [0, 1, 20]}, {"tag": "Stunt", "position": [0, 0, 0], "seconds": 2})"),
       "bad.json: volumes[1].seconds: unknown field"},
      {withChange(R"("format": 1)", R"("format": 2)"), "bad.json: format: this game reads format 1"},
      {withChange(R"("position": [0, 0, 40], "size": [8, 3, 12])", R"("position": [0, 0, 297], "size": [8, 3, 12])"),
       "bad.json: pieces[0]: reaches past the fall volumes"},
      {withChange(R"("fallVolumes": [{"position": [0, -20, 100], "size": [400, 4, 400]}],)", ""),
       "bad.json: fallVolumes: missing"},
      {withChange(R"("drivingLine": [[0, 0, 0], [0, 0, 200]])", R"("drivingLine": [[0, 0, 0]])"),
       "bad.json: drivingLine: needs at least two points"},
      {withChange(R"("tag": "Levelcomplete")", R"("tag": "door")"), "bad.json: volumes[1].door: missing"},
      {withChange(R"("position": [0, 1, 20])", R"("position": [0, 1, 20], "door": {"position": [0, 3, 30]})"),
       "bad.json: volumes[0].door: only a \"door\" volume opens a door"},
      {withChange(R"("tag": "Levelcomplete", "position": [0, 1, 200])",
                  R"("tag": "door", "position": [0, 1, 200], "door": {"position": [0, 3, 210], "seconds": 0})"),
       "bad.json: volumes[1].door.seconds: value 0 is outside"},
      {"{\"format\": 1,", "bad.json: not valid JSON"},
      {"[]", "bad.json: (file): expected an object"},
      // Values the JSON reader itself cannot hold, named by their field.
      {withChange(R"("sky": [0.5, 0.6, 0.9])", R"("sky": [0.5, 0.6, 0.9], "sunIntensity": 1e400)"),
       "bad.json: lighting.sunIntensity: number overflow parsing '1e400'"},
      {withChange(R"("size": [8, 3, 12])", R"("size": [8, -1e400, 12])"), "bad.json: pieces[0].size[1]: number overflow"},
      {withChange(R"([0, 0, 200])", R"([0, 0, 200], [0, 0, 1e999])"), "bad.json: drivingLine[2][2]: number overflow"},
      {"1e400", "bad.json: (file): number overflow"},
      {withChange(R"("number": 2)", R"("number": 18446744073709551615)"),
       "bad.json: number: value 18446744073709551615 is outside 0..999"},
      {withChange(R"("totalTime": 45)", R"("totalTime": 0)"), "bad.json: totalTime: value 0 is outside 10..3600"},
      {withChange(R"("totalTime": 45)", R"("totalTime": "45")"), "bad.json: totalTime: expected a number"},
      // Medals: all three, each slower than the one before, the slowest within the clock.
      {withChange(R"("medals": {"gold": 30, "silver": 36.5, "bronze": 45}, )", ""), "bad.json: medals: missing"},
      {withChange(R"("gold": 30, )", ""), "bad.json: medals.gold: missing"},
      {withChange(R"("gold": 30)", R"("gold": 0)"), "bad.json: medals.gold: must be above 0"},
      {withChange(R"("gold": 30)", R"("gold": -1)"), "bad.json: medals.gold: value -1 is outside 0..3600"},
      {withChange(R"("gold": 30)", R"("gold": "30")"), "bad.json: medals.gold: expected a number"},
      {withChange(R"("gold": 30)", R"("gold": 36.5)"), "bad.json: medals.silver: must be slower than gold"},
      {withChange(R"("silver": 36.5)", R"("silver": 50)"), "bad.json: medals.bronze: must be slower than silver"},
      {withChange(R"("bronze": 45)", R"("bronze": 45.5)"), "bad.json: medals.bronze: must be within the level's clock"},
      {withChange(R"("bronze": 45})", R"("bronze": 45, "platinum": 20})"), "bad.json: medals.platinum: unknown field"},
      {withChange(R"("medals": {"gold": 30, "silver": 36.5, "bronze": 45})", R"("medals": [30, 36.5, 45])"),
       "bad.json: medals: expected an object"},
      // Challenges: known kinds, each once.
      {withChange(R"("challenges": ["jump", "banked", "timed-hazard"],)", ""), "bad.json: challenges: missing"},
      {withChange(R"("timed-hazard"])", R"("loop"])"), "bad.json: challenges[2]: unknown challenge \"loop\""},
      {withChange(R"("timed-hazard"])", R"("jump"])"), "bad.json: challenges[2]: \"jump\" is declared twice"},
      {withChange(R"("timed-hazard"])", R"(3])"), "bad.json: challenges[2]: expected a string"},
      {withChange(R"(["jump", "banked", "timed-hazard"])", R"("jump")"), "bad.json: challenges: expected an array"},
  };
  // EXPECT is used throughout the loop, so one failing case does not hide those after it. Each
  // failure prints the wanted message to tell which case it was.
  for (const auto& c : cases) {
    auto r = LevelLoader::parse(c.text, "bad.json");
    EXPECT_FALSE(r.level) << c.error;
    // rfind with position 0 can match only at the start, so this is a prefix test. The message may
    // go on with more detail, but the path and field must come first.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "got: " << r.error << "\nwanted: " << c.error;
  }
}

// The ramp at z 40, 12 long, spans z 34 to 46. The first volume spans z 20 to 40 and the second 40
// to 240, so they cover 34 to 40 and 40 to 46. They meet exactly at z 40, so touching edges must
// count as no gap.
TEST(LevelLoader, TheFallVolumesTogetherMayCoverTheTrack) {
  // Two volumes side by side cover a ramp that neither covers alone.
  auto r = LevelLoader::parse(withChange(R"("fallVolumes": [{"position": [0, -20, 100], "size": [400, 4, 400]}])",
                                         R"("fallVolumes": [{"position": [0, -20, 30], "size": [400, 4, 20]},
                                                            {"position": [0, -20, 140], "size": [400, 4, 200]}])"),
                              "two.json");
  EXPECT_TRUE(r.level) << r.error;
}

TEST(LevelLoader, FallVolumesTooBrokenUpToCheckAreRefused) {
  // A lattice of thin strips under a big piece leaves it in 401 x 401 bits
  // to check one by one, before the last volume covers them all.
  const auto level = [](const std::string& fallVolumes) {
    // The ramp becomes a flat piece 1000 by 1000, and the next line moves it to the origin, so it
    // spans -500 to 500 in x and z.
    std::string s = withChange(R"("size": [8, 3, 12])", R"("size": [1000, 1, 1000])");
    s.replace(s.find(R"("position": [0, 0, 40])"), std::string(R"("position": [0, 0, 40])").size(), R"("position": [0, 0, 0])");
    // This is the one object inside the fallVolumes array, without the brackets, so the
    // replacement may be a single volume or several separated by commas.
    const std::string from = R"({"position": [0, -20, 100], "size": [400, 4, 400]})";
    return s.replace(s.find(from), from.size(), fallVolumes);
  };
  // Spans -600 to 600 in x and z, 100 beyond the piece on each side.
  const std::string whole = R"({"position": [0, -20, 0], "size": [1200, 4, 1200]})";
  auto r = LevelLoader::parse(level(whole), "lattice.json");
  // Without this check the refusal below could come from a piece that is not covered, rather than
  // from the number of volumes.
  ASSERT_TRUE(r.level) << "the premise: one big volume covers the piece: " << r.error;

  std::string lattice;
  for (int i = 0; i < 400; ++i) {
    // Centres run from -495 to 502.5 in steps of 2.5. A strip is 1 wide, so the first ends at
    // -494.5, the next begins at -493, and a gap of 1.5 stays open between them.
    const std::string at = std::to_string(-495 + i * 2.5);
    // One strip narrow in x and one narrow in z for each step, 800 in all, so the gaps form a grid
    // of small squares. Each ends in a comma, so another volume must follow the last strip.
    lattice += R"({"position": [)" + at + R"(, -20, 0], "size": [1, 4, 1000]}, )";
    lattice += R"({"position": [0, -20, )" + at + R"(], "size": [1000, 4, 1]}, )";
  }
  // The covering volume goes last, both to close the list and so that the strips come before it in
  // file order. The track is covered in full here, yet the file must be refused.
  r = LevelLoader::parse(level(lattice + whole), "lattice.json");
  EXPECT_FALSE(r.level);
  EXPECT_EQ(r.error.rfind("lattice.json: fallVolumes: too many, or too broken up, to check against the track", 0), 0u)
      << r.error;
}

TEST(LevelLoader, EveryShippedLevelLoads) {
  const auto set = LevelLoader::loadFolder(LevelLoader::defaultFolder());
  // The first error is shown on failure. The condition keeps front() from being called on an empty
  // list.
  EXPECT_TRUE(set.errors.empty()) << (set.errors.empty() ? "" : set.errors.front());
  // A missing or empty folder would otherwise pass, as there would be no levels to find fault
  // with.
  EXPECT_GE(set.levels.size(), 4u);
  for (const auto& level : set.levels) EXPECT_GE(level.drivingLine.size(), 2u) << level.path;
}

// Four JSON files and a text file go in; two levels and two errors must come out. Bad files must
// not stop the good ones from loading.
TEST(LevelLoader, FolderSkipsBadAndDuplicateFilesAndSortsTheRest) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("levels-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // loadFolder reads it.
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  write("a.json", kGood);
  // Level 1 stands in the file that comes second by name, so sorting by number gives a different
  // order from sorting by file name.
  write("b.json", withChange(R"("number": 2)", R"("number": 1)"));
  write("c.json", kGood);  // same mode and number as a.json
  write("d.json", withChange(R"("mode": 1)", R"("mode": 9)"));
  // Must count neither as a level nor as an error.
  write("notes.txt", "ignored");
  auto set = LevelLoader::loadFolder(dir);
  ASSERT_EQ(set.levels.size(), 2u);
  EXPECT_EQ(set.levels[0].number, 1);
  EXPECT_EQ(set.levels[1].number, 2);
  // The errors are expected in file name order, c.json before d.json. The clash is charged to
  // c.json, the later of the two files with mode 1 and level 2.
  ASSERT_EQ(set.errors.size(), 2u);
  // The messages begin with the full path of the file, hence find and not a prefix test.
  EXPECT_NE(set.errors[0].find("c.json: number: mode 1 already has level 2"), std::string::npos) << set.errors[0];
  EXPECT_NE(set.errors[1].find("d.json: mode"), std::string::npos) << set.errors[1];
  std::filesystem::remove_all(dir);
}

// A number that the JSON reader cannot hold must end as that file's error and not break off the
// reading of the folder.
TEST(LevelLoader, ANumberTooLargeCostsThatFileAlone) {
  const auto dir = std::filesystem::temp_directory_path() / ("levels-overflow-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  // Both good files have number 2, so they need different modes, or the second would be refused as
  // a duplicate.
  write("a.json", withChange(R"("mode": 1)", R"("mode": 0)"));
  write("b.json", kGood);
  write("c.json", withChange(R"("sky": [0.5, 0.6, 0.9])", R"("sky": [0.5, 0.6, 0.9], "sunIntensity": 1e400)"));
  auto set = LevelLoader::loadFolder(dir);
  ASSERT_EQ(set.levels.size(), 2u);
  EXPECT_EQ(set.levels[0].mode, 0);
  EXPECT_EQ(set.levels[1].mode, 1);
  ASSERT_EQ(set.errors.size(), 1u);
  // The message must carry the full path joined to the field, not just the bare file name.
  EXPECT_NE(set.errors[0].find((dir / "c.json").string() + ": lighting.sunIntensity: number overflow"), std::string::npos)
      << set.errors[0];
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Adds top-level fields after the last one of the baseline. The comma before them is supplied
// here, so props must be complete members with no comma at either end.
std::string withProps(const std::string& props) {
  std::string s = kGood;
  const std::string last = R"("drivingLine": [[0, 0, 0], [0, 0, 200]])";
  return s.replace(s.find(last), last.size(), last + ",\n" + props);
}

// A member without outer braces, made for withProps; more members can follow after a comma. It has
// exactly the four viewpoints the loader demands and leaves driverSpeed out, so that its default
// can be checked.
const char* kOpening = R"("opening": {"viewpoints": [{"position": [0, 2, -5], "lookAt": [0, 1, 0]},
  {"position": [1, 2, -5], "lookAt": [0, 1, 0]}, {"position": [2, 2, -5], "lookAt": [0, 1, 0]},
  {"position": [3, 2, -5], "lookAt": [0, 1, 0]}], "driverStart": {"position": [-3, 0, -6]},
  "driverPath": [[-2, 0, -3], [-1, 0, 0]], "femaleVoiceSeconds": 2})";

TEST(LevelLoader, PropsAndTheOpeningLoad) {
  auto r = LevelLoader::parse(withProps(std::string(kOpening) + R"(,
    "flameRings": [{"position": [0, 6, 100], "radius": 5}],
    "breakables": [{"kind": "barrels", "position": [0, 0, 120], "columns": 2, "layers": 2}],
    "runwayLights": [{"from": [-5, 0, 10], "to": [-5, 0, 60], "count": 10, "delay": 0.1}],
    "scrollers": [{"kind": "scifi", "position": [8, 3, 150]}],
    "waterfalls": [{"position": [-30, -5, 100], "speed": 0}])"),
                              "good.json");
  ASSERT_TRUE(r.level) << r.error;
  const auto& p = r.level->props;
  // The opening is optional, and the lines below dereference it.
  ASSERT_TRUE(p.opening);
  EXPECT_EQ(p.opening->viewpoints.size(), 4u);
  EXPECT_FLOAT_EQ(p.opening->femaleVoiceSeconds, 2.0f);
  // Not given in kOpening: this is the default walking speed.
  EXPECT_FLOAT_EQ(p.opening->driverSpeed, 1.4f);
  // at() throws on an empty list, so props that were not read fail the test instead of being read
  // out of bounds.
  EXPECT_FLOAT_EQ(p.flameRings.at(0).radius, 5.0f);
  EXPECT_EQ(p.breakables.at(0).kind, "barrels");
  EXPECT_EQ(p.runwayLights.at(0).count, 10);
  EXPECT_EQ(p.scrollers.at(0).kind, "scifi");
  // Zero is a valid speed for a waterfall and must be kept.
  EXPECT_FLOAT_EQ(p.waterfalls.at(0).speed, 0.0f);
}

TEST(LevelLoader, BadPropsNameTheField) {
  struct Case {
    std::string props;
    std::string error;
  };
  // The lookAt case swaps the 20 characters of the first viewpoint's target for [0, 2, -5], which
  // is that viewpoint's own position, so there is no direction to look in. The last case gives a
  // valid opening together with openingShots, and the message names the second field.
  const Case cases[] = {
      {R"("flameRings": [{"position": [0, 6, 100], "radius": 50}])", "bad.json: flameRings[0].radius: value 50 is outside"},
      {R"("breakables": [{"kind": "vases", "position": [0, 0, 120]}])", "bad.json: breakables[0].kind: unknown kind \"vases\""},
      {R"("breakables": [{"position": [0, 0, 120], "layers": 0}])", "bad.json: breakables[0].layers: value 0 is outside"},
      {R"("runwayLights": [{"from": [0, 0, 0]}])", "bad.json: runwayLights[0].to: missing"},
      {R"("scrollers": [{"position": [8, 3, 150]}])", "bad.json: scrollers[0].kind: missing"},
      {R"("waterfalls": [{"position": [0, 0, 0], "colour": [1, 1, 1]}])", "bad.json: waterfalls[0].colour: unknown field"},
      {R"("opening": {"viewpoints": [], "driverStart": {"position": [0, 0, 0]}, "driverPath": [[0, 0, 0], [1, 0, 0]]})",
       "bad.json: opening.viewpoints: needs exactly 4 viewpoints"},
      {std::string(kOpening).replace(std::string(kOpening).find(R"("lookAt": [0, 1, 0]})"), 20, R"("lookAt": [0, 2, -5]})"),
       "bad.json: opening.viewpoints[0].lookAt: must differ from the position"},
      {std::string(kOpening) + R"(, "openingShots": {"shots": [], "passengers": {"position": [0, 0, 0]}})",
       "bad.json: openingShots: a level has either"},
  };
  for (const auto& c : cases) {
    auto r = LevelLoader::parse(withProps(c.props), "bad.json");
    EXPECT_FALSE(r.level) << c.error;
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "got: " << r.error << "\nwanted: " << c.error;
  }
  // An opening needs the level's cutscene.
  std::string noCutscene = withProps(kOpening);
  // Replaces the 16 characters of the text searched for. The opening loads in
  // PropsAndTheOpeningLoad, so the cutscene flag is what makes the difference here.
  noCutscene.replace(noCutscene.find(R"("contains": true)"), 16, R"("contains": false)");
  auto r = LevelLoader::parse(noCutscene, "bad.json");
  EXPECT_EQ(r.error.rfind("bad.json: opening: needs", 0), 0u) << r.error;
}

}  // namespace
