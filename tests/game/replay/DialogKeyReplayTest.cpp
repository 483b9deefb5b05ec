// A keyboard player's presses on dialogs replay where they were made: a key
// on a dialog presses from the middle of the update pass, so the components
// that update after the dialogs' navigator see the press in the same frame,
// and must in the replay too; and an ad closed with a key is in the
// recording like one closed with a finger.

#include <memory>

#include <gtest/gtest.h>

#include "game/replay/ReplayPlayer.h"
#include "game/replay/RunRecorder.h"
#include "game/state/GameConstant.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/engine/ui/Button.h"
#include "scenes/ui/DialogNavigator.h"

namespace {

using engine::Key;

/// What the little level saw, shared by its builds in both engines.
struct Seen {
  bool answered = false;           ///< the dialog's button was pressed
  std::uint64_t answeredFrame = 0; ///< the frame the watcher first saw it in
};

/// Updates after the navigator: sees a press made in this frame's update.
class Watcher final : public engine::Component {
public:
  Seen* seen = nullptr;
  void update() override {
    if (seen->answered && seen->answeredFrame == 0) seen->answeredFrame = engine().time().frameCount();
  }
};

/// Frames from the run's start to the interstitial: long enough for one to load.
constexpr int kFramesBeforeAd = 400;

std::unique_ptr<engine::Engine> makeEngine(Seen& seen) {
  auto e = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(), std::make_unique<engine::MemoryStore>(),
                                            std::make_unique<engine::RecordingDevice>());
  e->service<ads::AdMediationService>().initialize(false);
  e->registerScene(GameConstant::kGameplayScene, "GamePlay", [&seen](engine::Scene& scene) {
    engine::GameObject& canvas = scene.createObject("Canvas");
    engine::GameObject& dialog = scene.createObject("Offer", &canvas.transform());
    auto& ok = scene.createObject("Ok", &dialog.transform()).addComponent<engine::Button>();
    ok.onClick.push_back([&seen] { seen.answered = true; });
    auto& navigator = canvas.addComponent<scenes::DialogNavigator>();
    navigator.dialogs.push_back({engine::Ref<engine::GameObject>(dialog), {engine::Ref<engine::Selectable>(ok)}, -1, 0});
    scene.createObject("Watcher").addComponent<Watcher>().seen = &seen;
  });
  return e;
}

/// The run: an Enter on the open dialog at frame 10, then an interstitial
/// closed with Escape.
replay::RunRecording recordRun(Seen& seen) {
  std::unique_ptr<engine::Engine> e = makeEngine(seen);
  auto& recorder = e->service<replay::RunRecorder>();
  recorder.keepBestTimes = false;
  recorder.identify = [](int, int) { return replay::LevelIdentity{1, "Test"}; };
  e->loadSceneNow(GameConstant::kGameplayScene);
  auto& input = e->service<engine::Input>();
  e->frames(10);
  input.pressKey(Key::Enter);
  e->frames(1);
  input.releaseKey(Key::Enter);
  e->frames(kFramesBeforeAd - 11);
  auto& ads = e->service<ads::AdMediationService>();
  ads.showInterstitial(2);
  e->frames(2);
  EXPECT_TRUE(ads.interstitialShown()) << "the ad came up";
  input.pressBack();
  e->frames(1);
  EXPECT_FALSE(ads.interstitialShown()) << "Escape closed the ad";
  e->frames(5);
  recorder.finish();
  return *recorder.last();
}

class DialogKeyReplay : public ::testing::Test {
protected:
  DialogKeyReplay() {
    engine::log::initConsoleOnly("warn");
    GameConstant::resetStatics();
  }
  ~DialogKeyReplay() override { GameConstant::resetStatics(); }
};

TEST_F(DialogKeyReplay, APressMadeInTheUpdatePassIsGivenBackThereAndAKeyClosedAdIsRecorded) {
  Seen recorded;
  const replay::RunRecording run = recordRun(recorded);
  ASSERT_TRUE(recorded.answered) << "Enter pressed the dialog's button";
  ASSERT_EQ(recorded.answeredFrame, 11u) << "the watcher saw the press in the frame it was made";
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events[0].phase, engine::FramePhase::Update);
  EXPECT_TRUE(run.events[0].source) << "with the navigator that made it";
  ASSERT_EQ(run.events.size(), 2u) << "the answer and the ad's close are recorded";
  EXPECT_TRUE(run.events[1].persistent) << "the ad's close control lives in the objects that survive scene loads";

  Seen replayed;
  std::unique_ptr<engine::Engine> e = makeEngine(replayed);
  auto& player = e->service<replay::ReplayPlayer>();
  player.play(std::make_shared<const replay::RunRecording>(run));
  auto& ads = e->service<ads::AdMediationService>();
  e->loadSceneNow(GameConstant::kGameplayScene);
  e->frames(kFramesBeforeAd);
  ads.showInterstitial(2);
  while (player.playing()) e->frames(1);
  EXPECT_TRUE(replayed.answered);
  EXPECT_EQ(replayed.answeredFrame, recorded.answeredFrame) << "the replay's watcher saw the answer in the same frame";
  EXPECT_FALSE(ads.interstitialShown()) << "the replay closed the ad where the key did";
}

}  // namespace
