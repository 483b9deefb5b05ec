/*
 * Turns the calls that feed input into state the game polls during a frame, until endFrame()
 * clears what lasts one frame. Keys and named buttons share Switch, which raises its flags only
 * when held really changes. Touches move through phases instead, and a lift that comes while a
 * touch is still Began waits in pendingEnds_ for endFrame() to apply it.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace engine {

void Input::Switch::press() {
  if (held) return;
  held = true;
  down = true;
}

// A press and release within one frame leave down and up both set with held false, so a quick tap
// still shows.
void Input::Switch::release() {
  if (!held) return;
  held = false;
  up = true;
}

const Input::Switch& Input::at(const std::array<Switch, kKeyCount>& keys, Key key) {
  // Stands in for a key outside the array: it reads false, and the returned reference stays valid.
  static const Switch none;
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyCount ? keys[i] : none;
}

void Input::pressKey(Key key) {
  if (const auto i = static_cast<std::size_t>(key); i < kKeyCount) {
    keys_[i].press();
    // Set for a repeat of a held key too; named buttons leave the last device alone.
    lastDevice_ = InputDevice::Keys;
  }
}

void Input::releaseKey(Key key) {
  if (const auto i = static_cast<std::size_t>(key); i < kKeyCount) keys_[i].release();
}

bool Input::getButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool Input::getButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool Input::getButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

void Input::pressButton(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Switch{}).first;
  it->second.press();
}

void Input::releaseButton(std::string_view name) {
  if (auto it = buttons_.find(name); it != buttons_.end()) it->second.release();
}

void Input::setAcceleration(glm::vec3 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    spdlog::warn("Input: ignored a tilt that is not a finite number");
    return;
  }
  acceleration_ = g;
}

const Touch* Input::touchById(int fingerId) const {
  for (const Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

Touch* Input::findTouch(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

namespace {
bool lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

void Input::beginTouch(int fingerId, glm::vec2 position) {
  std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == fingerId; });
  // A parked end left here would make endFrame() lift the new touch.
  std::erase_if(pendingEnds_, [&](const auto& p) { return p.first == fingerId; });
  touches_.push_back(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
  lastDevice_ = InputDevice::Touch;
}

bool Input::moveTouch(int fingerId, glm::vec2 position) {
  Touch* t = findTouch(fingerId);
  // A finger with a parked end counts as up already, though its phase still reads Began.
  const bool ending = std::any_of(pendingEnds_.begin(), pendingEnds_.end(), [&](const auto& p) { return p.first == fingerId; });
  if (!t || lifted(*t) || ending) return false;
  if (position == t->position) return true;
  // A new touch stays Began with no delta and only its position follows. Later moves add up: from
  // x 10 to 13 to 15 in one frame gives a delta of 5.
  if (t->phase != TouchPhase::Began) {
    t->deltaPosition += position - t->position;
    t->phase = TouchPhase::Moved;
  }
  t->position = position;
  return true;
}

bool Input::finish(int fingerId, TouchPhase phase) {
  Touch* t = findTouch(fingerId);
  const bool ending = std::any_of(pendingEnds_.begin(), pendingEnds_.end(), [&](const auto& p) { return p.first == fingerId; });
  if (!t || lifted(*t) || ending) return false;
  if (t->phase == TouchPhase::Began) {
    pendingEnds_.emplace_back(fingerId, phase);
  } else {
    t->phase = phase;
  }
  return true;
}

bool Input::endTouch(int fingerId) { return finish(fingerId, TouchPhase::Ended); }
bool Input::cancelTouch(int fingerId) { return finish(fingerId, TouchPhase::Canceled); }

void Input::releaseAll() {
  for (Switch& k : keys_) k.release();
  for (auto& [name, b] : buttons_) b.release();
  for (const Touch& t : touches_) {
    // This changes phases or parks an end but never resizes touches_, so the loop may go on.
    if (!lifted(t)) cancelTouch(t.fingerId);
  }
}

void Input::endFrame() {
  for (Switch& k : keys_) k.down = k.up = false;
  for (auto& [name, b] : buttons_) b.down = b.up = false;
  back_ = false;
  typed_.clear();
  // Lifted touches go before parked ends are applied; the other way round, a tap would vanish
  // without its Ended frame.
  std::erase_if(touches_, lifted);
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  for (const auto& [id, phase] : pendingEnds_) {
    if (Touch* t = findTouch(id)) t->phase = phase;
  }
  pendingEnds_.clear();
}

}  // namespace engine
