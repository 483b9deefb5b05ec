// The recording's file: what is written reads back the same, a long run stays
// small, and every kind of bad file is refused with one line, never read
// past its end or allowed to ask for a huge allocation.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/replay/ReplayFile.h"

namespace fs = std::filesystem;
using replay::ReplayFile;
using replay::RunRecording;

namespace {

/// A run of `seconds` as a player in a window drives it: every frame a
/// different length, the steering moving every step.
RunRecording windowedRun(double seconds) {
  // Lengths follow from the argument: 60 frames, 50 physics steps and 10 poses a second, so 90 s
  // gives 5400, 4500 and 900. The values are formulas, not random, so two calls with the same
  // length give equal runs.
  RunRecording r;
  r.buildVersion = "test";
  r.levelHash = 0x1234abcdull;
  r.levelName = "Test Level";
  r.mode = 1;
  r.level = 3;
  r.vehicle = 2;
  r.start.store = {{"Selected_level", 3}, {"totalCoins_Earned", 500}};
  r.start.ads.rewarded[1] = {ads::AdMediationService::Fill::Ready, 1.5, 40};
  r.start.ads.consent = false;
  const int frames = static_cast<int>(seconds * 60);
  // Whole microseconds from 16000 to 17499, turned into seconds: frame 0 lasts 0.016, frame 1
  // lasts 0.016037, and frame 41 wraps round to 0.016017.
  for (int i = 0; i < frames; ++i) r.frameSeconds.push_back((16000 + (i * 37) % 1500) / 1e6);
  for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
    replay::StepInput s;
    s.throttle = i % 200 < 150 ? 1.0f : 0.0f;
    s.steering = std::sin(static_cast<float>(i) * 0.01f);
    s.nitrous = i % 300 < 40;
    r.steps.push_back(s);
  }
  // The last press is in frame 40, so a caller that keeps the events needs more than 40 frames;
  // one second gives 60.
  r.events = {{0, engine::FramePhase::AfterUpdate, replay::ControlEvent::Kind::Click, false, "Canvas/SkipButton", std::nullopt},
              {30, engine::FramePhase::BetweenFrames, replay::ControlEvent::Kind::Click, true, "AdOverlay/Close#1", std::nullopt},
              {31, engine::FramePhase::BeginFrame, replay::ControlEvent::Kind::ButtonDown, false, "Reset Rotation", std::nullopt},
              // Pressed with a key on the pause dialog, by the dialogs' navigator.
              {40, engine::FramePhase::Update, replay::ControlEvent::Kind::Click, false, "Canvas/Pause/Resume",
               replay::PressSource{false, "Canvas", 3}}};
  for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
    const float t = static_cast<float>(i) * 0.1f;
    // The quaternion is normalized because the round-trip test takes the dot product of two
    // rotations as a measure of likeness, which holds only for unit length.
    r.poses.push_back({t, {t * 3, 1 + std::sin(t), -t * 20}, glm::normalize(glm::quat(1, 0, std::sin(t) * 0.3f, 0))});
  }
  // The emptiness check comes first because size() - 1 is unsigned and would wrap to a huge count
  // for a run with no steps. A run of exactly two intervals gets one hash, not two, since one step
  // is taken off before dividing.
  for (std::size_t i = 0; !r.steps.empty() && i < (r.steps.size() - 1) / replay::kHashInterval; ++i) r.stepHashes.push_back(i * 0x9e3779b97f4a7c15ull);
  r.finalHash = 42;
  r.outcome = replay::RunOutcome::Completed;
  r.runSeconds = 81.25f;
  r.stars = 2;
  return r;
}

/// A recording with nothing recorded yet: its body ends with the counts of
/// frames, steps, events, poses and hashes (one byte each), then 14 bytes.
RunRecording emptyRun() {
  RunRecording r = windowedRun(0);
  // windowedRun(0) still adds its four presses, which would lie past a run of no frames and make
  // the events count something other than zero.
  r.events.clear();
  return r;
}

constexpr std::size_t kTail = 14 + 8;  ///< after the last count: the outcome fields and the checksum

