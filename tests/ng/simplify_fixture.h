#pragma once
// Simplifier tests over the S-expression form: S("(Add x x)") simplifies under
// a chosen expansion policy; Simplified(...) also checks the result against
// its input at random points (truth_eval.h), the outside truth of every exact
// result.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine_fixture.h"
#include "ng/simplify.h"
#include "truth_eval.h"

namespace ng::testing {

class SimplifyTest : public EngineTest {
 protected:
  SimplifyTest() = default;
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

  Expr S(std::string_view text, int policy = 1) { return Simplify(Run(policy), X(text)); }

  // The text of the simplified form, after checking that it has the input's
  // value.
  std::string Simplified(std::string_view text, int policy = 1) {
    const Expr in = X(text);
    const Expr out = Simplify(Run(policy), in);
    EXPECT_TRUE(SameValue(m, in, out)) << text << " -> " << Show(out);
    return Show(out);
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
};

// One row of a table: input, expected simplified text.
struct SimplifyCase {
  const char* in;
  const char* out;
};

}  // namespace ng::testing
