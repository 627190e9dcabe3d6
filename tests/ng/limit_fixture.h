#pragma once
// Limit and series tests over the S-expression form: symbols are real unless
// declared otherwise: a, p, R, C and V positive, q and m negative, n an
// integer, z complex. Outcomes are written as the exact
// evaluation of a limit node reports them ("+inf", "-inf", "inf", "bounded",
// "none", "error N") or as the limit's value, compared by truth_eval.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "ng/calculus/limit.h"
#include "ng/calculus/local_repr.h"
#include "ng/eval/error.h"
#include "simplify_fixture.h"

namespace ng::testing {

class LimitTest : public SimplifyTest {
 protected:
  LimitTest() : SimplifyTest(Declared(kDeclarations)) {}
  explicit LimitTest(std::string_view extra)
      : SimplifyTest(Declared(std::string(kDeclarations) + std::string(extra))) {}

  static constexpr const char* kDeclarations =
      "(DefaultRange real) (Range a real+) (Range p real+) (Range q real-) (Range n integer) "
      "(Range z complex) (Range m real-) (Range R real+) (Range C real+) (Range V real+)";

  MemoryContext& run() { return Run(1); }

  // The limit of the body as the variable tends to the point ("inf" for an
  // infinity) from the direction.
  limitResult Limit(std::string_view variable, std::string_view point, int d,
                    std::string_view body) {
    const Expr b = X(body);
    const std::int32_t x = Code(variable);
    if (point == "inf") return getLimitToInfinity(run(), d, x, b);
    return getLimitToValue(run(), X(point), d, x, b);
  }

  // A record as the exact evaluation of a limit reports it; a finite value
  // as its text.
  std::string Verdict(const limitResult& r) {
    if (!r.Substituted) return "kept";
    if (!r.Limit) return "none";
    switch (r.Limit->kind) {
      case limitKind::Zero:
        return "0";
      case limitKind::Finite:
        return Show(r.Limit->val);
      case limitKind::Bounded:
        return "bounded";
      case limitKind::Infinite:
        return r.Limit->sign > 0 ? "+inf" : r.Limit->sign < 0 ? "-inf" : "inf";
    }
    return "?";
  }

  // Whether the limit has the expected outcome: a word above, or a value.
  ::testing::AssertionResult Has(std::string_view variable, std::string_view point, int d,
                                 std::string_view body, std::string_view expected) {
    std::string got;
    std::optional<limit> l;
    try {
      const limitResult r = Limit(variable, point, d, body);
      got = Verdict(r);
      l = r.Limit;
    } catch (const Error& e) {
      got = e.what();
    }
    if (isWord(expected) || isWord(got)) {
      if (got == expected) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << body << ": " << got << ", expected " << expected;
    }
    const Expr value = l->kind == limitKind::Zero ? Expr::Integer(0) : l->val;
    if (Show(value) == Show(Simplify(run(), X(expected)))) return ::testing::AssertionSuccess();
    ::testing::AssertionResult same = Same(value, X(expected));
    if (!same) same << " (" << body << ": " << got << ", expected " << expected << ")";
    return same;
  }

  // The series of the text in x through the order.
  std::optional<localRepr> Series(std::string_view text, std::int32_t n,
                                  std::string_view variable = "x") {
    return getLocalRepr(run(), X(text), n, Code(variable));
  }
  // "start: c0, c1, ..." or "none".
  std::string ShowSeries(const std::optional<localRepr>& r) {
    if (!r) return "none";
    std::string s = std::to_string(r->start) + ":";
    for (const Expr c : r->coeff) s += " " + Show(c);
    return s;
  }

 private:
  static bool isWord(std::string_view s) {
    return s == "+inf" || s == "-inf" || s == "inf" || s == "bounded" || s == "none" ||
           s == "kept" || s.starts_with("error") || s.starts_with("discrete");
  }
};

}  // namespace ng::testing
