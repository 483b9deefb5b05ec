#pragma once
// Asks the player once whether ads may be personalised, and is the only code
// that starts the advertising service. The dialog is the first child of this
// component's object.

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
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
  void openPrivacyPolicy();
  void openTermPolicy();
  void InitilizedSDKs(bool consent);
  void OnAdsInitialized();

private:
  void answer(bool consent);
  ads::AdEvent<>::Token initializedToken_ = 0;
};
