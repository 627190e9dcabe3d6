// The simplifier keeps exact values: random expressions over the kinds that
// the power, quotient, logarithm and common-factor rules rewrite (integer
// and fractional powers, radicals of integers, odd roots of negative values,
// quotients, exact logarithms, sums with common factors) simplify to forms
// of the same value at random points of the symbols' ranges, and
// simplifying the result again changes nothing. Only an overflow of exact
// 32-bit arithmetic or of the expansion limit may stop one. The same over
// decimals of either sign (at their own values) and constant exponents, and
// powers of zero against the sign of their exponent.
//
// ZENTRIVO_SIMPLIFY_EXACT_CASES sets the number of cases of the tests over
// decimals (default 1500).

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "lcg.h"
#include "ng/symbols/symbol_code.h"
#include "quantity_values.h"
#include "simplify_fixture.h"

namespace ng::testing {
namespace {

// Expressions over x (real), p (positive), q (negative) and n (integer).
// Even roots, logarithms and negative powers only get bases that are
// positive at every point, so that every value is defined and real where
// the rules take it to be; symbolic exponents only bases made of p (a
// product q^(1/5) q^n of a negative q merges into q^((1+5n)/5), which has
// no value: a matter of the product rule's merging).
class ExprGen {
 public:
  // With decimals, the leaves take negative and positive decimals too, the
  // bases known positive positive decimals, and there are absolute values
  // and constant exponents (sin 4, 3 - pi) of positive bases made of p.
  explicit ExprGen(std::uint64_t seed, bool decimals = false) : r_(seed), decimals_(decimals) {}

  std::string Any(int depth) {
    if (depth == 0) return Leaf();
    if (decimals_ && r_.Below(5) == 0) {
      switch (r_.Below(3)) {
        case 0:
          return "(Abs " + Any(depth - 1) + ")";
        case 1:
          return "(Pow (Pow " + Any(depth - 1) + " 2) (Div 1 2))";
        default: {
          // Bases made of p, as for symbolic exponents.
          const char* const kBases[] = {"p", "(Mul 3 p)", "2.5", "7"};
          return "(Pow " + std::string(kBases[r_.Below(4)]) + " " + Constant() + ")";
        }
      }
    }
    switch (r_.Below(10)) {
      case 0:
      case 1:
        return List("Add", depth);
      case 2:
        return List("Mul", depth);
      case 3:
        return "(Pow " + Any(depth - 1) + " " + std::to_string(r_.Between(2, 4)) + ")";
      case 4:
        if (r_.Below(4) == 0) return "(Pow (Mul p " + std::to_string(r_.Between(1, 5)) + ") n)";
        return "(Pow " + Positive(depth - 1) + " " + Exponent() + ")";
      case 5:
        return "(Pow " + Any(depth - 1) + " " + OddRoot() + ")";
      case 6:
        return "(Div " + Any(depth - 1) + " " + Positive(depth - 1) + ")";
      case 7:
        return "(Log " + std::to_string(r_.Between(2, 3)) + " " + Positive(depth - 1) + ")";
      case 8:
        return "(Pow " + std::to_string(r_.Between(2, 12)) + " " + Fraction() + ")";
      default:
        return Leaf();
    }
  }

  // A constant of either sign, well away from 0.
  std::string Constant() {
    const int k = r_.Between(1, 6);
    switch (r_.Below(5)) {
      case 0:
        return "(Sin " + std::to_string(k) + ")";
      case 1:
        return "(Cos " + std::to_string(k) + ")";
      case 2:
        return "(Add " + std::to_string(k) + " (Mul -1 pi))";
      case 3:
        return "(Add e " + std::to_string(-k) + ")";
      default:
        return Decimal();
    }
  }
  std::string Decimal() {
    static const char* const kDecimals[] = {"-0.5", "-2.5", "-1.25", "0.5", "2.5", "(Qty -0.75)"};
    return kDecimals[r_.Below(6)];
  }

 private:
  std::string Leaf() {
    if (decimals_ && r_.Below(6) == 0) return Decimal();
    switch (r_.Below(8)) {
      case 0:
        return std::to_string(r_.Below(2) ? r_.Between(1, 6) : -r_.Between(1, 6));
      case 1:
        return "(Div " + std::to_string(r_.Between(-7, 7)) + " " +
               std::to_string(r_.Between(2, 9)) + ")";
      case 2:
        return "p";
      case 3:
        return "q";
      case 4:
        return "n";
      case 5:
        return "(Mul " + std::to_string(r_.Between(2, 6)) + " x)";
      default:
        return "x";
    }
  }
  std::string List(const char* head, int depth) {
    std::string s = std::string("(") + head;
    const int n = r_.Between(2, 3);
    for (int k = 0; k < n; ++k) s += " " + Any(depth - 1);
    return s + ")";
  }
  // Positive at every point.
  std::string Positive(int depth) {
    if (decimals_ && r_.Below(6) == 0) return r_.Below(2) ? "2.5" : "(Qty 0.75)";
    switch (r_.Below(6)) {
      case 0:
        return "p";
      case 1:
        return "(Mul p " + std::to_string(r_.Between(1, 8)) + ")";
      case 2:
        return "(Add " + std::to_string(r_.Between(1, 3)) + " (Pow " + Any(depth) + " 2))";
      case 3:
        return std::to_string(r_.Between(2, 50));
      case 4:
        return "(Mul -1 q)";
      default:
        return "(Pow p " + Fraction() + ")";
    }
  }
  std::string Fraction() {
    const int q = r_.Between(2, 4);
    return "(Div " + std::to_string(r_.Between(1, 7)) + " " + std::to_string(q) + ")";
  }
  std::string Exponent() {
    switch (r_.Below(4)) {
      case 0:
        return "(Div 1 2)";
      case 1:
        return "(Div -3 2)";
      case 2:
        return "(Div 2 3)";
      default:
        return std::to_string(r_.Between(-3, -1));
    }
  }
  std::string OddRoot() {
    const int q = r_.Below(2) ? 3 : 5;
    int p = r_.Between(1, 4);
    if (p % q == 0) ++p;
    return "(Div " + std::to_string(p) + " " + std::to_string(q) + ")";
  }

