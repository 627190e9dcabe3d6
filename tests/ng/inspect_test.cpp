/*
 * Checks the queries the simplifier puts to an expression: what it depends on, which factors are
 * free of a variable, its real and imaginary parts, sign, parity and range. Texts are parsed by X
 * under one set of presets, passed to a query together with the run's context ctx, and the answers
 * compared as codes or as printed text. The queries leave results in caches on ctx, and gtest
 * builds a new fixture for each test, so a test that looks at a cache starts without entries from
 * another test.
 */
#include "ng/simplify/inspect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "ng/store/builtin_symbols.h"
#include "support/expect_panic.h"
#include "truth_eval.h"

namespace ng {
namespace {

// y depends on x; a with one subscript depends on x; b with one subscript
// depends on c. n is an integer, p positive, q negative.
constexpr const char* kInspectDeclarations = R"(
    (DefaultRange real)
    (Depends y x) (Depends a_0 x) (Depends b_0 c)
    (Range n integer) (Range p real+) (Range q real-) (Range z complex)
    (Dimension s T))";

class Inspection : public testing::EngineTest {
 protected:
  Inspection() : EngineTest(Declared(kInspectDeclarations)) {}

  // The parse is there for its side effect: it enters the name in the symbol table, where Find
  // then looks it up.
  SymbolName32 Name(std::string_view text) {
    X(text);
    return symbols.Find(text);
  }
  std::vector<std::string> Shown(const std::vector<Expr>& list) {
    std::vector<std::string> out;
    for (const Expr x : list) out.push_back(Show(x));
    return out;
  }
};

using Texts = std::vector<std::string>;

TEST_F(Inspection, DependenceThroughSymbolsAndPresets) {
  const std::int32_t x = Code("x");
  EXPECT_TRUE(dependent(ctx, X("y"), x));
  EXPECT_FALSE(dependent(ctx, X("w"), x));
  EXPECT_TRUE(constant(ctx, X("w"), x));
  // The x here is the integration variable, bound by the integral, so the value does not depend on
  // it.
  EXPECT_FALSE(dependent(ctx, X("(Int2 x x)"), x));
  EXPECT_TRUE(dependent(ctx, X("(SymN a n)"), x));
  // A subscripted variable is reached through its key.
  EXPECT_TRUE(dependent(ctx, X("(SymN b n)"), Code("c")));
  // c_1 is found inside the subscript of f, while c_1 and c_2 are separate variables.
  EXPECT_TRUE(dependent(ctx, X("(SymN f c_1)"), Code("c_1")));
  EXPECT_FALSE(dependent(ctx, X("c_1"), Code("c_2")));
  EXPECT_PANIC(dependent(ctx, X("y"), 0), "invalid argument");
}

TEST_F(Inspection, DependenceOfIndexedSymbols) {
  const SymbolName32 a = Name("a"), b = Name("b");
  // The same key: a with one subscript is a/1.
  EXPECT_TRUE(dependentN(ctx, a, 1, Code("a_3")));
  EXPECT_TRUE(dependentN(ctx, a, 1, Code("x")));
  // The preset of a holds for one subscript; with two or none the same name has no link to x.
  EXPECT_FALSE(dependentN(ctx, a, 2, Code("x")));
  EXPECT_FALSE(dependentN(ctx, a, 0, Code("x")));
  EXPECT_FALSE(dependentN(ctx, b, 1, Code("x")));
  EXPECT_TRUE(dependentN(ctx, b, 1, Code("c")));
}

TEST_F(Inspection, PossibleDependenceOnAName) {
  const SymbolName32 v = Name("v");
  // Count 0 matches plain v and also v_12. A symbolic subscript is matched by its number, so (SymN
  // v t) fits 1 but not 2.
  EXPECT_TRUE(possiblyDependent(ctx, X("(Mul x v)"), v, 0));
  EXPECT_TRUE(possiblyDependent(ctx, X("(Mul x v_12)"), v, 0));
  EXPECT_FALSE(possiblyDependent(ctx, X("(Mul x t)"), v, 0));
  EXPECT_TRUE(possiblyDependent(ctx, X("(SymN v t)"), v, 1));
  EXPECT_FALSE(possiblyDependent(ctx, X("(SymN v t)"), v, 2));
  // Through presets: y reaches x.
  EXPECT_TRUE(possiblyDependent(ctx, X("y"), Name("x"), 0));
}

TEST_F(Inspection, SplitsKeepTheirOrder) {
  const std::vector<Expr> list = {X("3"), X("x"), X("t"), X("y"), X("(Div 1 w)"), X("(Sin x)")};
  const FactorSplit byX = separateIndependent(ctx, list, Code("x"));
  EXPECT_EQ(Shown(byX.Independent), (Texts{"3", "t", "(Div 1 w)"}));
  EXPECT_EQ(Shown(byX.Dependent), (Texts{"x", "y", "(Sin x)"}));
  const std::vector<Expr> named = {X("x_1"), X("t"), X("(SymN x n)"), X("y")};
  // Only what surely has no x goes to Independent: y lands in Dependent because its preset names
  // x, although the count asked for is 1.
  const FactorSplit byName = separateCertainlyIndependent(ctx, named, Name("x"), 1);
  EXPECT_EQ(Shown(byName.Independent), (Texts{"t"}));
  EXPECT_EQ(Shown(byName.Dependent), (Texts{"x_1", "(SymN1 x n)", "y"}));
}

TEST_F(Inspection, IndependentFactors) {
  // The quotient is taken apart into factors, so the denominator t comes back as the factor (Div 1
  // t).
  const FactorSplit byX = extractIndependent(ctx, X("(Div (Mul 3 x w) t)"), Code("x"));
  EXPECT_EQ(Shown(byX.Independent), (Texts{"3", "w", "(Div 1 t)"}));
  EXPECT_EQ(Shown(byX.Dependent), (Texts{"x"}));
  // y depends on x through its preset.
  EXPECT_EQ(Shown(extractIndependent(ctx, X("(Mul y w)"), Code("x")).Dependent), (Texts{"y"}));
  const FactorSplit byName = extractCertainlyIndependent(ctx, X("(Mul x_2 t)"), Name("x"), 0);
  EXPECT_EQ(Shown(byName.Independent), (Texts{"t"}));
  EXPECT_EQ(Shown(byName.Dependent), (Texts{"x_2"}));
}

TEST_F(Inspection, RealAndImaginaryParts) {
  struct Case {
    const char* text;
    const char* real;
    const char* imag;
  };
  // By the default range u, v and c are real, which lets the parts be read off: i u − 2 i v has
  // real part 0 and imaginary part u − 2 v.
  const Case cases[] = {
      {"(Add u (Mul i v))", "u", "v"},
      {"(Div (Add u (Mul i v)) c)", "(Div u c)", "(Div v c)"},
      {"(Mul 3 i)", "0", "3"},
      {"i", "0", "1"},
      {"(Add 2 u)", "(Add 2 u)", "0"},
      {"(Add (Mul i u) (Mul -2 i v))", "0", "(Add u (Mul -2 v))"},
      {"(Div i (Mul 2 u))", "0", "(Div 1 (Mul 2 u))"},
      // i i = -1.
      {"(Mul i i u)", "(Mul -1 u)", "0"},
  };
  for (const Case& c : cases) {
    const RealImag r = separateRealImag(ctx, X(c.text));
    ASSERT_TRUE(r.Ok) << c.text;
    EXPECT_EQ(Show(r.Real), c.real) << c.text;
    EXPECT_EQ(Show(r.Imag), c.imag) << c.text;
    // At real points, the value is Real + i Imag.
    const Expr sum = m.Add({r.Real, m.Mul({Expr::Symbol(kSymI), r.Imag})});
    EXPECT_TRUE(testing::SameValue(m, X(c.text), sum)) << c.text;
  }
  // z is complex, so its own parts are unknown. One such term fails the whole sum, u + i z
  // included, and both parts are then 0.
  for (const char* text : {"(Add u (Mul i z))", "z", "(Mul i z u)", "(Add u (Sin z))"}) {
    const RealImag r = separateRealImag(ctx, X(text));
    EXPECT_FALSE(r.Ok) << text;
    EXPECT_TRUE(IsZero(r.Real) && IsZero(r.Imag)) << text;
  }
}

TEST_F(Inspection, RealAndImaginaryPartsAreCachedForTheRun) {
  const Expr x = X("(Add u (Mul i v))");
  const RealImag first = separateRealImag(ctx, x);
  ASSERT_EQ(ctx.realImagCache.count(x), 1u);
  // Taken after the first call, so an equal length later shows that the second call added nothing
  // to the memory.
  const std::int32_t length = m.Length();
  // The entry stored for x must also be found when the expression carries kFlagSimplified.
  const RealImag again = separateRealImag(ctx, x.WithFlags(kFlagSimplified));
  EXPECT_EQ(m.Length(), length);
  EXPECT_EQ(again.Real, first.Real);
  EXPECT_EQ(again.Imag, first.Imag);
  // A failure is not kept.
  const Expr z = X("z");
  separateRealImag(ctx, z);
  EXPECT_EQ(ctx.realImagCache.count(z), 0u);
}

TEST_F(Inspection, DependencySetsAreCachedForTheRun) {
  // The cache does not exist until the first dependence query creates it.
  EXPECT_EQ(ctx.depCache, nullptr);
  const Expr x = X("(Sin y)");
  dependent(ctx, x, Code("x"));
  ASSERT_NE(ctx.depCache, nullptr);
  EXPECT_NE(ctx.depCache->Read(x), nullptr);
}

TEST_F(Inspection, SignAndParity) {
  struct Case {
    const char* text;
    int sign, parity;
  };
  // Sign 0 means zero or undecided; parity is 1 for odd, 0 for even, 2 for unknown. Evenness needs
  // integer factors: 2 n is even, but 4 x is not known to be, as x is merely real, and −2 n x
  // fails for the same reason.
  const Case cases[] = {
      {"7", 1, 1},
      {"-4", -1, 0},
      {"0", 0, 0},
      {"p", 1, 2},
      {"q", -1, 2},
      {"(Pow x 2)", 1, 2},
      {"(Pow x 3)", 0, 2},
      {"(Mul 2 n)", 0, 0},
      {"(Mul 3 n)", 0, 2},
      {"(Mul 4 x)", 0, 2},
      {"(Mul -2 n x)", 0, 2},
      {"(Mul -2 n n)", 0, 0},
      {"n", 0, 2},
      {"z", 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inferSign(ctx, X(c.text)), c.sign) << c.text;
    EXPECT_EQ(inferParity(ctx, X(c.text)), c.parity) << c.text;
  }
}

TEST_F(Inspection, RangesThroughTheRun) {
  EXPECT_EQ(inferRange(ctx, X("(Log e (Div 1 0))")), kRangeInvalid);
  Cache<Range> cache;
  const Expr x = X("(Add p (Pow x 2))");
  // p > 0 and x² ≥ 0 give a positive sum; the result is also left in the cache the caller passed
  // in.
  EXPECT_EQ(inferRange2(ctx, x, cache), kRangePositiveReal);
  EXPECT_EQ(*cache.Read(x), kRangePositiveReal);
  EXPECT_EQ(dimVar(ctx, Code("s")), dim1(kBaseTime, 1));
  EXPECT_EQ(dimVar(ctx, Code("x")), Dimension());
}

// Contradictory presets a user can enter make a result's ranges disagree:
// the evaluation fails with an engine error, the program goes on.
TEST_F(Inspection, InconsistentRangesFailTheEvaluation) {
  assertRangeConsistent(ctx, X("(Log e p)"));
  const Expr x = X("(Log e q)");
  // Caught by hand, since EXPECT_THROW would not let the fields of the exception be compared.
  try {
    assertRangeConsistent(ctx, x);
    ADD_FAILURE() << "no failure";
  } catch (const RangeInconsistency& e) {
    EXPECT_EQ(e.Type, ErrorType::RangeInconsistent);
    EXPECT_EQ(e.Expr, std::vector<Expr>{x});
    EXPECT_EQ(e.Detail.Type, RangeErrorType::LogOfNegative);
    // The code of q is inserted at run time, so the expected text does not rest on how symbols are
    // numbered.
    EXPECT_EQ(std::string(e.what()),
              "range error: 24\n(11 (1 -2) (1 " + std::to_string(Code("q")) + "))");
  }
  EXPECT_THROW(assertRangeConsistent(ctx, X("(Pow q (Div 1 2))")), Error);
  // Presets come from the user, so this error must not count as a programming error; the check is
  // made at compile time.
  static_assert(!std::is_base_of_v<util::ProgrammingError, RangeInconsistency>);
}

}  // namespace
}  // namespace ng
