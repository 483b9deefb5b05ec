#pragma once
// Runs the built game as a child process and collects what it printed.

#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  ///< stdout and stderr together
};

/// Runs `binary` with `args` (no shell involved) and waits for it to end.
/// `extraEnvironment` ("NAME=value" each) is added to, or replaces in, this
/// process's environment.
ProgramResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnvironment = {});

/// A run that draws (a --screenshot or a window): Mesa's software GL keeps
/// allocations it never frees, so under the sanitizer build such a run goes
/// without the leak check, as the desktop tests do.
ProgramResult runDrawingProgram(const std::string& binary, const std::vector<std::string>& args);

}  // namespace testing_support
