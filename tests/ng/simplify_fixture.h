#pragma once
// Simplifier tests over the S-expression form: S("(Add x x)") simplifies under
// a chosen expansion policy; Simplified(...) also checks the result against
// its input at random points of the symbols' ranges (truth_eval.h), the
// outside truth of every exact result.
//
// Symbols are real, as in a new document, except these:
//   p positive, q negative, n an integer, k a positive integer,
//   z and w complex.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine_fixture.h"
#include "ng/analysis/inspect.h"
#include "ng/simplify/simplify.h"
#include "quantity_values.h"
#include "truth_eval.h"

namespace ng::testing {

inline constexpr const char* kSimplifyDeclarations = R"(
    (DefaultRange real)
    (Range p real+) (Range q real-) (Range n integer) (Range k integer+)
    (Range z complex) (Range w complex))";

class SimplifyTest : public EngineTest {
 protected:
  SimplifyTest() : EngineTest(Declared(kSimplifyDeclarations)) {}
  explicit SimplifyTest(const SymbolConfig& config) : EngineTest(config) {}

  // The run of an expansion policy (0 never, 1 auto, 2 always), made on
  // first use over the fixture's arena and symbols.
  MemoryContext& Run(int policy) {
    std::unique_ptr<MemoryContext>& r = runs_.at(policy);
    if (!r) {
      Options o;
      o.ExpandPolicy = policy;
      r = std::make_unique<MemoryContext>(m, symbols, tmp, o);
    }
    return *r;
  }
  // A run with other options, kept for the test's length.
  MemoryContext& RunWith(const Options& o) {
    others_.push_back(std::make_unique<MemoryContext>(m, symbols, tmp, o));
    return *others_.back();
  }

  Expr S(std::string_view text, int policy = 1) { return Simplify(Run(policy), X(text)); }

  // Where a symbol's random values come from: its declared range.
  Domain DomainOfSymbol(std::int32_t code) {
    const Range r = inferRange(ctx, Expr::Symbol(code));
    if (!r.Scalar() || !r.Real()) return Domain::Complex;
    if (r.Integer())
      return r.Plus()    ? Domain::PositiveInteger
             : r.Minus() ? Domain::NegativeInteger
                         : Domain::Integer;
    return r.Plus() ? Domain::Positive : r.Minus() ? Domain::Negative : Domain::Real;
  }
  ::testing::AssertionResult Same(Expr a, Expr b) {
    const Point decimals = WithQuantities(m, symbols, b, WithQuantities(m, symbols, a, {}));
    return SameValue(
        m, a, b, 4, [this](std::int32_t code) { return DomainOfSymbol(code); }, decimals);
  }

  // The text of the simplified form, after checking that it has the input's
  // value.
  std::string Simplified(std::string_view text, int policy = 1) {
    return SimplifiedIn(Run(policy), text);
  }
  std::string SimplifiedIn(MemoryContext& run, std::string_view text) {
    const Expr in = X(text);
    const Expr out = Simplify(run, in);
    EXPECT_TRUE(Same(in, out)) << text << " -> " << Show(out);
    return Show(out);
  }

  // The engine failure of simplifying the text, as its code and the texts of
  // the expressions it quotes ("7 (Pow -4 (Div 1 2))").
  std::string Failure(std::string_view text, int policy = 1) {
    try {
      return "no failure: " + Show(S(text, policy));
    } catch (const Error& e) {
      std::string out = std::to_string(static_cast<int>(e.Type));
      for (const Expr quoted : e.Expr) out += " " + Show(quoted);
      return out;
    }
  }

  // The engine failure code of simplifying the text, or -1 when it succeeds.
  int FailureCode(std::string_view text, int policy = 1) {
    try {
      S(text, policy);
    } catch (const Error& e) {
      return static_cast<int>(e.Type);
    }
    return -1;
  }

 private:
  std::array<std::unique_ptr<MemoryContext>, 3> runs_;
  std::vector<std::unique_ptr<MemoryContext>> others_;
};

// One row of a table: input, expected simplified text.
struct SimplifyCase {
  const char* in;
  const char* out;
};

}  // namespace ng::testing
