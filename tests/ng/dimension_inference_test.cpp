/*
 * Checks how a physical dimension is inferred for an expression and which error is recorded when
 * the parts do not fit. Texts are parsed under the declarations below, passed to InferDimension
 * through one fixture helper, and the result is compared as text next to a numeric error code. An
 * absent dimension can mean two things, which only the error record tells apart: an undetermined
 * value such as 0, which is no error, or a failure. The last tests hand in a cache and look at
 * what a walk leaves in it, after a recorded error and after an exception.
 */
#include "ng/analysis/dimension_inference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// x and f are lengths, t is a time, g with one subscript a length; A is a
// real 2x3 and S a real 3x3 matrix by range.
constexpr const char* kDeclarations = R"(
    (DefaultRange real)
    (Dimension x L) (Dimension f L) (Dimension t T) (Dimension g_0 L)
    (Range A (Matrix real 2 3)) (Range S (Matrix real 3 3)))";

// "-" absent, "1" dimensionless, else the bases with their exponents.
std::string Text(const std::optional<Dimension>& d) {
  if (!d) return "-";
  if (d->IsOne()) return "1";
  // Indexed by BaseUnit, so the names must stand in the order of that enumeration.
  static const char* const kNames[kBaseCount] = {"L", "M", "T", "I", "Th", "N", "J"};
  std::string out;
  d->ForEach([&](BaseUnit b, Frac64 e) {
    if (!out.empty()) out += ' ';
    out += kNames[b];
    // An exponent of 1 is left out and a denominator of 1 is not written: 1/2 gives "L^1/2", -3
    // gives "L^-3" and 1 just "L".
    if (e.Den.V != 1) {
      out += "^" + std::to_string(e.Num.V) + "/" + std::to_string(e.Den.V);
    } else if (e.Num.V != 1) {
      out += "^" + std::to_string(e.Num.V);
    }
    return true;
  });
  return out;
}

struct Case {
  const char* text;
  const char* dimension;
  int code;  // of the error recorded, 0 for none
};

class DimensionInference : public testing::EngineTest {
 protected:
  DimensionInference() : EngineTest(Declared(kDeclarations)) {}

  // Without caches each call walks the expression afresh. The caller owns err and has to reset it
  // between calls, because an error already recorded is what a check would see.
  std::optional<Dimension> Infer(Expr x, DimensionError& err, bool* invalid = nullptr,
                                 DimensionCache* read = nullptr, DimensionCache* write = nullptr) {
    return InferDimension(x, m, symbols.numericContext(), read, write, symbols.rangeInfo(), nullptr,
                          invalid, &err);
  }
  void ExpectDimensions(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      // A new record for each case, so that a code cannot carry over into the next one.
      DimensionError err;
      EXPECT_EQ(Text(Infer(X(c.text), err)), c.dimension) << c.text;
      EXPECT_EQ(static_cast<int>(err.Type), c.code) << c.text;
    }
  }
  // Writes each source as expression:dimension, in recorded order, so a test also pins which
  // operand is named first.
  std::vector<std::string> Sources(const DimensionError& err) {
    std::vector<std::string> out;
    for (const DimensionErrorSource& s : err.SrcList) {
      out.push_back(Show(s.Expr) + ":" + Text(s.Dimension));
    }
    return out;
  }
};

// The unit's scale plays no part: 2 km is a plain L. The declaration of g_0 covers g with the
// single subscript y, but not g with two, which falls back to dimensionless.
TEST_F(DimensionInference, LeavesAndSymbols) {
  ExpectDimensions({{"0", "-", 0},
                    {"7", "1", 0},
                    {"x", "L", 0},
                    {"x_1", "1", 0},  // another key
                    {"y", "1", 0},
                    {"pi", "1", 0},
                    {"#9", "1", 0},
                    {"(Qty 9.8 m s^-2)", "L T^-2", 0},
                    {"(Qty 2 km)", "L", 0},
                    {"(SymN g y)", "L", 0},
                    {"(SymN g y z)", "1", 0}});
  DimensionError err;
  // Symbol key 0 has no dimension and is no error, while the malformed or unexpected nodes below
  // raise a panic instead of recording a code.
  EXPECT_EQ(Infer(Expr::Symbol(0), err), std::nullopt);
  EXPECT_PANIC(Infer(Expr::Symbol(kQuantitySymbolBit | 4711), err), "");
  EXPECT_PANIC(Infer(X("(FuncName f)"), err), "");
  EXPECT_PANIC(Infer(Expr{static_cast<ExprType>(62), 0, 0, 0}, err), "");
}

