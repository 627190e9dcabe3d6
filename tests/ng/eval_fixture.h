#pragma once
// Evaluation tests: a run over the S-expression form (engine_fixture.h) whose
// evaluations run on the evaluation thread, as the service and the driver
// run them, with definitions of earlier lines written as texts.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine_fixture.h"
#include "ng/eval/evaluation_thread.h"
#include "ng/run/error.h"

namespace ng::testing {

class EvalTest : public EngineTest {
 protected:
  EvalTest() : EngineTest(Document("")) {}
  explicit EvalTest(const SymbolConfig& config) : EngineTest(config) {}

  // The ranges of a new document (real scalars, real 3 x 1 matrices) with
  // the declarations of the text (ng/text/sexpr.h).
  static SymbolConfig Document(std::string_view declarations) {
    SymbolConfig c = Plain();
    c.DefaultRange = kRangeReal;
    c.DefaultMatrixRange = Matrix(kRangeReal, 3, 1);
    if (const auto error = ReadDeclarations(declarations, c)) {
      ADD_FAILURE() << "cannot read declarations: " << error->Text();
    }
    return c;
  }

  // name := value, as an earlier line defines it.
  void Define(std::string_view name, std::string_view value) { ctx.defs[Code(name)] = X(value); }

  // A run over the fixture's arena and symbols with other options (made
  // once per set of options and kept for the test).
  MemoryContext& Run(const Options& o) {
    runs_.push_back(std::make_unique<MemoryContext>(m, symbols, tmp, o));
    runs_.back()->defs = ctx.defs;
    return *runs_.back();
  }

  // f() on the evaluation thread.
  template <class F>
  static auto OnThread(F&& f) {
    return OnEvaluationThread(std::forward<F>(f));
  }

  // The engine failure of f() on the evaluation thread; none when it
  // succeeds.
  template <class F>
  static std::optional<Error> FailureOf(F&& f) {
    try {
      OnEvaluationThread([&] { (void)f(); });
    } catch (const Error& e) {
      return e;
    }
    return std::nullopt;
  }

 private:
  std::vector<std::unique_ptr<MemoryContext>> runs_;
};

}  // namespace ng::testing
