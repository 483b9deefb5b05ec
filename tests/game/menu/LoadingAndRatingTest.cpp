// The loading bar on the way into a level and the rate-us prompt after one.

#include <string>

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/menu/RateSystem.h"
#include "game/menu/runAnimation.h"
#include "game/state/GameConstant.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "support/EngineFixture.h"

namespace {

// ---- The loading bar ----

class LoadingBar : public testing_support::EngineFixture {
protected:
  LoadingBar() {
    // A scene with a single marker object is registered under the gameplay scene's name, so the
    // load has a target without building a real level, and inLevel() can tell when it has arrived.
    engine().registerScene(GameConstant::kGameplayScene, "Level", [](engine::Scene& s) { s.createObject("LevelMarker"); });
    engine::GameObject& screen = object("LevelLoadingScreen");
    // Inactive before the bar is added, so filling starts only when a test activates the screen.
    screen.setActive(false);
    fill_ = &object("Fill", &screen).addComponent<engine::Image>();
    fill_->setFillAmount(0);
    bar_ = &screen.addComponent<runAnimation>();
    bar_->fillImage = *fill_;
    screen_ = &screen;
  }
  bool inLevel() { return engine().find("LevelMarker") != nullptr; }

  engine::GameObject* screen_;
  engine::Image* fill_;
  runAnimation* bar_;
};

// One step a second of 15 x 1/60 = 0.25: the second step passes 0.38 and
// starts the load, which takes over 5 s after that.
TEST_F(LoadingBar, LoadsAtTheFirstStepPastTheMarkAndTakesOverFiveSecondsLater) {
  screen_->setActive(true);
  // Just past the first step at 1 s. The next run ends at 2.05 s, just past the second, where 0.5
  // exceeds 0.38.
  run(1.05);
  EXPECT_NEAR(fill_->fillAmount(), 0.25f, 1e-4f);
  EXPECT_EQ(bar_->load(), nullptr);
  run(1.0);
  EXPECT_NEAR(fill_->fillAmount(), 0.5f, 1e-4f);
  ASSERT_NE(bar_->load(), nullptr) << "started at the step that passed 0.38";
  EXPECT_FALSE(bar_->load()->allowSceneActivation);
  EXPECT_EQ(engine().loadSceneAsync(GameConstant::kGameplayScene), bar_->load()) << "only one load in flight";
  // Kept in a local because bar_ belongs to the scene that the load replaces and must not be read
  // afterwards.
  const auto load = bar_->load();
  // The load began at about 2 s. This run ends at 6.9 s, some 4.9 s into it, and the next at 7.1
  // s, so the switch falls between them.
  run(4.85);
  EXPECT_FALSE(inLevel());
  // The steps at 3 and 4 s give 0.75 and 1; those at 5 and 6 s would give 1.25 and 1.5 without the
  // limit.
  EXPECT_NEAR(fill_->fillAmount(), 1.0f, 1e-4f) << "further steps fill it, the engine keeps it at 1";
  run(0.2);
  EXPECT_TRUE(inLevel());
  EXPECT_TRUE(load->isDone());
}

TEST_F(LoadingBar, AFrozenGameNeitherFillsNorLoads) {
  // Set before the screen is activated, so no step can be timed at normal speed. The 20 s that
  // follow are far more than the 7 s a normal load needs.
  time().setTimeScale(0);
  screen_->setActive(true);
  run(20);
  EXPECT_EQ(fill_->fillAmount(), 0.0f);
  EXPECT_EQ(bar_->load(), nullptr);
  EXPECT_FALSE(inLevel());
}

// ---- The rate-us prompt, in the real gameplay scene ----

class RatePrompt : public testing_support::EngineFixture {
protected:
  RatePrompt() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    scenes::startInLevel(engine(), 1, 2, 0);
    run(0.5);
  }
  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }
  RateSystem& prompt() { return *controller().rate_us_dialoug->getComponent<RateSystem>(); }
  engine::Button& button(const std::string& name) { return *engine().find(name)->getComponent<engine::Button>(); }
  void open() {
    controller().rate_us_dialoug->setActive(true);
    frames(1);
  }
  // Takes a position from 0, while the buttons are numbered from 1: RateStar1 is chosen(0). A star
  // counts as chosen when it shows the ClickedStar sprite.
  bool chosen(int star) {
    auto* image = prompt().Stars->transform().child(static_cast<std::size_t>(star)).gameObject().getComponent<engine::Image>();
    return image->sprite == prompt().ClickedStar;
  }
};

