// Local series: the edge cases of their construction, the bounds on order,
// poles and factorials, the composition of power series and its pruned
// enumeration, and the compositions of exponents.

#include "ng/calculus/local_repr.h"

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "limit_fixture.h"
#include "ng/calculus/local_repr_views.h"
#include "ng/calculus/split_power.h"
#include "ng/simplify/simplify.h"
#include "ng/store/structural_order.h"
#include "ng/symbols/builtin_symbols.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

class LocalRepr : public LimitTest {
 protected:
  // The series of a single power of x at its order, as a producer.
  localProducer pole(std::int32_t start) {
    return [this, start](std::int32_t) {
      return std::optional<localRepr>(localRepr{start, {Expr::Integer(1)}});
    };
  }
};

struct SeriesCase {
  const char* in;
  std::int32_t order;
  const char* out;  // ShowSeries
};

TEST_F(LocalRepr, EdgeCases) {
  const SeriesCase cases[] = {
      {"x", 0, "1: 1"},
      {"x", 30, "1: 1"},
      {"(Pow x 3)", 2, "0: 0"},
      {"(Pow x 3)", 3, "3: 1"},
      {"c", 4, "0: c"},
      {"0", 4, "0: 0"},
      {"(Sin x)", 12,
       "1: 1 0 (Div -1 6) 0 (Div 1 120) 0 (Div -1 5040) 0 (Div 1 362880) 0 (Div -1 39916800)"},
      {"(Sin x)", 13, "none"},
      {"(Sin x)", 0, "0: 0"},
      {"(Cos x)", 14, "none"},
      {"(Pow e (Pow x 2))", 26, "none"},
      {"(Log e x)", 3, "none"},
      {"(Pow x (Div 1 2))", 3, "none"},
      {"(Asin (Add 1 x))", 3, "none"},
      {"(SymN f x)", 3, "none"},
      {"(Abs x)", 3, "none"},
      {"y", 3, "0: y"},
      {"(Pow (Add 1 x) (Div 1 2))", 13, "none"},
      {"(Div 1 x)", 0, "-1: 1"},
      {"(Div 1 x)", 28, "-1: 1"},
      {"(Div 1 x)", 29, "none"},
      {"(Div 1 x)", 30, "none"},
      {"(Div 1 (Add (Sin x) (Mul -1 x)))", 2, "-3: -6 0 (Div -3 10) 0 (Div -11 1400)"},
      {"(Asin x)", 19, "none"},
      {"(Acos x)", 1, "0: (Div pi 2) -1"},
      {"(Log e (Add 2 x))", 2, "0: (Log e 2) (Div 1 2) (Div -1 8)"},
      // exp of a pole, sine of a pole, the arctangent of a non-vanishing
      // function
      {"(Pow e (Div 1 x))", 3, "none"},
      {"(Sin (Div 1 x))", 3, "none"},
      {"(Atan (Add 1 x))", 3, "none"},
      {"(Acos (Add 1 x))", 3, "none"},
      {"(Atan 2)", 3, "0: (Atan 2)"},
      // sums are not truncated: x stays x at order 0
      {"(Add x (Sin x))", 0, "1: 1"},
  };
  for (const SeriesCase& c : cases) {
    EXPECT_EQ(ShowSeries(Series(c.in, c.order)), c.out) << c.in << " to order " << c.order;
  }
}

TEST_F(LocalRepr, LastOrdersWithASeries) {
  // The factorials stop at 12!, the arcsine's checked products at order 18.
  const struct {
    const char* in;
    std::int32_t last;
  } cases[] = {
      {"(Sin x)", 12},           {"(Cos x)", 13},
      {"(Pow e (Pow x 2))", 25}, {"(Pow (Add 1 x) (Div 1 2))", 12},
      {"(Asin x)", 18},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Series(c.in, c.last).has_value()) << c.in;
    EXPECT_FALSE(Series(c.in, c.last + 1).has_value()) << c.in;
  }
  // The square root's last coefficient, exact in 32 bits though its terms
  // are not.
  EXPECT_TRUE(
      SameValue(m, Series("(Pow (Add 1 x) (Div 1 2))", 12)->get(12), X("(Div -29393 4194304)")));
}

