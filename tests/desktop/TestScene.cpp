/*
 * Assembles a small, fixed driving scene from a level file so that front-end tests can draw, hear
 * and click something without running the game's own scenes. A level is loaded first and then
 * passed to the builder, which writes the lighting into the engine's shared render settings and
 * adds objects to whatever scene is active, without clearing it. Track pieces come from the level,
 * while the car, camera, sounds and canvas are set by hand, the camera being placed from the car's
 * position. The returned handles point at objects the scene owns, so they must not be used after
 * it is gone.
 */
#include "desktop/TestScene.h"

#include <memory>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scenes/levels/LevelLoader.h"

namespace desktop_testing {
namespace {

engine::Color color(glm::vec4 c) { return {c.r, c.g, c.b, c.a}; }

// With no pattern the material has no texture and repeats is ignored. Otherwise the texture itself
// is only white and light grey, and the tint is kept in the material's colour.
std::shared_ptr<engine::Material> material(engine::Color c, const std::string& pattern = {}, glm::vec2 repeats = {1, 1}) {
  auto m = std::make_shared<engine::Material>();
  m->color = c;
  if (!pattern.empty()) {
    m->mainTexture = std::make_shared<engine::Texture>();
    m->mainTexture->pattern = pattern;
    m->mainTexture->colorA = engine::Color::white();
    m->mainTexture->colorB = engine::Color(0.7f, 0.7f, 0.7f);
    m->mainTextureScale = repeats;
  }
  return m;
}

// The size goes into the mesh and not the transform's scale, so children of a solid would not be
// stretched by it. Without a parent the object is created at the scene's root. The reference
// returned lets the caller position it.
engine::GameObject& solid(engine::Scene& scene, const std::string& name, engine::Mesh::Kind kind, glm::vec3 size,
                          std::shared_ptr<engine::Material> m, engine::GameObject* parent = nullptr) {
  engine::GameObject& go = scene.createObject(name, parent ? &parent->transform() : nullptr);
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = {kind, size};
  r.material = std::move(m);
  return go;
}

engine::RectTransform& place(engine::GameObject& go, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  auto& rt = go.addComponent<engine::RectTransform>();
  rt.setAnchors(anchor);
  // Using the anchor as the pivot too means the offset runs between the same corner of the element
  // and of its parent. The title, anchored at {0, 1} with offset {30, -20}, therefore sits 30 in
  // from the left and 20 down from the top, whatever its size.
  rt.pivot = anchor;
  rt.sizeDelta = size;
  rt.anchoredPosition = offset;
  return rt;
}

std::shared_ptr<engine::Sprite> sprite(const std::string& kind) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = kind;
  s->kind = kind;
  return s;
}

}  // namespace

scenes::LevelData firstLevel() {
  const auto result = scenes::LevelLoader::loadFile(scenes::LevelLoader::defaultFolder() / "mode0_level1.json");
  // Throwing with the loader's message makes a missing or broken level file fail the test with its
  // cause, instead of dereferencing an empty result.
  if (!result.level) throw std::runtime_error("level file: " + result.error);
  return *result.level;
}

