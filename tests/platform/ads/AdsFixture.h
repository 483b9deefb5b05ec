#pragma once
// The engine fixture with the local ad services at hand, and a finger that
// presses overlay buttons the way the front end does: at the button's place
// on the screen, through the UI hit test, so a covered button cannot be hit.

#include <string_view>

#include <gtest/gtest.h>

#include "platform/ads/AdCallLog.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/BannerNetwork.h"
#include "platform/ads/NativeBridge.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiHitTest.h"
#include "support/EngineFixture.h"

namespace ads_testing {

class AdsFixture : public testing_support::EngineFixture {
protected:
  ads::AdMediationService& ads() { return engine().service<ads::AdMediationService>(); }
  ads::BannerNetwork& banners() { return engine().service<ads::BannerNetwork>(); }
  ads::NativeBridge& bridge() { return engine().service<ads::NativeBridge>(); }
  ads::AdOverlay& overlay() { return engine().service<ads::AdOverlay>(); }
  const std::vector<std::string>& calls() { return engine().service<ads::AdCallLog>().calls(); }

  /// Starts the service and runs until it reports the start.
  void start(bool consent = true) {
    ads().initialize(consent);
    run(ads().settings().initializationSeconds + 0.05);
    ASSERT_TRUE(ads().initialized());
  }

  /// The live overlay object at `path` ("FullScreen/RewardedVideo/Close"),
  /// or nullptr.
  engine::GameObject* overlayPart(std::string_view path) {
    engine::GameObject* at = engine().find("AdOverlay");
    while (at && !path.empty()) {
      const auto slash = path.find('/');
      engine::Transform* t = at->transform().find(path.substr(0, slash));
      at = t && !t->gameObject().destroyQueued() ? &t->gameObject() : nullptr;
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
  }

  glm::vec2 screen() { return {float(device().screenWidth()), float(device().screenHeight())}; }

  /// The screen rect of an overlay object, in pixels.
  engine::Rect screenRect(const engine::GameObject& go) {
    const engine::Canvas* canvas = engine::Canvas::rootOf(go);
    const engine::Rect r = engine::RectTransform::computeRect(go, canvas->canvasSize(screen()));
    const float s = canvas->scaleFactor(screen());
    return {r.x * s, r.y * s, r.width * s, r.height * s};
  }

  /// Presses the middle of the button at `path`; fails the test when
  /// something else would take the press.
  void press(std::string_view path) {
    engine::GameObject* go = overlayPart(path);
    ASSERT_NE(go, nullptr) << path;
    const auto hit = engine::UiHitTest::pick(engine(), screen(), screenRect(*go).center());
    ASSERT_TRUE(hit) << path << " takes no press";
    ASSERT_EQ(&hit.widget->gameObject(), go) << path << " is covered";
    static_cast<engine::Button*>(hit.widget)->click();
  }
};

}  // namespace ads_testing
