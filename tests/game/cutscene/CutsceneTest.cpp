// The cutscene components: the scripted opening on a level's cutscene object
// as the level files dress it, the shot player, the ending scene and the
// phone's ring tone.

#include <memory>
#include <string>
#include <vector>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/cutscene/Cutscene.h"
#include "game/cutscene/EndingCutscene.h"
#include "game/cutscene/RandomRingTone.h"
#include "game/cutscene/StartingCutScene.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/gameplay/LevelArchitechture.h"
#include "game/state/GameConstant.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/path/PathMover.h"
#include "platform/tween/TweenSystem.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/cutscene/CutsceneDressing.h"
#include "scenes/levels/LevelData.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

/// A gameplay controller that is never started: it only answers `gph` with
/// the level number.
class WithController : public testing_support::EngineFixture {
protected:
  // The holder is made inactive before the component is added, which keeps the controller from
  // starting. Each call makes a new holder and points `gph` at its controller, so a test can call
  // this once per case.
  void level(int number) {
    GameObject& holder = object("GamePlayManager");
    holder.setActive(false);
    auto& c = holder.addComponent<GamePlayScript_Handler>();
    c.selectedLevel_Prefs = number;
    GamePlayScript_Handler::gph = c;
  }
};

// ---- The scripted opening ----

scenes::LevelData openingLevel(float femaleVoice) {
  scenes::LevelData level;
  level.cutscene.containsCutScene = true;
  scenes::OpeningScene o;
  for (int i = 0; i < 4; ++i) o.viewpoints.push_back({{static_cast<float>(i), 2, -6}, {0, 1, 0}});
  o.driverStart = {{-3, 0, -6}, {0, 0, 0}};
  o.driverPath = {{-2, 0, -3}, {-1, 0, 0}};
  // The two voice lengths set the pace of the call: each speaker's step lasts the voice plus one
  // second, so 3.2 gives 4.2 s and 2.8 gives 3.8 s.
  o.femaleVoiceSeconds = femaleVoice;
  o.driverVoiceSeconds = 2.8f;
  level.props.opening = o;
  return level;
}

// Builds an opening from a made-up level without loading a game scene, with plain objects standing
// where the game's controls would be.
class Opening : public testing_support::EngineFixture {
protected:
  // The object stays inactive while it is dressed and its control references are filled in,
  // because activating it starts the opening. The single frame afterwards lets it hide the
  // controls.
  void build(float femaleVoice = 3.2f) {
    GameObject& root = object("Level");
    arch_ = &root.addComponent<LevelArchitechture>();
    cutscene_ = &object("CutScene", &root);
    cutscene_->setActive(false);
    scenes::CutsceneDressing::build(scene(), *cutscene_, openingLevel(femaleVoice), *arch_);
    controls_ = &object("gp_4");
    skip_ = &object("SkipButton");
    pause_ = &object("PauseButton");
    opening().GameControls = *controls_;
    opening().SkipBtn = *skip_;
    opening().PauseBtn = *pause_;
    cutscene_->setActive(true);
    frames(1);
  }
  // Valid only after build(), which lets the dressing attach the opening to `arch_`.
  StartingCutScene& opening() { return *arch_->startingCutScene; }
  engine::Button& answer() { return *opening().CellPhoneUI->transform().find("AnswerButton")->gameObject().getComponent<engine::Button>(); }
  // True only when all three are shown; false does not mean that all three are hidden.
  bool controlsBack() { return controls_->activeSelf() && skip_->activeSelf() && pause_->activeSelf(); }

  LevelArchitechture* arch_ = nullptr;
  GameObject* cutscene_ = nullptr;
  GameObject* controls_ = nullptr;
  GameObject* skip_ = nullptr;
  GameObject* pause_ = nullptr;
};

TEST_F(Opening, RingsAfterTenSecondsAndWaitsForTheAnswerForEver) {
  build();
  EXPECT_FALSE(controlsBack()) << "hidden while it plays";
  // The ring is due at 10 s, so the checks stand 0.2 s on either side of it, at 9.8 and 10.2.
  run(9.8);
  EXPECT_FALSE(opening().CellPhoneUI->activeInHierarchy());
  EXPECT_TRUE(opening().Driver->getComponent<path::PathMover>()->moving());
  run(0.4);
  EXPECT_TRUE(opening().ringing());
  EXPECT_TRUE(opening().CellPhoneUI->activeInHierarchy());
  EXPECT_TRUE(opening().CellPhoneModel->activeInHierarchy());
  EXPECT_TRUE(opening().CellPhoneModel->getComponent<engine::AudioSource>()->isPlaying()) << "the ring tone";
  // Paused rather than finished: he halts on his path and can walk on from there after the call.
  EXPECT_TRUE(opening().Driver->getComponent<path::PathMover>()->paused());
  run(120);
  EXPECT_TRUE(opening().ringing());
  EXPECT_FALSE(opening().finished());
}

