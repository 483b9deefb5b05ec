/*
 * Takes a saved yes or no from the store, or shows the dialog to obtain one, and starts the ad
 * service with it. The component and the two static entry points share startService; once the
 * service reports that it is initialised, their handler loads a rewarded video. Yes and No both go
 * through answer, which stores the choice, starts the service and closes the dialog.
 */
#include "game/services/ConsentScript.h"

#include <functional>

#include <spdlog/spdlog.h>

#include "game/services/BigBannerAd.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"

namespace {
constexpr int kRewardedPlacement = 4;
// "ConsentAccepted" says only that the question was answered; the answer
// itself is kept beside it so that a player who declined stays declined.
constexpr const char* kAnswered = "ConsentAccepted";
constexpr const char* kAnswer = "ConsentGiven";
}  // namespace

namespace {

// Leaves `consent` untouched when it returns false. An answered flag of 1 with no stored answer
// reads as declined, since the default is 0.
bool savedAnswer(engine::Store& store, bool& consent) {
  if (store.getInt(kAnswered) == 0) return false;
  consent = store.getInt(kAnswer, 0) == 1;
  return true;
}

/// Subscribes the start handler, starts the service and tells the large
/// banner's owner the answer. Returns the handler's subscription.
ads::AdEvent<>::Token startService(engine::Engine& engine, bool consent, std::function<void()> onInitialized) {
  auto& service = engine.service<ads::AdMediationService>();
  // Subscribed before initialize, so the handler is in place even if the event is raised during
  // that call.
  const auto token = service.onInitialized().subscribe(std::move(onInitialized));
  service.initialize(consent);
  BigBannerAd::Instance().m_consent = consent;
  return token;
}

}  // namespace

void ConsentScript::start() {
  dilog = transform().child(0).gameObject();
  bool consent = false;
  if (savedAnswer(engine().store(), consent)) {
    InitilizedSDKs(consent);
    dilog->setActive(false);
  } else {
    spdlog::info("Privacy question asked");
    dilog->setActive(true);
  }
}

bool ConsentScript::startWithSavedAnswer(engine::Engine& engine) {
  bool consent = false;
  if (!savedAnswer(engine.store(), consent)) return false;
  // The handler captures the engine and no component, so the returned token is not kept for a
  // later unsubscribe.
  startService(engine, consent,
               [&engine] { engine.service<ads::AdMediationService>().loadRewardedVideo(kRewardedPlacement); });
  return true;
}

void ConsentScript::startWithoutAnswer(engine::Engine& engine) {
  startService(engine, false,
               [&engine] { engine.service<ads::AdMediationService>().loadRewardedVideo(kRewardedPlacement); });
}

void ConsentScript::onDestroy() {
  // Token 0 stands for no subscription, as when the dialog is destroyed unanswered.
  if (initializedToken_) engine().service<ads::AdMediationService>().onInitialized().unsubscribe(initializedToken_);
}

void ConsentScript::answer(bool consent) {
  engine::Store& store = engine().store();
  store.setInt(kAnswered, 1);
  store.setInt(kAnswer, consent ? 1 : 0);
  spdlog::info("Privacy question answered");
  InitilizedSDKs(consent);
  dilog->setActive(false);
}

bool ConsentScript::awaitingAnswer() const {
  bool consent = false;
  return !savedAnswer(engine().store(), consent);
}

void ConsentScript::Yes() { answer(true); }
void ConsentScript::No() { answer(false); }

void ConsentScript::openPrivacyPolicy() { engine().device().openURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { engine().device().openURL(TermConditionsLink); }

void ConsentScript::InitilizedSDKs(bool consent) {
  auto& service = engine().service<ads::AdMediationService>();
  // A second call replaces the earlier handler, so one event does not load the rewarded video
  // twice.
  if (initializedToken_) service.onInitialized().unsubscribe(initializedToken_);
  // The handler tests this reference before using the component.
  engine::Ref<ConsentScript> self(this);
  initializedToken_ = startService(engine(), consent, [self] {
    if (self) self->OnAdsInitialized();
  });
}

void ConsentScript::OnAdsInitialized() {
  engine().service<ads::AdMediationService>().loadRewardedVideo(kRewardedPlacement);
}
