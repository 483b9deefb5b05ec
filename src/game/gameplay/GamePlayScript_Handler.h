#pragma once
// The one controller of the gameplay scene. It runs a level run from the
// scene's creation to its end: picks and lights the level, paints the car,
// plays the opening cutscene, spawns the car, offers nitrous and counts down,
// then runs the race clock and the heads-up display until the run ends.
// Every other gameplay component reaches it through `gph`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/gameplay/LevelArchitechture.h"
#include "game/gameplay/Medal.h"
#include "game/gameplay/RewardType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/Text.h"

class GamePlayScript_Handler : public engine::Component {
public:
  template <class T>
  using Ref = engine::Ref<T>;
  using Object = Ref<engine::GameObject>;

  /// The current gameplay controller; set on creation and never cleared.
  static inline engine::Ref<GamePlayScript_Handler> gph;

  RewardType Videoreward = RewardType::Nos;
  std::vector<Object> stuntLevels;   ///< mode 0 level objects, by level number
  std::vector<Object> racingLevels;  ///< mode 1 level objects, by level number
  Object pause_dailoug;
  Object level_fail;
  Object level_fail_timeOver;
  Object loadingScreenObject;
  Object WatchVideoDialogue_Revive;
  Object WatchVideoDialogue_Nos;
  Object WatchVideoDialogue_Time;
  Object rate_us_dialoug;
  Object gp_1, gp_2, gp_3;
  Object gp_4;  ///< cutscene overlay controls
  Object mainCamera;
  Object mainCamera_Air;
  Object boostEffect;
  int selectedCar_Number = 0;
  bool level_complete_or_fail_event = false;
  bool displayAdsOnce = false;
  bool level_complete_test = false;
  bool level_fail_test = false;
  bool isRewarded = false;
  bool IsGameStarted = false;  ///< the clock runs while true; the countdown's end starts it
  int selectedLevel_Prefs = 0;
  int unlockedLevel_Prefs = 0;
  std::vector<Ref<engine::Transform>> spawnPoint;
  Object glass, glass_break;
  Ref<engine::AudioSource> glass_Sound, transistion_Sound;
  Ref<LevelArchitechture> currentArchitecture;
  Ref<engine::Image> ready;  ///< countdown image
  Object controls;
  Object positionSavedText;
  Object warningText;
  Object skipbutton;
  Object boostButton;
  Object tutorialimage;
  Ref<engine::Text> boostText;
  Object latestNos;
  std::vector<std::shared_ptr<engine::Sprite>> countDown;  ///< the four countdown images
  std::vector<std::shared_ptr<engine::Sprite>> stuntMsg;   ///< the five stunt messages
  Object stuntUI;
  Ref<engine::Text> Coins;
  Object LevelCompleteCanvas;
  Object starsController;
  Ref<engine::Text> noOfAtemts;
  Ref<engine::Text> TimeText;
  float totalTime = 90;  ///< seconds left on the clock
  int levelReward = 2000;  ///< coins a completed level pays
  std::vector<float> allowaedTime;
  Object WinText;
  Object LoseText, betterText;
  Object timeTicker;
  Object glass_Image;
  std::vector<engine::Color> Car1_Color, Car2_Color, Car3_Color, Car4_Color, Car5_Color, Car6_Color, Car7_Color;
  std::vector<std::shared_ptr<engine::Material>> CarMaterials;
  std::vector<std::shared_ptr<engine::Material>> Car_Decle_Materials;
  std::vector<std::shared_ptr<engine::Texture>> Car1_Decle, Car2_Decle, Car3_Decle, Car4_Decle, Car5_Decle, Car6_Decle,
      Car7_Decle;
  Object coinsAnim;
  bool isCutSceneSkipped = false;
  Object Endscene;
  Ref<engine::Text> MedalText;    ///< results: the medal earned ("GOLD MEDAL")
  Object MedalBadge;              ///< results: the medal's badge, shown with it
  Ref<engine::Text> RunScoreText; ///< results: the run's stunt score and best stunt
  /// Results: the run's time and the level's best before it (written by the
  /// results' best-time banner), the one place the run's time shows.
  Ref<engine::Text> RunTimeText;

