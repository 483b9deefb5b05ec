/*
 * Compares, once per late update, whether a full-screen ad is up with the state last applied, and
 * acts only when the two differ. Raising switches off the controls at or below this object and
 * remembers them; lowering switches the remembered ones back on.
 */
#include "scenes/ui/AdInputShield.h"

#include <spdlog/spdlog.h>

#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace scenes {
namespace {

bool fullScreenAdUp(engine::Engine& engine) {
  auto& ads = engine.service<ads::AdMediationService>();
  return ads.interstitialShown().has_value() || ads.rewardedVideoPlaying();
}

// Controls that are already off are left out, so lower() cannot switch on something the screen
// itself had disabled.
void collect(engine::GameObject& go, std::vector<engine::Ref<engine::Selectable>>& out) {
  for (engine::Selectable* s : go.getComponents<engine::Selectable>()) {
    if (s->interactable) out.emplace_back(s);
  }
  for (engine::Transform* child : go.transform().children()) collect(child->gameObject(), out);
}

}  // namespace

void AdInputShield::lateUpdate() {
  const bool up = fullScreenAdUp(engine());
  if (up && !raised_) raise();
  if (!up && raised_) lower();
}

// A disabled component gets no more late updates, so the controls would otherwise stay off.
void AdInputShield::onDisable() {
  if (raised_) lower();
}

void AdInputShield::raise() {
  heldOff_.clear();
  collect(gameObject(), heldOff_);
  for (auto& s : heldOff_) s->interactable = false;
  raised_ = true;
  spdlog::debug("Full-screen ad up: {} controls held off", heldOff_.size());
}

void AdInputShield::lower() {
  for (auto& s : heldOff_) {
    // A control destroyed while the ad was up leaves an empty reference.
    if (s) s->interactable = true;
  }
  heldOff_.clear();
  raised_ = false;
}

}  // namespace scenes
