#pragma once
// Keeps each of `canvases` whole on screen. A canvas laid out for its
// reference resolution matches the screen's height; on a screen narrower
// than that (4:3, a phone held upright) it matches the width instead, so
// nothing laid out for the reference runs off the sides. Checked every
// frame, so a window that is resized follows.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Canvas.h"

class CanvasFit : public engine::Component {
public:
  std::vector<engine::Ref<engine::Canvas>> canvases;

  void onEnable() override;
  void update() override;

private:
  void fit();
};