TEST_F(LocalRepr, OrderOutsideItsRangeIsAProgrammingError) {
  EXPECT_PANIC(Series("x", -1), "invalid argument");
  EXPECT_PANIC(Series("x", 31), "invalid argument");
}

TEST_F(LocalRepr, TangentNodeHasNone) {
  Options o;
  o.IndependentTangent = true;
  MemoryContext kept(m, symbols, tmp, o);
  EXPECT_FALSE(getLocalRepr(kept, X("(Tan x)"), 3, Code("x")).has_value());
  // Without the switch the tangent becomes sine over cosine, which has one.
  EXPECT_EQ(ShowSeries(Series("(Tan x)", 3)), "1: 1 0 (Div 1 3)");
}

TEST_F(LocalRepr, ProductsOfPoles) {
  EXPECT_FALSE(localMul(run(), 3, pole(-6), pole(-5)).has_value());
  EXPECT_EQ(ShowSeries(localMul(run(), 3, pole(-5), pole(-5))), "-10: 1");
  // 1/x^11 has a pole beyond the bound at every order.
  for (std::int32_t n = 0; n <= 30; ++n) EXPECT_FALSE(Series("(Div 1 (Pow x 11))", n)) << n;
  EXPECT_EQ(ShowSeries(Series("(Div 1 (Pow x 10))", 0)), "-10: 1");
}

TEST_F(LocalRepr, ReciprocalOfASeriesZeroThroughTen) {
  // sin x - x + x^3/6 - x^5/120 + x^7/5040 - x^9/362880 vanishes through
  // order 10; its reciprocal has none.
  EXPECT_FALSE(Series("(Div 1 (Add (Sin x) (Mul -1 x) (Mul (Div 1 6) (Pow x 3)) (Mul (Div -1 120) "
                      "(Pow x 5)) (Mul (Div 1 5040) (Pow x 7)) (Mul (Div -1 362880) (Pow x 9))))",
                      2)
                   .has_value());
}

TEST_F(LocalRepr, ReciprocalWhoseLeadingTermWasAboveItsOrder) {
  // x - sin x + x^3 through order 0 is x (x holds at any order, sin x there
  // is 0); through order 2 it is 0. Dividing by that would divide by zero:
  // there is no series instead.
  EXPECT_EQ(ShowSeries(Series("(Div 1 (Add x (Mul -1 (Sin x)) (Pow x 3)))", 0)), "none");
  const std::optional<localRepr> r = Series("(Div 1 (Add x (Mul -1 (Sin x)) (Pow x 3)))", 3);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->start, -3);
  EXPECT_EQ(Show(r->coeff[0]), "(Div 6 7)");
}

