#pragma once
// The gameplay scene's UI, laid out as the scene editor would: the driving
// display, the control panels, the clock, the countdown picture, the loading
// screen, the button groups and every dialog, the ones later features drive
// included. Builders wire the controls to the controller and the spawner.

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace engine {
class Scene;
}

namespace scenes {

struct DialogButtons {
  engine::GameObject* dialog = nullptr;
  engine::Button* watch = nullptr;  ///< the rewarded-video control
  engine::Button* skip = nullptr;
};

struct GameplayHud {
  engine::GameObject* canvas = nullptr;

  // Always-on groups and displays.
  engine::GameObject* loadingScreen = nullptr;
  engine::GameObject* gp_1 = nullptr;  ///< pause and clock
  engine::GameObject* gp_2 = nullptr;  ///< camera and reset
  engine::GameObject* gp_3 = nullptr;  ///< boost
  engine::GameObject* gp_4 = nullptr;  ///< cutscene overlay controls
  engine::Button* skipButton = nullptr;
  engine::Button* pauseButton = nullptr;
  engine::Button* cameraButton = nullptr;
  engine::Button* resetButton = nullptr;
  engine::GameObject* boostButton = nullptr;
  engine::Text* boostText = nullptr;
  engine::Text* timeText = nullptr;
  engine::GameObject* timeTicker = nullptr;  ///< low-time warning, with its ticking sound
  engine::Image* ready = nullptr;
  std::vector<std::shared_ptr<engine::Sprite>> countDown;
  std::vector<std::shared_ptr<engine::Sprite>> stuntMsg;
  engine::GameObject* stuntUI = nullptr;
  engine::GameObject* positionSavedText = nullptr;
  engine::GameObject* warningText = nullptr;
  engine::GameObject* tutorialImage = nullptr;
  engine::Button* tutorialOk = nullptr;
  engine::Button* tutorialClose = nullptr;
  engine::GameObject* boostEffect = nullptr;

  // Driving controls.
  engine::GameObject* controls = nullptr;
  engine::GameObject* touchPads = nullptr;       ///< both panels; shown to touch players only
  engine::GameObject* controlButtons = nullptr;  ///< arrow scheme
  engine::GameObject* controlTilt = nullptr;     ///< tilt scheme
  engine::GameObject* steerLeft = nullptr;
  engine::GameObject* steerRight = nullptr;
  std::vector<engine::GameObject*> gasPedals;    ///< one in each panel
  std::vector<engine::GameObject*> brakePedals;
  engine::GameObject* handBrake = nullptr;

  // Vehicle display.
  engine::Text* speedText = nullptr;
  engine::Text* gearText = nullptr;
  engine::Slider* rpmMeter = nullptr;
  engine::Image* boostMeter = nullptr;
  engine::Text* propertySetterText = nullptr;
  engine::Text* stuntText = nullptr;
  engine::Text* scoreText = nullptr;

  // Pause dialog with the driving aids and the control scheme.
  engine::GameObject* pauseDialog = nullptr;
  engine::Button* resumeButton = nullptr;
  engine::Button* pauseRestartButton = nullptr;
  engine::Button* pauseHomeButton = nullptr;
  engine::Toggle* autoShiftToggle = nullptr;
  engine::Toggle* assistToggle = nullptr;
  engine::Toggle* stuntToggle = nullptr;
  engine::Button* arrowButton = nullptr;
  engine::Button* tiltButton = nullptr;
  engine::GameObject* arrowLite = nullptr;
  engine::GameObject* tiltLite = nullptr;

  // Offers.
  DialogButtons nosOffer, timeOffer, reviveOffer;

  // Level end.
  engine::GameObject* levelFail = nullptr;
  engine::GameObject* levelFailTimeOver = nullptr;
  engine::Button* failRestartButton = nullptr;
  engine::Button* failHomeButton = nullptr;
  engine::GameObject* levelComplete = nullptr;
  engine::GameObject* starsController = nullptr;
  std::vector<engine::GameObject*> stars;  ///< the three gold stars of the star display
  engine::Text* coins = nullptr;
  engine::Text* attempts = nullptr;
  engine::GameObject* winText = nullptr;
  engine::Text* runTime = nullptr;          ///< the run's time and the level's best
  engine::Button* replayButton = nullptr;   ///< watch the run again
  // The replay's controls, over the level while it plays.
  engine::GameObject* replayPanel = nullptr;
  engine::Button* replayPause = nullptr;
  engine::Button* replaySpeed = nullptr;
  engine::Button* replayView = nullptr;
  engine::Button* replayBack = nullptr;
  engine::Text* replayClock = nullptr;
  engine::GameObject* newBest = nullptr;    ///< "New best!"
  engine::GameObject* medalBadge = nullptr;  ///< the run's medal, beside the stars
  engine::Text* medalText = nullptr;
  engine::Text* runScore = nullptr;  ///< the run's time, score and best stunt
  engine::GameObject* loseText = nullptr;
  engine::GameObject* betterText = nullptr;
  engine::GameObject* coinsAnim = nullptr;
  engine::Button* nextButton = nullptr;
  engine::Button* completeRestartButton = nullptr;
  engine::Button* completeHomeButton = nullptr;
  engine::Button* doubleCoinsButton = nullptr;
  engine::GameObject* rateUsDialog = nullptr;
  engine::GameObject* rateUsBox = nullptr;   ///< the prompt's card
  engine::GameObject* rateThanks = nullptr;  ///< shown after submitting
  engine::Button* rateThanksOk = nullptr;    ///< closes the prompt over the results
  engine::Text* rateContent = nullptr;       ///< the question
  engine::GameObject* rateStars = nullptr;   ///< the five star controls, in order
  std::vector<engine::Button*> rateStarButtons;
  std::shared_ptr<engine::Sprite> starOn, starOff;
  engine::Button* rateSubmit = nullptr;
  engine::Button* rateNotNow = nullptr;
};

GameplayHud buildGameplayHud(engine::Scene& scene);

}  // namespace scenes
