// The simplifier's rules for unevaluated derivative nodes: order 0, negative
// orders and the canonical order of nested derivatives.

#include <gtest/gtest.h>

#include "diff_fixture.h"

namespace ng::testing {
namespace {

class DiffNodeRules : public DiffTest {
 protected:
  DiffNodeRules() : DiffTest("(Depends v x)") {}

  int SimplifyFailure(std::string_view text) {
    try {
      S(text);
    } catch (const Error& e) {
      return static_cast<int>(e.Type);
    }
    return -1;
  }
};

TEST_F(DiffNodeRules, CanonicalOrder) {
  const DiffCase cases[] = {
      {"(Diff x 0 f)", "f"},
      {"(Patom x 0 (Sin f))", "(Sin f)"},
      {"(Diff x 1 (Diff x 1 f))", "(Diff x 2 f)"},
      {"(Diff x n (Diff x 2 f))", "(Diff x (Add 2 n) f)"},
      // Outermost first in ascending order.
      {"(Pdiff y 1 (Pdiff x 1 f))", "(Pdiff x 1 (Pdiff y 1 f))"},
      {"(Pdiff x 1 (Pdiff y 1 f))", "(Pdiff x 1 (Pdiff y 1 f))"},
      {"(Diff y 1 (Diff x 1 f))", "(Diff x 1 (Diff y 1 f))"},
      {"(Patom y 1 (Patom x 1 f))", "(Patom x 1 (Patom y 1 f))"},
      // Moved inwards past smaller variables, merged with an equal one.
      {"(Pdiff y 1 (Pdiff x 1 (Pdiff y 2 f)))", "(Pdiff x 1 (Pdiff y 3 f))"},
      {"(Pdiff z 1 (Pdiff x 1 (Pdiff y 1 f)))", "(Pdiff x 1 (Pdiff y 1 (Pdiff z 1 f)))"},
      {"(Pdiff y 1 (Pdiff x 1 (Pdiff z 1 f)))", "(Pdiff x 1 (Pdiff y 1 (Pdiff z 1 f)))"},
      {"(Pdiff z 2 (Pdiff y 1 (Pdiff x 1 f)))", "(Pdiff x 1 (Pdiff y 1 (Pdiff z 2 f)))"},
      // v depends on x: total derivatives by the two stay as written.
      {"(Diff x 1 (Diff v 1 f))", "(Diff x 1 (Diff v 1 f))"},
      {"(Diff v 1 (Diff x 1 f))", "(Diff v 1 (Diff x 1 f))"},
      // y passes x, which may not pass v.
      {"(Diff y 1 (Diff v 1 (Diff x 1 f)))", "(Diff v 1 (Diff x 1 (Diff y 1 f)))"},
      // Partial derivatives by them may always be swapped.
      {"(Pdiff x 1 (Pdiff v 1 f))", "(Pdiff v 1 (Pdiff x 1 f))"},
      // Another kind inside is not part of the chain: nothing moves across it.
      {"(Pdiff y 1 (Diff x 1 f))", "(Pdiff y 1 (Diff x 1 f))"},
      {"(Pdiff y 1 (Diff x 1 (Pdiff x 1 f)))", "(Pdiff y 1 (Diff x 1 (Pdiff x 1 f)))"},
      {"(Pdiff z 1 (Pdiff y 1 (Diff x 1 (Pdiff y 1 (Pdiff x 1 f)))))",
       "(Pdiff y 1 (Pdiff z 1 (Diff x 1 (Pdiff x 1 (Pdiff y 1 f)))))"},
      // A symbolic order of unknown sign is accepted.
      {"(Diff x n f)", "(Diff x n f)"},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(S(c.in), c.out) << c.in;
}

TEST_F(DiffNodeRules, NegativeOrdersFail) {
  EXPECT_EQ(SimplifyFailure("(Diff x -1 f)"), 20);
  EXPECT_EQ(SimplifyFailure("(Pdiff x (Add 1 -3) f)"), 20);
  EXPECT_EQ(SimplifyFailure("(Patom x -2 f)"), 20);
  // The failure quotes the node.
  try {
    S("(Diff x -1 f)");
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    ASSERT_EQ(e.Expr.size(), 1u);
    EXPECT_EQ(Show(e.Expr[0]), "(Diff x -1 f)");
  }
}

}  // namespace
}  // namespace ng::testing