// A number power of a series that starts at a power of x, vanishes through
// the order asked or has a negative constant term: c^y x^(s y) (1 + v)^y,
// without a logarithm. x^(s y) must be an integer power, and an odd power
// of |x| (a square root of x^2 c) takes the variable's sign.
TEST_F(LocalRepr, PowersWithoutALogarithm) {
  const SeriesCase cases[] = {
      {"(Pow (Add q x) 2)", 2, "0: (Pow q 2) (Mul 2 q) 1"},
      {"(Pow (Add q x) (Div 1 3))", 1, "0: (Pow q (Div 1 3)) (Div 1 (Mul 3 (Pow q (Div 2 3))))"},
      {"(Pow (Sin x) 3)", 2, "0: 0"},
      {"(Pow (Sin x) 3)", 5, "3: 1 0 (Div -1 2)"},
      {"(Pow (Add 1 (Mul -1 (Cos x))) 2)", 1, "0: 0"},
      {"(Pow (Pow x 2) (Div 1 3))", 3, "none"},
      {"(Pow (Pow x 3) (Div 1 2))", 3, "none"},
      {"(Pow (Add 1 (Mul -1 (Cos x))) (Div 1 2))", 3, "none"},
  };
  for (const SeriesCase& c : cases) {
    EXPECT_EQ(ShowSeries(Series(c.in, c.order)), c.out) << c.in << " to order " << c.order;
  }
  // sqrt(1 - cos x) = |x|/sqrt(2) - |x|^3/(24 sqrt(2)) + ...
  for (const std::int32_t eps : {kSymAuxPositive, kSymAuxNegative}) {
    const std::string e = "#" + std::to_string(eps);
    const std::optional<localRepr> r =
        getLocalRepr(run(), X("(Pow (Add 1 (Mul -1 (Cos " + e + "))) (Div 1 2))"), 3, eps);
    ASSERT_TRUE(r);
    const std::string sign = eps == kSymAuxPositive ? "1" : "-1";
    EXPECT_EQ(r->start, 1);
    EXPECT_TRUE(Same(r->get(1), X("(Mul " + sign + " (Pow 2 (Div -1 2)))"))) << ShowSeries(r);
    EXPECT_TRUE(IsZero(r->get(2))) << ShowSeries(r);
    EXPECT_TRUE(Same(r->get(3), X("(Mul " + sign + " (Div -1 24) (Pow 2 (Div -1 2)))")))
        << ShowSeries(r);
  }
  // The even root of a negative constant term has no real value.
  try {
    Series("(Pow (Add q x) (Div 1 2))", 2);
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::EvenRootOfNegative);
  }
}

// Terms that a power or a reciprocal does not need may leave 32 bits: cos(x/8)
// through order 8 does, 1 - cos(x/8) to the fourth needs it only through
// order 2, and 1/sin^2(x/2) through order 0 finds the leading power of its
// denominator through order 2, not 10.
TEST_F(LocalRepr, TermsNotNeededMayOverflow) {
  try {
    Series("(Cos (Div x 8))", 8);
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::IntegerOverflow);
  }
  EXPECT_EQ(ShowSeries(Series("(Pow (Add 1 (Mul -1 (Cos (Div x 8)))) 4)", 9)),
            "8: (Div 1 268435456)");
  EXPECT_EQ(ShowSeries(Series("(Div 1 (Pow (Sin (Div x 2)) 2))", 0)), "-2: 4 0 (Div 1 3)");
}

TEST_F(LocalRepr, NumbersOverAPowerOfX) {
  // A numerator of numbers, sums, products and powers over x^k is asked
  // once, through n + k. The whole lists, from SymPy: these series have no
  // terms above the order.
  const SeriesCase cases[] = {
      {"(Div (Add -1 (Pow (Add 1 (Pow x 2)) (Div 1 2))) x)", 4, "1: (Div 1 2) 0 (Div -1 8)"},
      {"(Div (Add -1 (Pow (Add 1 (Pow x 2)) (Div 1 2))) (Pow x 2))", 6,
       "0: (Div 1 2) 0 (Div -1 8) 0 (Div 1 16) 0 (Div -5 128)"},
      {"(Div (Add 1 (Mul -1 (Pow (Add 1 x) (Div 1 3)))) x)", 3,
       "0: (Div -1 3) (Div 1 9) (Div -5 81) (Div 10 243)"},
      {"(Div (Mul 3 (Pow (Add 1 (Mul 2 x) (Pow x 3)) (Div 3 2))) (Pow x 3))", 2,
       "-3: 3 9 (Div 9 2) 3 (Div 45 8) (Div -27 8)"},
      {"(Div (Add (Pow x 3) (Mul 2 x)) (Pow x 2))", 2, "-1: 2 0 1"},
      {"(Div (Mul x (Pow (Add 1 x) (Div 1 2))) (Pow x 2))", 1, "-1: 1 (Div 1 2) (Div -1 8)"},
      // A term past the order (the zero series in the sum) and the largest
      // literal.
      {"(Div (Add (Pow x 5) (Mul 2147483647 x)) (Pow x 2))", 1, "-1: 2147483647"},
  };
  for (const SeriesCase& c : cases) {
    EXPECT_EQ(ShowSeries(Series(c.in, c.order)), c.out) << c.in << " " << c.order;
  }
}

