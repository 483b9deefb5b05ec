#include <memory>
#include <string>

#include "game/menu/SplashVideo.h"
#include "game/services/BigBannerAd.h"
#include "game/state/MyStoreHandler.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Scene.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "scenes/SceneBuilders.h"
#include "scenes/StorePrices.h"

namespace scenes {
namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

/// A clip asset; the desktop front end synthesises its samples from the name.
Clip clip(std::string name, float seconds) {
  return std::make_shared<const engine::AudioClip>(engine::AudioClip{std::move(name), seconds, {}});
}

/// The sound manager's object: the listener, then its four channels by child
/// index (0 music, 1 unused, 2 effects, 3 result jingles).
void buildSoundManager(engine::Scene& scene) {
  engine::GameObject& root = scene.createObject("SoundManager");
  root.addComponent<engine::AudioListener>();
  for (const char* name : {"MusicChannel", "SpareChannel", "EffectsChannel", "ResultChannel"}) {
    auto& source = scene.createObject(name, root).addComponent<engine::AudioSource>();
    source.playOnAwake = false;  // nothing plays until a scene asks
  }
  root.transform().child(SoundManager_Script::kMusicChannel).gameObject().getComponent<engine::AudioSource>()->loop = true;

  auto& sound = root.addComponent<SoundManager_Script>();
  // Music loops seamlessly at its length: a whole number of bars.
  sound.mmSound = clip("menu_music", 20.0f);          // 8 bars at 96 beats a minute
  sound.gpSound = clip("gameplay_music", 30.0f);      // 16 bars at 128
  sound.buttonClick = clip("button_click", 0.08f);
  sound.levelFail = clip("level_failed_jingle", 1.9f);
  sound.levelComplete = clip("level_complete_jingle", 1.5f);
  sound.transitionSound = clip("transition_whoosh", 0.6f);
  sound.crowd = clip("crowd_cheer", 6.0f);
  sound.countdown = clip("countdown", 4.8f);          // one beep per countdown picture, 1.2 s apart
  sound.coins = clip("coins_ding", 0.35f);
  sound.carUnlock = clip("car_unlock_fanfare", 1.2f);
  sound.carStart = clip("car_engine_start", 1.6f);
}

void buildWallet(engine::Scene& scene) {
  const StorePrices prices;
  auto& wallet = scene.createObject("MyStoreHandler").addComponent<MyStoreHandler>();
  wallet.costOfProduct = prices.costOfProduct;
  wallet.costOfColors = prices.costOfColors;
  wallet.costOfDecles = prices.costOfDecles;
  wallet.totalRewardsPerLevel = prices.totalRewardsPerLevel;
  wallet.videoReward = prices.videoReward;
}

}  // namespace

void buildSplashScene(engine::Scene& scene) {
  scene.createObject("SplashVideo").addComponent<SplashVideo>();
  // What lives from here on, across every scene load: the large banner's
  // owner, the sound manager and the wallet.
  scene.createObject("BigBannerAd").addComponent<BigBannerAd>();
  buildSoundManager(scene);
  buildWallet(scene);
}

}  // namespace scenes