/// `bytes` with the count `fromLast` places before the end of the counts
/// (0 = the hashes, 4 = the frames) replaced by `count`, and sealed again
/// with a good length and checksum: a hostile file, not a damaged one.
std::vector<std::uint8_t> withCount(std::vector<std::uint8_t> bytes, int fromLast, std::uint64_t count) {
  // Counting back from the end works only while every count from here on is a single byte and
  // nothing follows it, so the input has to be an encoded emptyRun(). With `fromLast` 0 this is
  // the byte just before the tail.
  const std::size_t at = bytes.size() - kTail - 1 - static_cast<std::size_t>(fromLast);
  std::vector<std::uint8_t> varint;
  // Seven bits a byte, lowest first, with the top bit set while more follow: 5000 becomes 0x88
  // 0x27. The test at the bottom of the loop lets a count of 0 still write its one byte.
  do {
    varint.push_back(static_cast<std::uint8_t>((count & 0x7f) | (count >= 0x80 ? 0x80 : 0)));
    count >>= 7;
  } while (count);
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), varint.begin(), varint.end());
  // The old checksum goes first, so that neither the body length nor the new sum counts it.
  bytes.resize(bytes.size() - 8);
  // The 10 bytes taken off are the header before the body; its last four, from byte 6, hold the
  // body length, lowest byte first.
  const auto body = static_cast<std::uint32_t>(bytes.size() - 10);
  for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<std::uint8_t>(body >> (8 * i));
  // The sum covers the header too, so it must be taken after the length is patched.
  const std::uint64_t sum = replay::fnv1a(bytes);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  return bytes;
}

TEST(ReplayFile, ReadsBackWhatItWroteAndANinetySecondRunIsSmall) {
  const RunRecording r = windowedRun(90);
  const std::vector<std::uint8_t> bytes = ReplayFile::encode(r);
  // The limit is 102400 bytes for 5400 frames, 4500 steps and 900 poses together.
  EXPECT_LT(bytes.size(), 100u * 1024) << "a 90 s run in a window";
  const ReplayFile::ReadResult back = ReplayFile::decode(bytes);
  ASSERT_TRUE(back.recording) << back.error;
  const RunRecording& b = *back.recording;
  EXPECT_EQ(b.levelHash, r.levelHash);
  EXPECT_EQ(b.levelName, r.levelName);
  EXPECT_EQ(b.start.store, r.start.store);
  ASSERT_EQ(b.start.ads.rewarded.count(1), 1u);
  EXPECT_EQ(b.start.ads.rewarded.at(1).readyAt, 1.5);
  EXPECT_EQ(b.frameSeconds, r.frameSeconds) << "frame lengths are exact, bit for bit";
  EXPECT_EQ(b.steps, r.steps);
  EXPECT_EQ(b.events, r.events);
  EXPECT_EQ(b.stepHashes, r.stepHashes);
  EXPECT_EQ(b.finalHash, r.finalHash);
  ASSERT_EQ(b.poses.size(), r.poses.size());
  for (std::size_t i = 0; i < r.poses.size(); ++i) {
    EXPECT_EQ(b.poses[i].position, r.poses[i].position);
    // Positions must match exactly, but rotations may lose a little in the file. A dot product
    // near 1 means nearly the same rotation; one read back with its sign flipped would fail here.
    EXPECT_NEAR(glm::dot(b.poses[i].rotation, r.poses[i].rotation), 1.0f, 1e-4f);
  }
  EXPECT_EQ(b.runSeconds, r.runSeconds);
  EXPECT_EQ(b.stars, 2);
  // Comparing the bytes also covers encoded fields not compared above, and shows that a second
  // write loses no more of the rotations.
  EXPECT_EQ(ReplayFile::encode(b), bytes) << "what was read writes back the same";
}

TEST(ReplayFile, AVersionOneFileStillReads) {
  // Version 1 had no presser with a press; its events are the same otherwise.
  RunRecording old = windowedRun(2);
  for (replay::ControlEvent& e : old.events) e.source.reset();
  std::vector<std::uint8_t> bytes = ReplayFile::encode(old);
  ASSERT_EQ(bytes[4], ReplayFile::kFormatVersion);
  bytes[4] = 1;
  // Only the checksum is replaced: changing the version byte leaves the body length as it was.
  bytes.resize(bytes.size() - 8);
  const std::uint64_t sum = replay::fnv1a(bytes);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  const ReplayFile::ReadResult back = ReplayFile::decode(bytes);
  ASSERT_TRUE(back.recording) << back.error;
  EXPECT_EQ(back.recording->events, old.events);
}

