// Input model: what a component sees in its update, frame by frame.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/input/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Writes down, in each update, what the game would read.
struct Probe : Component {
  std::vector<std::string> seen;
  void update() override {
    Input& in = engine().service<Input>();
    std::string s;
    if (in.getKeyDown(Key::W)) s += "Wdown ";
    if (in.getKey(Key::W)) s += "W ";
    if (in.getKeyUp(Key::W)) s += "Wup ";
    if (in.getButtonDown("Reset Rotation")) s += "Rdown ";
    if (in.getButtonUp("Reset Rotation")) s += "Rup ";
    if (in.backKeyDown()) s += "back ";
    for (const Touch& t : in.touches()) {
      // Indexed by the numeric value of the phase, so the names must stay in the order of that
      // enum.
      static const char* const phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
      s += phases[static_cast<int>(t.phase)];
      s += '(';
      // The cast drops any fraction, which keeps the expected strings to whole numbers.
      s += std::to_string(static_cast<int>(t.deltaPosition.x));
      s += ") ";
    }
    // A frame without input still adds an empty string, so the entries of seen line up with the
    // updates one to one.
    seen.push_back(s);
  }
};

class InputModel : public testing_support::EngineFixture {
protected:
  InputModel() : probe(object("Probe").addComponent<Probe>()) {}
  Input& input() { return engine().service<Input>(); }
  Probe& probe;
};

TEST_F(InputModel, DownAndUpLastExactlyOneFrame) {
  input().pressKey(Key::W);
  input().pressButton("Reset Rotation");
  input().pressBack();
  // The second frame shows that the down flags and the back press are gone while W itself still
  // reads as held.
  frames(2);
  input().pressKey(Key::W);  // still held: not a new press
  // In the frame after the release, W reads as up and no longer as held, so "Wup" appears without
  // "W".
  input().releaseKey(Key::W);
  input().releaseButton("Reset Rotation");
  frames(2);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"Wdown W Rdown back ", "W ", "Wup Rup ", ""}));
}

TEST_F(InputModel, TouchPhasesAndATapWithinOneFrame) {
  input().beginTouch(0, {100, 100});
  frames(1);
  input().moveTouch(0, {110, 100});
  // Moves between two frames add up: 10 from 100 to 110 and 20 from 110 to 130 give the single
  // "Moved(30)". The next frame, without a move, reads as stationary.
  input().moveTouch(0, {130, 100});
  frames(2);
  input().endTouch(0);
  frames(2);
  input().beginTouch(1, {5, 5});
  // Both calls come before any frame, yet the tap is spread over two updates, Began and then
  // Ended, so a component polling once per frame misses neither.
  input().endTouch(1);
  frames(3);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"Began(0) ", "Moved(30) ", "Stationary(0) ", "Ended(0) ", "",
                                                  "Began(0) ", "Ended(0) ", ""}));
  // Moving a finger that is no longer down is refused with false.
  EXPECT_FALSE(input().moveTouch(1, {6, 6}));
}

}  // namespace

// The device used last is what the game shows controls and hints for: the
// one of the latest key press, touch or noted pad, and it outlasts the press.
TEST_F(InputModel, TheDeviceUsedLastIsTheLatestKeyTouchOrPad) {
  Input& in = input();
  EXPECT_EQ(in.lastDevice(), InputDevice::Keys) << "a game starts as the keyboard's";
  struct Step {
    const char* what;
    void (*act)(Input&);
    InputDevice expected;
  };
  // The steps share one Input and build on each other, so their order matters. The named button,
  // for instance, expects Pad only because the pad was noted just before: a button press leaves
  // the last device as it was.
  const Step steps[] = {
      {"a finger down", [](Input& i) { i.beginTouch(1, {10, 10}); }, InputDevice::Touch},
      {"the finger up", [](Input& i) { i.endTouch(1); }, InputDevice::Touch},
      {"a key", [](Input& i) { i.pressKey(Key::Up); }, InputDevice::Keys},
      {"the key up", [](Input& i) { i.releaseKey(Key::Up); }, InputDevice::Keys},
      {"a pad noted", [](Input& i) { i.noteDevice(InputDevice::Pad); }, InputDevice::Pad},
      {"a named button (either device)", [](Input& i) { i.pressButton("Reset Rotation"); }, InputDevice::Pad},
      {"a finger again", [](Input& i) { i.beginTouch(2, {5, 5}); }, InputDevice::Touch},
  };
  for (const Step& s : steps) {
    s.act(in);
    // A frame passes before each check, so the answer has to outlast the input that set it.
    frames(1);
    EXPECT_EQ(in.lastDevice(), s.expected) << s.what;
  }
}
