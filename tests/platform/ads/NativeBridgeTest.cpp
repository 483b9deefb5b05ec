/*
 * Calls the native bridge by method name, as the game does, and checks the exit dialog and toasts
 * that result. Each effect is looked at twice, in the bridge's own state and in the overlay
 * objects, which appear after a frame. A wrong argument count or an unknown name has no effect
 * except a logged warning.
 */
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"

namespace ads_testing {
namespace {

class NativeBridgeTest : public AdsFixture {};

TEST_F(NativeBridgeTest, CallsByName) {
  struct Case {
    std::string method;
    std::vector<std::string> args;
    bool dialog;
    std::optional<std::string> toast;
    std::string logged;  ///< part of a warning, or "" for none
  };
  const Case cases[] = {
      {"showExitDialog", {}, true, std::nullopt, ""},
      {"showToast", {"No Video"}, false, "No Video", ""},
      {"showToast", {}, false, std::nullopt, "showToast called with 0 arguments"},
      {"showExitDialog", {"x"}, false, std::nullopt, "showExitDialog called with 1 arguments"},
      {"vibrate", {}, false, std::nullopt, "no method named \"vibrate\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The first row opens the dialog, and it would still be up in the later rows that expect none.
    // The log is cleared for the same reason, so a warning must come from this row.
    bridge().dismissExitDialog();
    engine::log::clearRecentLines();
    bridge().callStatic(c.method, c.args);
    frames(1);
    EXPECT_EQ(bridge().exitDialogShown(), c.dialog);
    EXPECT_EQ(overlayPart("Dialogs/ExitDialog") != nullptr, c.dialog);
    EXPECT_EQ(bridge().toast(), c.toast);
    if (!c.logged.empty()) {
      EXPECT_TRUE(engine::log::recentlyLogged(c.logged));
    }
    run(5.0);  // let a toast end
  }
  EXPECT_FALSE(device().quitRequested());
}

TEST_F(NativeBridgeTest, ToastLastsItsTimeWhileTheGameIsFrozen) {
  time().setTimeScale(0.00001);
  bridge().callStatic("showToast", {"First"});
  // The second toast replaces the first instead of queueing behind it, and gets the full display
  // time.
  bridge().callStatic("showToast", {"Second"});
  frames(1);
  engine::GameObject* toast = overlayPart("Toasts/Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->transform().find("Text")->gameObject().getComponent<engine::Text>()->text, "Second");
  // The toast must still be there 0.1 s before its time ends and be gone 0.1 s after, although
  // game time is almost standing still.
  run(ads().settings().toastSeconds - 0.1);
  EXPECT_NE(overlayPart("Toasts/Toast"), nullptr);
  run(0.2);
  EXPECT_EQ(overlayPart("Toasts/Toast"), nullptr);
}

TEST_F(NativeBridgeTest, ExitDialogConfirmQuitsAndCancelDoesNot) {
  bridge().callStatic("showExitDialog");
  frames(1);
  for (const char* answer : {"Yes", "No"}) {
    SCOPED_TRACE(answer);
    const engine::Text& caption = *overlayPart(std::string("Dialogs/ExitDialog/Box/") + answer + "/Caption")
                                       ->getComponent<engine::Text>();
    EXPECT_EQ(caption.text, answer);
    EXPECT_GE(caption.fontSize, 20);  // readable, not drawn at size 0
  }
  // Cancelling comes first, while no quit has been requested yet, so the check below can tell that
  // "No" leaves it that way.
  press("Dialogs/ExitDialog/Box/No");
  frames(1);
  EXPECT_FALSE(bridge().exitDialogShown());
  EXPECT_EQ(overlayPart("Dialogs/ExitDialog"), nullptr);
  EXPECT_FALSE(device().quitRequested());

  bridge().callStatic("showExitDialog");
  frames(1);
  press("Dialogs/ExitDialog/Box/Yes");
  EXPECT_TRUE(device().quitRequested());
}

}  // namespace
}  // namespace ads_testing
