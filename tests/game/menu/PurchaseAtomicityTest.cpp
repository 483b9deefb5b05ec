// A purchase in the showroom is one write of the store: the coins it takes
// and the ownership it gives land in the same change, so no moment exists at
// which a killed game has paid and owns nothing (or owns and has not paid).
// The store here logs each change it is given, as the file would commit it.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/menu/Menus_Script_Handler.h"
#include "game/state/GameConstant.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/engine/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/StorePrices.h"

namespace {

using Change = std::vector<std::pair<std::string, int>>;

/// A store in memory that remembers every int change as one commit.
class CommitLogStore final : public engine::Store {
public:
  // One entry per setInt or setInts call, oldest first. Float and string writes and deletions pass
  // through without being logged.
  std::vector<Change> commits;

  int getInt(std::string_view key, int fallback) const override { return values_.getInt(key, fallback); }
  float getFloat(std::string_view key, float fallback) const override { return values_.getFloat(key, fallback); }
  std::string getString(std::string_view key, std::string_view fallback) const override {
    return values_.getString(key, fallback);
  }
  void setInt(std::string_view key, int value) override {
    values_.setInt(key, value);
    commits.push_back({{std::string(key), value}});
  }
  // The whole list becomes a single entry, however many keys it holds. That is how the test tells
  // a joint write from two setInt calls, which would leave two entries.
  void setInts(const Change& values) override {
    for (const auto& [key, value] : values) values_.setInt(key, value);
    commits.push_back(values);
  }
  void setFloat(std::string_view key, float value) override { values_.setFloat(key, value); }
  void setString(std::string_view key, std::string_view value) override { values_.setString(key, value); }
  bool hasKey(std::string_view key) const override { return values_.hasKey(key); }
  void deleteKey(std::string_view key) override { values_.deleteKey(key); }
  void deleteAll() override { values_.deleteAll(); }

private:
  engine::MemoryStore values_;
};

// rfind with position 0 can match only at the start of the key, so this is a prefix test: "Car1"
// counts, "selectedCar" does not.
bool isOwnership(const std::string& key) {
  return key.rfind("Car", 0) == 0 || key.rfind("COLOR_STATUS_", 0) == 0 || key.rfind("DECLE_STATUS_", 0) == 0;
}

class PurchaseAtomicity : public ::testing::Test {
protected:
  PurchaseAtomicity() {
    engine::log::initConsoleOnly("warn");
    auto store = std::make_unique<CommitLogStore>();
    // The raw pointer has to be taken before the move below, which hands the store to the engine.
    // It is for use only while engine_ lives.
    store_ = store.get();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(), std::move(store),
                                               std::make_unique<engine::RecordingDevice>());
    GameConstant::resetStatics();
    scenes::registerGameScenes(*engine_);
  }

  // A failed ASSERT_NE leaves only this helper, so the test body carries on with its next click.
  // An interstitial raised by the click is closed here, before the following click.
  void click(const std::string& name) {
    engine::GameObject* go = engine_->find(name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_TRUE(go->getComponent<engine::Button>()->click()) << name;
    engine_->frames(1);
    auto& ads = engine_->service<ads::AdMediationService>();
    if (ads.interstitialShown()) {
      ads.closeInterstitial();
      engine_->frames(1);
    }
  }

  std::unique_ptr<engine::Engine> engine_;
  CommitLogStore* store_ = nullptr;
  const scenes::StorePrices prices;
};

TEST_F(PurchaseAtomicity, EveryPurchaseWritesItsCoinsAndItsOwnershipAsOneChange) {
  store_->setInt("ConsentAccepted", 1);
  // With this flag set the menu gives no welcome gift, which would upset the exact balance below.
  store_->setInt("newDownload", 1);
  // Exactly the three prices together, so a final balance of 0 means every purchase went through.
  const int start = prices.costOfProduct[1] + prices.costOfColors[1] + prices.costOfDecles[2];
  store_->setInt("totalCoins_Earned", start);
  engine_->loadSceneNow(scenes::kSplash);
  engine_->loadSceneNow(scenes::kMenu);
  engine_->runFor(0.6);
  click("PlayButton");
  click("RacingModeButton");
  click("LevelButton_0_1");
  engine_->runFor(0.2);

  // Drops the setup writes, so the log holds only what the showroom clicks cause.
  store_->commits.clear();
  click("ShowroomRightButton");
  click("UnlockButton");
  click("ConfirmationYesButton");
  click("PaintButton");
  click("ColorSwatch_1_1");
  click("ColorBuyButton");
  click("DecleSwatch_1_2");
  click("DecleBuyButton");

  ASSERT_EQ(store_->getInt("totalCoins_Earned", -1), 0) << "all three were bought";
  std::map<std::string, int> seen;
  int purchases = 0;
  for (const Change& commit : store_->commits) {
    bool pays = false, owns = false;
    for (const auto& [key, value] : commit) {
      // emplace inserts the starting balance only when the key has not been seen; otherwise it
      // yields the last value written. From a start of 900, a write of 600 pays, and a second
      // write of 600 does not.
      if (key == "totalCoins_Earned") pays = value < seen.emplace(key, start).first->second;
      if (isOwnership(key) && value != 0) owns = true;
      seen[key] = value;
    }
    // Both true is a purchase, both false an unrelated write. A purchase split into two writes
    // fails twice: once for the coins alone, once for the ownership alone.
    EXPECT_EQ(pays, owns) << "a change that " << (pays ? "takes coins without giving" : "gives without taking coins")
                          << " ownership, starting with " << commit.front().first;
    purchases += pays && owns;
  }
  // Without this count the loop would also pass on a log in which no entry was a purchase.
  EXPECT_EQ(purchases, 3);
  EXPECT_EQ(store_->getInt("Car1", 0), 1);
  EXPECT_EQ(GameConstant::GetColorStatus(1, 1), 1);
  EXPECT_EQ(GameConstant::GetDecleStatus(1, 2), 1);
}

}  // namespace