TEST_F(LocalRepr, ProductByOneTermEqualsTheGeneralProduct) {
  // A factor of one term c x^s scales and moves the other series term by
  // term; the same factor with a zero after it takes the general product.
  // Both give the same series, coefficient for coefficient, flags included.
  struct listCase {
    std::int32_t start;
    std::vector<const char*> coefficients;
  };
  const listCase others[] = {
      {0, {"1", "0", "(Div 1 2)", "0", "(Div -1 8)"}},
      {-2, {"2147483647", "-2147483647", "(Div 2147483647 2147483646)"}},
      {1, {"c", "(Div 1 3)"}},
      {3, {"(Div -1 65536)", "0", "0", "7"}},
  };
  const char* factors[] = {"1", "-1", "3", "(Div -2 3)", "c", "2147483647"};
  const auto make = [&](std::int32_t start, const std::vector<const char*>& texts) {
    std::vector<Expr> list;
    for (const char* t : texts) list.push_back(X(t));
    return createLocalRepr(run(), start, list);
  };
  // The series with the flags of its coefficients, or the failure raised.
  const auto outcome = [&](const localRepr& a, const localRepr& b, std::int32_t n) {
    try {
      const std::optional<localRepr> r = localMulOf(run(), n, a, b);
      std::string flags;
      for (std::size_t k = 0; r && k < r->coeff.size(); ++k) {
        flags += ' ';
        flags += std::to_string(r->coeff[k].Flags);
      }
      return ShowSeries(r) + " /" + flags;
    } catch (const Error& e) {
      return std::string(e.what());
    }
  };
  for (const listCase& o : others) {
    const localRepr other = make(o.start, o.coefficients);
    for (const char* f : factors) {
      for (const std::int32_t s : {-3, 0, 2}) {
        const localRepr one = make(s, {f});
        const localRepr padded{
            s, {Simplify(run(), X(f)), Expr::Integer(0).WithFlags(kFlagSimplified)}};
        for (const std::int32_t n : {0, 2, 5}) {
          SCOPED_TRACE(ShowSeries(other) + " times " + ShowSeries(one) + " through " +
                       std::to_string(n));
          EXPECT_EQ(outcome(other, one, n), outcome(other, padded, n));
          EXPECT_EQ(outcome(one, other, n), outcome(padded, other, n));
        }
      }
    }
  }
}

TEST_F(LocalRepr, LogarithmWithAVaryingBase) {
  // log_(1+x)(1+2x) = ln(1+2x)/ln(1+x) = 2 - x + ...: the coefficients hold
  // no x.
  EXPECT_EQ(ShowSeries(Series("(Log (Add 1 x) (Add 1 (Mul 2 x)))", 1)), "0: 2 -1");
  EXPECT_EQ(ShowSeries(Series("(Log 2 (Add 1 x))", 1)), "1: (Div 1 (Log e 2))");
}

TEST_F(LocalRepr, Invariants) {
  const char* inputs[] = {"(Add (Sin x) (Cos x))",   "(Div (Cos x) (Sin x))",
                          "(Mul (Pow e x) c)",       "(Add x (Mul -1 x))",
                          "(Log e (Add 1 (Sin x)))", "(Sin (Add c (Pow x 2)))"};
  for (const char* in : inputs) {
    for (std::int32_t n : {0, 1, 4, 7}) {
      const std::optional<localRepr> r = Series(in, n);
      ASSERT_TRUE(r.has_value()) << in;
      ASSERT_FALSE(r->coeff.empty());
      for (const Expr c : r->coeff) EXPECT_TRUE(c.Simplified()) << in;
      if (!r->isZero()) {
        EXPECT_FALSE(IsZero(r->coeff.front())) << in;
        EXPECT_FALSE(IsZero(r->coeff.back())) << in;
      } else {
        EXPECT_EQ(r->start, 0);
      }
    }
  }
}

