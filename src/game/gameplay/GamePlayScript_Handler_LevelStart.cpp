// Level start: creation, the first frame, lighting, paint and decal, the
// opening cutscene, the vehicle's arrival and the countdown.

#include <random>

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstant.h"
#include "game/state/SoundManager_Script.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/engine/render/RenderSettings.h"

using engine::GameObject;

namespace {

// Bounds the saved vehicle index as well as the colour and decal tables below, which list seven
// entries each. Change them together: a larger count alone would let an index read past the end of
// a table.
constexpr int kVehicleCount = 7;
/// Devices with at most this much memory get the fast quality preset.
constexpr int kLowMemoryMB = 2048;
/// Each countdown picture stays this long, in real seconds: 4 x 1.2 = 4.8 s.
constexpr double kCountdownStep = 1.2;

/// The numbers of the levels a mode has ("1, 2"), for a message.
std::string levelNumbers(const std::vector<engine::Ref<engine::GameObject>>& levels) {
  std::string out;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // A slot may hold an empty handle, so an index is printed only where a level exists; the
    // separator depends on the text so far, not on i, which keeps a skipped first slot from
    // leaving a leading comma.
    if (levels[i]) out += (out.empty() ? "" : ", ") + std::to_string(i);
  }
  return out.empty() ? "none" : out;
}

}  // namespace

void GamePlayScript_Handler::awake() {
  gph = this;
  if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
    // The level's music sits under the engine at a fifth of the music volume
    // the player set: a player who turned the music off hears none here either.
    const float musicVolume = SoundManager_Script::storedVolume(engine().store(), "savedMusicVolume");
    sound->playMusic_Sound(sound->gpSound, 0.2f * musicVolume);
    // From here on the scene is heard through the main camera's listener.
    if (auto* listener = sound->gameObject().getComponent<engine::AudioListener>()) listener->setEnabled(false);
    sound->channel(SoundManager_Script::kMusicChannel).loop = true;
  }

  engine::Store& store = engine().store();
  selectedLevel_Prefs = store.getInt("Selected_level", 1);
  const int mode = GameConstant::selectedMode;
  if (mode == 0 || mode == 1) {
    CustomAnalytics::logDesignEvent("User_Started_" + std::to_string(selectedLevel_Prefs) +
                                    GameConstant::modeSuffix(mode));
  }

  spdlog::debug("Hide Banner and Log Screen Event Call Sent");
  AdsUtility::showBanner();
  AdsUtility::hideBigBanner();
  spdlog::debug("{}", selectedLevel_Prefs);

  engine().time().setTimeScale(1);
  store.setInt("ChartBoastPart", 1);

  // Pick the level. A saved level or mode the scene has no level for would
  // leave the run without a level to drive: go back to the menu instead.
  const std::vector<Object>* levels = mode == 0 ? &stuntLevels : mode == 1 ? &racingLevels : nullptr;
  const int n = selectedLevel_Prefs;
  if (!levels) {
    spdlog::error("Saved mode {} is neither 0 nor 1; going back to the menu", mode);
  } else if (GameObject* level = n >= 0 && n < static_cast<int>(levels->size()) ? (*levels)[static_cast<std::size_t>(n)].get()
                                                                                  : nullptr;
             !level) {
    // Level numbers need not start at 0 nor be contiguous: name the ones there are.
    spdlog::error("Saved level {} is not a level of mode {} (it has {}); going back to the menu", n, mode,
                  levelNumbers(*levels));
  } else {
    level->setActive(true);
    currentArchitecture = level->getComponent<LevelArchitechture>();
    if (!currentArchitecture) spdlog::error("Level {} of mode {} has no level description; going back to the menu", n, mode);
  }
  if (!currentArchitecture) {
    setupFailed_ = true;
    engine().loadScene(GameConstant::kMenuScene);
    return;
  }

  mainCamera->setActive(true);
  startSequence(loadScreenDisplay());
  LightingModified();

  const bool lowMemory = engine().device().systemMemoryMB() <= kLowMemoryMB;
  engine().service<engine::QualitySettings>().setQualityLevel(lowMemory ? 0 : 2);
  mainCamera->getComponent<engine::Camera>()->farClipPlane = lowMemory ? 600.0f : 800.0f;

  GameConstant::respawnCount = 1;
  GameConstant::nosCount = 0;
}

