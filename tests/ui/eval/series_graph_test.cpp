// Series and graph Elements: the checks when they are compiled, with what
// they highlight; their evaluation; the editor tree of a series.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "df/text.h"
#include "evaluator_fixture.h"
#include "ng/eval/evaluation_thread.h"
#include "ng/text/sexpr.h"
#include "support/expect_panic.h"
#include "ui/compile/compile_fixture.h"
#include "ui/eval/eval.h"
#include "ui/eval/eval_compile.h"
#include "ui/eval/eval_misc.h"
#include "ui/expr/expr_text.h"

namespace ui::testing {
namespace {

// Approx and Graph build Elements by hand, Compiled compiles them into the fixture's cache, and X
// reads engine expressions into the same arena. The declarations below give one variable for each
// check: z, n and M for the ranges, len and tm for the dimensions. x and y are left undeclared,
// and x is accepted as a real variable.
class SeriesGraphTest : public EvaluatorTest {
 protected:
  SeriesGraphTest()
      : EvaluatorTest(
            "(Range z complex) (Range n integer) (Range M (Matrix complex 2 2)) "
            "(Dimension len L) (Dimension tm T)") {}

  ElementP Approx(const char* formula, const char* variable) {
    auto e = std::make_shared<Element>();
    e->Expr = Parse(formula);
    e->MiscEval = MiscEval::Approx;
    e->ExtraVar = {Parse(variable)};
    e->ExtraParams = std::make_shared<const ApproxP>(ApproxP{false, 3, false});
    return e;
  }
  // The dimensions default to an empty ng::Dimension, so rows that do not test dimensions can
  // leave them out. The two sample points are 1 and 2, both with imaginary part 0.
  ElementP Graph(const char* function, const char* variable, ng::Dimension variableDim = {},
                 ng::Dimension functionDim = {}) {
    auto e = std::make_shared<Element>();
    e->Expr = Parse(function);
    e->MiscEval = MiscEval::Graph;
    e->ExtraVar = {Parse(variable)};
    auto p = std::make_shared<GraphP>();
    p->VariableSamples = {df::Complex{df::MustLoad("1"), df::MustLoad("0")},
                          df::Complex{df::MustLoad("2"), df::MustLoad("0")}};
    p->VariableDimension = variableDim;
    p->FunctionDimension = functionDim;
    e->ExtraParams = std::shared_ptr<const GraphP>(p);
    return e;
  }
  // The result is a reference into the cache, so it stays usable after the call. A second call for
  // the same Element compiles it again, but emplace keeps the first entry and that one is
  // returned.
  const compiledExpr& Compiled(const ElementP& e) {
    cache.emplace(e, compileElement(*e, m, *symbols, cfg, constMap));
    return cache.at(e).compiled;
  }
  // Takes the engine's notation, such as (Mul 3 y), where Parse takes the editor's (* 3 y). The
  // value is dereferenced unchecked, so the text must be readable.
  ng::Expr X(std::string_view text) {
    ng::SexprReader reader(m, *passScope);
    return *reader.Read(text).Value;
  }
};

TEST_F(SeriesGraphTest, ChecksWithTheirCodesAndHighlights) {
  const ng::Dimension length = ng::dim1(ng::kBaseLength, 1);
  const ng::Dimension time = ng::dim1(ng::kBaseTime, 1);
  // What err.expr must hold: kVariable the marker for the extra variable, kTree the Element's own
  // tree. kNone makes no check of it.
  enum highlight { kNone, kVariable, kTree };
  const struct {
    const char* name;
    ElementP e;
    int compile;  // compile error code
    int detail;   // range or dimension code
    highlight marks;
  } rows[] = {
      {"series in a scalar", Approx("(sin : x)", "x"), 0, 0, kNone},
      {"series in a matrix", Approx("(sin : x)", "M"), 8, 46, kVariable},
      {"graph over a real variable", Graph("(* x x)", "x"), 0, 0, kNone},
      {"graph over a matrix", Graph("(* x x)", "M"), 8, 47, kVariable},
      {"graph over a complex variable", Graph("(* x x)", "z"), 8, 48, kVariable},
      {"graph over an integer variable", Graph("(* x x)", "n"), 8, 49, kVariable},
      {"graph variable of another dimension", Graph("(* x x)", "len", time), 9, 20, kVariable},
      {"graph variable of its dimension", Graph("(* x x)", "len", length), 0, 0, kNone},
      {"graph of a matrix", Graph("M", "x"), 8, 50, kTree},
      {"graph of a complex function", Graph("z", "x"), 8, 51, kTree},
      {"graph of another dimension", Graph("len", "x", {}, time), 9, 21, kTree},
      {"graph of its dimension", Graph("(* len x)", "x", {}, length), 0, 0, kNone},
      // 0 has any dimension.
      {"graph of no known dimension", Graph("0", "x", {}, time), 0, 0, kNone},
      // The variable's failure is the one reported.
      {"both wrong", Graph("M", "z"), 8, 48, kVariable},
      {"blank variable", Graph("M", "?"), 5, 0, kNone},
  };
  // Codes are compared as numbers, so reordering an enum fails here. The detail code is compared
  // only for range and dimension errors; for the blank variable, code 5, its 0 is just a filler.
  for (const auto& r : rows) {
    const compileError& err = Compiled(r.e).err;
    EXPECT_EQ(static_cast<int>(err.type), r.compile) << r.name;
    if (err.type == compileErrorType::Range) {
      EXPECT_EQ(static_cast<int>(err.rangeError.Type), r.detail) << r.name;
      EXPECT_EQ(err.rangeError.SrcList.size(), 1u) << r.name;
    }
    if (err.type == compileErrorType::Dimension) {
      EXPECT_EQ(static_cast<int>(err.dimensionError.Type), r.detail) << r.name;
      EXPECT_EQ(err.dimensionError.SrcList.size(), 1u) << r.name;
    }
    if (r.marks == kVariable) {
      ASSERT_EQ(err.expr.size(), 1u) << r.name;
      EXPECT_EQ(err.expr[0], extraVarHighlight()) << r.name;
    } else if (r.marks == kTree) {
      ASSERT_EQ(err.expr.size(), 1u) << r.name;
      EXPECT_EQ(err.expr[0], r.e->Expr) << r.name;
    }
    // A failed Element has no formula.
    if (err.failed()) {
      EXPECT_EQ(Compiled(r.e).rhs, ng::Expr::Integer(0)) << r.name;
    }
  }
}

// A wrong number of variables or missing parameters cannot come from what a user typed, so they
// panic. A variable left blank is an ordinary compile error, as in the table above.
TEST_F(SeriesGraphTest, AnElementWithoutItsOneVariableIsAProgrammingError) {
  // Works on a copy, since the helper hands out its Element through an ElementP.
  auto e = std::make_shared<Element>(*Approx("x", "x"));
  e->ExtraVar.push_back(Parse("y"));
  EXPECT_PANIC(Compiled(e), "invalid argument");
  auto g = std::make_shared<Element>(*Graph("x", "x"));
  g->ExtraParams = {};
  EXPECT_PANIC(Compiled(g), "invalid argument");
}

// Coefficient i belongs to the power start + i. For {1, 0, -1} from -1 these are -1, 0 and 1: x to
// the -1, nothing for the zero, and minus x.
TEST_F(SeriesGraphTest, SeriesToEditorTree) {
  const std::vector<std::int32_t> x = {X("x").Value};
  const decompileContext c{m, nullptr, *passScope, cfg, constSymbols};
  const auto series = [&](std::vector<const char*> coefficients, std::int32_t start) {
    std::vector<ng::Expr> cs;
    for (const char* k : coefficients) cs.push_back(X(k));
    const std::optional<ExprP> e = decompileApprox(cs, start, x, c);
    // An empty optional becomes a text that no expected tree equals, so a stopped conversion shows
    // up as a plain mismatch.
    return e ? exprS(*e) : "(stopped)";
  };
  EXPECT_EQ(series({"1", "0", "-1"}, 0), "(+ 1 (- (# x : 2)))");
  EXPECT_EQ(series({"1", "0", "-1"}, -1), "(+ (# x : (- 1)) (- x))");
  // When all terms vanish, or there are none, the sum is written as 0 and not as an empty tree.
  EXPECT_EQ(series({"0", "0"}, 0), "0");
  EXPECT_EQ(series({}, 0), "0");
  // The factors of a product join the power in one flat product. In the next case the minus sign
  // is taken out in front of the whole term, and the power 1 is written without an exponent.
  EXPECT_EQ(series({"(Mul 3 y)"}, 2), "(* 3 y (# x : 2))");
  EXPECT_EQ(series({"(Mul -3 y)"}, 1), "(- (* 3 y x))");
  EXPECT_EQ(series({"(Div 1 2)"}, 1), "(* (/ 1 2) x)");
  // The engine's coefficients carry its simplified mark: 1 and -1 are
  // still no factor, 0 still no term.
  const auto marked = [](std::int32_t v) {
    return ng::Expr::Integer(v).WithFlags(ng::kFlagSimplified);
  };
  // Starting at 1 the powers are 1, 2 and 3: x, no term for the zero, and minus x cubed.
  const std::optional<ExprP> e = decompileApprox({marked(1), marked(0), marked(-1)}, 1, x, c);
  ASSERT_TRUE(e);
  EXPECT_EQ(exprS(*e), "(+ x (- (# x : 3)))");
}

TEST_F(SeriesGraphTest, EvaluationOfSeriesAndGraphs) {
  timeoutSignal timeout;
  // The input points to the Element's parameters and to the local timeout without owning them, so
  // both must outlive the evaluation.
  const auto input = [&](const ElementP& e) {
    const compiledExpr& c = Compiled(e);
    evalInput in;
    in.formula = c.rhs;
    in.extraVar = c.extraVar;
    in.numericOnly = c.numericOnly;
    in.kind = e->MiscEval;
    in.params = &e->ExtraParams;
    in.timeout = &timeout;
    in.tree = e->Expr;
    return in;
  };
  std::unique_ptr<ng::MemoryContext> run = Run();

  const ElementP series = Approx("(+ 1 x)", "x");
  const resultP s = ng::OnEvaluationThread([&] { return eval(input(series), *run); });
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, kResultSym);
  // 1 + x has two coefficients, for the powers 0 and 1, so the list has size 2 and starts at 0.
  EXPECT_EQ(s->sym.size(), 2u);
  EXPECT_EQ(s->symI, 0);

  const ElementP graph = Graph("(* x x)", "x");
  const resultP g = ng::OnEvaluationThread([&] { return eval(input(graph), *run); });
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->type, kResultSym | kResultNum);
  // One function gives one Numeric with a value for each sample. Index 1 is the sample 2, and 2 *
  // 2 = 4.
  ASSERT_EQ(g->num.size(), 1u);
  ASSERT_EQ(g->num[0].Value.size(), 2);
  EXPECT_EQ(g->num[0].Value[1].X.String(), df::MustLoad("4").String());

  // Reused series calls no engine: a cancelled run would fail at once.
  run->Invalidate();
  evalInput again = input(series);
  // A raw pointer: s must stay alive until the call below returns. That call also runs on the
  // test's own thread, unlike the two real evaluations above.
  again.reuse = s.get();
  const resultP reused = eval(again, *run);
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->sym, s->sym);
  EXPECT_EQ(reused->symI, s->symI);
}

}  // namespace
}  // namespace ui::testing
