#pragma once
// The ad plug-in's native side, called by method name as the phone build
// would call its static methods. Two methods exist:
//   "showExitDialog" ()      the exit dialog; its confirm quits the program
//                            through the device, its cancel closes it.
//   "showToast"      (text)  the text near the bottom of the screen for
//                            AdsSettings::toastSeconds of real time; a new
//                            toast replaces the one showing.
// Any other name, or the wrong number of arguments, is logged and ignored.
// One per engine: engine.service<ads::NativeBridge>().

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace ads {

class AdCallLog;
class AdOverlay;
class AdMediationService;

class NativeBridge final : public engine::EngineService {
public:
  explicit NativeBridge(engine::Engine& engine);

  void callStatic(std::string_view method, const std::vector<std::string>& args = {});

  bool exitDialogShown() const { return exitDialog_; }
  /// The exit dialog's confirm: quits. Ignored when the dialog is not shown.
  void confirmExit();
  /// The exit dialog's cancel.
  void dismissExitDialog();
  /// The toast on screen, if any.
  const std::optional<std::string>& toast() const { return toast_; }

  void afterUpdate() override;

private:
  void syncView();

  engine::Engine& engine_;
  AdCallLog& calls_;
  AdMediationService& mediation_;
  AdOverlay& overlay_;
  bool exitDialog_ = false;
  std::optional<std::string> toast_;
  double toastUntil_ = 0;
  engine::Ref<engine::GameObject> exitView_;
  engine::Ref<engine::GameObject> toastView_;
  std::string toastViewText_;
};

}  // namespace ads
