#pragma once
// The showroom's own light and air: while its object is shown, the scene's
// sky box, fog and ambient colours give way to the studio's, and they come
// back as they were when it is hidden. Render settings are shared by the
// whole scene, so the menu's backdrop gets its look back on leaving.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/render/Material.h"

class ShowroomStudio : public engine::Component {
public:
  /// Null clears to the showroom camera's background colour.
  std::shared_ptr<engine::Material> skybox;
  engine::Color ambientSkyColor = engine::Color::rgb8(120, 126, 150);
  engine::Color ambientEquatorColor = engine::Color::rgb8(70, 72, 86);
  engine::Color ambientGroundColor = engine::Color::rgb8(30, 28, 34);

  void onEnable() override;
  void onDisable() override;

private:
  struct Look {
    std::shared_ptr<engine::Material> skybox;
    bool fog = false;
    engine::Color sky, equator, ground;
    float clouds = 0.0f;
  };
  Look saved_;
  bool applied_ = false;
};
