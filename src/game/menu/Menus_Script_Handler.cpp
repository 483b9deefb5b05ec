#include "game/menu/Menus_Script_Handler.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "game/services/AdsUtility.h"
#include "game/services/ConsentScript.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "game/state/SoundManager_Script.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/NativeBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/QualitySettings.h"

namespace {

constexpr double kLoadingOverlaySeconds = 0.5;  // game time
constexpr double kWelcomeNoticeSeconds = 4.0;   // real time: shown even while the game is frozen

void show(const engine::Ref<engine::GameObject>& object, bool on) { object->setActive(on); }

}  // namespace

void Menus_Script_Handler::awake() {
  engine().time().setTimeScale(1.0f);
  msh = this;
  const bool lowMemory = engine().device().systemMemoryMB() <= kLowMemoryMB;
  engine().service<engine::QualitySettings>().setQualityLevel(lowMemory ? 0 : 2);
}

void Menus_Script_Handler::onEnable() {
  updateAllCoins();
  // A reward is granted only once the service says the video ran to its end.
  engine::Ref<Menus_Script_Handler> self(this);
  rewardedToken_ = engine().service<ads::AdMediationService>().onRewardedVideoShown().subscribe([self] {
    if (!self || !self->rewardPending_) return;
    self->rewardPending_ = false;
    self->rewardedAdCompleted();
  });
}

void Menus_Script_Handler::onDisable() {
  if (rewardedToken_) engine().service<ads::AdMediationService>().onRewardedVideoShown().unsubscribe(rewardedToken_);
  rewardedToken_ = 0;
}

void Menus_Script_Handler::start() {
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
  startMenuMusic();
  startSequence(loadScreenDisplay());

  engine::Store& store = engine().store();
  if (store.getInt("newDownload", 0) == 0) {
    startSequence(WelcomeBonus());
    // One change: a game killed between the two would never give the gift.
    store.setInts({{"newDownload", 1},
                   {"totalCoins_Earned", MyStoreHandler::saturatingSum(store.getInt("totalCoins_Earned", 0), kWelcomeCoins)}});
    updateAllCoins();
    CustomAnalytics::logDesignEvent("First_Open");
  }
  if (store.getString("Coming_From_GP_Next", "") == "Yes") {
    playButton();
    store.deleteKey("Coming_From_GP_Next");
  }
  if (GameConstant::screenNo == 1) playButton();
  SoundManager_Script::_instance->playMusic_Sound(SoundManager_Script::_instance->mmSound, musicVolume_);
}

void Menus_Script_Handler::startMenuMusic() {
  SoundManager_Script& sound = *SoundManager_Script::_instance;
  // A level run hears through its camera and turns the manager's listener
  // off; the menu has no listener of its own, so it is heard through that
  // one again.
  if (auto* listener = sound.gameObject().getComponent<engine::AudioListener>()) listener->setEnabled(true);
  engine::Store& store = engine().store();
  // The music plays as loud as the player set it, never at a fixed level
  // the slider does not show.
  musicVolume_ = SoundManager_Script::storedVolume(store, "savedMusicVolume");
  sound.playMusic_Sound(sound.mmSound, musicVolume_);
  sound.volumeSilder = volumeSilder_ref;
  sound.musicSilder = musicSilder_ref;
  sound.set_AudioListinerVolume(SoundManager_Script::storedVolume(store, "savedVolume"));
  sound.set_AudioListinerMusic(musicVolume_);
}

engine::Sequence Menus_Script_Handler::loadScreenDisplay() {
  show(loadingScreenObject, true);
  co_await engine::WaitForSeconds{kLoadingOverlaySeconds};
  show(loadingScreenObject, false);
  spdlog::debug("Banner Call Sent Now Show Ad = Banner");
  AdsUtility::showBanner();
}

engine::Sequence Menus_Script_Handler::WelcomeBonus() {
  // Its seconds count only while it is seen: under a dialogue it hides (a
  // dialogue's box would cut it into pieces) and waits.
  double seen = 0;
  bool announced = false;
  while (seen < kWelcomeNoticeSeconds) {
    // It belongs to the main screen: the play flow ends it.
    if (!main_menu_screen->activeSelf()) break;
    const bool covered = dialogueOverMenu();
    show(bonusDialogue, !covered);
    if (!covered && !announced) {
      spdlog::info("Welcome gift notice shown");
      announced = true;
    }
    co_await engine::WaitForNextFrame{};
    if (!covered) seen += engine().time().unscaledDeltaTime();
  }
  show(bonusDialogue, false);
}

bool Menus_Script_Handler::dialogueOverMenu() const {
  if (consentPrompt && consentPrompt->awaitingAnswer()) return true;
  for (const Object* dialogue : {&exitDialogue, &settings_Dialoug}) {
    if (*dialogue && (*dialogue)->activeInHierarchy()) return true;
  }
  return false;
}

