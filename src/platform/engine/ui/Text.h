#pragma once
// A UI label. The text may hold rich-text tags (<b>, <color=#ff0000>, ...)
// which the front end interprets; the model keeps the string as written.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/render/Color.h"

namespace engine {

class Text : public Component {
public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  std::string text;
  Color color = Color::black();
  int fontSize = 14;  ///< canvas units
  Alignment alignment = Alignment::UpperLeft;
  bool bold = false;
  bool richText = true;
  /// A dark outline round the letters, for a label drawn straight over the
  /// 3D scene with no panel behind it: it reads on a pale sky as on the road.
  bool outline = false;
  /// Labels let clicks through by default, so a caption over a button never
  /// steals its clicks.
  bool raycastTarget = false;
};

}  // namespace engine
