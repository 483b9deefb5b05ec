// The sound manager: one instance across scenes, one clip per channel, the
// loop flags and volumes as the callers leave them, and the volume keys.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Slider.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/SceneIndex.h"
#include "support/EngineFixture.h"

namespace {

using Clip = SoundManager_Script::AudioClip;

// Builds a clip with a name and a length in seconds. Clips compare by pointer, so two clips with
// the same name are still different to the checks below.
Clip clip(const std::string& name, float seconds) {
  return std::make_shared<const engine::AudioClip>(engine::AudioClip{name, seconds, {}});
}

// Runs the sound manager on hand-made channels, while the derived fixture uses the one from the
// splash scene. Music, effects and result jingles each have their own channel, so starting a sound
// replaces what its own channel plays and leaves the others alone. Tests call the manager, advance
// time with frames or run, then read the channel's audio source.
class SoundManagerTest : public testing_support::EngineFixture {
protected:
  SoundManagerTest() {
    // Static, so a manager left from an earlier test would otherwise make the next one count as a
    // copy.
    SoundManager_Script::_instance.reset();
    GameConstant::resetStatics();
  }

  /// A manager as a scene holds it: listener, four channels, clips.
  SoundManager_Script& makeManager(const std::string& name = "SoundManager") {
    engine::GameObject& root = object(name);
    root.addComponent<engine::AudioListener>();
    // The channels are children and are created before the manager component. With playOnAwake off
    // they stay silent until a test starts them.
    for (int i = 0; i < 4; ++i) object("Channel" + std::to_string(i), &root).addComponent<engine::AudioSource>().playOnAwake = false;
    auto& m = root.addComponent<SoundManager_Script>();
    // The clips are set after the component is added, and mmSound, levelFail and crowd stay null
    // here.
    m.buttonClick = clip("button_click", 0.08f);
    m.countdown = clip("countdown", 4.8f);
    m.transitionSound = clip("transition_whoosh", 0.6f);
    m.coins = clip("coins_ding", 0.35f);
    m.carUnlock = clip("car_unlock_fanfare", 1.2f);
    m.carStart = clip("car_engine_start", 1.6f);
    m.gpSound = clip("gameplay_music", 30);
    m.levelComplete = clip("level_complete_jingle", 1.5f);
    return m;
  }
  engine::AudioSource& music(SoundManager_Script& m) { return m.channel(SoundManager_Script::kMusicChannel); }
  engine::AudioSource& effects(SoundManager_Script& m) { return m.channel(SoundManager_Script::kEffectsChannel); }
  engine::AudioSource& result(SoundManager_Script& m) { return m.channel(SoundManager_Script::kResultChannel); }
  // Counts the sounds playing now across all channels, which shows whether two effects overlap.
  std::size_t voices() { return engine().service<engine::AudioSystem>().voices().size(); }
};

TEST_F(SoundManagerTest, ALaterCopyDestroysItsOwnObjectAndTheFirstPlaysOn) {
  SoundManager_Script& first = makeManager("First");
  first.playMusic_Sound(first.gpSound, 1);
  // Lets the music advance, so its position is above zero before the copy appears.
  frames(3);
  // Only a reference that notices destruction is kept, because the copy is gone after the next
  // frame.
  engine::Ref<engine::GameObject> copy(makeManager("Copy").gameObject());
  EXPECT_EQ(SoundManager_Script::_instance.get(), &first);
  EXPECT_TRUE(copy) << "removed at the end of the frame, not at once";
  frames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(SoundManager_Script::_instance.get(), &first);
  EXPECT_TRUE(music(first).isPlaying());
  EXPECT_GT(music(first).time(), 0.0f) << "not restarted by the copy";
}

TEST_F(SoundManagerTest, AnyEffectCutsTheClickWhileMusicAndResultPlayAlongside) {
  SoundManager_Script& m = makeManager();
  const struct {
    const char* name;
    std::function<void()> play;
    Clip expected;
  } effectsOps[] = {
      {"CountDownEffect", [&] { m.CountDownEffect(); }, m.countdown},
      {"TransionSound", [&] { m.TransionSound(); }, m.transitionSound},
      {"CoinAddupSound", [&] { m.CoinAddupSound(); }, m.coins},
      {"CarUnlockedSound", [&] { m.CarUnlockedSound(); }, m.carUnlock},
      {"CarStartSound", [&] { m.CarStartSound(); }, m.carStart},
  };
  // Music and jingle start once, before the loop, and have to keep sounding through all five
  // rounds.
  m.playMusic_Sound(m.gpSound, 0.2f);
  m.levelFail_Or_CompleteSound(m.levelComplete);
  for (const auto& op : effectsOps) {
    // Each round starts with a click, so the operation under test always has a running sound to
    // cut off.
    m.buttonClickSound();
    frames(1);
    ASSERT_EQ(effects(m).clip, m.buttonClick);
    op.play();
    frames(1);
    EXPECT_EQ(effects(m).clip, op.expected) << op.name;
    EXPECT_TRUE(effects(m).isPlaying()) << op.name;
    // A fourth voice would mean that the click kept playing beside the effect.
    EXPECT_EQ(voices(), 3u) << op.name << ": music, result jingle and one effect";
  }
  EXPECT_TRUE(music(m).isPlaying());
  EXPECT_TRUE(result(m).isPlaying());
  // Stops the effects channel; the music is checked again at the end, after the result channel has
  // been stopped as well.
  m.CarSopSound();
  EXPECT_FALSE(effects(m).isPlaying());
  m.Stop_levelFail_Or_CompleteSound();
  EXPECT_FALSE(result(m).isPlaying());
  EXPECT_TRUE(music(m).isPlaying());
}

TEST_F(SoundManagerTest, ResumePlaysTheMusicFromItsStartAtTheChannelsVolume) {
  SoundManager_Script& m = makeManager();
  m.playMusic_Sound(m.gpSound, 0.4f);
  // Moves well into the clip, so resuming from the old position could not be mistaken for a start
  // at zero.
  run(2);
  EXPECT_GT(music(m).time(), 1.5f);
  m.gp_Sound_Stop();
  EXPECT_FALSE(music(m).isPlaying());
  run(1);
  m.gp_Sound_Resume();
  EXPECT_TRUE(music(m).isPlaying());
  // Stop followed by resume is a restart, not a pause: about two seconds had been played, and the
  // position is back at 0. Clip and volume stay on the channel from the first call.
  EXPECT_FLOAT_EQ(music(m).time(), 0.0f);
  EXPECT_FLOAT_EQ(music(m).volume, 0.4f);
  EXPECT_EQ(music(m).clip, m.gpSound);
}

TEST_F(SoundManagerTest, OnlyOtherGpSoundChangesTheLoopFlag) {
  SoundManager_Script& m = makeManager();
  const Clip shortMusic = clip("gameplay_music", 1.0f);
  // Leaves the loop flag off on the music channel; the two calls that follow change clip and
  // volume but must not touch it.
  m.otherGP_Sound(clip("crowd_cheer", 6), false);
  EXPECT_FALSE(music(m).loop);
  m.playMusic_Sound(shortMusic, 1);
  m.Crowd_Sound(shortMusic, 0.07f);
  EXPECT_FALSE(music(m).loop);
  EXPECT_FLOAT_EQ(music(m).volume, 0.07f);
  // The clip lasts 1 second, so after 1.5 seconds it can only still be playing if it loops.
  run(1.5);
  EXPECT_FALSE(music(m).isPlaying()) << "a clip started after otherGP_Sound(clip, false) does not loop";
  m.otherGP_Sound(shortMusic, true);
  // With the flag on, the same clip is in its third pass after 2.5 seconds.
  run(2.5);
  EXPECT_TRUE(music(m).isPlaying());
}

TEST_F(SoundManagerTest, AMissingClipSilencesTheChannel) {
  SoundManager_Script& m = makeManager();
  m.playMusic_Sound(m.gpSound, 1);
  m.playMusic_Sound(nullptr, 1);
  EXPECT_FALSE(music(m).isPlaying());
  // The null clip has replaced the old one, so resume has nothing to start and does not bring the
  // earlier music back.
  m.gp_Sound_Resume();
  EXPECT_FALSE(music(m).isPlaying());
  m.buttonClick = nullptr;
  // Puts a running sound on the effects channel, so the missing click can be seen to stop it.
  m.CountDownEffect();
  m.buttonClickSound();
  EXPECT_FALSE(effects(m).isPlaying()) << "the countdown is cut off, and no click plays";
}

TEST_F(SoundManagerTest, OnlyTheSliderHandlersStoreTheVolumes) {
  SoundManager_Script& m = makeManager();
  auto& master = object("MasterSlider").addComponent<engine::Slider>();
  auto& musicSlider = object("MusicSlider").addComponent<engine::Slider>();
  m.volumeSilder = master;
  m.musicSilder = musicSlider;
  // Bound as the menu binds them.
  engine::Ref<SoundManager_Script> ref(m);
  // The handler ignores the value it is passed; changeVolume takes no argument, so the slider must
  // already hold the new value when it runs.
  master.onValueChanged.push_back([ref](float) { ref->changeVolume(); });
  musicSlider.onValueChanged.push_back([ref](float) { ref->changeMusic_Vol(); });
  auto& audio = engine().service<engine::AudioSystem>();

  // The setters apply a volume and move the slider to match. The bound handlers would store the
  // value if they ran, so the slider has to move without notifying them.
  m.set_AudioListinerVolume(0.3f);
  m.set_AudioListinerMusic(0.6f);
  // The master volume belongs to the audio system as a whole, whereas the music volume is that of
  // one channel.
  EXPECT_FLOAT_EQ(audio.volume(), 0.3f);
  EXPECT_FLOAT_EQ(master.value(), 0.3f);
  EXPECT_FLOAT_EQ(music(m).volume, 0.6f);
  EXPECT_FLOAT_EQ(musicSlider.value(), 0.6f);
  EXPECT_FALSE(store().hasKey("savedVolume"));
  EXPECT_FALSE(store().hasKey("savedMusicVolume"));

  // Unlike the setters above, this runs the bound handler, which applies the volume and also
  // stores it.
  master.setValue(0.25f);
  musicSlider.setValue(0.75f);
  EXPECT_FLOAT_EQ(audio.volume(), 0.25f);
  EXPECT_FLOAT_EQ(music(m).volume, 0.75f);
  EXPECT_FLOAT_EQ(store().getFloat("savedVolume"), 0.25f);
  EXPECT_FLOAT_EQ(store().getFloat("savedMusicVolume"), 0.75f);
}

// The real scenes: the manager made in the splash scene.
class SoundManagerInGame : public SoundManagerTest {
protected:
  // Only registers the scenes; each test loads the splash scene itself and finds the manager
  // there.
  SoundManagerInGame() { scenes::registerGameScenes(engine()); }
};

TEST_F(SoundManagerInGame, SurvivesTheSplashToMenuLoadWithEveryClip) {
  engine().loadSceneNow(scenes::kSplash);
  engine::Ref<SoundManager_Script> manager = SoundManager_Script::_instance;
  ASSERT_TRUE(manager);
  frames(3);  // the splash hands over to the menu
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  ASSERT_TRUE(manager);
  EXPECT_EQ(SoundManager_Script::_instance, manager);
  // Covers each clip by pointer, so a missing one stops the test before its length is read.
  for (const Clip* c : {&manager->mmSound, &manager->gpSound, &manager->buttonClick, &manager->levelFail,
                        &manager->levelComplete, &manager->transitionSound, &manager->crowd, &manager->countdown,
                        &manager->coins, &manager->carUnlock, &manager->carStart}) {
    ASSERT_TRUE(*c);
    EXPECT_GT((*c)->length, 0.0f) << (*c)->name;
  }
  EXPECT_FLOAT_EQ(manager->countdown->length, 4.8f) << "one beep per countdown picture";
}

TEST_F(SoundManagerInGame, LevelRunPlaysLoopingGameMusicAndTheCountdownThroughTheManager) {
  engine().loadSceneNow(scenes::kSplash);
  SoundManager_Script& m = *SoundManager_Script::_instance;
  // Turns looping off beforehand, so the loop check further down proves that starting the level
  // turned it on.
  m.otherGP_Sound(m.crowd, false);
  scenes::startInLevel(engine(), 1, 2, 0);  // no cutscene
  EXPECT_EQ(SoundManager_Script::_instance.get(), &m);
  EXPECT_EQ(music(m).clip, m.gpSound);
  EXPECT_TRUE(music(m).isPlaying());
  EXPECT_FLOAT_EQ(music(m).volume, 0.2f);
  EXPECT_TRUE(music(m).loop) << "the controller's start sets the loop flag";
  // The manager carries its own listener across scenes; it is switched off here, while hasListener
  // below confirms that one is still active.
  EXPECT_FALSE(m.gameObject().getComponent<engine::AudioListener>()->enabled())
      << "the scene is heard through the main camera";

  run(1.2);  // the car arrives and the nitrous offer shows
  // Skipping the offer starts the countdown, so the wait above has to come first.
  GamePlayScript_Handler::gph->SkipButton_NosDuialgue();
  EXPECT_EQ(effects(m).clip, m.countdown);
  EXPECT_TRUE(effects(m).isPlaying());
  EXPECT_TRUE(engine().service<engine::AudioSystem>().hasListener());
  // The controller's click goes through the same manager and replaces the countdown on the effects
  // channel.
  GamePlayScript_Handler::gph->ButtonClickSound();
  EXPECT_EQ(effects(m).clip, m.buttonClick);
}

TEST_F(SoundManagerTest, ButtonClickSoundIsSilentWithoutAManager) {
  engine::GameObject& holder = object("GamePlayManager");
  // Has to come before the component is added, so that the controller never becomes active. The
  // fixture has cleared the instance, so no manager exists when the click is requested.
  holder.setActive(false);  // only the operation is under test, not a level run
  auto& controller = holder.addComponent<GamePlayScript_Handler>();
  EXPECT_NO_THROW(controller.ButtonClickSound());
  EXPECT_EQ(voices(), 0u);
}

}  // namespace
