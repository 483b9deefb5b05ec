#pragma once
// The vehicle showroom of the menu scene, with its paint and decal shop: the
// lit turntable stage with the seven vehicles, the stats panels, the arrows,
// the lock panel and unlock control, the dialogues, the pickers and the
// select control, wired to a VehicleSelection_Handler.

class Menus_Script_Handler;

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

class UiBuilder;
struct VehicleMaterials;

/// Builds the showroom's canvas and stage, hidden, and hands them (and its
/// controller) to the menu controller `menu`. `coinBar` is the menu's coin
/// bar object, which the showroom shows again when the pickers close. The
/// models are painted with `materials`, which the paint shop repaints.
void buildShowroomScreen(engine::Scene& scene, UiBuilder& ui, Menus_Script_Handler& menu, engine::GameObject* coinBar,
                         const VehicleMaterials& materials);

}  // namespace scenes