// Since 0 is skipped, 0 + 1 m is a length, and a sum of zeros stays absent without an error. The
// number 2 is dimensionless, so 2 + 1 m fails.
TEST_F(DimensionInference, SumsSkipTheUndeterminedZero) {
  ExpectDimensions({{"(Add 0 (Qty 1 m))", "L", 0},
                    {"(Add 0 0)", "-", 0},
                    {"(Add x (Qty 3 cm) f)", "L", 0},
                    {"(Add 2 (Qty 1 m))", "-", 1},
                    {"(MatAdd (Mat [x f]) (Mat [t t]))", "-", 1}});
  DimensionError err;
  Infer(X("(Add 2 (Qty 1 m))"), err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"2:1", "(Qty 1.0 m):L"}));
  // The operand just before the differing one, with the common dimension.
  err = DimensionError{};
  Infer(X("(Add x 0 t)"), err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"x:L", "t:T"}));
}

// Unlike in a sum, a 0 entry has dimension 1 here: [0 0] is dimensionless, and [0 (1 m)] fails
// with code 2 where 0 + 1 m would give L.
TEST_F(DimensionInference, MatrixLiteralsCountZeroAsDimensionless) {
  ExpectDimensions({{"(Mat [0 0])", "1", 0},
                    {"(Mat [x f] [(Qty 1 m) x])", "L", 0},
                    {"(Mat [0 (Qty 1 m)])", "-", 2}});
  DimensionError err;
  Infer(X("(Mat [x f t])"), err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"f:L", "t:T"}));
}

// Exponents are reduced with the sign on top: 4/-6 becomes -2/3. A symbolic exponent is harmless
// on the dimensionless 2, but on x the power of L would be unknown, hence code 13. An exponent
// with a dimension is a different error, code 4, and names the exponent as its source. A zero
// factor makes the whole product absent.
TEST_F(DimensionInference, PowersProductsAndQuotients) {
  ExpectDimensions({{"(Pow x (Div 1 2))", "L^1/2", 0},
                    {"(Pow x -3)", "L^-3", 0},
                    {"(Pow x (Div 4 -6))", "L^-2/3", 0},
                    {"(Pow x y)", "-", 13},
                    {"(Pow y x)", "-", 4},
                    {"(Pow 2 y)", "1", 0},
                    {"(MatPow (Mat [x f] [f x]) 2)", "L^2", 0},
                    {"(Mul x t (Qty 1 kg))", "L M T", 0},
                    {"(Mul x 0 t)", "-", 0},
                    {"(Div x t)", "L T^-1", 0},
                    {"(SclMul t (Mat [x f]))", "L T", 0},
                    {"(Dot x t)", "L T", 0}});
  DimensionError err;
  Infer(X("(Pow y x)"), err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"x:L"}));
}

TEST_F(DimensionInference, AnUndeterminedExponentIsNotVisited) {
  const Expr x = X("(Pow x (Sin t))");
  DimensionCache cache;
  DimensionError err;
  EXPECT_EQ(Infer(x, err, nullptr, nullptr, &cache), std::nullopt);
  EXPECT_EQ(err.Type, DimensionErrorType::Undetermined);
  EXPECT_TRUE(err.SrcList.empty());
  // The sine would have recorded code 6.
  EXPECT_EQ(cache.Read(m.Take2(x)[1]), nullptr);
}