  Lcg r_;
  bool decimals_;
};

int simplifyExactCases(int fallback) {
  const char* v = std::getenv("ZENTRIVO_SIMPLIFY_EXACT_CASES");
  return v && *v ? std::atoi(v) : fallback;
}

class SimplifyExactProperty : public SimplifyTest {
 protected:
  // The simplified forms of kCases expressions keep their values, and are
  // their own simplification.
  void KeepTheirValues(ExprGen& gen, int kCases);
  // The value of x at a random point of its symbols' ranges (decimals at
  // their values); none where it has none.
  std::optional<std::complex<long double>> ValueAtRandomPoint(Expr x, std::mt19937& rng) {
    std::set<std::int32_t> codes;
    truth_detail::collectSymbols(m, x, codes);
    Point point = WithQuantities(m, symbols, x, {});
    for (const std::int32_t s : codes) {
      if (!point.contains(s)) point[s] = truth_detail::randomValue(rng, DomainOfSymbol(s));
    }
    try {
      return EvalApprox(m, x, point);
    } catch (const Undefined&) {
      return std::nullopt;
    }
  }
};

TEST_F(SimplifyExactProperty, SimplifiedFormsKeepTheirValues) {
  ExprGen gen(20261215);
  KeepTheirValues(gen, 600);
}

// Negative decimals are negative to every rule: |−0.5|, √((−0.5)²), odd
// roots and powers of products over them keep their values.
TEST_F(SimplifyExactProperty, FormsOverDecimalsAndConstantExponentsKeepTheirValues) {
  ExprGen gen(20261217, true);
  KeepTheirValues(gen, simplifyExactCases(1500));
}

// 0^y by the sign of y: a division by zero only where y is not positive at
// any point, 0^0 only where y is 0, and 0 for a negative constant never.
TEST_F(SimplifyExactProperty, PowersOfZeroFollowTheSignOfTheExponent) {
  const int cases = simplifyExactCases(1500);
  ExprGen gen(20261218, true);
  std::mt19937 rng(20261218);
  for (int c = 0; c < cases; ++c) {
    const std::string exponent = c % 3 == 0 ? gen.Constant() : gen.Any(1 + c % 3);
    const std::string text = "(Pow 0 " + exponent + ")";
    const Expr y = X(exponent);
    int positive = 0, negative = 0, values = 0;
    for (int k = 0; k < 6; ++k) {
      const auto v = ValueAtRandomPoint(y, rng);
      if (!v || std::abs(v->imag()) > 1e-12L) continue;
      ++values;
      if (v->real() > 1e-12L) ++positive;
      if (v->real() < -1e-12L) ++negative;
    }
    std::set<std::int32_t> codes;
    truth_detail::collectSymbols(m, y, codes);
    bool constant = true;
    for (const std::int32_t s : codes) constant = constant && IsQuantitySymbol(s);
    const int failure = FailureCode(text, c % 3);
    if (failure == static_cast<int>(ErrorType::DivisionByZero)) {
      EXPECT_EQ(positive, 0) << text << " divides by zero";
    } else if (failure == static_cast<int>(ErrorType::ZeroToZero)) {
      EXPECT_EQ(positive + negative, 0) << text << " is taken for 0^0";
    } else if (failure == -1) {
      EXPECT_FALSE(constant && values > 0 && negative == values) << text << " gives 0";
    } else if (failure != static_cast<int>(ErrorType::IntegerOverflow) &&
               failure != static_cast<int>(ErrorType::TooManyOperands)) {
      ADD_FAILURE() << text << ": error " << failure;
    }
  }
}

void SimplifyExactProperty::KeepTheirValues(ExprGen& gen, int kCases) {
  for (int c = 0; c < kCases; ++c) {
    const std::string text = gen.Any(1 + c % 4);
    const int policy = c % 3;
    const Expr input = X(text);
    Expr once;
    try {
      once = Simplify(Run(policy), input);
    } catch (const Error& e) {
      // Exact 32-bit arithmetic may overflow on the way (41^6 in
      // (41^(-3/2))^3), and an expansion may pass 32767 terms; any other
      // failure is a fault.
      if (e.Type != ErrorType::IntegerOverflow && e.Type != ErrorType::TooManyOperands) {
        ADD_FAILURE() << text << ": " << e.what();
      }
      continue;
    } catch (const util::ProgrammingError& e) {
      ADD_FAILURE() << text << ": stopped with \"" << e.what() << "\"";
      continue;
    }
    EXPECT_TRUE(Same(input, once)) << text << " -> " << Show(once) << " under " << policy;
    const Expr again = Simplify(Run(policy), once.WithFlags(0));
    EXPECT_EQ(Show(again), Show(once)) << text << " under " << policy;
  }
}

}  // namespace
}  // namespace ng::testing
