/*
 * Turns script text into a list of timed actions, then hands them to the engine as its clock
 * reaches each time. A line is cut into tokens, matched against a table of verbs and checked
 * argument by argument; a problem is thrown as a LineError, and parse() makes one message of it.
 * play() stores a parsed script with its start time, and beginFrame() applies what is due. The
 * cursor next_ ties these together: play() rewinds it, beginFrame() moves it on, and playing() and
 * applied() read it.
 */
#include "platform/engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/engine/file/BoundedFile.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Toggle.h"

namespace engine {
namespace {

// Carries only the problem, since the helpers that throw it know neither the script's name nor the
// line number; parse() catches it and adds both.
struct LineError {
  std::string problem;
};

// Splits on blanks; "double quotes" group words; # outside quotes ends the line.
std::vector<std::string> tokens(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      // The next quote closes the name whatever precedes it, so a name cannot contain one. An
      // empty pair still adds an empty token, which counts as an argument and is turned down later
      // where a name is needed.
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) throw LineError{"a quote is not closed"};
      out.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#' &&
             line[end] != '"') {
        ++end;
      }
      out.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

/// The text with control bytes (NUL, escape, ...) written as \xNN, so that a
/// bad line cannot garble the terminal or the log that shows it.
std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes in the
    // test below; as unsigned they are copied unchanged, so UTF-8 names stay readable.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  return out;
}

double number(const std::string& token, std::string_view what) {
  double v = 0;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, v);
  // The whole token must be used up, so 1.5s fails at the s. from_chars also reads inf and nan,
  // hence the last test: a nan time would slip through both comparisons in parseLine() and then
  // never fall due.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) {
    throw LineError{fmt::format("'{}' is not {}", token, what)};
  }
  return v;
}

int finger(const std::string& token) {
  int v = 0;
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, v);
  if (ec != std::errc() || ptr != end || v < 0) {
    throw LineError{fmt::format("'{}' is not a finger id (a whole number, 0 or more)", token)};
  }
  return v;
}

struct Verb {
  std::string_view word;
  InputAction::Kind kind;
  std::size_t args;
  std::string_view usage;
};

// The third column counts the tokens after the verb, and parseLine() relies on it when it indexes
// t[3] to t[5]; a new verb needs the right count here and a case in the switch there.
constexpr Verb kVerbs[] = {
    {"click", InputAction::Kind::Click, 1, "click <ObjectName>"},
    {"hold", InputAction::Kind::Hold, 1, "hold <Key>"},
    {"release", InputAction::Kind::Release, 1, "release <Key>"},
    {"button-down", InputAction::Kind::ButtonDown, 1, "button-down \"<Button Name>\""},
    {"button-up", InputAction::Kind::ButtonUp, 1, "button-up \"<Button Name>\""},
    {"back", InputAction::Kind::Back, 0, "back"},
    {"touch", InputAction::Kind::Touch, 3, "touch <finger> <x> <y>"},
    {"drag", InputAction::Kind::Drag, 3, "drag <finger> <x> <y>"},
    {"lift", InputAction::Kind::Lift, 1, "lift <finger>"},
    {"tilt", InputAction::Kind::Tilt, 3, "tilt <x> <y> <z>"},
    {"quit", InputAction::Kind::Quit, 0, "quit"},
};

std::optional<InputAction> parseLine(std::string_view line, double previousTime) {
  const std::vector<std::string> t = tokens(line);
  if (t.empty()) return std::nullopt;
  if (t[0] != "at" || t.size() < 3) throw LineError{"expected 'at <seconds> <action> ...'"};
  InputAction a;
  a.time = number(t[1], "a time in seconds");
  if (a.time < 0) throw LineError{fmt::format("time {} is before the start", t[1])};
  // Equal times are allowed, and such actions run in the order written. beginFrame() looks only at
  // the next action, so a time that went back would be held up behind a later one.
  if (a.time < previousTime) {
    throw LineError{fmt::format("time {} comes before the previous action's {}", t[1], previousTime)};
  }
  const Verb* verb = nullptr;
  for (const Verb& v : kVerbs) {
    if (v.word == t[2]) verb = &v;
  }
  if (!verb) throw LineError{fmt::format("unknown action '{}'", t[2])};
  // The size test above keeps this subtraction from wrapping round. The line at 5 touch 0 640 360
  // has six tokens, and 6 - 3 gives the 3 arguments touch asks for.
  if (t.size() - 3 != verb->args) throw LineError{fmt::format("expected 'at <seconds> {}'", verb->usage)};
  a.kind = verb->kind;

  using Kind = InputAction::Kind;
  switch (a.kind) {
    case Kind::Click:
    case Kind::ButtonDown:
    case Kind::ButtonUp:
      if (t[3].empty()) throw LineError{fmt::format("'{}' needs a name", t[2])};
      a.name = t[3];
      break;
    case Kind::Hold:
    case Kind::Release: {
      const auto key = keyFromName(t[3]);
      if (!key) throw LineError{fmt::format("unknown key '{}'", t[3])};
      a.key = *key;
      break;
    }
    case Kind::Touch:
    case Kind::Drag:
      a.fingerId = finger(t[3]);
      a.position = {static_cast<float>(number(t[4], "an x position in pixels")),
                    static_cast<float>(number(t[5], "a y position in pixels"))};
      break;
    case Kind::Lift:
      a.fingerId = finger(t[3]);
      break;
    case Kind::Tilt:
      a.tilt = {static_cast<float>(number(t[3], "a tilt number")), static_cast<float>(number(t[4], "a tilt number")),
                static_cast<float>(number(t[5], "a tilt number"))};
      break;
    case Kind::Back:
    case Kind::Quit:
      break;
  }
  return a;
}

}  // namespace