TEST_F(DimensionInference, DivisionByTheUndeterminedSetsTheFlag) {
  DimensionError err;
  bool invalid = false;
  EXPECT_EQ(Infer(X("(Div 1 0)"), err, &invalid), std::nullopt);
  EXPECT_TRUE(invalid);
  // Reset by hand, so that the second check sees only what 0 / x does. The flag is separate from
  // the error record, which stays empty through both divisions.
  invalid = false;
  EXPECT_EQ(Infer(X("(Div 0 x)"), err, &invalid), std::nullopt);
  EXPECT_FALSE(invalid);
  EXPECT_FALSE(err.Failed());
}

// When base and argument of a logarithm both have a dimension, the base is reported: code 8, not
// 5. Abs and Conj keep the dimension of their operand, Arg drops it, and the undetermined 0 is
// accepted as an argument.
TEST_F(DimensionInference, FunctionsWantDimensionlessOperands) {
  ExpectDimensions({{"(Log 2 (Qty 1 m))", "-", 5},
                    {"(Log (Qty 1 m) (Qty 2 m))", "-", 8},
                    {"(Log 2 y)", "1", 0},
                    {"(Sin x)", "-", 6},
                    {"(Tan (Div x f))", "1", 0},
                    {"(Acos t)", "-", 7},
                    {"(Cexp x)", "-", 4},
                    {"(Clog t)", "-", 5},
                    {"(Ai x)", "-", 12},
                    {"(BiDiff 0)", "1", 0},
                    {"(Abs x)", "L", 0},
                    {"(Conj t)", "T", 0},
                    {"(Arg x)", "1", 0},
                    {"(Norm (Mat [x f]))", "L", 0}});
}

// A product over k from 1 to n of 1 m would be L^n with n unknown, so its factors must be
// dimensionless, while a sum just keeps L. The index of a sum and its bounds have separate codes,
// 9 and 10.
TEST_F(DimensionInference, BindersCheckTheirVariables) {
  ExpectDimensions({{"(Subst x (Qty 2 m) (Mul x t))", "L T", 0},
                    {"(Subst x 0 t)", "T", 0},  // 0 fits any variable
                    {"(Subst x t 1)", "-", 15},
                    {"(Lim3 t (Qty 1 s) x)", "L", 0},
                    {"(Lim3r x t x)", "-", 16},
                    {"(Lim2 x (Sin x))", "-", 6},
                    {"(Lim2l x x)", "L", 0},
                    {"(Sum k 1 n (Qty 1 m))", "L", 0},
                    {"(Prod k 1 n (Qty 1 m))", "-", 11},
                    {"(Prod k 1 n 2)", "1", 0},
                    {"(Sum x 1 2 1)", "-", 9},
                    {"(Sum k x 2 1)", "-", 10},
                    {"(Sum k 1 t 1)", "-", 10}});
  // An undetermined variable takes only an undetermined value.
  DimensionError err;
  // The reverse of the 0 case above: here the variable is the undetermined one and the value x is
  // a length, and that does not fit.
  EXPECT_EQ(Infer(m.Subst(Expr::Symbol(0), X("x"), Expr::Integer(1)), err), std::nullopt);
  EXPECT_EQ(err.Type, DimensionErrorType::SubstValueDiffers);
  err = DimensionError{};
  Infer(X("(Subst x t 1)"), err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"x:L", "t:T"}));
}

// Each order of a derivative divides by the variable's dimension: order 2 by t turns L into L
// T^-2. An unknown order n matters only if the variable has a dimension. An integral multiplies by
// it, so x over x gives L^2.
TEST_F(DimensionInference, DerivativesAndIntegrals) {
  ExpectDimensions({{"(Diff t 2 f)", "L T^-2", 0},
                    {"(Pdiff x 1 (Mul x t))", "T", 0},
                    {"(Patom y n f)", "L", 0},  // a dimensionless variable
                    {"(Diff t n f)", "-", 13},
                    {"(Int4 t 0 (Qty 1 s) f)", "L T", 0},
                    {"(Int2 x x)", "L^2", 0},
                    {"(Int3l t (Qty 1 m) f)", "-", 18},
                    {"(Int3r t x f)", "-", 17},
                    // The lower end is tested first.
                    {"(Int4 t (Qty 1 m) 2 f)", "-", 18}});
  // Both ends are wrong for t, a length and a plain number, but only the lower one is recorded.
  DimensionError err;
  Infer(X("(Int4 t (Qty 1 m) 2 f)"), err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"t:T", "(Qty 1.0 m):L"}));
}

