// Primitives checked against SymPy: the engine's primitive F must have
// SymPy's differences G(b) − G(a) between two points of the domain, and its
// derivative (by a five-point difference in 34 digits) the integrand.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine_fixture.h"
#include "integral_primitive_table.h"
#include "ng/calculus/diff.h"
#include "ng/calculus/integral.h"
#include "ng/eval/eval.h"
#include "ng/eval/evaluation_thread.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "numeric_testing.h"

namespace ng::testing {
namespace {

using numeric_testing::C;
using numeric_testing::listOf;
using numeric_testing::R;
using numeric_testing::relativeError;
using numeric_testing::show;

// The text with every token x replaced by the name.
std::string withVariable(std::string_view text, std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An x counts as a token only between spaces, parentheses or the ends of the text. With the
    // name p, "(Pow x 2)" becomes "(Pow p 2)", while an x inside a longer word stays.
    const bool before = i == 0 || text[i - 1] == ' ' || text[i - 1] == '(';
    const bool after = i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == ')';
    if (text[i] == 'x' && before && after) {
      out += name;
    } else {
      out += text[i];
    }
  }
  return out;
}

class PrimitiveTest : public EngineTest {
 protected:
  // The declared signs of p and q decide which logarithm 1/u integrates to. The numeric definition
  // y = 2 gives a value to integrands that carry y as a parameter.
  PrimitiveTest() : EngineTest(Declared("(DefaultRange real) (Range p real+) (Range q real-)")) {
    ctx.defsN[Code("y")] = Numeric::Scalar(EmptyUnit(), listOf({C("2")}));
  }

  // The simplified primitive of the integrand in the variable, split into
  // real and imaginary parts first.
  std::optional<Expr> primitive(std::string_view integrand, std::string_view variable) {
    const Expr f = Simplify(ctx, X(integrand));
    // An empty result can mean that the split failed or that no rule applied; callers cannot tell
    // the two apart.
    const RealImag parts = separateRealImag(ctx, f);
    if (!parts.Ok) return std::nullopt;
    const std::optional<Expr> F = primitiveFunction2(ctx, parts.Real, parts.Imag, Code(variable));
    if (!F) return std::nullopt;
    return Simplify(ctx, *F);
  }