InputScript::Parsed InputScript::parse(std::string_view text, std::string source) {
  Parsed out;
  out.source = std::move(source);
  int lineNo = 0;
  double previous = 0.0;
  std::size_t pos = 0;
  // The <= gives the text after the last newline a pass of its own, even when it is empty; pos
  // then moves past the size and the loop ends. An empty text thus parses to a script with no
  // actions and no error.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++lineNo;
    try {
      if (auto a = parseLine(text.substr(pos, end - pos), previous)) {
        a->line = lineNo;
        previous = a->time;
        out.actions.push_back(std::move(*a));
      }
    } catch (const LineError& e) {
      out.actions.clear();
      out.error = fmt::format("{}:{}: {}", out.source, lineNo, printable(e.problem));
      return out;
    }
    pos = end + 1;
  }
  return out;
}

InputScript::Parsed InputScript::parseFile(const std::filesystem::path& path) {
  BoundedFile read = BoundedFile::read(path, kMaxFileBytes);
  if (!read.bytes) {
    Parsed failed;
    failed.source = path.string();
    failed.error = fmt::format("{}: cannot read the input script: {}", path.string(), read.error);
    return failed;
  }
  return parse(*read.bytes, path.string());
}

void InputScript::play(Parsed script) {
  // Checked before anything is changed, so a script already playing carries on when this throws.
  if (!script.ok()) throw std::invalid_argument("InputScript::play: the script did not parse: " + script.error);
  script_ = std::move(script);
  startedAt_ = engine_.time().unscaledTime();
  next_ = 0;
}

void InputScript::beginFrame() {
  // A hair of slack so that "at 0.5" lands in the frame at 0.5 s, whatever
  // the rounding of the frame sums.
  const double elapsed = engine_.time().unscaledTime() - startedAt_ + 1e-9;
  while (next_ < script_.actions.size() && script_.actions[next_].time <= elapsed) {
    // Advance first: an action (a click's handler) may start another script.
    const InputAction a = script_.actions[next_++];
    apply(a);
  }
}

void InputScript::warn(const InputAction& a, std::string_view problem) const {
  spdlog::warn("input script {}:{}: {}", script_.source, a.line, printable(problem));
}

void InputScript::apply(const InputAction& a) {
  Input& input = engine_.service<Input>();
  using Kind = InputAction::Kind;
  switch (a.kind) {
    case Kind::Click: {
      GameObject* go = engine_.find(a.name);
      if (!go) return warn(a, fmt::format("click {}: no active object with that name", a.name));
      // An object with both components is clicked as a Button; its Toggle is not tried, even if
      // the button refuses.
      if (Button* b = go->getComponent<Button>()) {
        if (!b->click()) warn(a, fmt::format("click {}: the button is not interactable", a.name));
      } else if (Toggle* t = go->getComponent<Toggle>()) {
        if (!t->click()) warn(a, fmt::format("click {}: the toggle is not interactable", a.name));
      } else {
        warn(a, fmt::format("click {}: the object has no Button or Toggle", a.name));
      }
      return;
    }
    case Kind::Hold:
      return input.pressKey(a.key);
    case Kind::Release:
      return input.releaseKey(a.key);
    case Kind::ButtonDown:
      return input.pressButton(a.name);
    case Kind::ButtonUp:
      return input.releaseButton(a.name);
    case Kind::Back:
      return input.pressBack();
    case Kind::Touch:
      return input.beginTouch(a.fingerId, a.position);
    case Kind::Drag:
      if (!input.moveTouch(a.fingerId, a.position)) warn(a, fmt::format("drag {}: that finger is not down", a.fingerId));
      return;
    case Kind::Lift:
      if (!input.endTouch(a.fingerId)) warn(a, fmt::format("lift {}: that finger is not down", a.fingerId));
      return;
    case Kind::Tilt:
      return input.setAcceleration(a.tilt);
    case Kind::Quit:
      // Only a request: the loop in beginFrame() goes on to later actions that are due in the same
      // frame.
      return engine_.requestQuit();
  }
}

}  // namespace engine