// The size of a symbol's matrix comes from its range, so S has a determinant and the 2x3 A does
// not. Three rows of lengths give L^3. The three coordinates must agree: x, t, x fails with code
// 19. The second-order forms divide twice, L / L^2 = L^-1, and DotVxl multiplies in its vector t:
// T L / L = T.
TEST_F(DimensionInference, MatricesAndVectorCalculus) {
  ExpectDimensions({{"(Det (Mat [1 2 3] [4 5 6]))", "-", 3},
                    {"(Det (Mat [x x x] [x x x] [x x x]))", "L^3", 0},
                    {"(Det S)", "1", 0},
                    {"(Det A)", "-", 3},
                    {"(Tr (Mat [t t] [t t]))", "T", 0},
                    {"(Vxl x t x f)", "-", 19},
                    {"(Vxl x x x f)", "1", 0},
                    {"(VxlCrs y y y (Mat [t] [t] [t]))", "T", 0},
                    {"(Vxl2Scl x x x f)", "L^-1", 0},
                    {"(Vxl2Vec t t t x)", "L T^-2", 0},
                    {"(DotVxl x x x t f)", "T", 0}});
}

// Both sums are inconsistent, yet only metres against seconds is kept; kilograms against amperes
// leaves no trace in the sources.
TEST_F(DimensionInference, TheFirstErrorWins) {
  DimensionError err;
  Infer(X("(Mul (Add (Qty 1 m) (Qty 1 s)) (Add (Qty 1 kg) (Qty 1 A)))"), err);
  EXPECT_EQ(err.Type, DimensionErrorType::SumOfDifferent);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"(Qty 1.0 m):L", "(Qty 1.0 s):T"}));
  // Operands before the node's own checks.
  err = DimensionError{};
  // The base x is a length, which alone would give code 8, but the sine is walked before the
  // logarithm checks its base.
  Infer(X("(Log x (Sin t))"), err);
  EXPECT_EQ(err.Type, DimensionErrorType::TrigArgumentNotDimensionless);
}

TEST_F(DimensionInference, TheWriteCacheServesLaterWalks) {
  const Expr x = X("(Add x (Sin t))");
  DimensionCache cache;
  DimensionError err;
  // The sum still yields L, because the failed sine is absent and is skipped like a 0. A dimension
  // in the result is therefore no proof of success; err has to be checked too.
  EXPECT_EQ(Infer(x, err, nullptr, nullptr, &cache), Dimension(dim1(kBaseLength, 1)));
  EXPECT_EQ(err.Type, DimensionErrorType::TrigArgumentNotDimensionless);
  // The failed sine is stored absent and answers without an error.
  const Expr sine = m.List(x)[1];
  ASSERT_NE(cache.Read(sine), nullptr);
  EXPECT_EQ(*cache.Read(sine), std::nullopt);
  DimensionError again;
  // Reading from the cache hides the earlier failure, so the error must be taken from the walk
  // that filled it.
  EXPECT_EQ(Infer(sine, again, nullptr, &cache, &cache), std::nullopt);
  EXPECT_FALSE(again.Failed());
}

// The panic comes from the function name inside the sine, after x was finished. The product that
// was still open is left with an absent entry, while the completed operand keeps its L.
TEST_F(DimensionInference, TheWriteCacheMarksNodesLeftByAnException) {
  const Expr x = X("(Mul x (Sin (FuncName f)))");
  DimensionCache cache;
  DimensionError err;
  EXPECT_PANIC(Infer(x, err, nullptr, nullptr, &cache), "");
  ASSERT_NE(cache.Read(x), nullptr);
  EXPECT_EQ(*cache.Read(x), std::nullopt);
  EXPECT_EQ(*cache.Read(m.List(x)[0]), Dimension(dim1(kBaseLength, 1)));
}

}  // namespace
}  // namespace ng