void GamePlayScript_Handler::start() {
  if (setupFailed_) return;
  int car = engine().store().getInt("selectedCar", 0);
  // Valid indices are 0 to 6, so a saved 7 falls back to 0. The check comes before vehicleNo is
  // set, since painting and spawning both take the index from there.
  if (car < 0 || car >= kVehicleCount) {
    spdlog::error("Saved vehicle {} is not one of 0..{}; driving vehicle 0", car, kVehicleCount - 1);
    car = 0;
  }
  GameConstant::vehicleNo = car;
  SetTexture();
  SetDecle();
  // Both branches lead to VehicleIntialize(): the cutscene calls it at its end unless it was
  // skipped, and a level without a cutscene gets it after one second.
  if (currentArchitecture->containsCutScene) {
    startSequence(currentArchitecture->cutSceneInitilized(*this));
  } else {
    invoke([this] { VehicleIntialize(); }, 1.0, "VehicleIntialize");
  }
  currentArchitecture->directional_light->setActive(true);
  startSequence(audioSchedular());
}

void GamePlayScript_Handler::LightingModified() {
  auto& render = engine().service<engine::RenderSettings>();
  const LevelArchitechture& level = *currentArchitecture;
  render.skybox = level.skyBox;
  render.fogColor = level.fog_Color;
  // The haze the far hills fade into, in the colour the sky fades to at the horizon.
  render.fog = level.fogDensity > 0.0f;
  render.fogDensity = level.fogDensity;
  render.cloudCover = level.cloudCover;
  render.ambientSkyColor = level.skycolor;
  render.ambientEquatorColor = level.equatorcolr;
  render.ambientGroundColor = level.groundcolor;
  if (level.isRain) mainCamera->transform().child(0).gameObject().setActive(true);
}

// Returns a pointer to this object's own list, or null for an index outside 0 to 6; callers test
// for null and then leave the material unchanged.
const std::vector<engine::Color>* GamePlayScript_Handler::colorsOf(int vehicle) const {
  const std::vector<engine::Color>* lists[] = {&Car1_Color, &Car2_Color, &Car3_Color, &Car4_Color,
                                               &Car5_Color, &Car6_Color, &Car7_Color};
  return vehicle >= 0 && vehicle < kVehicleCount ? lists[vehicle] : nullptr;
}

const std::vector<std::shared_ptr<engine::Texture>>* GamePlayScript_Handler::declesOf(int vehicle) const {
  const std::vector<std::shared_ptr<engine::Texture>>* lists[] = {&Car1_Decle, &Car2_Decle, &Car3_Decle, &Car4_Decle,
                                                                  &Car5_Decle, &Car6_Decle, &Car7_Decle};
  return vehicle >= 0 && vehicle < kVehicleCount ? lists[vehicle] : nullptr;
}

void GamePlayScript_Handler::SetTexture() {
  const int v = GameConstant::vehicleNo;
  const auto* colors = colorsOf(v);
  if (!colors || colors->empty()) return;
  // The colour the player chose for this vehicle, kept across restarts (not
  // the last one previewed in this run, for whichever vehicle).
  const int index = GameConstant::GetSelectedColor(v, static_cast<int>(colors->size()));
  CarMaterials.at(static_cast<std::size_t>(v))->color = colors->at(static_cast<std::size_t>(index));
  spdlog::info("Vehicle {} painted in colour {}", v, index);
}

void GamePlayScript_Handler::SetDecle() {
  const int v = GameConstant::vehicleNo;
  const auto* decles = declesOf(v);
  if (!decles || decles->empty()) return;
  const int index = GameConstant::GetSelectedDecle(v, static_cast<int>(decles->size()));
  Car_Decle_Materials.at(static_cast<std::size_t>(v))->mainTexture = decles->at(static_cast<std::size_t>(index));
  spdlog::info("Vehicle {} wears decal {}", v, index);
}

void GamePlayScript_Handler::Set_RandomTexture() {
  static std::mt19937 random{std::random_device{}()};
  // Both ends are included, so k is 0, 1 or 2 and the vehicle needs at least three colours.
  // Color_No is not updated, so a later SetTexture() brings the selected paint back.
  const int k = std::uniform_int_distribution<int>(0, 2)(random);
  const int v = GameConstant::vehicleNo;
  const auto* colors = colorsOf(v);
  if (!colors) return;
  CarMaterials.at(static_cast<std::size_t>(v))->color = colors->at(static_cast<std::size_t>(k));
}

