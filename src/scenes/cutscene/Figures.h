#pragma once
// The people and things of the cutscenes, made of simple solids: jointed
// figures (hips, legs with knees, arms with elbows, torso, head and hair)
// whose legacy animation plays "Walk", "Idle", "CellPhone", "EnteringCar",
// "Sit" and "Wave", a phone, a parked car and a coin.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Color.h"

namespace engine {
class Scene;
}

namespace scenes {

struct FigureLook {
  engine::Color skin = engine::Color::rgb8(224, 172, 130);
  engine::Color shirt = engine::Color::rgb8(40, 90, 170);
  engine::Color trousers = engine::Color::rgb8(40, 40, 50);
  engine::Color hair = engine::Color::rgb8(50, 35, 25);
  bool female = false;  ///< long hair and a skirt
  bool cap = false;     ///< a driver's cap
};

struct Figure {
  engine::GameObject* root = nullptr;       ///< stands on the ground at its origin, facing +z
  engine::Animation* animator = nullptr;    ///< on the body; the joints follow it
  engine::GameObject* rightHand = nullptr;  ///< where a held thing goes
};

/// A figure whose animator starts playing `firstClip` (or nothing when empty).
Figure buildFigure(engine::Scene& scene, engine::GameObject* parent, const std::string& name, const FigureLook& look,
                   const std::string& firstClip = "Idle");

/// A phone held upright, screen lit, about 15 cm tall.
engine::GameObject& buildPhone(engine::Scene& scene, engine::GameObject& parent);

/// A parked car, about 4.2 m long, facing +z, wheels on the ground at its origin.
engine::GameObject& buildParkedCar(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                                   engine::Color paint);

/// A gold coin standing on its edge, spinning.
engine::GameObject& buildSpinningCoin(engine::Scene& scene, engine::GameObject& parent, float diameter);

}  // namespace scenes
