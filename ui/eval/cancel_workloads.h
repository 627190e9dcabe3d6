#pragma once
// Sheets whose evaluation takes seconds, in the editor's text form: what a
// cancellation or a time-out must be able to stop. Shared by the tests and
// the benchmarks of the evaluation service.

#include <string>
#include <vector>

namespace ui {

struct cancelWorkload {
  const char* name;
  std::vector<std::string> lines;
  // The line being evaluated when the pass is cancelled.
  std::size_t cancelAt = 0;
  // One line alone takes seconds.
  bool slow = false;
};

// A numeric double integral, a large expansion, a 10 × 10 symbolic
// determinant, and a chain of 30 definitions each using the one before
// twice.
std::vector<cancelWorkload> CancelWorkloads();

}  // namespace ui
