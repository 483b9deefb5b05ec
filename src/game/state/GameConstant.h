#pragma once
// The game state that outlives one scene but not the process, and the naming
// of the per-item status keys of the persistent store.
//
// Every key the game keeps in the store:
//   "Selected_level"      int, default 1  level number chosen in the current mode
//   "selectedCar"         int, 0          vehicle to drive (copied into vehicleNo)
//   "totalCoins_Earned"   int, 0          coin balance (only through the wallet)
//   "newDownload"         int, 0          0 until the menu has opened once
//   "Coming_From_GP_Next" string, ""      "Yes" opens the play flow; then deleted
//   "ChartBoastPart"      int, 0          1 once a level run was entered
//   "rateDialoug_show"    int, 0          1 once the rating prompt was shown
//   "savedVolume"         float, 1        master volume 0..1
//   "savedMusicVolume"    float, 1        music volume 0..1
//   "FirstTimeTone"       int, 0          which ringtone clip plays
//   "Car<k>"              int, 0          vehicle k is owned
//   "COLOR_STATUS_<car>_<colour>"  int    colour owned (colour 0 owned while absent)
//   "DECLE_STATUS_<car>_<decal>"   int    decal owned (decal 0 owned while absent)
//   "selectedColor<car>"  int, 0          the colour the player chose last for that vehicle
//   "selectedDecle<car>"  int, 0          the decal the player chose last for that vehicle
//   "LEVEL_STATUS_<mode>_<level>"  int    level open (level 0 open while absent)
//   "ConsentAccepted"     int, 0          the consent question was answered
//   "ConsentGiven"        int, 0          the answer: 1 = personalised ads allowed

#include <string>

class GameConstant {
public:
  /// Build indices of the game's scenes (scenes/SceneIndex.h gives them the
  /// scene layer's names).
  static constexpr int kSplashScene = 0;
  static constexpr int kMenuScene = 1;
  static constexpr int kGameplayScene = 2;
  /// Time scale that freezes the game behind a dialog or an overlay.
  static constexpr double kFrozenTimeScale = 0.00001;

  static inline int vehicleNo = 0;     ///< selected vehicle, 0..6
  static inline int screenNo = 0;      ///< menu opens with: 1 = mode selection, 0 = main menu
  static inline int nosCount = 1;      ///< nitrous charges of the current level run
  static inline int respawnCount = 1;  ///< attempt number of the current level run
  static inline int selectedMode = 0;  ///< 0 = "_Racing", 1 = "_MegaRamp"
  /// Paint colour and decal last previewed in the showroom; the car is
  /// painted with the saved choice (GetSelectedColor, GetSelectedDecle).
  static inline int Color_No = 0;
  static inline int Decle_No = 0;

  static void SetColorStatus(int carNumber, int colorIndex);
  static int GetColorStatus(int carNumber, int colorIndex);
  static void SetDecleStatus(int carNumber, int colorIndex);
  static int GetDecleStatus(int carNumber, int colorIndex);
  /// The paint the player chose last for a vehicle (an owned colour or
  /// decal): the showroom, the menu's backdrop and the level show it.
  static void SetSelectedColor(int carNumber, int colorIndex);
  static void SetSelectedDecle(int carNumber, int decleIndex);
  /// The saved choice when it is one of the vehicle's `colorCount` colours
  /// and owned; otherwise (a save not written by the game) colour 0, logged.
  static int GetSelectedColor(int carNumber, int colorCount);
  static int GetSelectedDecle(int carNumber, int decleCount);
  static void SetLevelStatus(int modeIndex, int levelIndex);
  static bool GetLevelStatus(int modeIndex, int levelIndex);
  /// The key SetLevelStatus writes, for a caller that stores it together
  /// with other keys in one change.
  static std::string levelStatusKey(int modeIndex, int levelIndex);
  /// The keys SetColorStatus and SetDecleStatus write.
  static std::string colorStatusKey(int carNumber, int colorIndex);
  static std::string decleStatusKey(int carNumber, int decleIndex);

  /// The analytics suffix of a play mode: "_Racing" for 0, "_MegaRamp" for 1.
  static std::string modeSuffix(int mode);

  /// Back to the values of a fresh process: these fields and the
  /// interstitial counter (AdsUtility::ad_Counter), the rest of the game's
  /// process-wide state. Each run of the level check and each test case
  /// starts from here, so none inherits what an earlier one left.
  static void resetStatics();

private:
  static inline const std::string COLOR_STATUS = "COLOR_STATUS_";
  static inline const std::string DECLE_STATUS = "DECLE_STATUS_";
  static inline const std::string LEVEL_STATUS = "LEVEL_STATUS_";

  static std::string statusKey(const std::string& prefix, int first, int second);
  /// A saved choice of `what` ("colour", "decal") out of `count`, owned by `owns`.
  static int savedChoice(const std::string& key, int count, const char* what, int carNumber, int (*owns)(int, int));
};
