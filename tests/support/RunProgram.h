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
ProgramResult runProgram(const std::string& binary, const std::vector<std::string>& args);

}  // namespace testing_support
