#pragma once
// Verifying a player's level: the driving bot drives its file as the level
// check drives the shipped levels (the starting vehicle, the nitrous video
// watched, the other videos declined), in a process of its own, so the game
// plays on while it drives and nothing of that run touches the player's
// save. The level is verified only when that run passes the check's rules:
// finished on the first attempt within the clock, through every
// checkpoint, ending on the road. Its time sets the medal times.
//
// The child is this program with --verify-level FILE; it prints one line of
// JSON, which runChild() writes and poll() reads.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace scenes {

struct VerifyOutcome {
  bool passed = false;
  float runTime = 0;        ///< seconds the race clock ran, when finished
  std::string why;          ///< the check's verdict: "ok", or what went wrong
};

class LevelVerifier {
public:
  LevelVerifier() = default;
  LevelVerifier(const LevelVerifier&) = delete;
  LevelVerifier& operator=(const LevelVerifier&) = delete;
  /// Stops a run still driving.
  ~LevelVerifier();

  /// Whether this build can verify (the browser cannot start a process).
  static bool available();
  /// The game's program, which drives the level; empty: this program.
  std::filesystem::path program;

  /// Starts the bot on `file`, with `dataDir` for the child's log. False
  /// and `error` when the process does not start.
  bool start(const std::filesystem::path& file, const std::filesystem::path& dataDir, std::string& error);
  bool running() const { return pid_ > 0; }
  /// Never waits: the outcome once the run has ended, else none.
  std::optional<VerifyOutcome> poll();
  void cancel();

  /// The child's side: drives `file`, writes the JSON line to `out`; exit
  /// code 0 when the run passed, 1 when not, 2 when the file does not load.
  static int runChild(const std::filesystem::path& file, std::ostream& out);

private:
  int pid_ = -1;
  int output_ = -1;
  std::string received_;
};

}  // namespace scenes
