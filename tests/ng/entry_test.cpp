#include "ng/eval/entry.h"

#include <gtest/gtest.h>

#include <string>

#include "eval_fixture.h"
#include "ng/run/nesting_budget.h"
#include "ng/simplify/simplify.h"
#include "numeric_testing.h"
#include "unit_testing.h"

namespace ng::testing {
namespace {

using numeric_testing::C;
using numeric_testing::listOf;
using numeric_testing::sameValue;

class EntryPoints : public EvalTest {
 protected:
  EntryPoints()
      : EvalTest(Document("(Range p real+) (Range k integer) (Range c complex) (Range d complex) "
                          "(Depends g x) (Dimension v L)")) {}

  // The engine failure's code of f(stage) on the evaluation thread, and the
  // stage it left; -1 when f succeeds.
  template <class F>
  std::pair<int, int> Failure(F&& f) {
    int stage = 0;
    const std::optional<Error> e = FailureOf([&] { return f(stage); });
    return {e ? static_cast<int>(e->Type) : -1, stage};
  }
  void DefineN(std::string_view name, const char* value) {
    ctx.defsN[Code(name)] = Numeric::Scalar(EmptyUnit(), listOf({C(value)}));
  }
  std::string Symbolic(std::string_view text) {
    const Expr x = X(text);
    int stage = 0;
    const Expr r = OnThread([&] { return EvalSymbolic(ctx, x, stage); });
    EXPECT_EQ(stage, kStageSymbolic);
    return Show(r);
  }
  // A nest of depth sines around x.
  Expr Nest(int depth, Expr inner) {
    for (int i = 1; i < depth; ++i) inner = m.Sin(inner);
    return inner;
  }
};

TEST_F(EntryPoints, EvalSymbolicGivesTheDisplayFormOfTheExactValue) {
  Define("y", "(Mul -3 z)");
  Define("u", "(Mul 3 z)");
  EXPECT_EQ(Symbolic("(Add x x)"), "(Mul 2 x)");
  // -(x + 3z) keeps its sign outside: no term of the sum is negative.
  EXPECT_EQ(Symbolic("(Mul -1 (Add x (Mul -1 y)))"), "(Mul -1 (Add x (Mul 3 z)))");
  // -(x - 3z) is shown as 3z - x.
  EXPECT_EQ(Symbolic("(Mul -1 (Add x (Mul -1 u)))"), "(Add (Mul -1 x) (Mul 3 z))");
  EXPECT_EQ(Symbolic("(Mul (Abs c) (Abs d))"), "(Abs (Mul c d))");
}

TEST_F(EntryPoints, EqualSubtreesOfAResultShareOneNode) {
  const Expr x = X("(Mul (Sin (Add x 1)) (Cos (Add 1 x)))");
  int stage = 0;
  const Expr r = OnThread([&] { return EvalSymbolic(ctx, x, stage); });
  ASSERT_EQ(r.Type, ExprType::Mul);
  const auto [cosine, sine] = m.Take2(r);
  EXPECT_EQ(m.Take1(cosine).Value, m.Take1(sine).Value);
}

TEST_F(EntryPoints, EveryEntryPointWritesItsStageFirst) {
  Define("i", "10");
  Define("x", "3");
  const Expr bad = X("(SymN a i)");
  const Expr free = X("u");
  EXPECT_EQ(Failure([&](int& s) { return EvalSymbolic(ctx, bad, s); }), std::pair(31, 1));
  EXPECT_EQ(Failure([&](int& s) { return EvalApprox(ctx, bad, Code("x"), false, 3, true, s); }),
            std::pair(32, 1));
  EXPECT_EQ(Failure([&](int& s) {
              RequireNumericAvailable(ctx, free, nullptr, s);
              return 0;
            }),
            std::pair(28, 2));
  EXPECT_EQ(Failure([&](int& s) { return EvalGraph(ctx, free, Code("x"), {}, EmptyUnit(), s); }),
            std::pair(32, 2));
}

TEST_F(EntryPoints, ApproximationFailures) {
  const std::int32_t x = Code("x");
  const Expr g = X("(Mul g x)");
  const Expr plain = X("(Add 1 x)");
  // The variable is defined: before anything is evaluated.
  Define("x", "2");
  EXPECT_EQ(Failure([&](int& s) { return EvalApprox(ctx, plain, x, false, 3, true, s); }).first,
            32);
  ctx.defs.clear();
  // g depends on x through its preset: substitution cannot reach it.
  EXPECT_EQ(Failure([&](int& s) { return EvalApprox(ctx, g, x, false, 3, true, s); }).first, 33);
  // Orders come from documents; outside 0 to 30 there is no series.
  for (const std::int32_t order : {-1, 31, -2147483647, 2147483647}) {
    EXPECT_EQ(
        Failure([&](int& s) { return EvalApprox(ctx, plain, x, true, order, true, s); }).first, 34)
        << order;
  }
}

TEST_F(EntryPoints, SeriesFoundArePutInDisplayFormAndAscendingPowers) {
  const Expr a = X("(Div (Mul -3 y) 4)"), b = X("y"), c = X("2");
  const Series about0 = finishApprox(ctx, Series{{a, b, c}, -1}, false, true);
  ASSERT_EQ(about0.Coefficients.size(), 3u);
  EXPECT_EQ(Show(about0.Coefficients[0]), "(Mul -1 y (Div 3 4))");
  EXPECT_EQ(about0.Start, -1);
  // About infinity the powers of t = 1/x run the other way: c0 t^s + c1
  // t^(s+1) + c2 t^(s+2) = c2 x^(-s-2) + c1 x^(-s-1) + c0 x^(-s).
  const Series large = finishApprox(ctx, Series{{a, b, c}, 2}, true, false);
  ASSERT_EQ(large.Coefficients.size(), 3u);
  EXPECT_EQ(Show(large.Coefficients[0]), "2");
  EXPECT_EQ(Show(large.Coefficients[2]), "(Mul -1 y (Div 3 4))");
  EXPECT_EQ(large.Start, 1 - 2 - 3);
  EXPECT_EQ(Failure([&](int&) { return finishApprox(ctx, std::nullopt, false, true); }).first, 34);
  EXPECT_EQ(Failure([&](int&) {
              return finishApprox(ctx, Series{{b}, -1}, false, false);
            }).first,
            35);
}

TEST_F(EntryPoints, NumericAvailability) {
  util::Set<std::int32_t> extra;
  extra.Insert(Code("u"));
  DefineN("w", "2");
  int stage = 0;
  const Expr x = X("(Add u w pi)");
  OnThread([&] { RequireNumericAvailable(ctx, x, &extra, stage); });
  EXPECT_EQ(stage, kStageNumeric);
  const Expr y = X("(Add u (Sin y))");
  const std::optional<Error> e = FailureOf([&] {
    RequireNumericAvailable(ctx, y, nullptr, stage);
    return 0;
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Type, ErrorType::NotNumeric);
  EXPECT_EQ(Show(e->Expr.at(0)), "u");
}

TEST_F(EntryPoints, EvalNumericGivesTheValueAndItsUnit) {
  int stage = 0;
  const Expr third = X("(Div 1 3)");
  const Numeric n = OnThread([&] { return EvalNumeric(ctx, third, std::nullopt, stage); });
  EXPECT_EQ(stage, kStageNumeric);
  ASSERT_EQ(n.Value.size(), 1);
  // Python: Decimal(1) / Decimal(3) with 34 digits.
  EXPECT_TRUE(sameValue(n.Value[0], C("0.3333333333333333333333333333333333")));
  ASSERT_TRUE(n.Unit);
  EXPECT_TRUE(n.Unit->Empty());
  // A dimension gives a value without unit its base units.
  // The literal 0 fixes no unit: it takes the dimension's base units, or
  // none when no dimension is given.
  const Expr zero = X("0");
  const Dimension speed = Dimension()
                              .WithNewPower(kBaseLength, Frac64{Int32{1}, Int32{1}})
                              .WithNewPower(kBaseTime, Frac64{Int32{-1}, Int32{1}});
  const Numeric v = OnThread([&] { return EvalNumeric(ctx, zero, speed, stage); });
  EXPECT_EQ(unit_testing::text(v.Unit), "s^-1 m^1");
  const Numeric plain = OnThread([&] { return EvalNumeric(ctx, zero, std::nullopt, stage); });
  EXPECT_EQ(unit_testing::text(plain.Unit), "(none)");
  // A dimensionless value stays dimensionless.
  const Numeric still = OnThread([&] { return EvalNumeric(ctx, third, speed, stage); });
  EXPECT_EQ(unit_testing::text(still.Unit), "(none)");
  // A value with a unit keeps it.
  const Expr q = X("(Mul 2 (Qty 3 km))");
  const Numeric km = OnThread([&] { return EvalNumeric(ctx, q, std::nullopt, stage); });
  EXPECT_EQ(unit_testing::text(km.Unit), "km^1");
  EXPECT_TRUE(sameValue(km.Value[0], C("6")));
  // Unavailable values are not failures here: they travel as flags.
  const Expr u = X("u");
  const Numeric none = OnThread([&] { return EvalNumeric(ctx, u, std::nullopt, stage); });
  EXPECT_TRUE(none.Exception.NotAvailable);
  const Expr invalid = X("(Pow (Pow (Qty 2 m) 65536) 65536)");
  EXPECT_EQ(Failure([&](int& s) { return EvalNumeric(ctx, invalid, std::nullopt, s); }),
            std::pair(30, 2));
}

TEST_F(EntryPoints, EvalGraphSamplesTheVariable) {
  int stage = 0;
  const Expr square = X("(Pow x 2)");
  const std::int32_t x = Code("x");
  const Numeric v = OnThread([&] {
    return EvalGraph(ctx, square, x, listOf({C("1"), C("-2"), C("0.5")}), EmptyUnit(), stage);
  });
  ASSERT_EQ(v.Value.size(), 3);
  EXPECT_TRUE(sameValue(v.Value[1], C("4")));
  EXPECT_TRUE(sameValue(v.Value[2], C("0.25")));
  // No samples, an empty value; never a stop.
  const Numeric empty = OnThread(
      [&] { return EvalGraph(ctx, square, x, ComplexList::Copy({}), EmptyUnit(), stage); });
  EXPECT_TRUE(empty.Value.Present());
  EXPECT_EQ(empty.Value.size(), 0);
  const Numeric absent =
      OnThread([&] { return EvalGraph(ctx, square, x, ComplexList(), EmptyUnit(), stage); });
  EXPECT_EQ(absent.Value.size(), 0);
  // A numeric definition alone makes the variable defined.
  DefineN("x", "1");
  EXPECT_EQ(Failure([&](int& s) { return EvalGraph(ctx, square, x, {}, EmptyUnit(), s); }),
            std::pair(32, 2));
}

TEST_F(EntryPoints, GraphVariableCarriesItsUnit) {
  int stage = 0;
  const Expr twice = X("(Mul 2 v)");
  const Numeric v = OnThread([&] {
    return EvalGraph(ctx, twice, Code("v"), listOf({C("1.5")}),
                     Unit(unit_testing::unitOf({{"m", 1}})), stage);
  });
  EXPECT_EQ(unit_testing::text(v.Unit), "m^1");
  EXPECT_TRUE(sameValue(v.Value[0], C("3")));
}

TEST_F(EntryPoints, SanitizeReplacesSamplesOutsideTheRange) {
  const ComplexList inside = listOf({C("1"), C("0"), C("2.5")});
  EXPECT_TRUE(sanitize(ctx, inside, Code("p")).SameAs(inside));
  const ComplexList positive = sanitize(ctx, listOf({C("-1"), C("0"), C("2")}), Code("p"));
  ASSERT_EQ(positive.size(), 3);
  EXPECT_TRUE(positive[0].X.NaN() && positive[0].Y.NaN());
  EXPECT_TRUE(sameValue(positive[1], C("0")));
  EXPECT_TRUE(sameValue(positive[2], C("2")));
  // A real variable takes no sample with an imaginary part; integrality is
  // not tested.
  const ComplexList real = sanitize(ctx, listOf({C("1", "1"), C("-3"), C("2.5")}), Code("k"));
  EXPECT_TRUE(real[0].NaN());
  EXPECT_TRUE(sameValue(real[1], C("-3")));
  EXPECT_TRUE(sameValue(real[2], C("2.5")));
  const ComplexList none = sanitize(ctx, ComplexList(), Code("p"));
  EXPECT_FALSE(none.Present());
}

TEST_F(EntryPoints, NestingBeyondTheBudgetFailsTheOneEvaluation) {
  const Expr deep = Nest(kNestingBudget + 1, X("x"));
  EXPECT_EQ(Failure([&](int& s) { return EvalSymbolic(ctx, deep, s); }), std::pair(38, 1));
  EXPECT_EQ(Failure([&](int& s) { return EvalNumeric(ctx, deep, std::nullopt, s); }),
            std::pair(38, 2));
  EXPECT_EQ(Failure([&](int& s) {
              RequireNumericAvailable(ctx, deep, nullptr, s);
              return 0;
            }),
            std::pair(38, 2));
  // Definitions count with the expressions that use them.
  ctx.defs[Code("h")] = Nest(kNestingBudget - 10, X("x"));
  const Expr uses = Nest(20, X("h"));
  EXPECT_EQ(Failure([&](int& s) { return EvalSymbolic(ctx, uses, s); }), std::pair(38, 1));
  // Deep evaluations within the budget run on the evaluation thread.
  ctx.defs[Code("h")] = Nest(1500, X("x"));
  EXPECT_EQ(Failure([&](int& s) { return EvalSymbolic(ctx, uses, s); }).first, -1);
}

TEST(SingleInt32, TheOneValueWithoutANegationIsNoEngineInteger) {
  using numeric_testing::C;
  EXPECT_EQ(getSingleInt32(listOf({C("-2147483648")})), std::pair(0, false));
  EXPECT_EQ(getSingleInt32(listOf({C("-2147483647")})), std::pair(-2147483647, true));
  EXPECT_EQ(getSingleInt32(listOf({C("2147483647"), C("2147483647")})),
            std::pair(2147483647, true));
  EXPECT_EQ(getSingleInt32(listOf({C("2147483648")})), std::pair(0, false));
}

}  // namespace
}  // namespace ng::testing
