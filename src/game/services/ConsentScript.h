#pragma once
// Asks the player once whether ads may be personalised, and is the only code
// that starts the advertising service. The dialog is the first child of this
// component's object.

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Engine;
class GameObject;
}

class ConsentScript : public engine::Component {
public:
  std::string TermConditionsLink = "https://stunt-drive.example/terms";
  /// The publisher's privacy-policy page.
  std::string PrivacyPolicyLink = "https://stunt-drive.example/privacy";
  engine::Ref<engine::GameObject> dilog;

  void start() override;
  void onDestroy() override;

  void Yes();
  void No();
  /// The question has never been answered, so the dialog is up (or comes up
  /// before the first frame) until the player answers it.
  bool awaitingAnswer() const;
  void openPrivacyPolicy();
  void openTermPolicy();
  void InitilizedSDKs(bool consent);
  void OnAdsInitialized();

  /// Starts the advertising service with the answer given on an earlier
  /// launch, as the prompt does before its first frame; returns false (and
  /// starts nothing) when the question was never answered. For runs that
  /// begin past the menu.
  static bool startWithSavedAnswer(engine::Engine& engine);
  /// Starts the advertising service for a run that begins past the menu
  /// before the question was ever answered: non-personalised ads (consent
  /// false), so the rewarded offers work. Nothing is stored: the menu still
  /// asks the question.
  static void startWithoutAnswer(engine::Engine& engine);

private:
  void answer(bool consent);
  ads::AdEvent<>::Token initializedToken_ = 0;
};