TestScene buildTestScene(engine::Engine& engine, const scenes::LevelData& level, bool ui) {
  engine::Scene& scene = engine.activeScene();
  TestScene out;
  const scenes::LevelLighting& light = level.lighting;

  auto& settings = engine.service<engine::RenderSettings>();
  settings.ambientSkyColor = color(light.sky);
  settings.ambientEquatorColor = color(light.equator);
  settings.ambientGroundColor = color(light.ground);
  settings.fog = true;
  settings.fogColor = color(light.fog);
  settings.fogDensity = 0.004f;
  settings.skybox = std::make_shared<engine::Material>();
  settings.skybox->mainTexture = std::make_shared<engine::Texture>();
  settings.skybox->mainTexture->pattern = "gradient";
  settings.skybox->mainTexture->width = 4;
  settings.skybox->mainTexture->height = 128;
  // The gradient runs from the horizon colour to the zenith colour. OffscreenRenderTest.cpp
  // accepts a sky pixel only if it lies near the line between these two, so both must come from
  // the level.
  settings.skybox->mainTexture->colorA = color(light.skyHorizon);
  settings.skybox->mainTexture->colorB = color(light.skyTop);

  engine::GameObject& sun = scene.createObject("Sun");
  // The look-at needs a unit vector, hence the normalising. The level's direction must not be zero
  // or exactly vertical, because the fixed up vector then gives no sideways axis to build the
  // rotation from.
  sun.transform().setRotation(glm::quatLookAtLH(glm::normalize(light.sunDirection), glm::vec3(0, 1, 0)));
  auto& l = sun.addComponent<engine::Light>();
  l.color = color(light.sunColor);
  l.intensity = light.sunIntensity;
  l.castShadows = true;

  for (std::size_t i = 0; i < level.pieces.size(); ++i) {
    const scenes::TrackPiece& p = level.pieces[i];
    engine::Mesh::Kind kind = engine::Mesh::Kind::Box;
    switch (p.shape) {
      case scenes::PieceShape::Box: kind = engine::Mesh::Kind::Box; break;
      case scenes::PieceShape::Ramp: kind = engine::Mesh::Kind::RampWedge; break;
      case scenes::PieceShape::Cylinder: kind = engine::Mesh::Kind::Cylinder; break;
      case scenes::PieceShape::Sphere: kind = engine::Mesh::Kind::Sphere; break;
      case scenes::PieceShape::Plane: kind = engine::Mesh::Kind::Plane; break;
    }
    // Repeats follow the piece's size so the pattern keeps about the same scale on large and small
    // pieces: one repeat per 8 units on planes and per 6 on other shapes. A box of 12 x 3 x 60
    // gets 2 by 10. The larger of width and height is used so that a thin, tall wall isn't left
    // with a fraction of a repeat.
    const glm::vec2 repeats = kind == engine::Mesh::Kind::Plane ? glm::vec2(p.size.x, p.size.z) / 8.0f
                                                                 : glm::vec2(std::max(p.size.x, p.size.y) / 6.0f, p.size.z / 6.0f);
    engine::GameObject& go = solid(scene, "Piece" + std::to_string(i), kind, p.size, material(color(p.color), p.texture, repeats));
    go.transform().setPosition(p.place.position);
    go.transform().setEulerAngles(p.place.rotation);
  }

  // The car: body, cabin and four wheels turned a little, at the start.
  engine::GameObject& car = scene.createObject("Car");
  // Only the position is taken from the start point, raised by 0.1 and moved 6 along z. The car
  // keeps its default rotation and so faces +z, which the camera offsets below depend on.
  car.transform().setPosition(level.startPoint.position + glm::vec3(0.0f, 0.1f, 6.0f));
  out.car = &car;
  auto paint = material(engine::Color::rgb8(220, 40, 45));
  solid(scene, "Body", engine::Mesh::Kind::Box, {1.9f, 0.55f, 4.2f}, paint, &car).transform().setLocalPosition({0, 0.55f, 0});
  solid(scene, "Cabin", engine::Mesh::Kind::Box, {1.6f, 0.5f, 2.0f}, material(engine::Color::rgb8(40, 50, 70)), &car)
      .transform()
      .setLocalPosition({0, 1.05f, -0.3f});
  auto tyre = material(engine::Color::rgb8(30, 30, 34));
  for (float x : {-0.95f, 0.95f}) {
    for (float z : {-1.35f, 1.35f}) {
      engine::GameObject& w = solid(scene, "Wheel", engine::Mesh::Kind::Wheel, {0.32f, 0.74f, 0.74f}, tyre, &car);
      // The height of 0.37 is half the wheel's 0.74, so its lowest point is level with the car's
      // origin.
      w.transform().setLocalPosition({x, 0.37f, z});
      // All four wheels are rolled by 35 degrees, but only the front pair, at positive z, is also
      // steered by 18.
      w.transform().setLocalEulerAngles({35.0f, z > 0 ? 18.0f : 0.0f, 0.0f});
    }
  }
  engine::GameObject& flame = scene.createObject("BoostFlame", &car.transform());
  // The body is 4.2 long, so its rear is at z = -2.1 and the flame starts just behind it. The half
  // turn on the next line points it backwards.
  flame.transform().setLocalPosition({0, 0.45f, -2.2f});
  flame.transform().setLocalEulerAngles({0, 180, 0});
  auto& ps = flame.addComponent<engine::ParticleSystem>();
  ps.kind = "boost";
  // At 120 a second and 0.35 s of life, about 42 particles are alive once the flame is steady.
  ps.emissionRate = 120;
  ps.startSize = 0.45f;
  ps.startLifetime = 0.35f;
  ps.startSpeed = 7;

  engine::GameObject& camera = scene.createObject("Camera");
  // The offsets are in world axes and are read once, so the car must already be in place. The
  // camera is not the car's child and won't follow if a test moves it.
  const glm::vec3 eye = car.transform().position() + glm::vec3(-3.5f, 3.2f, -8.0f);
  const glm::vec3 target = car.transform().position() + glm::vec3(0.0f, 1.2f, 4.0f);
  camera.transform().setPosition(eye);
  camera.transform().setRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
  auto& cam = camera.addComponent<engine::Camera>();
  cam.fieldOfView = 60;
  cam.farClipPlane = 800;
  camera.addComponent<engine::AudioListener>();
  out.camera = &camera;

  // Sound: the engine's hum on the car, music on the camera.
  auto& hum = car.addComponent<engine::AudioSource>();
  // The sample list is left empty, so SoundBank synthesises the sound from the clip's name and
  // length; the music below works the same way.
  hum.clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"engine_hum", 1.0f, {}});
  hum.loop = true;
  hum.pitch = 1.4f;
  hum.volume = 0.6f;
  auto& music = camera.addComponent<engine::AudioSource>();
  music.clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"GameplayMusic", 16.0f, {}});
  music.loop = true;
  music.volume = 0.5f;

  // Without the canvas, playButton stays null, while the click counter still exists and reads
  // zero.
  if (!ui) return out;
  engine::GameObject& canvasObject = scene.createObject("Canvas");
  canvasObject.addComponent<engine::Canvas>();

  engine::GameObject& title = scene.createObject("Title", &canvasObject.transform());
  place(title, {0, 1}, {520, 60}, {30, -20});
  auto& titleText = title.addComponent<engine::Text>();
  titleText.text = "<b>" + level.name + "</b>  <color=#ffd040>Level 1</color>";
  titleText.fontSize = 38;
  titleText.color = engine::Color::white();

  engine::GameObject& play = scene.createObject("PlayButton", &canvasObject.transform());
  place(play, {1, 0}, {240, 80}, {-40, 40});
  auto& playImage = play.addComponent<engine::Image>();
  playImage.sprite = sprite("button");
  playImage.color = engine::Color::rgb8(60, 185, 95);
  auto& button = play.addComponent<engine::Button>();
  // The lambda holds its own shared pointer to the counter, so clicks reach the same number the
  // caller sees through the returned TestScene, and the counter outlives either one.
  button.onClick.push_back([clicks = out.playClicks] { ++*clicks; });
  engine::GameObject& caption = scene.createObject("Caption", &play.transform());
  // Filling the button's rectangle lets the centred text follow the button's size.
  caption.addComponent<engine::RectTransform>().stretchToParent();
  auto& captionText = caption.addComponent<engine::Text>();
  captionText.text = "PLAY";
  captionText.fontSize = 34;
  captionText.bold = true;
  captionText.color = engine::Color::white();
  captionText.alignment = engine::Text::Alignment::MiddleCenter;
  out.playButton = &play;

  engine::GameObject& locked = scene.createObject("ShopButton", &canvasObject.transform());
  // The play button covers 40 to 280 units from the right edge and this one 300 to 540, leaving a
  // gap of 20.
  place(locked, {1, 0}, {240, 80}, {-300, 40});
  auto& lockedImage = locked.addComponent<engine::Image>();
  lockedImage.sprite = sprite("button");
  lockedImage.color = engine::Color::rgb8(45, 130, 235);
  // A button that can't be pressed gives tests the disabled state next to the working one.
  locked.addComponent<engine::Button>().interactable = false;

  engine::GameObject& pause = scene.createObject("PauseButton", &canvasObject.transform());
  place(pause, {0, 0}, {80, 80}, {30, 30});
  pause.addComponent<engine::Image>().sprite = sprite("icon-pause");
  pause.getComponent<engine::Image>()->color = engine::Color::rgb8(22, 27, 38, 235);
  pause.addComponent<engine::Button>();

  engine::GameObject& star = scene.createObject("Star", &canvasObject.transform());
  place(star, {1, 1}, {90, 90}, {-30, -20});
  star.addComponent<engine::Image>().sprite = sprite("star");

  engine::GameObject& count = scene.createObject("Countdown", &canvasObject.transform());
  place(count, {0.5f, 0.5f}, {220, 220}, {0, 60});
  count.addComponent<engine::Image>().sprite = sprite("countdown-3");
  return out;
}

}  // namespace desktop_testing
