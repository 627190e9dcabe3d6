#include "ng/simplify/substitution.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "ng/simplify/simplify.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// y depends on x, and so does a with one subscript.
constexpr const char* kSubstitutionPresets = R"(
    (DefaultRange real)
    (Depends y x) (Depends a_0 x))";

class Substitution : public testing::EngineTest {
 protected:
  Substitution() : EngineTest(Declared(kSubstitutionPresets)) {}

  struct Outcome {
    std::string text;
    bool exact;
  };
  Outcome Subst(std::string_view x, std::string_view sym, std::string_view value, int flags = 0) {
    const Substituted s = subst(ctx, X(x), Code(sym), X(value), flags);
    return {Show(s.Result), s.Exact};
  }
  // The simplified text of the input, which an inexact substitution leaves.
  std::string Same(std::string_view x) { return Show(Simplify(ctx, X(x))); }
};

TEST_F(Substitution, BoundVariablesKeepTheirBodies) {
  struct Case {
    const char* x;
    const char* value;
    const char* want;
  };
  const Case cases[] = {
      // The index binds the body: only the upper end changes.
      {"(Sum x 1 x (Pow x 2))", "2", "(Sum x 1 2 (Pow x 2))"},
      {"(Int4 x 0 x (Mul x t))", "3", "(Int4 x 0 3 (Mul t x))"},
      {"(Lim3 x x (Sin x))", "1", "(Lim3 x 1 (Sin x))"},
      {"(Subst x x (Add x t))", "t", "(Subst x t (Add t x))"},
      // Bound by another variable, the body is substituted.
      {"(Sum k 1 x (Mul k x))", "t", "(Sum k 1 t (Mul k t))"},
      {"(Mat [x 1] [2 (Sin x)])", "t", "(Mat [t 1] [2 (Sin t)])"},
      {"(SymN f x)", "2", "(SymN1 (FuncName f) 2)"},
  };
  for (const Case& c : cases) {
    const Outcome o = Subst(c.x, "x", c.value);
    EXPECT_EQ(o.text, c.want) << c.x;
    EXPECT_TRUE(o.exact) << c.x;
  }
}

TEST_F(Substitution, NothingChangedGivesTheSimplifiedInput) {
  const Expr x = Simplify(ctx, X("(Sin (Add t 1))"));
  const std::int32_t length = m.Length();
  const Substituted s = subst(ctx, x, Code("x"), X("2"), 0);
  EXPECT_EQ(s.Result, x);
  EXPECT_TRUE(s.Exact);
  EXPECT_EQ(m.Length(), length);
}

TEST_F(Substitution, MatrixLiteralsKeepTheirShape) {
  const Substituted s = subst(ctx, X("(Mat [x 1 2] [3 4 x])"), Code("x"), X("t"), 0);
  EXPECT_EQ(Memory::Size2(s.Result), std::make_pair(2, 3));
  EXPECT_EQ(s.Result.Flags, 0);
}

TEST_F(Substitution, VariablesOfDerivativesAreOutOfReach) {
  for (const char* x : {"(Diff x 1 (Pow x 2))", "(Pdiff x 2 (Mul x t))", "(Vxl t x s x)"}) {
    const Outcome o = Subst(x, "x", "2");
    EXPECT_EQ(o.text, Same(x)) << x;
    EXPECT_FALSE(o.exact) << x;
  }
  // The other variable's derivative takes the value in its function; the
  // result is not simplified again.
  const Outcome o = Subst("(Diff t 1 (Mul x t))", "x", "2");
  EXPECT_EQ(o.text, "(Diff t 1 (Mul t 2))");
  EXPECT_TRUE(o.exact);
  // An indexed variable with the symbol's key: c(n) stands for c_1.
  const Outcome indexed = Subst("(Diff (SymN c n) 1 (Mul n t))", "c_1", "2");
  EXPECT_FALSE(indexed.exact);
  // An indexed variable of another key has its arguments substituted.
  EXPECT_EQ(Subst("(Diff (SymN c x) 1 t)", "x", "2").text, "(Diff (SymN1 (FuncName c) 2) 1 t)");
}

TEST_F(Substitution, AtomPartialsBecomePartialsOnlyWhenAllowed) {
  const char* x = "(Patom t 1 (Mul x t))";
  const Outcome kept = Subst(x, "x", "2");
  EXPECT_EQ(kept.text, Same(x));
  EXPECT_FALSE(kept.exact);
  const Outcome turned = Subst(x, "x", "2", kSubstAtomToPartial);
  EXPECT_EQ(turned.text, "(Pdiff t 1 (Mul t 2))");
  EXPECT_TRUE(turned.exact);
}

TEST_F(Substitution, SymbolZeroIsRefused) {
  EXPECT_PANIC(subst(ctx, X("x"), 0, X("1"), 0), "invalid argument");
}

TEST_F(Substitution, PresetsMakeItInexact) {
  // y depends on x and stays: the result is not exact.
  const Outcome sum = Subst("(Add y x)", "x", "2");
  EXPECT_EQ(sum.text, "(Add 2 y)");
  EXPECT_FALSE(sum.exact);
  // a(n) depends on x: its arguments are left as they are.
  const Outcome indexed = Subst("(Add (SymN a x) x)", "x", "2");
  EXPECT_EQ(indexed.text, "(Add 2 (SymN1 (FuncName a) x))");
  EXPECT_FALSE(indexed.exact);
  EXPECT_TRUE(Subst("(Add t x)", "x", "2").exact);
}

}  // namespace
}  // namespace ng
