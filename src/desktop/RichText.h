#pragma once
// Splits a UI label's rich text into runs of one style. Tags: <b>..</b>,
// <i>..</i> (shown upright: the typeface has no italics here),
// <color=#rrggbb>, <color=#rrggbbaa> or <color=name>..</color>, and
// <size=N>..</size> in canvas units. A tag that is not one of these, or not
// closed properly, is shown as written, as the engine's labels do.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace desktop {

class RichText {
public:
  struct Run {
    std::string text;
    glm::vec4 color{1.0f};
    bool bold = false;
    float size = 14.0f;  ///< canvas units
    friend bool operator==(const Run&, const Run&) = default;
  };

  static std::vector<Run> parse(std::string_view text, glm::vec4 color, bool bold, float size);
  /// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name ("red", "orange", ...).
  static bool parseColor(std::string_view text, glm::vec4& out);
};

}  // namespace desktop