TEST(ReplayFile, BadFilesAreRefusedWithOneLine) {
  const std::vector<std::uint8_t> good = ReplayFile::encode(windowedRun(2));
  const std::vector<std::uint8_t> empty = ReplayFile::encode(emptyRun());
  // Takes its bytes by value, so `good` stays intact for the other cases. Nothing is sealed again,
  // so the version and length cases also show that those faults are reported ahead of the stale
  // checksum.
  auto edited = [](std::vector<std::uint8_t> b, auto edit) {
    edit(b);
    return b;
  };
  // The bad value is encoded with a matching length and checksum, so only the decoder's checks on
  // the values can refuse it. The two-second run has 120 frames, 100 steps and 20 poses, which the
  // edited indices must stay within; removing a hash also needs kHashInterval to be 99 or less.
  auto encoded = [](auto edit) {
    RunRecording r = windowedRun(2);
    edit(r);
    return ReplayFile::encode(r);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, "not a run recording"},
      {"another kind of file", {'{', '"', 'a', '"', ':', '1', '}'}, "not a run recording"},
      {"cut after the magic", std::vector<std::uint8_t>(good.begin(), good.begin() + 6), "truncated"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 10), "truncated"},
      {"another format version", edited(good, [](auto& b) { b[4] = 3; }), "format version 3, this build reads versions 1 to 2"},
      {"a byte changed", edited(good, [](auto& b) { b[b.size() / 2] ^= 0x10; }), "checksum"},
      {"bytes after its end", edited(good, [](auto& b) { b.push_back(0); }), "follow the end"},
      {"a huge frame count", withCount(empty, 4, 1ull << 40), "frame count 1099511627776 is above"},
      {"frames declared but not there", withCount(empty, 4, 5000), "do not add up to the 5000 frames"},
      {"steps past what the frames allow", withCount(empty, 3, 3), "physics step count 3 is above"},
      {"poses past the end of the file", withCount(empty, 1, 1), "runs past the end"},
      {"a count of 70 bits", withCount(empty, 4, ~0ull), "above"},
      {"NaN pose", encoded([](RunRecording& r) { r.poses[3].position.y = std::nanf(""); }), "pose's position"},
      {"infinite steering", encoded([](RunRecording& r) { r.steps[7].steering = INFINITY; }), "step's input"},
      {"NaN frame length", encoded([](RunRecording& r) { r.frameSeconds[1] = std::nan(""); }), "frame length"},
      {"a press after the last frame", encoded([](RunRecording& r) { r.events[1].frame = 500; }), "past the run's"},
      {"a mode the game lacks", encoded([](RunRecording& r) { r.mode = 7; }), "not a level run"},
      {"a vehicle the game lacks", encoded([](RunRecording& r) { r.vehicle = 9; }), "not a level run"},
      {"hashes missing", encoded([](RunRecording& r) { r.stepHashes.pop_back(); }), "state hashes for"},
      {"four stars", encoded([](RunRecording& r) { r.stars = 4; }), "at most 3"},
      {"a NaN start clock", encoded([](RunRecording& r) { r.start.clock.realTime = std::nan(""); }), "start clock"},
  };
  for (const Case& c : cases) {
    const ReplayFile::ReadResult r = ReplayFile::decode(c.bytes);
    EXPECT_FALSE(r.recording) << c.what;
    // Matching the reason as well shows that the file was refused for the fault meant, not for
    // some other one.
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.what;
  }
}

class ReplayFileOnDisk : public ::testing::Test {
protected:
  ReplayFileOnDisk() { fs::create_directories(dir_); }
  ~ReplayFileOnDisk() override { fs::remove_all(dir_); }
  // The process id keeps test processes running side by side out of each other's folder.
  fs::path dir_ = fs::temp_directory_path() / ("stunt-drive-replay-file-" + std::to_string(::getpid()));
};

TEST_F(ReplayFileOnDisk, WritesWholeOverTheOldFileAndLeavesNothingElse) {
  std::string error;
  RunRecording first = windowedRun(1);
  ASSERT_TRUE(ReplayFile::write(dir_ / "run.bin", first, error)) << error;
  RunRecording second = windowedRun(3);
  // Differs from the 42 that windowedRun gives, so the read below tells the second file from the
  // first.
  second.finalHash = 7;
  ASSERT_TRUE(ReplayFile::write(dir_ / "run.bin", second, error)) << error;
  const ReplayFile::ReadResult back = ReplayFile::read(dir_ / "run.bin");
  ASSERT_TRUE(back.recording) << back.error;
  EXPECT_EQ(back.recording->finalHash, 7u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary file is left";
  // The missing folder is not created by the write, which fails and names the path in its error.
  EXPECT_FALSE(ReplayFile::write(dir_ / "no-such-folder" / "run.bin", first, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

TEST_F(ReplayFileOnDisk, ReadsOnlyRegularFilesUnderTheCap) {
  const fs::path fifo = dir_ / "fifo.bin";
  // Opening a pipe that has no writer normally blocks, so a reader that did not rule it out would
  // hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir_ / "huge.bin";
  // resize_file needs a file that exists, so an empty one is made and then grown to one byte over
  // the cap.
  std::ofstream(huge).close();
  fs::resize_file(huge, ReplayFile::kMaxFileBytes + 1);
  struct Case {
    fs::path path;
    const char* says;
  };
  for (const Case& c : {Case{dir_ / "missing.bin", "No such file"}, Case{dir_, "not a regular file"},
                        Case{fifo, "not a regular file"}, Case{huge, "larger than a recording can be"}}) {
    const ReplayFile::ReadResult r = ReplayFile::read(c.path);
    EXPECT_FALSE(r.recording) << c.path;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.path.string()), std::string::npos) << "names the file: " << r.error;
  }
}

}  // namespace