// After the answer at t: the passenger speaks at t + 2.5, the driver a voice
// plus a second later, he walks on after his own line and a second, the last
// camera move 3 s later, the blur 8 s after that and the controls 2 s on.
TEST_F(Opening, TheCallRunsTheChainToTheControls) {
  build();
  run(10.2);
  answer().click();
  EXPECT_FALSE(opening().CellPhoneUI->activeSelf());
  EXPECT_FALSE(opening().CellPhoneModel->getComponent<engine::AudioSource>()->isPlaying());
  struct Step {
    double after;  ///< seconds since the answer
    bool femaleTyping, driverTyping, phoneModel, blur, controls;
  };
  // With 4.2 and 3.8 s the chain falls at 2.5 (passenger), 6.7 (driver), 10.5 (phone away), 21.5
  // (blur) and 23.5 s (controls). The rows look 0.1 s before or after these moments.
  const double female = 3.2 + 1, driver = 2.8 + 1;
  const Step steps[] = {
      {2.4, false, false, true, false, false},
      {2.6, true, false, true, false, false},
      {2.5 + female + 0.1, true, true, true, false, false},
      {2.5 + female + driver + 0.1, true, true, false, false, false},
      {2.5 + female + driver + 3 + 8 - 0.1, true, true, false, false, false},
      {2.5 + female + driver + 3 + 8 + 0.1, true, true, false, true, false},
      {2.5 + female + driver + 3 + 8 + 2 + 0.1, true, true, false, true, true},
  };
  double now = 0;
  for (const Step& s : steps) {
    // The rows hold times since the answer, so only the difference is run; they must stay in
    // ascending order.
    run(s.after - now);
    now = s.after;
    SCOPED_TRACE(now);
    // Text that is no longer empty marks that the typing has begun. It stays once typed, so this
    // column remains true to the end.
    EXPECT_EQ(!opening().FemaleText->text.empty(), s.femaleTyping);
    EXPECT_EQ(!opening().DriverText->text.empty(), s.driverTyping);
    EXPECT_EQ(opening().CellPhoneModel->activeSelf(), s.phoneModel);
    EXPECT_EQ(opening().BlurScreen->activeSelf(), s.blur);
    EXPECT_EQ(controlsBack(), s.controls);
  }
  EXPECT_TRUE(opening().finished());
  EXPECT_FALSE(opening().CutsceneCanvas->activeSelf());
  EXPECT_EQ(opening().FemaleText->text, StartingCutScene::kFemaleLine);
  EXPECT_EQ(opening().DriverText->text, StartingCutScene::kDriverLine);
}

// A 2 s voice makes its step 3 s; the typing takes 1 / 0.3 s whatever the
// line, so the driver's line starts while the passenger's is still typing.
TEST_F(Opening, TheNextLineStartsWhileTheLastIsStillBeingTyped) {
  // The passenger begins 2.5 s after the answer and is typed out at about 5.83 s, while the driver
  // begins at 5.5 s. The looks at 5.55 and 5.9 s fall on either side of the typing's end.
  build(2.0f);
  run(10.2);
  answer().click();
  run(2.5 + 3.0 + 0.05);
  EXPECT_FALSE(opening().DriverText->text.empty()) << "the driver's step came 3 s after the passenger's";
  EXPECT_TRUE(tween::TweenSystem::of(scene()).isTweening(*opening().FemaleText)) << "still typing";
  run(0.35);
  EXPECT_FALSE(tween::TweenSystem::of(scene()).isTweening(*opening().FemaleText));
  EXPECT_EQ(opening().FemaleText->text, StartingCutScene::kFemaleLine) << "typed in about 3.33 s";
}

struct SkipCase {
  const char* name;
  // Must be at least 10.2, since every case first runs that far to reach the ring.
  double before;   ///< seconds of the opening before the skip
  bool answered;
};

