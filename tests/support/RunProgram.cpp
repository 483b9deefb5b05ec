/*
 * Starts a program with posix_spawn, sends both its output streams into one pipe, and returns the
 * text with an exit code. The parent reads until the pipe closes and only then waits for the
 * child, so a child that prints more than the pipe holds cannot leave both sides blocked. The
 * drawing variant only adds environment entries and takes the same path.
 */
#include "support/RunProgram.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>

extern char** environ;

namespace testing_support {

ProgramResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnvironment) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);

  std::vector<std::string> argvStore{binary};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers aim into `argvStore`, so it must be complete before this loop and outlive the
  // spawn.
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    const bool replaced = std::any_of(extraEnvironment.begin(), extraEnvironment.end(),
                                      [&](const std::string& x) { return x.substr(0, x.find('=')) == name; });
    if (!replaced) envStore.push_back(entry);
  }
  envStore.insert(envStore.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> env;
  for (auto& e : envStore) env.push_back(e.data());
  env.push_back(nullptr);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end has to go, or the read loop below would never see end of file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + binary);
  }
  ProgramResult result;
  std::array<char, 4096> buffer{};
  ssize_t n = 0;
  while ((n = read(fds[0], buffer.data(), buffer.size())) > 0) result.output.append(buffer.data(), static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus the signal's number, so signal 6 becomes 134.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ProgramResult runDrawingProgram(const std::string& binary, const std::vector<std::string>& args) {
  std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
#ifdef __SANITIZE_ADDRESS__
  env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=0");
#endif
  return runProgram(binary, args, env);
}

}  // namespace testing_support