  // The values of e at the points of the variable.
  ComplexList at(Expr e, std::string_view variable, ComplexList points) {
    // Binds the whole list to the variable and evaluates with one sample per point, so result i
    // belongs to point i. An exception is reported without stopping, which is why callers check
    // Present() before indexing.
    const NumericBindings B =
        NumericBindings().Inserted(Code(variable), Numeric::Scalar(EmptyUnit(), points));
    const Numeric v = EvalN2(ctx, e, B, points.size());
    EXPECT_FALSE(v.Exception.Any()) << Show(e);
    return v.Value;
  }
};

// Puts each primitive through four checks: its difference between the end points, a numeric
// derivative, the exact definite integral and the engine's symbolic derivative. A fault in one
// route then shows up against the others.
TEST_F(PrimitiveTest, AgreesWithSympyAndDifferentiatesBackToTheIntegrand) {
  for (const auto& c : integral_primitive_table::kCases) {
    const std::string integrand = withVariable(c.integrand, c.variable);
    const std::optional<Expr> F = primitive(integrand, c.variable);
    // The table also holds integrands that must have no primitive, so finding one there fails too.
    // Such rows have nothing further to compare and are skipped next.
    EXPECT_EQ(F.has_value(), c.primitive) << integrand << " -> " << (F ? Show(*F) : "none");
    if (!F || !c.primitive) continue;
    const std::string what = integrand + " -> " + Show(*F);

    const ComplexList ends = at(*F, c.variable, listOf({C(c.lower), C(c.upper)}));
    ASSERT_TRUE(ends.Present()) << what;
    // Subtracting the two ends cancels the constant of integration, so a primitive that differs
    // from SymPy's by a constant still agrees.
    const df::Complex difference = df::SubC(ends[1], ends[0], nullptr);
    EXPECT_LT(relativeError(difference, C(c.re, c.im)), 1e-31) << what << ": " << show(difference);

    // F'(m) at the midpoint from F(m ± h), F(m ± 2h), h = 1e-7.
    const df::Real mid = df::Div(df::Add(R(c.lower), R(c.upper), nullptr), df::Two(), nullptr);
    // The step balances two errors: truncation grows like h^4, about 1E-28, and rounding like
    // 1E-34 / h, about 1E-27. That is why the derivative is held only to 1e-20 and not to 1e-31.
    const df::Real h = R("1E-7");
    const auto shifted = [&](int k) {
      return df::Add(mid, df::Mul(df::Number(k), h, nullptr), nullptr).Complex();
    };
    // The order matters to the formula below: v[0] to v[3] are F at m - 2h, m - h, m + h and m +
    // 2h.
    const ComplexList v =
        at(*F, c.variable, listOf({shifted(-2), shifted(-1), shifted(1), shifted(2)}));
    // Evaluates the integrand as written, not the simplified form that the primitive was built
    // from, so a simplification that changed its value would show as well.
    const ComplexList f = at(X(integrand), c.variable, listOf({mid.Complex()}));
    ASSERT_TRUE(v.Present() && f.Present()) << what;
    bool* no = nullptr;
    // Computes (F(m-2h) - F(m+2h) + 8(F(m+h) - F(m-h))) / 12h. For F = x the terms are -4h and
    // 16h, which add to 12h and give the slope 1.
    df::Complex d = df::SubC(v[0], v[3], no);
    d = df::AddC(d, df::MulC(df::Number(8).Complex(), df::SubC(v[2], v[1], no), no), no);
    d = df::DivC(d, df::Mul(df::Number(12), h, no).Complex(), no);
    EXPECT_LT(relativeError(d, f[0]), 1e-20) << what << ": F' = " << show(d);

    // The exact definite integral over the same points, through the limits.
    const Expr definite = X("(Int4 " + std::string(c.variable) + " " + c.lowerExact + " " +
                            c.upperExact + " " + integrand + ")");
    Expr value;
    try {
      value = OnEvaluationThread([&] { return Eval(ctx, definite); });
    } catch (const Error& e) {
      // Reports the engine error against this row and moves on, so the remaining rows still run.
      // The ASSERT checks, by contrast, end the whole test.
      ADD_FAILURE() << what << ": error " << static_cast<int>(e.Type);
      continue;
    }
    // The definite integral no longer depends on the variable, so one sample with no bindings is
    // enough.
    const Numeric dv = EvalN2(ctx, value, NumericBindings(), 1);
    ASSERT_TRUE(dv.Value.Present()) << what << ": " << Show(value);
    EXPECT_LT(relativeError(dv.Value[0], C(c.re, c.im)), 1e-31) << what << ": " << Show(value);

    // And by the engine's derivative.
    const Expr dF = Simplify(ctx, diff(ctx, *F, Code(c.variable), false));
    const ComplexList exact = at(dF, c.variable, listOf({mid.Complex()}));
    ASSERT_TRUE(exact.Present()) << what;
    // A symbolic derivative has no step error, so the tight tolerance applies again.
    EXPECT_LT(relativeError(exact[0], f[0]), 1e-31) << what << ": F' = " << Show(dF);
  }
}

}  // namespace
}  // namespace ng::testing

