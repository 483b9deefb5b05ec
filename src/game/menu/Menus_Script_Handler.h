#pragma once
// The controller of the menu scene: it starts the menu music with the saved
// volumes, shows the short loading overlay, gives the welcome gift on the
// very first start, and moves the player between the main menu, mode
// selection, the two level lists and the vehicle showroom. It handles the
// back key and the exit dialogue, the settings window, the outside links,
// the rewarded level unlock and coin offer, and the coin bar. The showroom
// reaches it through `msh`.
//
// Its public operations are what the scene's controls call. The back key
// (Escape, pad B, the phone's back button) is read every frame: in the play
// flow it goes back to the main menu; on the main menu it opens the exit
// dialogue with the exit advertisement.

#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

class ConsentScript;
class VehicleSelection_Handler;

class Menus_Script_Handler : public engine::Component {
public:
  template <class T>
  using Ref = engine::Ref<T>;
  using Object = Ref<engine::GameObject>;

  /// The current menu controller; set on creation and never cleared.
  static inline Ref<Menus_Script_Handler> msh;

  /// Devices with at most this much memory get the fastest quality level.
  static constexpr int kLowMemoryMB = 2048;
  /// The welcome gift of the very first start.
  static constexpr int kWelcomeCoins = 500;

  // Scene settings, in the order the scene fills them in.
  Object loadingScreenObject;  ///< full-screen loading overlay; the showroom shows it too
  /// The loading bar's screen on the way into a level: the showroom's drive
  /// control shows it instead of the plain overlay, and its bar loads the
  /// level (once). Optional.
  Object levelLoadingScreen;
  Object main_menu_screen;
  Object mode_selection;
  Object level_selection_Bigner;  ///< level list of mode 0
  Object level_selection_Amteur;  ///< level list of mode 1
  Object settings_Dialoug;
  /// Set when the player first leaves the main menu; never cleared.
  bool inLevelSelection = false;
  Ref<engine::Slider> volumeSilder_ref;
  Ref<engine::Slider> musicSilder_ref;
  /// Cleared by the showroom while it is open: the back key leaves it alone.
  bool notInStore = true;
  std::string currentPrivacyLink = "https://stunt-drive.example/privacy";
  /// The publisher's page in the application store.
  std::string publisherStorePage = "https://store.stunt-drive.example/developer?id=Stunt+Drive+Games";
  /// The privacy-policy page.
  std::string privacyPolicyPage = "https://stunt-drive.example/privacy";
  Object vehicleSelection_Canvas;
  Object vehicleSelection_Stage;
  Ref<engine::Text> vehicleSelectionCoinBar;
  /// The showroom's controller.
  Ref<VehicleSelection_Handler> vsh;
  /// The welcome gift's notice. It shows only while no dialogue covers the
  /// main menu (the privacy question first of all), so no dialogue's box
  /// ever cuts it, and it stays its full time in view.
  Object bonusDialogue;
  /// The privacy question (optional); the welcome notice waits for its answer.
  Ref<ConsentScript> consentPrompt;
  /// Kind of the pending rewarded video: true = coins, false = a level unlock.
  bool xpRewarded = false;
  Object exitDialogue;

  // Level selection.
  /// Screens opened over a level list ("My levels"), each with its list:
  /// the back key on one goes back to that list.
  std::vector<std::pair<Object, Object>> levelListScreens;
  Object unlockLevelsButton;  ///< the rewarded level unlock; one control for both modes
  std::vector<Object> stuntMode;   ///< level buttons of mode 0, in level order; child 0 is the lock
  std::vector<Object> racingMode;  ///< level buttons of mode 1, in level order; child 0 is the lock

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;

  // Main menu and navigation.
  void updateAllCoins();
  void playButton();
  void backButton();
  void backFromVehicleSelection();
  void settingsDialoug(bool temp);
  void Quit_Game();
  void rateUSButton();
  void MoreGames();
  void moreAppsButton();
  void PrivacyButton();
  void privacyButton_Click();
  void showBigBanner(bool right);
  void HideBanner();
  void HideBigBanner();
  void ShowBanner();
  /// The play flow's back controls and its back key: backButton(), and the
  /// main menu then shows alone, with neither mode selection under it nor
  /// the large banner of mode selection over it.
  void backToMainMenu();
  /// The main menu's exit control: what the back key does there.
  void openExitDialogue();
  /// The exit dialogue's "stay" control; it answers the ad plug-in's exit
  /// dialog too, when that came up with it.
  void closeExitDialogue();

  // Level selection and unlocking.
  void BiggnerLevels();
  void AmateurLevels();
  void levelCheck();
  void level_selection_initaliztion();
  void PlayLevel(int levelNumber);
  void showRewardedAd();
  void showRewardedAd_Coins();
  void rewardedAdCompleted();

private:
  engine::Sequence loadScreenDisplay();
  engine::Sequence WelcomeBonus();
  void clickSound();
  void startMenuMusic();
  /// The back key while a dialogue is up closes that dialogue; returns
  /// whether there was one.
  bool closeTopDialogue();
  /// A dialogue covers the main menu, or the privacy question is still to come.
  bool dialogueOverMenu() const;
  static void refreshLocks(const std::vector<Object>& buttons, int mode);
  /// The level buttons of a mode; null for a mode the game does not have.
  const std::vector<Object>* levelButtons(int mode) const;
  /// The unlock offer stands while the selected mode has a locked level.
  void refreshUnlockOffer();

  ads::AdEvent<>::Token rewardedToken_ = 0;
  /// A rewarded video was asked for from this menu and has not paid out.
  bool rewardPending_ = false;
  /// The ad plug-in's exit dialog came up with ours and has not been answered.
  bool nativeExitShown_ = false;
  /// The saved music volume the menu music plays at.
  float musicVolume_ = 1.0f;
};