void Menus_Script_Handler::update() {
  // A video that never started (none ready) or was closed before its end
  // owes nothing: a later video, asked for by someone else, must not pay
  // out here.
  if (rewardPending_ && !engine().service<ads::AdMediationService>().rewardedVideoPlaying()) rewardPending_ = false;
  // The ad plug-in's exit question and ours are one question: answering
  // its "No" keeps the player in the game, so ours goes with it.
  if (nativeExitShown_ && !engine().service<ads::NativeBridge>().exitDialogShown()) {
    nativeExitShown_ = false;
    show(exitDialogue, false);
  }
  // While a text field is open the back key closes it, and nothing else.
  // While a text field is open the back key closes it, and nothing else.
  if (!engine().service<engine::Input>().backKeyDown() || engine().service<engine::Input>().typing()) return;
  if (inLevelSelection) {
    if (!notInStore) return;  // the showroom answers the back key itself
    if (closeTopDialogue()) return;
    backToMainMenu();
  } else {
    if (closeTopDialogue()) return;
    openExitDialogue();
  }
}

bool Menus_Script_Handler::closeTopDialogue() {
  for (const auto& [screen, list] : levelListScreens) {
    if (screen && screen->activeSelf()) {
      clickSound();
      show(screen, false);
      show(list, true);
      return true;
    }
  }
  for (const Object* dialogue : {&exitDialogue, &settings_Dialoug}) {
    if (*dialogue && (*dialogue)->activeSelf()) {
      if (dialogue == &exitDialogue) {
        closeExitDialogue();
      } else {
        clickSound();
        show(*dialogue, false);
      }
      return true;
    }
  }
  return false;
}

void Menus_Script_Handler::clickSound() {
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

void Menus_Script_Handler::updateAllCoins() {
  // The wallet reads a negative stored balance as 0; so does the bar.
  vehicleSelectionCoinBar->text = std::to_string(std::max(0, engine().store().getInt("totalCoins_Earned", 0)));
}

void Menus_Script_Handler::playButton() {
  AdsUtility::showBanner();
  clickSound();
  inLevelSelection = true;
  engine().time().setTimeScale(1.0f);
  levelCheck();
  show(main_menu_screen, false);
  show(mode_selection, true);
  // The welcome notice belongs to the main screen: left up, it would peek
  // out from under the large banner that opens with the modes.
  show(bonusDialogue, false);
  AdsUtility::hideBanner();
  AdsUtility::showAd(1);
  AdsUtility::showBigBanner(BigBannerPosition::Right);
}

void Menus_Script_Handler::backButton() {
  clickSound();
  show(main_menu_screen, true);
  show(level_selection_Bigner, false);
  show(level_selection_Amteur, false);
  AdsUtility::showBanner();
}

void Menus_Script_Handler::backToMainMenu() {
  backButton();
  show(mode_selection, false);
  AdsUtility::hideBigBanner();
}

void Menus_Script_Handler::backFromVehicleSelection() {
  playButton();
  notInStore = true;
  show(vehicleSelection_Canvas, false);
  show(vehicleSelection_Stage, false);
}

void Menus_Script_Handler::settingsDialoug(bool temp) {
  clickSound();
  show(settings_Dialoug, temp);
}

void Menus_Script_Handler::Quit_Game() { engine().device().quit(); }

void Menus_Script_Handler::rateUSButton() {
  clickSound();
  engine().device().openURL(engine().service<ads::AdMediationService>().rateUsUrl());
}

void Menus_Script_Handler::MoreGames() {
  clickSound();
  engine().device().openURL(engine().service<ads::AdMediationService>().moreAppsUrl());
}

void Menus_Script_Handler::moreAppsButton() {
  clickSound();
  engine().device().openURL(publisherStorePage);
}

void Menus_Script_Handler::PrivacyButton() {
  clickSound();
  engine().device().openURL(privacyPolicyPage);
}

void Menus_Script_Handler::privacyButton_Click() {
  clickSound();
  engine().device().openURL(currentPrivacyLink);
}

void Menus_Script_Handler::showBigBanner(bool right) {
  AdsUtility::showBigBanner(right ? BigBannerPosition::Right : BigBannerPosition::Left);
}

void Menus_Script_Handler::HideBanner() { AdsUtility::hideBigBanner(); }
void Menus_Script_Handler::HideBigBanner() { AdsUtility::hideBigBanner(); }
void Menus_Script_Handler::ShowBanner() { AdsUtility::showBanner(); }

void Menus_Script_Handler::openExitDialogue() {
  spdlog::debug("Interstitial Call Sent Now Show Ad = AppExit Interstitial");
  AdsUtility::showExitAd();
  show(exitDialogue, true);
  nativeExitShown_ = engine().service<ads::NativeBridge>().exitDialogShown();
}

void Menus_Script_Handler::closeExitDialogue() {
  clickSound();
  show(exitDialogue, false);
  if (nativeExitShown_) engine().service<ads::NativeBridge>().dismissExitDialog();
  nativeExitShown_ = false;
}
