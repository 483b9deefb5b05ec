/*
 * Wraps opening, running and closing a windowed session as plain function pointers in one constant
 * table.
 */
#include "desktop/WindowModule.h"

#include <memory>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopSession.h"

namespace {

desktop::DesktopSession* openSession(const desktop::WindowOptions& options) {
  return desktop::DesktopSession::open(options).release();
}

// Takes back what openSession released; `owned` deletes it on return.
void closeSession(desktop::DesktopSession* session) { std::unique_ptr<desktop::DesktopSession> owned(session); }

constexpr desktop::WindowModule kModule{&openSession, &desktop::runWindowed, &closeSession};

}  // namespace

extern "C" const desktop::WindowModule* stuntDriveWindowModule() { return &kModule; }
