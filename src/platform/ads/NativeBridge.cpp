/*
 * Turns calls by method name into two pieces of state, the exit dialog flag and the toast with its
 * deadline. The per-frame pass expires the toast and then has the drawings follow that state; the
 * dialog's buttons come back through the confirm and dismiss methods.
 */
#include "platform/ads/NativeBridge.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include "platform/ads/AdCallLog.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdOverlay.h"

namespace ads {

NativeBridge::NativeBridge(engine::Engine& engine)
    : engine_(engine),
      calls_(engine.service<AdCallLog>()),
      mediation_(engine.service<AdMediationService>()),
      overlay_(engine.service<AdOverlay>()) {}

void NativeBridge::callStatic(std::string_view method, const std::vector<std::string>& args) {
  calls_.record(fmt::format("bridge.{}({})", method, fmt::join(args, ", ")));
  if (method == "showExitDialog" && args.empty()) {
    exitDialog_ = true;
  } else if (method == "showToast" && args.size() == 1) {
    toast_ = args.front();
    // Counted from this call, so a repeated toast starts its time afresh.
    toastUntil_ = engine_.time().unscaledTime() + std::max(0.0, mediation_.settings().toastSeconds);
  } else if (method == "showExitDialog" || method == "showToast") {
    spdlog::warn("Native bridge: {} called with {} arguments; ignored", method, args.size());
  } else {
    spdlog::warn("Native bridge: no method named \"{}\"; ignored", method);
  }
}

void NativeBridge::confirmExit() {
  if (!exitDialog_) return;
  calls_.record("bridge.exitConfirmed()");
  // Cleared before quitting, so a second confirm does nothing.
  exitDialog_ = false;
  engine_.device().quit();
}

void NativeBridge::dismissExitDialog() {
  if (!exitDialog_) return;
  calls_.record("bridge.exitDismissed()");
  exitDialog_ = false;
}

void NativeBridge::afterUpdate() {
  // Expiry comes before drawing, so an ended toast leaves the screen in the same frame and one
  // with a duration of 0 is never drawn.
  if (toast_ && engine_.time().unscaledTime() >= toastUntil_) toast_.reset();
  syncView();
}

}  // namespace ads
