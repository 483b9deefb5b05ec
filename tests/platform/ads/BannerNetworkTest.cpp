/*
 * Exercises banner views from request to destruction: the extras a request carries, the loaded and
 * failed events, the place on the screen and the silence after destroy(). makeBanner() wires both
 * events into one list, so a test can compare exactly what was raised and in which order. Loading
 * is asynchronous, so waitForLoad() has to run between loadAd() and the checks.
 */
#include <memory>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/ads/AdRequest.h"

namespace ads_testing {
namespace {

class BannerNetworkTest : public AdsFixture {
protected:
  std::vector<std::string> events;

  // The size is 266 by 200 and the position 494, 100, in density-independent units with y counted
  // from the top.
  std::shared_ptr<ads::BannerView> makeBanner(std::string unit = "unit-1") {
    auto banner = banners().createBanner(std::move(unit), {266, 200}, 494, 100);
    banner->onLoaded().subscribe([this] { events.push_back("loaded"); });
    banner->onFailedToLoad().subscribe([this](const std::string& m) { events.push_back("failed: " + m); });
    return banner;
  }
  void waitForLoad() { run(ads().settings().fillLatencySeconds + 0.05); }
};

TEST_F(BannerNetworkTest, RequestsKeepTheirExtras) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> added;
    ads::AdRequest::Extras kept;
    std::string logged;
  };
  // A repeated key keeps its first place and takes its last value: npa=0, k=v, npa=1 ends as
  // npa=1, k=v.
  const Case cases[] = {
      {{}, {}, "banner.load()"},
      {{{"npa", "1"}}, {{"npa", "1"}}, "banner.load(npa=1)"},
      {{{"npa", "0"}, {"k", "v"}, {"npa", "1"}}, {{"npa", "1"}, {"k", "v"}}, "banner.load(npa=1,k=v)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    ads::AdRequest::Builder builder;
    for (const auto& [k, v] : c.added) builder.addExtra(k, v);
    auto banner = makeBanner();
    banner->loadAd(builder.build());
    waitForLoad();
    ASSERT_TRUE(banner->lastRequest());
    EXPECT_EQ(banner->lastRequest()->extras(), c.kept);
    EXPECT_EQ(calls().back(), c.logged);
    banner->destroy();
  }
}

TEST_F(BannerNetworkTest, LoadedBannerShowsAtItsDensityIndependentPlace) {
  device().setScreenSize(1600, 800, 320.0f);
  auto banner = makeBanner();
  banner->loadAd(ads::AdRequest::Builder().build());
  EXPECT_TRUE(events.empty()) << "raised inside the call";
  waitForLoad();
  EXPECT_EQ(events, std::vector<std::string>{"loaded"});
  ASSERT_TRUE(banner->visible());
  // 2 pixels per unit at 320 dpi; y counts down from the top of the screen.
  engine::GameObject* view = overlayPart("Banners/LargeBanner");
  ASSERT_NE(view, nullptr);
  // Left is 494 * 2 = 988, width 266 * 2 = 532 and height 200 * 2 = 400. The rect counts y from
  // the bottom, so 200 pixels from the top leaves 800 - 200 - 400 = 200.
  const engine::Rect r = screenRect(*view);
  EXPECT_NEAR(r.x, 988.0f, 0.01f);
  EXPECT_NEAR(r.y, 800.0f - 200.0f - 400.0f, 0.01f);
  EXPECT_NEAR(r.width, 532.0f, 0.01f);
  EXPECT_NEAR(r.height, 400.0f, 0.01f);

  banner->hide();
  frames(1);
  EXPECT_EQ(overlayPart("Banners/LargeBanner"), nullptr);
  // Showing again needs no new load; the hidden banner keeps its ad.
  banner->show();
  frames(1);
  EXPECT_NE(overlayPart("Banners/LargeBanner"), nullptr);
}

TEST_F(BannerNetworkTest, FailuresCarryAMessage) {
  struct Case {
    std::string unit;
    bool fill;
    std::string event;
  };
  const Case cases[] = {{"unit-1", false, "failed: No fill"}, {"", true, "failed: Invalid ad unit id"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    events.clear();
    ads().settings().largeBannerFill = c.fill;
    auto banner = makeBanner(c.unit);
    banner->loadAd(ads::AdRequest::Builder().build());
    waitForLoad();
    EXPECT_EQ(events, std::vector<std::string>{c.event});
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(overlayPart("Banners/LargeBanner"), nullptr);
    banner->destroy();
  }
}

TEST_F(BannerNetworkTest, DestroyedBannerIsGoneAndSilent) {
  auto banner = makeBanner();
  banner->loadAd(ads::AdRequest::Builder().build());
  waitForLoad();
  ASSERT_NE(overlayPart("Banners/LargeBanner"), nullptr);
  // This second load is still pending when the banner is destroyed, so its result must be dropped
  // and only the first "loaded" remains.
  banner->loadAd(ads::AdRequest::Builder().build());
  banner->destroy();
  waitForLoad();
  EXPECT_EQ(events, std::vector<std::string>{"loaded"}) << "no event after destroy";
  EXPECT_EQ(overlayPart("Banners/LargeBanner"), nullptr);
  // The network lets go of the banner, while the test's shared pointer keeps the view alive for
  // the calls below.
  EXPECT_TRUE(banners().banners().empty());
  banner->show();  // ignored, not a crash
  EXPECT_EQ(banner->state(), ads::BannerView::State::Destroyed);
}

}  // namespace
}  // namespace ads_testing
