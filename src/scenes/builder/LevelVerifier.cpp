/*
 * Runs the level check in a child process and collects its verdict. start() spawns the program
 * with its standard output tied to a pipe, poll() empties that pipe without waiting and reads the
 * JSON once the child has ended, and cancel() stops it early; runChild() is the child's half. One
 * run exists at a time, held in pid_, output_ and received_, and its end or its cancelling puts
 * the first two back to -1. Where no process can be spawned, start() fails and poll() gives
 * nothing.
 */
#include "scenes/builder/LevelVerifier.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <ostream>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
// Emscripten is excluded by name because it can define __unix__ too.
#define STUNT_VERIFY_SPAWNS 1
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "scenes/levels/LevelCheck.h"
#include "scenes/levels/LevelLoader.h"

extern char** environ;

namespace scenes {

bool LevelVerifier::available() {
#ifdef STUNT_VERIFY_SPAWNS
  return true;
#else
  return false;
#endif
}

LevelVerifier::~LevelVerifier() { cancel(); }

bool LevelVerifier::start(const std::filesystem::path& file, const std::filesystem::path& dataDir, std::string& error) {
  // An earlier run is stopped first, so it is gone even when the new one then fails to start.
  cancel();
#ifdef STUNT_VERIFY_SPAWNS
  std::error_code ec;
  // `ec` can be set only by reading the link, so a given `program` passes the test below.
  const std::filesystem::path self = program.empty() ? std::filesystem::read_symlink("/proc/self/exe", ec) : program;
  if (ec) {
    error = "cannot find the game's own program: " + ec.message();
    return false;
  }
  std::filesystem::create_directories(dataDir, ec);
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child; only the copy made on its standard output
  // survives. With the parent's write end closed after the spawn, the pipe ends when the child
  // does.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("no pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // These strings must outlive the spawn, since argv points into them. The local `program` hides
  // the member from here on.
  const std::string program = self.string(), level = file.string(), data = dataDir.string();
  // An argument vector, never a shell: the paths are passed as they are.
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--verify-level"),
                             const_cast<char*>(level.c_str()), const_cast<char*>("--data-dir"),
                             const_cast<char*>(data.c_str()), nullptr};
  pid_t pid = -1;
  // posix_spawn returns its error number and need not set errno, hence strerror(spawned) below.
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    error = std::string("the bot's run did not start: ") + std::strerror(spawned);
    return false;
  }
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  output_ = fds[0];
  received_.clear();
  spdlog::info("Verifying {} with the bot (process {})", level, pid);
  return true;
#else
  (void)file;
  (void)dataDir;
  error = "the bot cannot drive in the browser";
  return false;
#endif
}

std::optional<VerifyOutcome> LevelVerifier::poll() {
#ifdef STUNT_VERIFY_SPAWNS
  if (pid_ <= 0) return std::nullopt;
  char buffer[4096];
  for (;;) {
    // The pipe is emptied on each poll, so a child that prints much is not held up by a full pipe
    // for longer than the time between polls.
    const ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n > 0) {
      received_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // nothing more now (EAGAIN), or the end
  }
  int status = 0;
  // 0 means the child still drives. A negative result also ends the run, but never as a pass.
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0) return std::nullopt;
  // Whatever is still in the pipe came before the end.
  for (ssize_t n; (n = ::read(output_, buffer, sizeof buffer)) > 0;) received_.append(buffer, static_cast<std::size_t>(n));
  ::close(output_);
  output_ = -1;
  pid_ = -1;
  VerifyOutcome out;
  // Exceptions are off, so broken text gives a value that is no object. All the output is parsed
  // as one document: anything else the child prints to standard output makes it a run without a
  // result.
  const nlohmann::json j = nlohmann::json::parse(received_, nullptr, false);
  // Types are checked before get(), which throws on a mismatch. A "runTime" sent as text is
  // ignored and stays 0.
  if (j.is_object() && j.contains("passed") && j["passed"].is_boolean()) {
    out.passed = j["passed"].get<bool>();
    if (j.contains("runTime") && j["runTime"].is_number()) out.runTime = j["runTime"].get<float>();
    if (j.contains("why") && j["why"].is_string()) out.why = j["why"].get<std::string>();
  } else {
    out.why = "the bot's run ended without a result";
  }
  // A pass claimed by a process that failed is no pass.
  if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) out.passed = false;
  return out;
#else
  return std::nullopt;
#endif
}

void LevelVerifier::cancel() {
#ifdef STUNT_VERIFY_SPAWNS
  // After SIGTERM the child is waited for, so no zombie is left; the caller, the destructor
  // included, blocks until it has exited.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (output_ >= 0) ::close(output_);
#endif
  pid_ = -1;
  output_ = -1;
}

int LevelVerifier::runChild(const std::filesystem::path& file, std::ostream& out) {
  const LevelLoadResult loaded = LevelLoader::loadFile(file);
  if (!loaded.level) {
    out << nlohmann::json{{"passed", false}, {"why", loaded.error}}.dump() << std::endl;
    // Any code but 0 makes poll() refuse a pass, yet the reason in the JSON still reaches the
    // player.
    return 2;
  }
  LevelCheckRun run;
  run.mode = loaded.level->mode;
  run.number = loaded.level->number;
  run.vehicle = 0;
  run.name = loaded.level->name;
  run.totalTime = loaded.level->totalTime;
  run.medals = loaded.level->medals;
  run.file = file;
  const LevelCheckResult result = LevelCheck::drive(run);
  const std::string line = result.line();
  std::string why = "ok";
  // The reason is what follows the last "FAILS: ", whose length is the 7: "FAILS: off the road"
  // gives "off the road".
  if (const auto fails = line.rfind("FAILS: "); !result.passed() && fails != std::string::npos) why = line.substr(fails + 7);
  out << nlohmann::json{{"passed", result.passed()}, {"runTime", result.runTime}, {"why", why}, {"line", line}}.dump()
      << std::endl;
  return result.passed() ? 0 : 1;
}

}  // namespace scenes
