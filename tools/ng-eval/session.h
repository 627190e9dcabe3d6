#pragma once
// One ng-eval session: a worksheet fed line by line. Each input line gets
// exactly one answer line; definitions are seen by the lines after them, as
// the evaluation service feeds earlier lines to later ones. Declarations and
// options rebuild the evaluator, as a change of the document's variable
// options or engine options does, and the definitions so far are evaluated
// again in the new one.
//
// Answers run on the calling thread, which must be an evaluation thread
// (ng/eval/evaluation_thread.h). Nothing a line holds ends the session: engine
// failures answer "error N", unreadable lines "unreadable: ...".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/run/options.h"
#include "ng/store/memory.h"
#include "ng/symbols/symbol_config.h"
#include "ng/symbols/symbol_context.h"

namespace ng_eval {

// The grammar and the commands, for --help.
extern const char kUsage[];

class Session {
 public:
  struct Engine;

  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The answer to one line, without its line end.
  std::string Answer(std::string_view line);

 private:
  struct Definition {
    std::string Name;
    std::string Value;
  };

  // The answer, or the one-line text of its failure with failed set.
  std::string attempt(std::string_view command, std::string_view rest, bool& failed);
  std::string answer(std::string_view command, std::string_view rest);
  // The run holds more than half the name ids or arena cells it may.
  bool crowded() const;
  std::string exact(std::string_view text);
  std::string numeric(std::string_view text);
  std::string approx(std::string_view rest);
  std::string define(std::string_view rest);
  std::string declare(std::string_view text);
  std::string option(std::string_view rest);
  // Defines name as the exact (and, when it has one, the numeric) value of
  // the text and answers the exact value; a failure throws and defines
  // nothing.
  std::string defineIn(Engine& e, std::string_view name, std::string_view value);
  void rebuild();

  ng::SymbolConfig config_;
  ng::Options options_;
  std::vector<Definition> definitions_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ng_eval
