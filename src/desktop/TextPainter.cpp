/*
 * Measures and draws plain or rich text with ImGui fonts, wrapped and aligned in a rectangle. Both
 * public methods turn the text into styled runs, which layout() cuts into words, spaces and line
 * breaks and gathers into lines with a width and a height. Measuring adds those sizes up, while
 * drawing uses them to place the block, then each line, then each piece from left to right. The
 * lines refer back to the runs, so the runs must stay alive and unchanged until the lines are done
 * with.
 */
#include "desktop/TextPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <imgui.h>

#include "desktop/FontSet.h"
#include "desktop/RichText.h"

namespace desktop {
namespace {

struct Piece {
  std::string_view text;  ///< a word, a run of spaces, or "\n"
  const RichText::Run* run;
  ImFont* font;
  float pixels;
  float width;
};

struct Line {
  std::vector<Piece> pieces;
  float width = 0.0f;
  // The largest pixel size met on the line, used as the distance to the next one.
  float height = 0.0f;
};

ImU32 pack(glm::vec4 c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

std::vector<Line> layout(const FontSet& fonts, const std::vector<RichText::Run>& runs, float scale, float maxWidth) {
  // Starts with one line, so lines.back() is valid from the first piece on; without runs the
  // result is a single line of zero size.
  std::vector<Line> lines(1);
  for (const RichText::Run& run : runs) {
    const float pixels = std::max(run.size * scale, 1.0f);
    ImFont* font = fonts.pick(pixels, run.bold);
    std::string_view rest = run.text;
    while (!rest.empty()) {
      std::size_t n;
      if (rest.front() == '\n') {
        n = 1;
      } else if (rest.front() == ' ') {
        n = rest.find_first_not_of(' ');
      } else {
        n = rest.find_first_of(" \n");
      }
      // Nothing found means that the piece reaches to the end of the run.
      if (n == std::string_view::npos) n = rest.size();
      const std::string_view word = rest.substr(0, n);
      rest.remove_prefix(n);
      Line* line = &lines.back();
      line->height = std::max(line->height, pixels);
      if (word == "\n") {
        lines.emplace_back();
        // The new line takes the size of the break itself, so an empty line between two breaks
        // keeps its height.
        lines.back().height = pixels;
        continue;
      }
      const float w = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, word.data(), word.data() + word.size()).x;
      const bool space = word.front() == ' ';
      // A word too wide for the limit still goes on an empty line rather than wrapping forever.
      // The half pixel absorbs rounding: at a limit of 100 with 60 used, a word of 40 fits and one
      // of 41 wraps.
      if (!space && line->width > 0.0f && line->width + w > maxWidth + 0.5f) {
        // Wrap, dropping the spaces that ended the line.
        while (!line->pieces.empty() && line->pieces.back().text.front() == ' ') {
          line->width -= line->pieces.back().width;
          line->pieces.pop_back();
        }
        lines.emplace_back();
        line = &lines.back();
        line->height = pixels;
      }
      // Also applies after an explicit break; only the first line keeps its leading spaces.
      if (space && line->pieces.empty() && lines.size() > 1) continue;  // no spaces at the start of a wrapped line
      line->pieces.push_back({word, &run, font, pixels, w});
      line->width += w;
    }
  }
  return lines;
}

}  // namespace

glm::vec2 TextPainter::measure(std::string_view text, const Style& style) const {
  const auto runs = style.rich ? RichText::parse(text, style.color, style.bold, style.size)
                               : std::vector<RichText::Run>{{std::string(text), style.color, style.bold, style.size}};
  // No width limit, so only explicit breaks start a new line, whatever style.wrap says.
  const auto lines = layout(fonts_, runs, style.scale, FLT_MAX);
  glm::vec2 size(0.0f);
  for (const Line& l : lines) {
    size.x = std::max(size.x, l.width);
    size.y += l.height;
  }
  return size;
}

void TextPainter::draw(ImDrawList& list, std::string_view text, glm::vec2 min, glm::vec2 max, const Style& style) const {
  if (text.empty()) return;
  const auto runs = style.rich ? RichText::parse(text, style.color, style.bold, style.size)
                               : std::vector<RichText::Run>{{std::string(text), style.color, style.bold, style.size}};
  // An inverted rectangle counts as zero width, which puts each word on its own line when
  // wrapping.
  const float width = std::max(max.x - min.x, 0.0f);
  const auto lines = layout(fonts_, runs, style.scale, style.wrap ? width : FLT_MAX);
  float blockHeight = 0.0f;
  for (const Line& l : lines) blockHeight += l.height;

  using A = engine::Text::Alignment;
  const int column = (style.alignment == A::UpperLeft || style.alignment == A::MiddleLeft || style.alignment == A::LowerLeft) ? 0
                     : (style.alignment == A::UpperRight || style.alignment == A::MiddleRight || style.alignment == A::LowerRight) ? 2
                                                                                                                                 : 1;
  const int row = (style.alignment == A::UpperLeft || style.alignment == A::UpperCenter || style.alignment == A::UpperRight) ? 0
                  : (style.alignment == A::LowerLeft || style.alignment == A::LowerCenter || style.alignment == A::LowerRight) ? 2
                                                                                                                             : 1;
  // A centred block that is taller than the rectangle sticks out equally at top and bottom.
  float y = row == 0 ? min.y : row == 2 ? max.y - blockHeight : (min.y + max.y - blockHeight) * 0.5f;

  for (const Line& line : lines) {
    float x = column == 0 ? min.x : column == 2 ? max.x - line.width : (min.x + max.x - line.width) * 0.5f;
    for (const Piece& p : line.pieces) {
      // Spaces draw nothing but still advance x below.
      if (p.text.front() != ' ') {
        // Pieces of a smaller size sit on the line's baseline.
        const ImVec2 at(std::round(x), std::round(y + (line.height - p.pixels) * 0.8f));
        const char* b = p.text.data();
        const char* e = b + p.text.size();
        // Outline and shadow are scaled by the run's alpha, so they fade with the text.
        const float alpha = p.run->color.a;
        if (style.outline > 0.0f) {
          const ImU32 oc = pack(glm::vec4(glm::vec3(style.outlineColor), style.outlineColor.a * alpha));
          const float o = style.outline;
          // Eight shifted copies form the outline; 0.7 is about 1/√2, which keeps the diagonal
          // ones at the same distance.
          for (const ImVec2 d : {ImVec2(-o, 0), ImVec2(o, 0), ImVec2(0, -o), ImVec2(0, o), ImVec2(-o * 0.7f, -o * 0.7f),
                                 ImVec2(o * 0.7f, -o * 0.7f), ImVec2(-o * 0.7f, o * 0.7f), ImVec2(o * 0.7f, o * 0.7f)}) {
            list.AddText(p.font, p.pixels, ImVec2(at.x + d.x, at.y + d.y), oc, b, e);
          }
        }
        if (style.shadow > 0.0f) {
          list.AddText(p.font, p.pixels, ImVec2(at.x + style.shadow, at.y + style.shadow), pack({0, 0, 0, 0.45f * alpha}), b, e);
        }
        // Last, so that the letters cover their outline and shadow.
        list.AddText(p.font, p.pixels, at, pack(p.run->color), b, e);
      }
      // Adds the unrounded width, so the rounding of each piece doesn't build up along the line.
      x += p.width;
    }
    y += line.height;
  }
}

}  // namespace desktop
