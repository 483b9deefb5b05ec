/*
 * Turns a label's tagged text into runs of uniform style, and reads the colour notations its tags
 * use. The parser scans once from left to right, gathering plain characters in a buffer under the
 * current style. An opening tag saves that style on a stack and alters it; the matching closing
 * tag restores it. Text is flushed into a run before each style change, and whatever is not a
 * valid tag stays in the text.
 */
#include "desktop/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace desktop {
namespace {

struct Named {
  const char* name;
  glm::vec4 color;
};
constexpr std::array<Named, 16> kNames{{
    {"red", {1, 0, 0, 1}}, {"green", {0, 0.5f, 0, 1}}, {"lime", {0, 1, 0, 1}}, {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}, {"yellow", {1, 1, 0, 1}}, {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
}};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Style {
  glm::vec4 color;
  bool bold;
  float size;
};

enum class TagKind { Bold, Italic, Color, Size };

}  // namespace

// Leaves out untouched when it returns false, so callers must check the result.
bool RichText::parseColor(std::string_view t, glm::vec4& out) {
  if (!t.empty() && t.front() == '"' && t.size() >= 2 && t.back() == '"') t = t.substr(1, t.size() - 2);
  if (t.empty()) return false;
  if (t.front() != '#') {
    for (const Named& n : kNames) {
      if (t.size() != std::char_traits<char>::length(n.name)) continue;
      bool same = true;
      for (std::size_t i = 0; i < t.size(); ++i) {
        // Only the input is lowered, so the names in the table must be lower case.
        same = same && std::tolower(static_cast<unsigned char>(t[i])) == n.name[i];
      }
      if (same) {
        out = n.color;
        return true;
      }
    }
    return false;
  }
  t.remove_prefix(1);
  std::array<int, 8> d{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    // The length test comes first: a ninth digit is refused before it could be written past the
    // array.
    if (i >= d.size() || (d[i] = hexDigit(t[i])) < 0) return false;
  }
  if (t.size() == 3) {
    // One digit spans 0..15, so "#f80" gives 1, 0.533 and 0.
    out = {d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, 1.0f};
    return true;
  }
  if (t.size() != 6 && t.size() != 8) return false;
  // Joins two digits into 0..255: "80" is 8 * 16 + 0 = 128, or 0.502.
  auto byte = [&](int i) { return static_cast<float>(d[static_cast<std::size_t>(i)] * 16 + d[static_cast<std::size_t>(i) + 1]) / 255.0f; };
  out = {byte(0), byte(2), byte(4), t.size() == 8 ? byte(6) : 1.0f};
  return true;
}

std::vector<RichText::Run> RichText::parse(std::string_view text, glm::vec4 color, bool bold, float size) {
  std::vector<Run> runs;
  std::vector<std::pair<TagKind, Style>> stack;  // the style to go back to when the tag closes
  Style now{color, bold, size};
  std::string pending;

  auto flush = [&] {
    if (pending.empty()) return;
    // Neighbouring runs of equal style are merged: "a<i>b</i>c" yields the single run "abc", as
    // italics change nothing in the style.
    if (!runs.empty() && runs.back().color == now.color && runs.back().bold == now.bold && runs.back().size == now.size) {
      runs.back().text += pending;
    } else {
      runs.push_back({pending, now.color, now.bold, now.size});
    }
    pending.clear();
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      pending += text[i++];
      continue;
    }
    const std::size_t close = text.find('>', i);
    if (close == std::string_view::npos) {
      pending += text.substr(i);
      break;
    }
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    bool handled = false;
    if (!tag.empty() && tag.front() == '/') {
      const std::string_view name = tag.substr(1);
      const TagKind kind = name == "b" ? TagKind::Bold : name == "i" ? TagKind::Italic
                         : name == "color" ? TagKind::Color : TagKind::Size;
      // The name is tested again because unknown names were given the kind Size above. Only the
      // innermost open tag can be closed, so crossed tags stay visible.
      if ((name == "b" || name == "i" || name == "color" || name == "size") && !stack.empty() && stack.back().first == kind) {
        flush();
        now = stack.back().second;
        stack.pop_back();
        handled = true;
      }
    } else if (tag == "b" || tag == "i") {
      flush();
      // Italics are pushed as well, or their closing tag would find no partner.
      stack.emplace_back(tag == "b" ? TagKind::Bold : TagKind::Italic, now);
      if (tag == "b") now.bold = true;
      handled = true;
    } else if (tag.starts_with("color=")) {
      glm::vec4 c;
      if (parseColor(tag.substr(6), c)) {
        flush();
        stack.emplace_back(TagKind::Color, now);
        // The label's own alpha still applies: 0.5 on the label and 0.5 in the tag give 0.25.
        now.color = glm::vec4(glm::vec3(c), c.a * color.a);
        handled = true;
      }
    } else if (tag.starts_with("size=")) {
      const std::string_view number = tag.substr(5);
      float value = 0;
      const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
      // The whole text must be a number, so "12px" is refused.
      if (ec == std::errc() && end == number.data() + number.size() && value > 0 && value < 1000) {
        flush();
        stack.emplace_back(TagKind::Size, now);
        now.size = value;
        handled = true;
      }
    }
    if (handled) {
      i = close + 1;
    } else {
      // Only the bracket is consumed, so a real tag further on is still found: in "<foo<b>" the
      // <b> takes effect.
      pending += '<';
      ++i;
    }
  }
  flush();
  return runs;
}

}  // namespace desktop