namespace ng::testing {
namespace {

// The rules' forms, as the simplifier leaves them.
TEST_F(PrimitiveTest, FormsOfTheRules) {
  // The expected text is the simplifier's final form, so a change in its normal form fails here
  // even if the mathematics is equal. For example, x + ix² integrates to x²/2 + ix³/3, shown over
  // the common denominator as x²(3 + 2ix)/6.
  struct Case {
    const char* integrand;
    const char* variable;
    const char* primitive;
  } cases[] = {
      {"(Mul 3 (Sin (Add (Mul 2 x) 1)))", "x", "(Div (Mul -3 (Cos (Add 1 (Mul 2 x)))) 2)"},
      {"(Add x (Mul i (Pow x 2)))", "x", "(Div (Mul (Pow x 2) (Add 3 (Mul 2 i x))) 6)"},
      // 1/u by the sign of u: ln u, ln(−u), ln √(u²).
      {"(Div 1 p)", "p", "(Log e p)"},
      {"(Div 1 q)", "q", "(Log e (Mul -1 q))"},
      {"(Div 1 x)", "x", "(Div (Log e (Pow x 2)) 2)"},
      {"(Pow x -1)", "x", "(Div (Log e (Pow x 2)) 2)"},
      {"(Pow 2 x)", "x", "(Div (Pow 2 x) (Log e 2))"},
      {"(Pow e (Mul 3 x))", "x", "(Div (Pow e (Mul 3 x)) 3)"},
      {"(Div 4 (Pow e x))", "x", "(Div -4 (Pow e x))"},
      {"(Pow x (Div -1 2))", "x", "(Mul 2 (Pow x (Div 1 2)))"},
      {"(Pow x 5)", "x", "(Div (Pow x 6) 6)"},
      {"(Div 1 y)", "x", "(Div x y)"},
      // Without CalculusOnUnknownPower, x^n has none.
      {"(Pow x n)", "x", "none"},
      {"(Sin (Pow x 2))", "x", "none"},
      {"(Mul x (Sin x))", "x", "none"},
  };
  for (const auto& c : cases) {
    const auto F = primitive(c.integrand, c.variable);
    EXPECT_EQ(F ? Show(*F) : "none", c.primitive) << c.integrand;
  }
  Options o;
  o.CalculusOnUnknownPower = true;
  // The option is read from a context of its own, leaving the fixture's ctx with the defaults. The
  // helper primitive() works on ctx, so the rule is called directly with this context.
  MemoryContext run(m, symbols, tmp, o);
  const auto F = primitiveFunction(run, X("(Pow x n)"), Code("x"));
  ASSERT_TRUE(F.has_value());
  EXPECT_EQ(Show(Simplify(run, *F)), "(Div (Pow x (Add 1 n)) (Add 1 n))");
}

TEST_F(PrimitiveTest, SingularPointsOfTheRules) {
  // The expected points are where the base of a negative power or a denominator vanishes: 4x - 1
  // gives 1/4. The positive power and the logarithm report none.
  struct Case {
    const char* integrand;
    std::vector<std::string> zeros;
  } cases[] = {
      {"(Div 1 x)", {"0"}},
      {"(Pow (Add (Mul 2 x) -1) -2)", {"(Div 1 2)"}},
      {"(Div 3 (Pow (Add x 1) (Div 1 2)))", {"-1"}},
      {"(Mul 3 (Pow (Add x 2) -3))", {"-2"}},
      {"(Div 5 (Add (Mul 4 x) -1))", {"(Div 1 4)"}},
      {"(Pow (Add x 1) 3)", {}},
      {"(Log e x)", {}},
  };
  for (const auto& c : cases) {
    // A fresh list for each row, so that points collected for one integrand cannot appear in the
    // next.
    singularPoints zeros;
    const Expr f = Simplify(ctx, X(c.integrand));
    ASSERT_TRUE(primitiveFunction(ctx, f, Code("x"), &zeros).has_value()) << Show(f);
    std::vector<std::string> shown;
    // Points are simplified before they are shown, because the comparison is on text.
    for (const Expr z : zeros) shown.push_back(Show(Simplify(ctx, z)));
    EXPECT_EQ(shown, c.zeros) << c.integrand;
  }
}

}  // namespace
}  // namespace ng::testing
