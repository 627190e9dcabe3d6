// A headless worksheet session as sheet-eval runs it, fed the input's lines:
// typed formulas and directives, evaluated by the evaluation service on its
// own threads. Every line gets exactly one answer line and nothing stops the
// session. The time limit stays at one second, so that a slow line costs a
// time-out answer rather than the fuzzer's patience.

#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "sheet_session.h"
#include "util/panic.h"

namespace fuzz {

namespace {

constexpr int kMaxLines = 10;

bool setsTimeLimit(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line.starts_with("\\timelimit");
}

}  // namespace

int SheetSession(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string seen;
  try {
    sheet_eval::Session session;
    session.Answer("\\timelimit 1");
    for (int n = 0; n < kMaxLines && !rest.empty();) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (setsTimeLimit(line)) continue;
      seen.append(line).push_back('\n');
      ++n;
      if (session.Answer(line).find('\n') != std::string::npos)
        Fail("an answer of more than one line after:\n" + seen);
    }
  } catch (const util::ProgrammingError& e) {
    Fail(std::string("programming error: ") + e.what() + " after:\n" + seen);
  }
  return 0;
}

}  // namespace fuzz
