// An ng-eval session fed the input's lines, as a user would type them: every
// line gets its answer, an engine error or "unreadable: ...", never an
// internal error.

#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "ng/eval/evaluation_thread.h"
#include "session.h"

namespace fuzz {

void AnswerAll(std::string_view lines) {
  ng::RunOnEvaluationThread([lines] {
    ng_eval::Session session;
    std::string_view rest = lines;
    std::string seen;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      seen.append(line).push_back('\n');
      const std::string answer = session.Answer(line);
      if (answer.starts_with("internal error")) Fail(answer + " after:\n" + seen);
    }
  });
}

int SessionLines(const std::uint8_t* data, std::size_t size) {
  AnswerAll(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

}  // namespace fuzz
