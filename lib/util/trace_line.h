#pragma once
// Diagnostics and traces on standard error. Several threads write there (the
// GUI thread's edit labels, the evaluation worker's per-element lines), so
// each line leaves in one write and lines never interleave.

#include <string_view>

namespace util {

// The text and a line end, in one write to standard error.
void WriteTraceLine(std::string_view text);

}  // namespace util