TEST_F(LocalRepr, SymbolicCoefficients) {
  // sin(c + x) = sin c + cos c x - sin c x^2/2 + ...
  const std::optional<localRepr> r = Series("(Sin (Add c x))", 3);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(SameValue(m, r->get(0), X("(Sin c)")));
  EXPECT_TRUE(SameValue(m, r->get(1), X("(Cos c)")));
  EXPECT_TRUE(SameValue(m, r->get(2), X("(Mul (Div -1 2) (Sin c))")));
  EXPECT_TRUE(SameValue(m, r->get(3), X("(Mul (Div -1 6) (Cos c))")));
  // e^(c x) = 1 + c x + c^2 x^2 / 2
  const std::optional<localRepr> s = Series("(Pow e (Mul c x))", 2);
  EXPECT_TRUE(SameValue(m, s->get(2), X("(Mul (Div 1 2) (Pow c 2))")));
}

TEST_F(LocalRepr, CreateDropsZerosAtBothEnds) {
  const Expr z = Expr::Integer(0), one = Expr::Integer(1);
  EXPECT_EQ(ShowSeries(createLocalRepr(run(), -2, std::vector<Expr>{z, z, one, z, X("c"), z})),
            "0: 1 0 c");
  EXPECT_EQ(ShowSeries(createLocalRepr(run(), 5, std::vector<Expr>{z, X("(Add c (Mul -1 c))")})),
            "0: 0");
  EXPECT_EQ(ShowSeries(createLocalRepr(run(), 5, std::vector<Expr>{})), "0: 0");
}

TEST_F(LocalRepr, Views) {
  const localRepr r{-2, {Expr::Integer(1), Expr::Integer(2)}};
  EXPECT_EQ(shift0(r).second, 2);
  EXPECT_EQ(shift0(r).first.start, 0);
  EXPECT_EQ(shift0(localRepr{3, {Expr::Integer(1)}}).second, 0);
  EXPECT_EQ(move0(localRepr{3, {Expr::Integer(1)}}).start, 0);
  const localSlice above = slice1(localRepr{2, {Expr::Integer(5)}});
  EXPECT_TRUE(IsZero(above.c0));
  EXPECT_EQ(above.rest->start, 2);
  EXPECT_FALSE(slice1(localRepr{0, {Expr::Integer(5)}}).rest.has_value());
  const localSlice split = slice1(localRepr{0, {Expr::Integer(5), Expr::Integer(0), X("c")}});
  EXPECT_EQ(split.c0.Value, 5);
  EXPECT_EQ(ShowSeries(split.rest), "1: 0 c");
  EXPECT_PANIC(slice1(r), "invalid usage");
  EXPECT_EQ(r.get(-3).Value, 0);
  EXPECT_EQ(r.get(-1).Value, 2);
  EXPECT_EQ(r.get(0).Value, 0);
}

TEST_F(LocalRepr, ComposeRejectsBadArguments) {
  std::vector<Expr> out(4);
  const auto c = [](std::int32_t) { return Expr::Integer(1); };
  EXPECT_PANIC(localRepr({1, {Expr::Integer(1)}}).compose1(run(), out, -1, c), "invalid argument");
  EXPECT_PANIC(localRepr({0, {Expr::Integer(1)}}).compose1(run(), out, 2, c), "invalid usage");
}

TEST_F(LocalRepr, ComposeAsksEveryReachablePower) {
  // u = x^2 through order 7: every power a with 2a <= 7 is asked for, once,
  // whether or not a term came of it (the factorial bound depends on it);
  // so is every power of a series of more terms.
  for (const localRepr& u : {localRepr{2, {Expr::Integer(1)}},
                             localRepr{2, {Expr::Integer(1), Expr::Integer(0), X("c")}}}) {
    std::vector<Expr> out(7);
    std::vector<std::int32_t> asked;
    u.compose1(run(), out, 7, [&](std::int32_t k) {
      asked.push_back(k);
      return Expr::Integer(1);
    });
    EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 2, 3})) << ShowSeries(u);
  }
  // Through order 1 nothing reaches u^1 = x^2: nothing is asked.
  std::vector<Expr> out(1);
  bool asked = false;
  localRepr({2, {Expr::Integer(1)}}).compose1(run(), out, 1, [&](std::int32_t) {
    asked = true;
    return Expr::Integer(1);
  });
  EXPECT_FALSE(asked);
}

