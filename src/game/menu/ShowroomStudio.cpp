/*
 * Enabling saves the shared render settings and writes the studio's over them; disabling writes
 * the saved ones back.
 */
#include "game/menu/ShowroomStudio.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/RenderSettings.h"

void ShowroomStudio::onEnable() {
  auto& render = engine().service<engine::RenderSettings>();
  // Values go in the order Look declares its fields, and before the writes below, or the studio's
  // own look would be restored.
  saved_ = {render.skybox, render.fog, render.ambientSkyColor, render.ambientEquatorColor, render.ambientGroundColor, render.cloudCover};
  applied_ = true;
  render.skybox = skybox;
  render.fog = false;
  render.cloudCover = 0.0f;  // an indoor studio
  render.ambientSkyColor = ambientSkyColor;
  render.ambientEquatorColor = ambientEquatorColor;
  render.ambientGroundColor = ambientGroundColor;
}

void ShowroomStudio::onDisable() {
  // With nothing saved, the defaults in saved_ would overwrite the scene's look.
  if (!applied_) return;
  applied_ = false;
  auto& render = engine().service<engine::RenderSettings>();
  render.skybox = saved_.skybox;
  render.fog = saved_.fog;
  render.cloudCover = saved_.clouds;
  render.ambientSkyColor = saved_.sky;
  render.ambientEquatorColor = saved_.equator;
  render.ambientGroundColor = saved_.ground;
}