  // Engine callbacks.
  void awake() override;
  void onEnable() override;
  void start() override;
  /// End requests first (completion before failure), then the clock.
  void update() override;
  void onDisable() override;

  // Level start.
  void LightingModified();
  void SetTexture();
  void SetDecle();
  void Set_RandomTexture();
  void VehicleIntialize();
  void SkipButtonClicked();
  void SkipButton_NosDuialgue();
  engine::Sequence loadScreenDisplay();
  engine::Sequence audioSchedular();
  engine::Sequence ReadyOneTwoThreeGo();

  // Race clock.
  /// Adds seconds to the clock and clears the low-time warning; does not start the clock.
  void AddTime(float extratime);
  /// "m : ss", whole minutes and seconds truncated; below zero or not a
  /// number reads "0 : 00", and more than the display holds reads "9999 : 59".
  static std::string ToMinuteSeconds(float time);

  // End of the level run, asked for through level_complete_test and
  // level_fail_test. Each runs at most once per run and not after the other.
  void level_complete_dailoug();
  void level_fail_dailoug();

  // Heads-up display.
  void StuntCal();
  /// Shows one of the stunt messages at random for 6 real seconds.
  engine::Sequence StuntMsg();
  void TutorialOFF();
  void hide_all_game_play_buttons();
  void show_all_game_play_buttons();
  /// Shows the gameplay buttons after `disable_time` seconds of game time.
  engine::Sequence disable_game_play_buttons_on_start(float disable_time);
  void Ok_dailoug_pressed();
  void Ok_dailoug_pressedSec();
  void changeCamera();
  // Objectives are part of the scene's own dialogs; these scene events do nothing.
  void initializeObjective_Text() {}
  void objective_text(const std::string& temp) { (void)temp; }
  void objective_textSec(int temp) { (void)temp; }
  void openSecondaryObjective(int temp) { (void)temp; }
  void SetTime(float delayTime) { (void)delayTime; }

  // Rewarded-video offers.
  void WatchVideo_Nos_Clicked();
  void RewardedVideoComplete1();
  void After_WatchVideoNos();

  // Sound.
  /// The sound manager's click, for any control; silent without a manager.
  void ButtonClickSound();

  // Level end: results, stars and coins (the two end operations are above).
  /// The results screen, its coin count-up and its stars; once per level run.
  void CompleteHandler();
  engine::Sequence EndCutscene();
  engine::Sequence starsCalculate();
  engine::Sequence delayedTimeScaler_CompleteFail();
  /// One update of a coin count-up: shows `c` and stores it as the balance.
  void Calculete(int c);
  void next_button_pressed();
  void restart_game_play();
  void home();
  void rateUSButton();
  void not_now_rate();
  void PlayCoinAnim();

  /// How a track object decided the run.
  enum class LevelOutcome { Completed, Failed };
  /// Track objects call this the moment the run is decided (finish, fail
  /// volume, leaving a low-gravity zone). The controller keeps the decision
  /// and sets the matching end request itself after `seconds` (of real time
  /// when `realTime`, else of game time), so a pause, which deactivates the
  /// vehicle and ends the vehicle's own sequences, cannot lose it. A request
  /// that comes due while the game is paused waits for the resume.
  void outcomeReached(LevelOutcome outcome, double seconds, bool realTime);

  // Pause and rewarded-video offers.
  void WatchVideo_Time_Clicked();
  void WatchVideo_Revive_Clicked();
  void WatchVideo_2x_Clicked();
  void TimeReward();
  void After_WatchVideo_2x();
  engine::Sequence adjustTimeScele();
  void SkipButton_Time();
  void WatchVideoSkiped();
  void pause_game_play();
  engine::Sequence delayedTimeScaler_Pause();
  void resume_game_play();
  void ResetButtonClicked();

  /// The run stops behind an offer (the time-out, a fall): the driving
  /// controls go, and the car is held (no pedal, no steering, full brakes)
  /// until releaseCar().
  void holdCar();
  /// The offer was answered with a reward: the car can be driven again.
  void releaseCar();
  /// The run is decided: it has ended, or a track object has reached its end
  /// and the end request is on its way. No offer acts from then on.
  bool runDecided() const { return level_complete_or_fail_event || outcomeDecided_; }
  /// Hides the nitrous, extra-time and revive offers; an end leaves none open.
  void closeOffers();