class OpeningSkip : public Opening, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(OpeningSkip, ASecondLaterTheControlsAreBackAndNothingOfItIsLeft) {
  const SkipCase& c = GetParam();
  build();
  run(10.2);
  if (c.answered) answer().click();
  run(c.before - 10.2);
  opening().SkipCutScene();
  // The skip takes one second to finish: the object is still there at 0.9 s and gone at 1.1 s.
  run(0.9);
  EXPECT_TRUE(cutscene_->activeSelf());
  run(0.2);
  EXPECT_TRUE(controlsBack());
  EXPECT_TRUE(opening().BlurScreen->activeSelf());
  EXPECT_FALSE(opening().CutsceneCanvas->activeSelf());
  EXPECT_FALSE(cutscene_->activeSelf()) << "the opening's object goes, and the ring and the voices with it";
  EXPECT_FALSE(opening().CellPhoneModel->getComponent<engine::AudioSource>()->isPlaying());
  EXPECT_FALSE(opening().ringing());
  // Info lines are let through and the record emptied, so that only what is logged in the next 30
  // s counts. Even the call skipped at 16 s would have ended within that time, 17.7 s later. The
  // level then goes back to warn for the tests that follow.
  engine::log::initConsoleOnly("info");
  engine::log::clearRecentLines();
  run(30);
  EXPECT_FALSE(engine::log::recentlyLogged("StartingCutScene")) << "no step of the chain comes after it";
  engine::log::initConsoleOnly("warn");
}

// The answer comes at 10.2 s. A skip at 16 s is 5.8 s into the call, between the passenger's line
// and the driver's; one at 40 s is 29.8 s in, past the controls' return at 23.5 s.
INSTANTIATE_TEST_SUITE_P(Table, OpeningSkip,
                         ::testing::Values(SkipCase{"WhileRinging", 11, false}, SkipCase{"DuringTheCall", 16, true},
                                           SkipCase{"AfterTheControlsCameBack", 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the opening inside the real game scenes. The game's static state outlives a test, so it is
// reset before the scenes are registered.
class OpeningInTheGame : public testing_support::EngineFixture {
protected:
  OpeningInTheGame() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
  }
};

TEST_F(OpeningInTheGame, TheScenesOwnSkipGivesThePauseControlBack) {
  scenes::startInLevel(engine(), 0, 1, 0);
  run(2);
  GamePlayScript_Handler& c = *GamePlayScript_Handler::gph;
  StartingCutScene& opening = *c.currentArchitecture->startingCutScene;
  EXPECT_FALSE(opening.PauseBtn->activeSelf()) << "hidden while the opening plays";
  c.SkipButtonClicked();
  // Two frames are enough when the skip goes through the controller, whereas SkipCutScene alone
  // leaves the object active for about a second.
  frames(2);
  EXPECT_TRUE(opening.PauseBtn->activeSelf());
  EXPECT_FALSE(c.currentArchitecture->cutscene->activeSelf());
  EXPECT_TRUE(c.WatchVideoDialogue_Nos->activeSelf());
}

// Nobody answers: the phone rings from 10 s until the level's own cutscene
// time, then the opening ends as a skip ends it and the car comes. An
// answered call plays on past that time to its own end.
TEST_F(OpeningInTheGame, AnUnansweredPhoneGivesACarAtTheLevelsCutsceneTime) {
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "answered" : "unanswered");
    // The level is started afresh for each round, so the controller, level and opening are looked
    // up again and none is kept from the round before.
    scenes::startInLevel(engine(), 0, 1, 0);
    frames(1);
    GamePlayScript_Handler& c = *GamePlayScript_Handler::gph;
    LevelArchitechture& level = *c.currentArchitecture;
    ASSERT_TRUE(level.startingCutScene) << "level 1 opens with the phone call";
    StartingCutScene& opening = *level.startingCutScene;
    const double cutsceneTime = level.cutsceneSeconds();
    // The runs below go to 10.5 s and then to 0.1 s before the cutscene time, so that time has to
    // lie well past the ring or the second run would have no length.
    ASSERT_GT(cutsceneTime, 11.0) << "the phone rings before the time is up";
    run(10.5);
    ASSERT_TRUE(opening.ringing());
    if (answer) opening.OnCallPicked();
    run(cutsceneTime - 10.5 - 0.1);
    EXPECT_EQ(engine().findWithTag("Player"), nullptr) << "no car before the cutscene time";
    // Crosses from 0.1 s before the cutscene time to 0.1 s after it.
    run(0.2);
    if (!answer) {
      EXPECT_NE(engine().findWithTag("Player"), nullptr) << "the car comes at the cutscene time";
      EXPECT_FALSE(opening.ringing());
      EXPECT_FALSE(opening.CellPhoneModel->getComponent<engine::AudioSource>()->isPlaying()) << "the ring stops";
      EXPECT_FALSE(level.cutscene->activeSelf()) << "the opening has ended";
      EXPECT_TRUE(opening.PauseBtn->activeSelf() && opening.GameControls->activeSelf()) << "as a skip leaves it";
      EXPECT_TRUE(c.WatchVideoDialogue_Nos->activeSelf());
    } else {
      EXPECT_EQ(engine().findWithTag("Player"), nullptr) << "an answered call plays on";
      EXPECT_TRUE(level.cutscene->activeSelf());
      // The length of this level's call is not fixed here, so it is waited for in one-second
      // steps. The limit of 60 makes a call that never ends fail the checks below instead of
      // hanging.
      for (int second = 0; second < 60 && !engine().findWithTag("Player"); ++second) run(1.0);
      EXPECT_TRUE(opening.finished()) << "the car comes with the end of the call";
      EXPECT_NE(engine().findWithTag("Player"), nullptr);
    }
  }
}

