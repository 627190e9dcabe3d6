/*
 * Checks the test that decides, before evaluation, whether an expression can have a numeric value,
 * and the narrower test for expressions that already are plain integer or complex integer values.
 * Expressions are written as text, read by the fixture and passed to the engine function. The
 * answer is a flag with the first subexpression that stands in the way, which is compared as
 * printed text. A symbol counts as available through a numeric definition, the caller's extra set
 * or an enclosing binder.
 */
#include "ng/numeric/numeric_available.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "ng/run/memory_context.h"
#include "numeric_testing.h"

namespace {

using ng::Expr;
using ng::Numeric;

// Turns the engine's answer into a pair of flag and text, so that a test can compare both in one
// expectation.
class NumericAvailableTest : public ng::testing::EngineTest {
 protected:
  // (accepted, the refused subexpression's text or "").
  std::pair<bool, std::string> available(std::string_view text,
                                         const util::Set<std::int32_t>* extra = nullptr) {
    return result(ng::numericAvailable(ctx, X(text), extra));
  }
  // On acceptance the expression half is not read, and the text is empty. That makes kYes match
  // any accepted answer.
  std::pair<bool, std::string> result(std::pair<bool, Expr> r) const {
    return {r.first, r.first ? "" : Show(r.second)};
  }
  void defineN(std::string_view name) {
    // Only the presence of a definition matters to these tests, so the value is simply one,
    // without a unit.
    ctx.defsN[Code(name)] = Numeric::Scalar(ng::EmptyUnit(), {df::OneC});
  }
};

using Answer = std::pair<bool, std::string>;
const Answer kYes{true, ""};

TEST_F(NumericAvailableTest, TrivialResults) {
  for (const char* t : {"7", "-1", "0", "i", "(Mul -3 i)", "(Add 2 (Mul 3 i))",
                        "(Mat [1 (Mul 2 i)] [3 4])", "(Mat [i 0])"}) {
    EXPECT_TRUE(ng::NumericTrivial(ctx, X(t))) << t;
  }
  // The form counts, not just the value: (Add 2 (Mul 3 i)) is trivial but (Add (Mul 3 i) 2) is
  // not.
  for (const char* t :
       {"(Div 1 2)", "(Pow 2 (Div 1 2))", "pi", "1.5", "(Qty 2 m)", "(Add 2 (Mul 3 i) x)",
        "(Mul (Pow 2 (Div 1 2)) i)", "(Mat [1 (Div 1 2)])", "(Add (Mul 3 i) 2)", "x"}) {
    EXPECT_FALSE(ng::NumericTrivial(ctx, X(t))) << t;
  }
}

TEST_F(NumericAvailableTest, SymbolsNeedAValue) {
  EXPECT_EQ(available("(Add x 1)"), (Answer{false, "x"}));
  util::Set<std::int32_t> extra;
  extra.Insert(Code("x"));
  EXPECT_EQ(available("(Add x 1)", &extra), kYes);
  defineN("y");
  EXPECT_EQ(available("(Mul y (Sin y))"), kYes);
  // Built-in constants, quantities and temporaries always have one.
  EXPECT_EQ(available("(Add e i pi 2.5 (Qty 3 m))"), kYes);
  EXPECT_EQ(result(ng::numericAvailable(ctx, Expr::Symbol(ctx.Temp()), nullptr)), kYes);
  // The first refusal in operand order is named.
  EXPECT_EQ(available("(Mul 2 (Pow a b))"), (Answer{false, "a"}));
}

TEST_F(NumericAvailableTest, BindersBindTheirVariableInTheBodyOnly) {
  EXPECT_EQ(available("(Sum k 1 3 k)"), kYes);
  EXPECT_EQ(available("(Sum k 1 n k)"), (Answer{false, "n"}));
  // Limits lie outside the binder's scope, so the upper limit k is refused although the body's k
  // is bound.
  EXPECT_EQ(available("(Sum k 1 k k)"), (Answer{false, "k"}));
  // A variable slot holding something other than a symbol is itself named as the refusal.
  EXPECT_EQ(available("(Sum 2 1 3 k)"), (Answer{false, "2"}));
  EXPECT_EQ(available("(Subst x 2 (Pow x 2))"), kYes);
  EXPECT_EQ(available("(Subst x x x)"), (Answer{false, "x"}));
  EXPECT_EQ(available("(Prod j 1 3 (Sum k 1 j (Mul j k)))"), kYes);
}

TEST_F(NumericAvailableTest, KindsWithoutNumericValue) {
  for (const char* t : {"(Diff x 1 5)", "(Pdiff x 1 x)", "(Lim3 x 0 (Sin x))", "(Lim2r x x)",
                        "(SymN1 f 2)", "(Vxl x y z (Mul x y))"}) {
    // The whole expression is named, not an operand: (Diff x 1 5) is refused as such although 1
    // and 5 have values.
    EXPECT_EQ(available(t), (Answer{false, t})) << t;
  }
  // Found inside other kinds too.
  EXPECT_EQ(available("(Add 1 (Diff x 1 5))"), (Answer{false, "(Diff x 1 5)"}));
  // Matrix kinds are walked element by element.
  EXPECT_EQ(available("(Det (Mat [1 2] [3 q]))"), (Answer{false, "q"}));
}

TEST_F(NumericAvailableTest, IntegralsFollowTheOption) {
  EXPECT_EQ(available("(Int4 x 0 1 x)"), (Answer{false, "(Int4 x 0 1 x)"}));
  ng::Options on;
  on.NumericIntegralEnabled = true;
  // The second context shares the fixture's m, symbols and tmp, so X can still read the text; the
  // integral option comes from on.
  ng::MemoryContext run(m, symbols, tmp, on);
  const auto check = [&](std::string_view text) {
    return result(ng::numericAvailable(run, X(text), nullptr));
  };
  EXPECT_EQ(check("(Int4 x 0 1 (Sin x))"), kYes);
  EXPECT_EQ(check("(Int3r x b x)"), (Answer{false, "b"}));
  // The integration variable is bound even without limits.
  EXPECT_EQ(check("(Int2 x x)"), kYes);
}

}  // namespace
