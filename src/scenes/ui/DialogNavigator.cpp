/*
 * Turns key and pad presses into clicks on a scene's dialogs. Each frame an ad on screen is served
 * first, then the topmost open dialog, and with none open the back buttons. The open dialog's
 * index and the highlighted control's index are kept between frames, and a change of dialog resets
 * the highlight.
 */
#include "scenes/ui/DialogNavigator.h"

#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Toggle.h"

namespace scenes {
namespace {

using engine::Key;

bool press(engine::Selectable& s) {
  if (auto* b = dynamic_cast<engine::Button*>(&s)) return b->click();
  if (auto* t = dynamic_cast<engine::Toggle*>(&s)) return t->click();
  return false;
}

// An empty reference counts as unusable, so callers may dereference after this test.
bool usable(const engine::Ref<engine::Selectable>& s) { return s && s->isInteractable(); }

engine::GameObject* focusMark(engine::Selectable& s) {
  engine::Transform* t = s.transform().find("Focus");
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

// Searches from the end because later entries are drawn on top.
int DialogNavigator::openDialog() const {
  for (int i = static_cast<int>(dialogs.size()) - 1; i >= 0; --i) {
    const auto& root = dialogs[static_cast<std::size_t>(i)].root;
    if (root && root->activeInHierarchy()) return i;
  }
  return -1;
}

// The dialog list is public and may change, so the kept highlight index is checked against the
// current control count.
engine::Selectable* DialogNavigator::focused() const {
  if (open_ < 0) return nullptr;
  const Dialog& d = dialogs[static_cast<std::size_t>(open_)];
  if (focus_ < 0 || focus_ >= static_cast<int>(d.controls.size())) return nullptr;
  return d.controls[static_cast<std::size_t>(focus_)].get();
}

// Returns true for as long as an ad is up, even with no key pressed, so that update leaves the
// dialogs and the kept highlight alone.
bool DialogNavigator::handleAd() {
  auto& ads = engine().service<ads::AdMediationService>();
  const engine::Input& input = engine().service<engine::Input>();
  const bool confirm = input.getKeyDown(Key::Enter) || input.getButtonDown("Boost");
  const bool back = input.backKeyDown();
  // Through the ad's own close control, as a finger closes it: the press is
  // then told like any other, and a run's recording keeps it.
  auto close = [&ads](void (ads::AdMediationService::*fallback)()) {
    // The service is called directly only when there is no close control or its click is refused.
    if (engine::Button* control = ads.closeControl(); control && control->click()) return;
    (ads.*fallback)();
  };
  if (ads.interstitialShown()) {
    if (confirm || back) close(&ads::AdMediationService::closeInterstitial);
    return true;
  }
  if (ads.rewardedVideoPlaying()) {
    const bool watched = ads.rewardedVideoSecondsLeft() == 0;
    if (back || (confirm && watched)) close(&ads::AdMediationService::closeRewardedVideo);
    return true;
  }
  return false;
}

// Skips unusable controls and gives up after one full round, which ends where it began.
void DialogNavigator::move(const Dialog& d, int step) {
  const int n = static_cast<int>(d.controls.size());
  for (int tried = 0; tried < n; ++tried) {
    // The second modulo wraps negative steps: with 4 controls, going back from 0 gives -1, then 3.
    focus_ = ((focus_ + step) % n + n) % n;
    if (usable(d.controls[static_cast<std::size_t>(focus_)])) return;
  }
}

// Dialogs are compared by address, so `d` must point into `dialogs`. Null clears every highlight.
void DialogNavigator::showFocus(const Dialog* d) {
  for (const Dialog& each : dialogs) {
    for (std::size_t i = 0; i < each.controls.size(); ++i) {
      if (!each.controls[i]) continue;
      if (engine::GameObject* mark = focusMark(*each.controls[i])) {
        mark->setActive(&each == d && static_cast<int>(i) == focus_);
      }
    }
  }
}

void DialogNavigator::update() {
  if (handleAd()) return;
  const engine::Input& input = engine().service<engine::Input>();

  const int open = openDialog();
  if (open != open_) {
    open_ = open;
    if (open_ >= 0) {
      const Dialog& d = dialogs[static_cast<std::size_t>(open_)];
      focus_ = d.preferred;
      if (focus_ < 0 || focus_ >= static_cast<int>(d.controls.size()) || !usable(d.controls[static_cast<std::size_t>(focus_)])) {
        focus_ = 0;
        // The preferred control could not be used, so the first usable one in reading order is
        // taken.
        if (!d.controls.empty() && !usable(d.controls[0])) move(d, 1);
      }
    }
    showFocus(nullptr);  // the highlight comes with the first key
  }

  if (open_ < 0) {
    if (!input.backKeyDown()) return;
    for (auto& b : backButtons) {
      if (b && b->isInteractable()) {
        b->click();
        return;
      }
    }
    return;
  }

  const Dialog& d = dialogs[static_cast<std::size_t>(open_)];
  if (d.controls.empty()) return;
  const bool next = input.getKeyDown(Key::Right) || input.getKeyDown(Key::Down) || input.getKeyDown(Key::Tab);
  const bool previous = input.getKeyDown(Key::Left) || input.getKeyDown(Key::Up);
  const bool confirm = input.getKeyDown(Key::Enter) || input.getKeyDown(Key::Space) || input.getButtonDown("Boost");
  // Moving comes before confirming, so if both arrive in one frame the newly highlighted control
  // is pressed.
  if (next || previous) {
    move(d, next ? 1 : -1);
    showFocus(&d);
  }
  if (confirm) {
    showFocus(&d);
    if (engine::Selectable* s = focused(); s && s->isInteractable()) press(*s);
  } else if (input.backKeyDown() && d.cancel >= 0 && d.cancel < static_cast<int>(d.controls.size())) {
    // Reached only without a confirm, which therefore wins over Back in the same frame.
    if (auto& c = d.controls[static_cast<std::size_t>(d.cancel)]; usable(c)) press(*c);
  }
}

}  // namespace scenes