// Level 1's opening looks at its driver all through: from the first shot,
// through the call, to his walk to the car, he stands inside the picture
// and never walks into the lens.
TEST_F(OpeningInTheGame, TheFirstLevelsOpeningKeepsTheDriverInThePicture) {
  scenes::startInLevel(engine(), 0, 1, 0);
  GamePlayScript_Handler& c = *GamePlayScript_Handler::gph;
  StartingCutScene& opening = *c.currentArchitecture->startingCutScene;
  // Half of a 60 degree vertical view, about 0.577. With the 0.9 margin the chest may lie up to
  // 0.52 off the axis vertically and, at 16:9, 0.92 sideways, both per unit of depth.
  const float tanHalf = std::tan(glm::radians(30.0f));
  auto check = [&](double at) {
    const engine::Transform& camera = opening.CameraCutScene->transform();
    const glm::vec3 chest = opening.Driver->transform().position() + glm::vec3(0, 1.1f, 0);
    // Undoing the camera's rotation puts the chest in camera space, where z is the distance ahead;
    // x and y divided by z can then be compared with the view's tangents.
    const glm::vec3 seen = glm::inverse(camera.rotation()) * (chest - camera.position());
    // A failed ASSERT leaves the lambda, so the divisions below never see a depth of zero or less.
    // The loops outside carry on with the next time.
    ASSERT_GT(seen.z, 2.5f) << at << " s: in front of the camera, not at its lens";
    EXPECT_LT(std::abs(seen.x / seen.z), 0.9f * tanHalf * 16.0f / 9.0f) << at << " s";
    EXPECT_LT(std::abs(seen.y / seen.z), 0.9f * tanHalf) << at << " s";
  };
  double t = 0;
  // Each camera move takes up to 3 s; the shots are looked at once it has come.
  for (; t < 12; t += 0.5) {
    run(0.5);
    // `t` is the time before the step just run, so the first look comes 3.5 s into the opening.
    if (t >= 3) check(t);
  }
  // Twelve seconds in, the phone has been ringing for about two. From here each half second is
  // checked, camera moves included.
  opening.OnCallPicked();
  for (; t < 32; t += 0.5) {
    run(0.5);
    check(t);
  }
}

// ---- The shot player ----

class Shots : public WithController {
protected:
  // Makes a shot player with one hidden object per time and four hidden passenger figures. It is
  // activated only once its list and figures are filled in. Call level() first, as the passengers
  // depend on the level that `gph` answers with.
  Cutscene& player(const std::vector<float>& times) {
    GameObject& go = object("Cutscene");
    go.setActive(false);
    auto& c = go.addComponent<Cutscene>();
    for (std::size_t i = 0; i < times.size(); ++i) {
      GameObject& shot = object("Shot" + std::to_string(i));
      shot.setActive(false);
      c.cutscenes.push_back({shot, times[i]});
    }
    // Going through the fields' addresses gives each of the four its own figure, so the tests can
    // tell them apart.
    for (auto* passenger : {&c.femaleWalk, &c.MaleWalk, &c.FemaleSit, &c.MaleSit}) {
      GameObject& figure = object("Passenger");
      figure.setActive(false);
      *passenger = figure;
    }
    go.setActive(true);
    return c;
  }
};