TEST_F(RatePrompt, SubmitGoesToTheStoreForFourOrFiveStarsElseToTheMailThenTheResults) {
  for (int stars = 0; stars <= 5; ++stars) {
    SCOPED_TRACE(stars);
    // Each pass starts the level anew, because a submit swaps the prompt's boxes and brings up the
    // results.
    scenes::startInLevel(engine(), 1, 2, 0);
    run(0.5);
    device().openedUrls.clear();
    open();
    EXPECT_EQ(prompt().contentText->text, "<b>Enjoying Stunt Drive?</b>");
    if (stars > 0) button("RateStar" + std::to_string(stars)).click();
    if (stars == 0) prompt().SubmitButton->setActive(true);  // nothing chosen, submitted anyway
    button("RateSubmit").click();
    // Asserted before front() is read, which needs a non-empty list. Each star count opens exactly
    // one address.
    ASSERT_EQ(device().openedUrls.size(), 1u);
    // With a start position of 0, rfind can match only at the beginning, so it returns 0 for a
    // mail address and npos for any other.
    const bool store = device().openedUrls.front().rfind("mailto:", 0) != 0;
    EXPECT_EQ(store, stars >= 4) << device().openedUrls.front();
    EXPECT_FALSE(prompt().RateUsBox->activeSelf());
    EXPECT_TRUE(prompt().ThanksBox->activeSelf());
    EXPECT_TRUE(controller().LevelCompleteCanvas->activeSelf()) << "the results follow";
  }
}

TEST_F(RatePrompt, StarsShowTheLastChoiceAndTheSubmitStaysShown) {
  open();
  EXPECT_FALSE(prompt().SubmitButton->activeSelf());
  button("RateStar5").click();
  // Going from five stars down to two must also clear stars that were lit: positions 0 and 1 stay
  // chosen, 2 to 4 go back.
  button("RateStar2").click();
  EXPECT_EQ(prompt().starsRated, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(chosen(i), i < 2) << i;
  EXPECT_TRUE(prompt().SubmitButton->activeSelf());
  controller().rate_us_dialoug->setActive(false);
  open();
  EXPECT_EQ(prompt().starsRated, 0);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(chosen(i)) << i;
  EXPECT_TRUE(prompt().SubmitButton->activeSelf()) << "enabling does not hide it";
}

TEST_F(RatePrompt, ASubmitWithNoLevelRunDoesNothing) {
  open();
  // Held in a reference because prompt() goes through gph, which is emptied below.
  engine::Ref<RateSystem> rate(prompt());
  engine::GameObject& lone = object("LonePrompt");
  // Kept inactive, so the copy is never enabled and keeps the values set by hand here.
  lone.setActive(false);
  auto& copy = lone.addComponent<RateSystem>();
  // The copy shares the real prompt's boxes, so any change its submit made would show in the
  // checks at the end.
  copy.RateUsBox = *rate->RateUsBox;
  copy.ThanksBox = *rate->ThanksBox;
  // Five stars would open the store page if the submit went through.
  copy.starsRated = 5;
  device().openedUrls.clear();
  GamePlayScript_Handler::gph = {};
  copy.RateUsSubmit();
  EXPECT_TRUE(device().openedUrls.empty());
  EXPECT_TRUE(rate->RateUsBox->activeSelf());
  EXPECT_FALSE(rate->ThanksBox->activeSelf());
}

}  // namespace
