#pragma once
// One sheet-eval session: a worksheet of a new document, typed line by
// line. Each line is read as the input popup reads a formula and appended;
// a pass of the evaluation service then runs over the whole sheet on its own
// threads, and the answer of the new line is written. Directives change the
// document's settings (each makes a new evaluator, as the options windows
// do), edit or delete lines, or show a line's answer.
//
// Each input line gets exactly one answer line; nothing a line holds ends
// the session.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "task_loop.h"
#include "ui/document/data.h"
#include "ui/eval/eval_pass.h"
#include "ui/eval/response.h"

namespace sheet_eval {

// The notation and the directives, for --help.
extern const char kUsage[];

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The answer to one line, without its line end.
  std::string Answer(std::string_view line);

 private:
  std::string directive(std::string_view line);
  std::string settingChanged();
  // A pass over the sheet; the positions it evaluated, counted from 1.
  std::vector<int> pass();
  std::string answerOf(std::size_t line) const;
  void newEvaluator();

  taskLoop loop_;
  ui::Data document_;
  std::vector<std::string> declarations_;
  std::shared_ptr<std::atomic<std::int32_t>> timeLimit_;
  ui::passFunction pass_;
  std::vector<ui::ElementP> sheet_;
  ui::ResponseP last_;
  // Lines marked for evaluation by the running pass (its trace).
  std::shared_ptr<std::vector<int>> evaluated_;
};

}  // namespace sheet_eval
