#include "game/menu/RateSystem.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/services/AdsUtility.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"

namespace {

constexpr int kStarCount = 5;
/// More than this many stars goes to the store page.
constexpr int kFeedbackUpTo = 3;

void showStars(engine::GameObject& stars, int chosen, const std::shared_ptr<engine::Sprite>& on,
               const std::shared_ptr<engine::Sprite>& off) {
  for (int i = 0; i < kStarCount; ++i) {
    auto* image = stars.transform().child(static_cast<std::size_t>(i)).gameObject().getComponent<engine::Image>();
    engine::Ref<engine::Image>(image)->sprite = i < chosen ? on : off;
  }
}

}  // namespace

void RateSystem::onEnable() {
  starsRated = 0;
  showStars(*Stars, 0, ClickedStar, UnclickedStar);
  const std::string& name = engine().service<ads::AdMediationService>().appName();
  contentText->text = "<b>Enjoying " + name + "?</b>";
}

void RateSystem::starCliked(int index) {
  SubmitButton->setActive(true);
  starsRated = index;
  showStars(*Stars, std::clamp(index, 0, kStarCount), ClickedStar, UnclickedStar);
}

void RateSystem::RateUsSubmit() {
  // Without a level run there are no results to go on to: say so and leave
  // the prompt as it is rather than send the player off to rate nothing.
  if (!GamePlayScript_Handler::gph) {
    spdlog::error("Rating submitted with no gameplay controller; the prompt stays up");
    return;
  }
  RateUsBox->setActive(false);
  ThanksBox->setActive(true);
  if (starsRated > kFeedbackUpTo) {
    AdsUtility::openRateApp();
  } else {
    AdsUtility::sendFeedbackEmail(engine().service<ads::AdMediationService>().supportEmail());
  }
  GamePlayScript_Handler::gph->CompleteHandler();
}
