// The simplifier keeps exact values: random expressions over the kinds that
// the power, quotient, logarithm and common-factor rules rewrite (integer
// and fractional powers, radicals of integers, odd roots of negative values,
// quotients, exact logarithms, sums with common factors) simplify to forms
// of the same value at random points of the symbols' ranges, and
// simplifying the result again changes nothing. Only an overflow of exact
// 32-bit arithmetic or of the expansion limit may stop one.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lcg.h"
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
  explicit ExprGen(std::uint64_t seed) : r_(seed) {}

  std::string Any(int depth) {
    if (depth == 0) return Leaf();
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

 private:
  std::string Leaf() {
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
};

using SimplifyExactProperty = SimplifyTest;

TEST_F(SimplifyExactProperty, SimplifiedFormsKeepTheirValues) {
  constexpr int kCases = 600;
  ExprGen gen(20261215);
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