  /// Game seconds the race clock has run in this level run, up to the
  /// moment the run was decided: the run's time, for its medal.
  float runTime() const { return runSeconds_; }
  /// The stunt score scored while the clock ran, and the best single stunt.
  int runScore() const { return runScore_; }
  const std::string& runBestStunt() const { return runBestStunt_; }
  /// The medal of the completed run; None before the completion.
  Medal runMedal() const { return runMedal_; }

  /// The pause dialog is up (between pause_game_play and resume_game_play).
  bool isPaused() const { return paused_; }
  /// An interstitial or a rewarded video covers the screen: the scene's
  /// controls must not act under it.
  bool fullScreenAdUp();
  /// A navigation button asked for another scene: from then on no count-up
  /// update and no reward touches the game.
  bool leaving() const { return leaving_; }

  /// The colour list of vehicle 0..6 (Car1_Color .. Car7_Color), or nullptr.
  const std::vector<engine::Color>* colorsOf(int vehicle) const;
  /// The decal list of vehicle 0..6 (Car1_Decle .. Car7_Decle), or nullptr.
  const std::vector<std::shared_ptr<engine::Texture>>* declesOf(int vehicle) const;

  /// True once the level run could not be set up and the menu was asked for.
  bool setupFailed() const { return setupFailed_; }

private:
  bool spawnonce = false;
  int coins = 0;
  int delay = 0;
  bool setupFailed_ = false;
  bool resultsShown_ = false;  ///< CompleteHandler ran: its coins are counted once
  bool rewardPaid_ = false;    ///< the level's coins are stored (once per level run)
  int rewardFrom_ = 0;         ///< the balance before the level's coins: the results count from it
  int rewardTo_ = 0;           ///< the balance with them: the results count to it
  bool paused_ = false;
  bool controlsBeforePause_ = false;  ///< the driving controls were up when the pause came
  bool leaving_ = false;
  std::uint64_t pauseToken_ = 0;  ///< tells a pending pause drop whether it was resumed
  std::uint64_t countUp_ = 0;     ///< the running coin count-up (a tween id), or 0
  int countUpTarget_ = 0;         ///< the balance the running count-up ends at

  engine::GameObject* playerVehicle() const;
  void setVehicleActive(bool active);
  void logEndEvent(const std::string& prefix) const;
  /// Stores the level's coins, with `alongside` in the same change, once
  /// per level run.
  void payLevelReward(const std::vector<std::pair<std::string, int>>& alongside);
  /// Shows `coins` counting up to `to` over `seconds`, through Calculete.
  /// The coins are stored before it starts: the count only shows them.
  void countCoinsUp(int to, float seconds);
  /// Ends a running count-up at its last value.
  void settleCountUp();
  void leaveTo(int buildIndex);
  engine::Sequence endRequestAfter(LevelOutcome outcome, double seconds, bool realTime);
  /// One frame of the running clock: the run's time and score so far.
  void countRunTime(float dt);
  /// The completed run's medal, and the records it improves (stored with its coins).
  std::vector<std::pair<std::string, int>> settleRunRecords();
  void showRunOnResults();
  float runSeconds_ = 0;
  int runScore_ = 0;
  std::string runBestStunt_;
  float runBestStuntScore_ = 0;
  Medal runMedal_ = Medal::None;
  long long shownSecond_ = -1;  ///< whole second last written to TimeText
  std::uint64_t rewardToken_ = 0;  ///< subscription to the rewarded-video-shown event
  bool countdownStarted_ = false;  ///< the nitrous offer was answered: it and the countdown come once
  bool outcomeDecided_ = false;    ///< outcomeReached() was called
  bool carHeld_ = false;
  bool controlsBeforeHold_ = false;  ///< the driving controls were up when the car was held
  /// A watched video's reward for the run, held back while the ad's closing
  /// card is still up.
  std::optional<RewardType> rewardOwed_;

  /// Answers the nitrous offer: hides it and starts the countdown, once per run.
  void answerNosOffer();
  /// Grants a watched video's reward now.
  void grantReward(RewardType reward);
};