// The composition written out tuple by tuple, as the definition reads: the
// reference for the pruned enumeration.
std::vector<Expr> naiveCompose(MemoryContext& ctx, const localRepr& u, std::int32_t n,
                               const coefficientFunction& c) {
  std::vector<Expr> out(n);
  for (std::int32_t i = 1; i <= n; ++i) {
    std::vector<Expr> terms;
    for (std::int32_t a = 1; a * u.start <= i; ++a) {
      std::vector<Expr> kept;
      splitPower1(i, a, u.start, [&](std::span<const std::int32_t> parts) {
        std::vector<Expr> factors;
        for (const std::int32_t e : parts) {
          const Expr f = u.get(e);
          if (IsZero(f)) return true;
          factors.push_back(f);
        }
        kept.push_back(ctx.MulL(factors));
        return true;
      });
      terms.push_back(ctx.Mul({c(a), ctx.AddL(kept)}));
    }
    out[i - 1] = Simplify(ctx, ctx.AddL(terms));
  }
  return out;
}

TEST_F(LocalRepr, PrunedCompositionEqualsTheTupleByTupleSum) {
  const localRepr us[] = {
      {1, {Expr::Integer(1), Expr::Integer(-1), X("(Div 1 3)")}},
      {1, {X("c"), Expr::Integer(0), X("(Mul 2 d)"), X("(Sin c)")}},
      {2, {Expr::Integer(3), X("c")}},
      {1, {Expr::Integer(0), Expr::Integer(1), Expr::Integer(1), X("c")}},
      // One term: its powers are single terms.
      {2, {Expr::Integer(3)}},
      {1, {X("c")}},
      {1, {Expr::Integer(0), X("(Div -2 3)")}},
  };
  const coefficientFunction functions[] = {
      [](std::int32_t k) { return Expr::Integer(k % 2 == 0 ? 1 : -1); },
      [this](std::int32_t k) { return run().Div(Expr::Integer(1), Expr::Integer(k)); },
      [this](std::int32_t k) { return run().Div(X("c"), Expr::Integer(k + 1)); },
  };
  for (const localRepr& u : us) {
    for (const coefficientFunction& c : functions) {
      const std::int32_t n = 7;
      const std::vector<Expr> expected = naiveCompose(run(), u, n, c);
      std::vector<Expr> out(n);
      u.compose1(run(), out, n, c);
      for (std::int32_t i = 0; i < n; ++i) {
        EXPECT_EQ(Show(Simplify(run(), out[i])), Show(expected[i]))
            << ShowSeries(u) << " power " << i + 1;
      }
    }
  }
}

// exp(y ln b), the general way that localNumberPower stands in for.
std::optional<localRepr> powerThroughExp(MemoryContext& ctx, const localRepr& b, Expr y,
                                         std::int32_t n) {
  const localRepr exponent = createLocalRepr(ctx, 0, std::array{y});
  return localExp(ctx,
                  localMul(
                      ctx, n, [&](std::int32_t) { return std::optional<localRepr>(exponent); },
                      [&](std::int32_t m) { return localLogE(ctx, b, m); }),
                  n);
}

