// Evaluating one Element: which parts a result has by kind and mode, what a
// failure, a cancellation and a time-out give, and the crash records of a
// programming error.

#include "ui/eval/eval.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "evaluator_fixture.h"
#include "ng/eval/evaluation_thread.h"
#include "ng/run/error.h"
#include "support/expect_panic.h"
#include "ui/expr/expr_text.h"

namespace ui::testing {
namespace {

class EvalTest : public EvaluatorTest {
 protected:
  // The line compiled as the only one of a sheet, and its evaluation input.
  evalInput Input(const char* text) {
    const std::vector<ElementP> list = Sheet({text});
    Pass(list);
    const compiledExpr& c = Entry(list[0]).compiled;
    EXPECT_FALSE(c.err.failed()) << text;
    evalInput in;
    in.formula = c.rhs;
    in.hasLHS = c.lhsVar != 0;
    in.lhsDim = c.lhsDim;
    in.extraVar = c.extraVar;
    in.numericOnly = c.numericOnly;
    in.params = &list[0]->ExtraParams;
    in.timeout = &timeout;
    in.tree = list[0]->Expr;
    return in;
  }
  resultP Eval(const evalInput& in) {
    return ng::OnEvaluationThread([&] { return eval(in, *run); });
  }

  timeoutSignal timeout;
  std::unique_ptr<ng::MemoryContext> run = Run();
};

TEST_F(EvalTest, PartsOfAPlainLine) {
  const struct {
    const char* line;
    resultType type;
    bool numT;
  } rows[] = {
      {"2", kResultSym, true},  // already a plain number
      {"(/ 1 3)", kResultSym | kResultNum, false},
      {"(= x 2)", kResultSym | kResultNum, true},  // a definition always gets its value
      {"(+ w 1)", kResultSym, false},              // w has no value
  };
  for (const auto& r : rows) {
    const resultP res = Eval(Input(r.line));
    ASSERT_NE(res, nullptr) << r.line;
    EXPECT_EQ(res->type, r.type) << r.line;
    EXPECT_FALSE(res->err) << r.line;
    EXPECT_EQ(res->sym.size(), 1u) << r.line;
    EXPECT_EQ(res->num.size(), res->hasNum() ? 1u : 0u) << r.line;
    if (res->hasNum()) {
      EXPECT_EQ(res->numT, r.numT) << r.line;
    }
  }
}

TEST_F(EvalTest, ANumericOnlyLineFailsAtTheNumericStage) {
  const evalInput in = Input("(+ w $1.0)");
  ASSERT_TRUE(in.numericOnly);
  const resultP res = Eval(in);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->type, kResultNum);
  ASSERT_TRUE(res->err);
  EXPECT_EQ(res->err->Type, ng::ErrorType::NotNumeric);
  EXPECT_TRUE(res->sym.empty());
  EXPECT_TRUE(res->num.empty());
}

TEST_F(EvalTest, ReusedExactPartIsNotComputedAgain) {
  evalInput in = Input("(/ 1 3)");
  result earlier;
  earlier.type = kResultSym;
  earlier.sym = {ng::Expr::Integer(7)};
  in.reuse = &earlier;
  const resultP res = Eval(in);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->sym.front(), ng::Expr::Integer(7));
  EXPECT_FALSE(res->hasNum());  // 7 is trivially numeric
}

TEST_F(EvalTest, TimeOutAndCancellation) {
  const evalInput in = Input("(/ 1 3)");
  // Cancelled by a newer list or the user: no result.
  run->Invalidate();
  EXPECT_EQ(Eval(in), nullptr);
  // Cancelled by the time limit: the time-out result.
  timeout.Close();
  EXPECT_EQ(Eval(in), timeoutResult());
  // A time limit that expired earlier in the pass: the engine is not asked.
  run = Run();
  const std::int32_t cells = m.Length();
  const resultP res = Eval(in);
  EXPECT_EQ(res, timeoutResult());
  EXPECT_EQ(m.Length(), cells);
  EXPECT_EQ(res->type, 0);
  ASSERT_TRUE(res->err);
  EXPECT_EQ(res->err->Type, ng::ErrorType::TimeLimit);
  EXPECT_TRUE(res->err->Expr.empty());
}

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct tempFile {
  tempFile() {
    char name[] = "/tmp/zentrivo_crash_info_XXXXXX";
    fd = mkstemp(name);
    path = name;
  }
  ~tempFile() {
    close(fd);
    std::remove(path.c_str());
  }
  int fd;
  std::string path;
};

TEST_F(EvalTest, AProgrammingErrorLeavesOneCrashRecordAndStops) {
  tempFile file;
  evalInput in = Input("(/ 1 3)");
  // A graph Element without its parameters: a programming error of the
  // service while evaluating.
  in.kind = MiscEval::Graph;
  static const ExtraParams none;
  in.params = &none;
  // The program's thread boundaries end it on a programming error.
  EXPECT_DEATH(
      {
        SetCrashInfoFile(file.fd);
        try {
          Eval(in);
        } catch (const util::ProgrammingError&) {
          std::abort();
        }
      },
      "");
  EXPECT_EQ(readWholeFile(file.path), "(/ 1 3)\ninvalid argument\n\n");
}

TEST(CrashInfo, RecordsOfFailuresAndQuotedTexts) {
  const ExprP tree = ParseExpr("(+ x 1)").value;
  const auto failure = [](auto value) { return std::make_exception_ptr(value); };
  EXPECT_EQ(crashInfoRecord(tree, failure(util::ProgrammingError("assertion failed"))),
            "(+ x 1)\nassertion failed\n\n");
  EXPECT_EQ(crashInfoRecord(tree, failure(std::string("a\"b\\\n\x01\x7f\xff é\u00a0"))),
            "(+ x 1)\n\"a\\\"b\\\\\\n\\x01\\x7f\\xff é\\u00a0\"\n\n");
  EXPECT_EQ(crashInfoRecord(tree, failure(42)), "(+ x 1)\n\n");
}

TEST(CrashInfo, ConcurrentRecordsNeverInterleave) {
  tempFile file;
  SetCrashInfoFile(file.fd);
  // Long records: one tree of 2,000 terms each.
  std::vector<ExprP> terms;
  for (int i = 0; i < 2000; ++i) terms.push_back(Expr0(ExprType::Symbol, "x"));
  const ExprP tree = ExprL(ExprType::Sum, terms);
  const std::string record =
      crashInfoRecord(tree, std::make_exception_ptr(std::runtime_error("e")));
  const auto writer = [&] {
    for (int i = 0; i < 100; ++i)
      writeCrashInfo(tree, std::make_exception_ptr(std::runtime_error("e")));
  };
  std::thread a(writer), b(writer);
  a.join();
  b.join();
  SetCrashInfoSink(nullptr);
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += record;
  EXPECT_EQ(readWholeFile(file.path), expected);
}

}  // namespace
}  // namespace ui::testing
