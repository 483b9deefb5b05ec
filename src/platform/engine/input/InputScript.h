#pragma once
// Scripted input for headless runs and tests: a text file of timed actions,
// played against the real clock of the engine (so a frozen game still gets
// its clicks). One action per line; `#` starts a comment; blank lines are
// fine; names with spaces are written in double quotes; times never go back.
//
//   at 1.5 click PlayButton          press the Button (or Toggle) on the first
//                                    active object of that name
//   at 2 hold Up                     key down ... (see Key.h for key names)
//   at 3 release Up                  ... and up
//   at 2 button-down "Reset Rotation"
//   at 2.1 button-up "Reset Rotation"
//   at 4 back                        the back key
//   at 5 touch 0 640 360             finger 0 down at screen pixels (x, y up)
//   at 5.2 drag 0 700 360
//   at 5.5 lift 0
//   at 6 tilt 0.3 0 -0.9             device tilt in g
//   at 10 quit
//
// An action that cannot be carried out when its time comes (no such object,
// a button that is not interactable, a finger that is not down) logs a
// warning naming the script line, and the script goes on.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/input/InputAction.h"

namespace engine {

class InputScript final : public EngineService {
public:
  /// A parsed script, or the reason there is none: "<source>:<line>: <problem>".
  struct Parsed {
    std::string source;
    std::vector<InputAction> actions;
    std::string error;
    bool ok() const { return error.empty(); }
  };

  /// A script file bigger than this is refused unread; a long one is a few
  /// kilobytes.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  explicit InputScript(Engine& engine) : engine_(engine) {}

  /// A script is all or nothing: the first bad line rejects it.
  [[nodiscard]] static Parsed parse(std::string_view text, std::string source);
  /// Reads a regular file of at most kMaxFileBytes, without waiting on
  /// anything else (a pipe, a device), then parses it.
  [[nodiscard]] static Parsed parseFile(const std::filesystem::path& path);

  /// Plays a parsed script from now, replacing any script playing. Throws
  /// std::invalid_argument for a script that did not parse.
  void play(Parsed script);
  bool playing() const { return next_ < script_.actions.size(); }
  /// Actions carried out so far.
  std::size_t applied() const { return next_; }

  void beginFrame() override;

private:
  void apply(const InputAction& a);
  void warn(const InputAction& a, std::string_view problem) const;

  Engine& engine_;
  Parsed script_;
  double startedAt_ = 0.0;
  std::size_t next_ = 0;
};

}  // namespace engine