void GamePlayScript_Handler::VehicleIntialize() {
  skipbutton->setActive(false);
  // The offer comes once a run: a later call (the one-second delay after an
  // early skip, the end of an opening) finds it answered and shows nothing.
  if (!countdownStarted_) {
    WatchVideoDialogue_Nos->setActive(true);
    spdlog::info("Nitrous offer shown");
  }
  if (!spawnonce) {
    VehicleMenu::VM->SpawnVehicle(GameConstant::vehicleNo);
    spawnonce = true;
  }
}

void GamePlayScript_Handler::SkipButton_NosDuialgue() {
  if (countdownStarted_ || runDecided()) {
    spdlog::info("Nitrous skip ignored: the offer is answered");
    return;
  }
  answerNosOffer();
}

void GamePlayScript_Handler::answerNosOffer() {
  WatchVideoDialogue_Nos->setActive(false);
  countdownStarted_ = true;
  startSequence(ReadyOneTwoThreeGo());
}

void GamePlayScript_Handler::SkipButtonClicked() {
  // The cutscene sequence reads this flag after its waits and then leaves out its own
  // VehicleIntialize() call, because the skip makes that call itself.
  isCutSceneSkipped = true;
  VehicleIntialize();
  // The skip control shows for the first second of a level with no opening
  // too; there is no cutscene to stop then.
  if (currentArchitecture->cutscene) currentArchitecture->cutscene->setActive(false);
  gp_4->setActive(false);
  skipbutton->setActive(false);
}

engine::Sequence GamePlayScript_Handler::loadScreenDisplay() {
  loadingScreenObject->setActive(true);
  co_await engine::WaitForSeconds{2};
  loadingScreenObject->setActive(false);
}

engine::Sequence GamePlayScript_Handler::audioSchedular() {
  auto* listener = mainCamera->getComponent<engine::AudioListener>();
  engine::Ref<engine::AudioListener> ref(listener);
  // awake() turns off the sound manager's listener, so holding this one off as well mutes the
  // first second of the level.
  ref->setEnabled(false);
  co_await engine::WaitForSeconds{1};
  ref->setEnabled(true);
}

engine::Sequence GamePlayScript_Handler::ReadyOneTwoThreeGo() {
  auto showPicture = [this](std::size_t i) {
    ready->sprite = countDown.at(i);
    ready->setNativeSize();
  };

  spdlog::info("Countdown started");
  gp_4->setActive(false);
  mainCamera_Air->setActive(true);
  auto* airCamera = mainCamera_Air->getComponent<carcam::CarCamera>();
  airCamera->target = VehicleMenu::VM->vp->transform();
  // "The scene's car camera" is the first one found; both cameras carry one.
  carcam::CarCamera* sceneCamera = carcam::findFirstCarCamera(engine());
  if (sceneCamera) sceneCamera->setMode(carcam::CarCamera::kCinematic);
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->CountDownEffect();
  showPicture(0);
  ready->gameObject().setActive(true);
  co_await engine::WaitForSecondsRealtime{kCountdownStep};

  showPicture(1);
  co_await engine::WaitForSecondsRealtime{kCountdownStep};

  showPicture(2);
  if (sceneCamera = carcam::findFirstCarCamera(engine()); sceneCamera) sceneCamera->setMode(carcam::CarCamera::kChase);
  co_await engine::WaitForSecondsRealtime{kCountdownStep};

  showPicture(3);
  co_await engine::WaitForSecondsRealtime{kCountdownStep};

  ready->gameObject().setActive(false);
  controls->setActive(true);
  gp_1->setActive(true);
  gp_3->setActive(true);
  mainCamera_Air->setActive(false);
  spdlog::info("Countdown over: controls shown");
  // The clock runs from the moment the player can drive, not through the
  // opening, the nitrous offer or the countdown; a run that already ended
  // keeps it stopped.
  if (!level_complete_or_fail_event) {
    IsGameStarted = true;
    // The run's score starts with its clock: the car dropping onto the road at its spawn scores nothing.
    if (VehicleMenu* vm = VehicleMenu::VM.get()) vm->resetStuntScore();
    spdlog::info("Clock started at {} ({:.1f} s)", ToMinuteSeconds(totalTime), totalTime);
  }
}