TEST_F(LocalRepr, NumberPowerEqualsExpOfLog) {
  // Random series 1 + u of numbers (small, or large enough for the general
  // way to overflow) and number exponents: wherever the binomial series is
  // made, exp(y ln b) gives the same series, coefficient for coefficient,
  // and does not fail.
  std::mt19937 random(20261217);
  const auto pick = [&](std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  const auto number = [&](std::int32_t top, std::int32_t bottom) {
    std::int32_t p = 0;
    while (p == 0) p = pick(-top, top);
    return Simplify(run(), run().Div(Expr::Integer(p), Expr::Integer(pick(1, bottom))));
  };
  for (int trial = 0; trial < 4000; ++trial) {
    const std::int32_t large = pick(0, 3) == 0 ? 100000 : 9;
    std::vector<Expr> list{Expr::Integer(1)};
    const std::int32_t length = pick(1, 8);
    for (std::int32_t k = 1; k <= length; ++k) {
      list.push_back(pick(0, 1) == 0 ? Expr::Integer(0) : number(large, pick(0, 1) ? 5 : 1000));
    }
    const localRepr base = createLocalRepr(run(), 0, std::move(list));
    const Expr y = number(9, pick(1, 7));
    const std::int32_t n = pick(0, 13);
    const std::optional<localRepr> shortcut = localNumberPower(run(), base, y, n);
    if (!shortcut) continue;
    SCOPED_TRACE(ShowSeries(base) + " to the power " + Show(y) + " through " + std::to_string(n));
    std::optional<localRepr> general;
    try {
      general = powerThroughExp(run(), base, y, n);
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_TRUE(general.has_value());
    EXPECT_EQ(shortcut->start, general->start);
    ASSERT_EQ(shortcut->coeff.size(), general->coeff.size()) << ShowSeries(general);
    for (std::size_t k = 0; k < general->coeff.size(); ++k) {
      EXPECT_TRUE(Equal(m, shortcut->coeff[k], general->coeff[k]) &&
                  shortcut->coeff[k].Flags == general->coeff[k].Flags)
          << ShowSeries(shortcut) << " against " << ShowSeries(general);
    }
  }
}

TEST_F(LocalRepr, DenseSeriesStillFailWithTooManyTerms) {
  // 1/(1 - x - x^2) takes u = -x - x^2: the coefficient of x^26 would sum
  // 43758 products for u^18.
  EXPECT_TRUE(Series("(Div 1 (Add 1 (Mul -1 x) (Mul -1 (Pow x 2))))", 25).has_value());
  try {
    Series("(Div 1 (Add 1 (Mul -1 x) (Mul -1 (Pow x 2))))", 26);
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::TooManyOperands);
  }
}

TEST(SplitPower, AscendingCompositions) {
  std::vector<std::vector<std::int32_t>> seen;
  splitPower1(5, 3, 1, [&](std::span<const std::int32_t> parts) {
    seen.emplace_back(parts.begin(), parts.end());
    return true;
  });
  const std::vector<std::vector<std::int32_t>> expected = {{1, 1, 3}, {1, 2, 2}, {1, 3, 1},
                                                           {2, 1, 2}, {2, 2, 1}, {3, 1, 1}};
  EXPECT_EQ(seen, expected);
  // The iterator walks the same way; minimum 0 and a single part too.
  splitPower walk(5, 3, 1);
  std::size_t k = 0;
  while (walk.Next()) {
    ASSERT_LT(k, expected.size());
    EXPECT_EQ(std::vector<std::int32_t>(walk.Parts().begin(), walk.Parts().end()), expected[k++]);
  }
  EXPECT_EQ(k, expected.size());
  int count = 0;
  splitPower1(2, 2, 0, [&](std::span<const std::int32_t>) { return ++count, true; });
  EXPECT_EQ(count, 3);
  splitPower one(7, 1, 2);
  EXPECT_TRUE(one.Next());
  EXPECT_EQ(one.Parts()[0], 7);
  EXPECT_FALSE(one.Next());
}

TEST(SplitPower, ConsumerEndsTheWalk) {
  int count = 0;
  splitPower1(6, 2, 1, [&](std::span<const std::int32_t>) { return ++count < 2; });
  EXPECT_EQ(count, 2);
}

TEST(SplitPower, BadArguments) {
  const auto any = [](std::span<const std::int32_t>) { return true; };
  EXPECT_PANIC(splitPower1(-1, 1, 0, any), "invalid argument");
  EXPECT_PANIC(splitPower1(3, 0, 0, any), "invalid argument");
  EXPECT_PANIC(splitPower1(3, 1, -1, any), "invalid argument");
  EXPECT_PANIC(splitPower1(3, 2, 2, any), "invalid arguments");
}

}  // namespace
}  // namespace ng::testing
