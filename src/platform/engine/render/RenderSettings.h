#pragma once
// Scene-wide look the renderer reads: sky box and its clouds, fog and the three ambient
// colours (sky above, equator at the horizon, ground below). Scene builders
// and level loading set it; it is not reset between scenes.

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/render/Material.h"

namespace engine {

class RenderSettings final : public EngineService {
public:
  explicit RenderSettings(Engine&) {}

  /// Material whose colour and texture (offset scrolls it) fill the sky; null
  /// clears to the active camera's background colour.
  std::shared_ptr<Material> skybox;
  bool fog = false;
  Color fogColor = Color::gray();
  float fogDensity = 0.01f;  ///< exponential-squared fog, per metre
  /// Of the sky box's dome, 0 clear .. 1 overcast; the clouds drift with the time.
  float cloudCover = 0.0f;
  Color ambientSkyColor = Color::rgb8(54, 58, 66);
  Color ambientEquatorColor = Color::rgb8(29, 32, 34);
  Color ambientGroundColor = Color::rgb8(12, 11, 9);
};

}  // namespace engine