TEST_F(Shots, PlayOneAtATimeAfterTheLeadIn) {
  level(1);
  Cutscene& c = player({1.0f, 0.5f});
  // The lead-in ends between 2.0 and 2.1 s. The first shot has then given way to the second by 3.1
  // s, and the second is hidden by 3.6 s.
  run(2.0);
  EXPECT_FALSE(c.cutscenes[0].scene->activeSelf());
  run(0.1);
  EXPECT_TRUE(c.cutscenes[0].scene->activeSelf());
  run(1.0);
  EXPECT_FALSE(c.cutscenes[0].scene->activeSelf());
  EXPECT_TRUE(c.cutscenes[1].scene->activeSelf());
  run(0.5);
  EXPECT_FALSE(c.cutscenes[1].scene->activeSelf()) << "the last is hidden too";
  // Once everything has played, shot() equals the length of the list, one past the last index.
  EXPECT_EQ(c.shot(), 2);
}

TEST_F(Shots, AnEmptyListEndsAtOnceAndZeroTimeShotsLastAFrameEach) {
  level(1);
  Cutscene& empty = player({});
  // Past the lead-in with nothing to show: the index stays at 0, which is also the list's length.
  run(2.2);
  EXPECT_EQ(empty.shot(), 0);

  Cutscene& quick = player({0.0f, 0.0f, 0.0f});
  // Shots of no length last one frame each, so after the lead-in the test goes frame by frame
  // until the first appears; a longer run could step over them.
  run(Cutscene::kLeadIn);
  while (!quick.cutscenes[0].scene->activeSelf()) frames(1);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(quick.cutscenes[i].scene->activeSelf()) << i;
    frames(1);
    EXPECT_FALSE(quick.cutscenes[i].scene->activeSelf()) << i;
  }
  EXPECT_EQ(quick.shot(), 3);
}

TEST_F(Shots, ThePassengersOfTheLevel) {
  struct Case {
    int level;
    bool female, male;
  };
  for (const Case& k : {Case{1, false, false}, Case{2, true, false}, Case{3, false, false}, Case{4, false, true}, Case{5, false, false}}) {
    SCOPED_TRACE(k.level);
    level(k.level);
    Cutscene& c = player({1.0f});
    // One frame is enough: the figures are chosen at the start, well before the lead-in is over.
    // The walking and the sitting figure of a passenger appear together.
    frames(1);
    EXPECT_EQ(c.femaleWalk->activeSelf(), k.female);
    EXPECT_EQ(c.FemaleSit->activeSelf(), k.female);
    EXPECT_EQ(c.MaleWalk->activeSelf(), k.male);
    EXPECT_EQ(c.MaleSit->activeSelf(), k.male);
  }
}

// ---- The ending scene ----

TEST_F(WithController, TheEndingShowsTheLevelsPassengerThenTheCoins) {
  struct Case {
    int level;
    bool female;
  };
  // Level 7 is odd yet shows the male passenger, so the choice is not simply odd against even.
  for (const Case& k : {Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false}, Case{7, false}}) {
    SCOPED_TRACE(k.level);
    level(k.level);
    GameObject& ending = object("EndScene");
    ending.setActive(false);
    auto& e = ending.addComponent<EndingCutscene>();
    for (auto* o : {&e.CoinImage, &e.Male, &e.Female}) {
      GameObject& go = object("Part");
      go.setActive(false);
      *o = go;
    }
    // The figure is checked straight after this with no frame between, so activation itself must
    // choose it. The coin image follows about 2 s later, between the looks at 1.9 and 2.1 s.
    ending.setActive(true);
    EXPECT_EQ(e.Female->activeSelf(), k.female);
    EXPECT_EQ(e.Male->activeSelf(), !k.female);
    run(1.9);
    EXPECT_FALSE(e.CoinImage->activeSelf());
    run(0.2);
    EXPECT_TRUE(e.CoinImage->activeSelf());
  }
}

// ---- The ring tone ----

TEST_F(WithController, TheFirstRingEverUsesTheFirstToneAndEveryLaterOneTheSecond) {
  // Clips without sound data: the name is what the test compares, and the length gives the source
  // something to play.
  auto tone = [](const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = 1;
    return clip;
  };
  GameObject& phone = object("CellPhoneModel");
  phone.setActive(false);
  auto& source = phone.addComponent<engine::AudioSource>();
  // With playing on awake switched off, a source that plays after activation was started by the
  // ring tone component.
  source.playOnAwake = false;
  phone.addComponent<RandomRingTone>().Ringtones = {tone("first"), tone("usual")};
  // Each activation counts as a new ring. The stored FirstTimeTone reads 1 from the first ring
  // onwards, and switching the phone off between rounds lets the next activation choose again.
  for (const char* expected : {"first", "usual", "usual"}) {
    phone.setActive(true);
    EXPECT_EQ(source.clip->name, expected);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(store().getInt("FirstTimeTone", 0), 1);
    phone.setActive(false);
  }
}

}  // namespace
