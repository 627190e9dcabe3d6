#pragma once
// Sheets whose evaluation runs long, in the editor's text form: what a
// cancellation or a time-out must be able to stop. The expansion and the
// determinant spend most of their time where the engine cannot check for a
// cancellation often (sorting 29791 terms for display; collecting the
// determinant's 19448 terms). Shared by the tests and the benchmarks of the
// evaluation service.

#include <string>
#include <vector>

namespace ui {

struct cancelWorkload {
  const char* name;
  std::vector<std::string> lines;
  // The line being evaluated when the pass is cancelled.
  std::size_t cancelAt = 0;
  // The engine alone takes seconds on the last line: a time-out ends it.
  bool slow = false;
};

// A numeric triple integral, a large expansion (under the "always expand"
// policy), a 10 × 10 symbolic determinant, and a chain of 30 definitions
// each using the one before twice (the one cancelled on also adding the
// determinant).
std::vector<cancelWorkload> CancelWorkloads();

}  // namespace ui
