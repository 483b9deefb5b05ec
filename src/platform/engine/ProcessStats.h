#pragma once
// Figures about this process for --stats and the benchmarks: how long it has
// run and the most memory it has held.

namespace engine::process {

/// Milliseconds since the process started (its static initialisation, just
/// after the program and its libraries were loaded).
double millisecondsSinceStart();

/// The peak resident set size so far, in MiB.
double peakResidentMiB();

}  // namespace engine::process
