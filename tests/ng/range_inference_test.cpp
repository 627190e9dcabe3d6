/*
 * Tests InferRange, which works out from the declared ranges of symbols whether an expression is
 * complex, real or integer, which sign it has and, for matrices, its shape. Most tests are tables
 * of expression text, expected range value and error code, run through one helper without caches.
 * The later ones check which operands an error quotes, which inputs panic, and how the optional
 * read and write caches behave. A range of 0 means that none could be inferred.
 */
#include "ng/analysis/range_inference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "ng/simplify/inspect.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// p positive, q negative, n positive integer, k integer, z complex; A and B
// real 2x3, S real 3x3, v real 3-vector, w complex 3-vector, u real
// 2-vector; names beginning with "mat" default to complex 3x3.
constexpr const char* kRangeDeclarations = R"(
    (DefaultRange real)
    (DefaultMatrixRange (Matrix complex 3 3))
    (Range p real+) (Range q real-) (Range n integer+) (Range k integer) (Range z complex)
    (Range A (Matrix real 2 3)) (Range B (Matrix real 2 3)) (Range S (Matrix real 3 3))
    (Range v (Matrix real 3 1)) (Range w (Matrix complex 3 1)) (Range u (Matrix real 2 1))
    (Range g_0 integer+))";

// The range is a set of bits. Scalars carry 1, with 2 added for real, 4 for integer, 16 for
// positive and 32 for negative: the positive integer n is 1+2+4+16 = 23, the negative real q is
// 1+2+32 = 35, and the literal 0 carries both signs, 55. Matrices carry 8, with 2 for real, and
// hold rows and columns in the two top hex digits: the real 2x3 matrix A is 0x230A and a complex
// 3x3 one is 0x3308.
struct RangeCase {
  const char* text;
  std::uint16_t range;
  int code;  // of the error recorded, 0 for none
};

class RangeInference : public testing::EngineTest {
 protected:
  RangeInference() : EngineTest(Declared(kRangeDeclarations)) {}

  struct Outcome {
    std::uint16_t range;
    int code;
  };
  // Infers without caches, so the whole expression is worked out each time. A passed error record
  // is not cleared here; a test that uses one twice resets it in between.
  Outcome Infer(std::string_view text, RangeError* err = nullptr) {
    RangeError local;
    RangeError& e = err != nullptr ? *err : local;
    const Range r = InferRange(X(text), m, symbols.rangeInfo(), nullptr, nullptr, &e);
    return {r.V, static_cast<int>(e.Type)};
  }
  // The code is compared even when it is 0, so a right range that comes with an unexpected error
  // still fails.
  void ExpectRanges(std::initializer_list<RangeCase> cases) {
    for (const RangeCase& c : cases) {
      const Outcome o = Infer(c.text);
      EXPECT_EQ(o.range, c.range) << c.text;
      EXPECT_EQ(o.code, c.code) << c.text;
    }
  }
  // Gives each quoted operand as its text, a colon and its range in decimal, in the order
  // recorded.
  std::vector<std::string> Sources(const RangeError& err) {
    std::vector<std::string> out;
    for (const RangeErrorSource& s : err.SrcList) {
      out.push_back(Show(s.Expr) + ":" + std::to_string(s.Range.V));
    }
    return out;
  }
};

TEST_F(RangeInference, LeavesAndSymbols) {
  // A quantity of 5 is 19, a positive real, while the integer literal 5 is 23: decimals are not
  // counted as integers.
  ExpectRanges({{"5", 23, 0},
                {"-5", 39, 0},
                {"0", 55, 0},
                {"x", 3, 0},
                {"p", 19, 0},
                {"e", 19, 0},
                {"pi", 19, 0},
                {"i", 1, 0},
                {"#-51", 19, 0},
                {"#-100", 3, 0},
                {"#7", 3, 0},
                {"(Qty 5)", 19, 0},
                {"matX", 0x3308, 0},
                {"A", 0x230A, 0}});
  // The error pointer may be null; the failure then shows only in the returned range.
  EXPECT_EQ(InferRange(Expr::Symbol(0), m, symbols.rangeInfo(), nullptr, nullptr, nullptr),
            kRangeInvalid);
  // Indexed symbols: integer subscripts, then the preset of the arity.
  ExpectRanges({{"(SymN g n)", 23, 0},
                {"(SymN g k)", 23, 0},
                {"(SymN h n)", 3, 0},
                {"(SymN g x)", 0, 39},
                {"(SymN g n x)", 0, 39}});
}

TEST_F(RangeInference, Powers) {
  // k^-2 is a quotient, so it keeps the sign of k^2 but not its integrality: 19 instead of 23. For
  // a negative base the exponent's fraction decides: (-2)^(2/3) is the square of a real cube root
  // and so positive, while an exponent of unknown value such as x is an error.
  ExpectRanges({{"(Pow x 2)", 19, 0},  // even integer power of a real
                {"(Pow x 3)", 3, 0},
                {"(Pow k 2)", 23, 0},
                {"(Pow k -2)", 19, 0},
                {"(Pow n n)", 23, 0},
                {"(Pow p x)", 19, 0},
                {"(Pow -2 (Div 1 3))", 3, 0},  // odd root of a negative
                {"(Pow -2 (Div 2 3))", 19, 0},
                {"(Pow -2 (Div 1 2))", 0, 17},  // even root of a negative
                {"(Pow -2 x)", 0, 18},
                {"(Pow x (Div 1 2))", 3, 0},  // a real base without a sign
                {"(Pow 2 i)", 0, 15},
                {"(Pow i 2)", 1, 0},
                {"(Pow i (Div 1 2))", 0, 16},
                {"(Pow A 2)", 0, 12}});
}

// An odd power keeps the sign of a negative base, and a positive power of an
// integer stays an integer whatever the base's sign.
TEST_F(RangeInference, OddPowersKeepTheSignAndIntegerPowersTheIntegrality) {
  // In the last case the exponent (-n)^3 must itself be inferred as an integer, 39. As a mere real
  // it would fail with error 18, as (Pow -2 x) does above.
  ExpectRanges({{"(Pow q 3)", 35, 0},
                {"(Pow q -3)", 35, 0},
                {"(Pow q 2)", 19, 0},
                {"(Pow (Mul -1 n) 3)", 39, 0},   // -n^3 <= -1
                {"(Pow (Mul -1 n) -3)", 35, 0},  // a quotient: not an integer
                {"(Pow k 3)", 7, 0},
                {"(Pow k n)", 7, 0},
                {"(Pow k -3)", 3, 0},
                {"(Pow (Mul -1 n) n)", 7, 0},  // the sign goes with n's parity
                {"(Pow q n)", 3, 0},
                {"(Pow -1 (Pow (Mul -1 n) 3))", 3, 0}});  // -1 or 1, no error
}

// A decimal (a quantity) is as signed as its value.
TEST_F(RangeInference, QuantitiesHaveTheSignOfTheirValue) {
  // The sign carries on into products, roots and logarithms: the square root of -0.5 fails with
  // the same error 17 as that of the integer -2.
  ExpectRanges({{"(Qty -0.5)", 35, 0},
                {"-2.5", 35, 0},
                {"0.0", 19, 0},  // zero lies in a positive range, as x^2 does
                {"(Mul -0.5 p)", 35, 0},
                {"(Pow -0.5 (Div 1 2))", 0, 17},
                {"(Log e -0.5)", 0, 24}});
  // The scope that made a quantity takes its range along when it goes.
  Scope line(symbols);
  const Expr q = Expr::Symbol(line.AddQty(Quantity{df::Number(-3).Complex(), EmptyUnit()}));
  EXPECT_EQ(InferRange(q, m, symbols.rangeInfo(), nullptr, nullptr, nullptr), kRangeNegativeReal);
  // The range must be inferred before this call, since deleting the scope drops the entry stored
  // under the symbol's code. Afterwards q serves only as the key to look up.
  line.Delete();
  EXPECT_FALSE(symbols.rangeInfo().quantityRange.contains(q.Value));
}

TEST_F(RangeInference, ProductsSumsAndQuotients) {
  // A sum keeps a sign only if its terms agree: n + (-1) mixes signs and keeps just the integer
  // bit, 7, while q + (-p) adds two negatives and stays 35. Adding 0 leaves p's sign alone. A zero
  // factor makes the product 55 even beside a complex one. A quotient of integers is only real.
  ExpectRanges({{"(Mul -1 p)", 35, 0},  {"(Mul n n)", 23, 0},  {"(Mul n k)", 7, 0},
                {"(Mul q q)", 19, 0},   {"(Mul z x)", 1, 0},   {"(Mul 0 z)", 55, 0},
                {"(Mul p x)", 3, 0},    {"(Add n n)", 23, 0},  {"(Add n -1)", 7, 0},
                {"(Add -1 -2)", 39, 0}, {"(Add p q)", 3, 0},   {"(Add q (Mul -1 p))", 35, 0},
                {"(Add p 0)", 19, 0},   {"(Add z 1)", 1, 0},   {"(Add A 1)", 0, 12},
                {"(Div 1 n)", 19, 0},   {"(Div -1 n)", 35, 0}, {"(Div n k)", 3, 0},
                {"(Div z 2)", 1, 0},    {"(Div 1 0)", 0, 14},  {"(Div A 2)", 0, 12}});
}

TEST_F(RangeInference, Logarithms) {
  // For a literal argument the sign comes from comparing it with 1: with base e, 1/2 gives 35, 3/2
  // gives 19, and 2/2 counts as 1 and gives zero, 55. The symbol p may lie on either side of 1, so
  // its logarithm has no sign.
  ExpectRanges({{"(Log e 1)", 55, 0},
                {"(Log e (Div 1 2))", 35, 0},
                {"(Log e (Div 3 2))", 19, 0},
                {"(Log e (Div 2 2))", 55, 0},
                {"(Log e p)", 3, 0},
                {"(Log e 3)", 19, 0},
                {"(Log 10 3)", 19, 0},
                {"(Log pi (Div 1 3))", 35, 0},
                {"(Log (Div 3 2) 3)", 19, 0},
                {"(Log x 1)", 55, 0},
                {"(Log 0 3)", 0, 20},
                {"(Log q 3)", 0, 21},
                {"(Log z 3)", 0, 19},
                {"(Log e z)", 0, 22},
                {"(Log e 0)", 0, 23},
                {"(Log e -1)", 0, 24},
                {"(Log e q)", 0, 24},
                {"(Log A 2)", 0, 12}});
}

// The sign of a logarithm holds for a base above 1 only.
TEST_F(RangeInference, LogarithmSignFollowsTheBase) {
  // Base 1 is no error here, but it yields no sign either. The positive integer n may be 1, so it
  // is treated the same way.
  ExpectRanges({{"(Log (Div 1 2) 3)", 35, 0},          // log_{1/2} 3 < 0
                {"(Log (Div 1 2) (Div 1 3))", 19, 0},  // log_{1/2} 1/3 > 0
                {"(Log x 3)", 3, 0},                   // base of unknown size
                {"(Log p 3)", 3, 0},
                {"(Log 1 3)", 3, 0},
                {"(Log n 3)", 3, 0}});
}

TEST_F(RangeInference, FunctionsAndComplexParts) {
  RangeError err;
  EXPECT_EQ(Infer("(Asin z)", &err).range, 3);  // an error, yet a range
  EXPECT_EQ(err.Type, RangeErrorType::InverseTrigOfComplex);
  // (Acos z) also returns a range together with an error, so a nonzero range alone does not prove
  // success; the error must be checked too. The arccosine of a real is 19 whatever the argument's
  // sign, since its values run from 0 to pi, while arcsine and arctangent follow the sign of
  // theirs.
  ExpectRanges(
      {{"(Sin x)", 3, 0},    {"(Cos p)", 3, 0},    {"(Tan z)", 0, 25},  {"(Sin A)", 0, 12},
       {"(Asin p)", 19, 0},  {"(Atan q)", 35, 0},  {"(Atan x)", 3, 0},  {"(Acos x)", 19, 0},
       {"(Acos z)", 19, 26}, {"(Acos A)", 0, 12},  {"(Abs z)", 19, 0},  {"(Abs A)", 0, 12},
       {"(Arg z)", 3, 0},    {"(Real z)", 3, 0},   {"(Imag A)", 0, 12}, {"(Conj n)", 23, 0},
       {"(Conj z)", 1, 0},   {"(Cexp x)", 1, 0},   {"(Clog z)", 1, 0},  {"(Clog A)", 0, 12},
       {"(Ai x)", 3, 0},     {"(BiDiff p)", 3, 0}, {"(Ai z)", 0, 45},   {"(Bi A)", 0, 45}});
  // |k| of an integer is a positive integer, so (-2)^|k| is an integer power
  // of a negative number, not error 18.
  ExpectRanges({{"(Abs k)", 23, 0}, {"(Abs (Mul -1 n))", 23, 0}, {"(Pow -2 (Abs k))", 7, 0}});
}

TEST_F(RangeInference, SubstitutionsAndLimits) {
  // The body is ranged with the variable's declared range, not with the value put in: (Log e p) at
  // p = 2 stays 3, though the logarithm of a literal such as 3 is 19. The value must still fit the
  // declaration, so -1 for p is an error. A limit point may lie on the edge, as 0 does for p, if
  // it is approached from the side where p has values.
  ExpectRanges({{"(Subst p 2 (Log e p))", 3, 0},
                {"(Subst p -1 p)", 0, 28},
                {"(Subst x z x)", 0, 28},
                {"(Lim3 x 0 (Pow x 2))", 19, 0},
                {"(Lim3 n 0 n)", 0, 29},
                {"(Lim3r z 0 z)", 0, 30},
                {"(Lim3 z 0 z)", 1, 0},
                {"(Lim3 p -1 p)", 0, 31},
                {"(Lim3l p 0 p)", 0, 32},
                {"(Lim3r p 0 p)", 19, 0},
                {"(Lim3l p 1 p)", 19, 0},
                {"(Lim2l p p)", 0, 33},
                {"(Lim2r q q)", 0, 33},
                {"(Lim2r p (Div 1 p))", 19, 0},
                {"(Lim2 x A)", 0, 12}});
  RangeError err;
  Infer("(Subst p -1 p)", &err);
  // The variable is quoted first with its declared range, then the value that does not fit it.
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"p:19", "-1:39"}));
}

TEST_F(RangeInference, SumsAndProducts) {
  // The index must be an integer and both ends must be integers within its range. A matrix, a
  // non-integer index, a non-integer end, a bad lower end and a bad upper end each have their own
  // code. The sum takes the range of its terms: adding -1 repeatedly gives 39.
  ExpectRanges({{"(Sum k 1 n k)", 7, 0},
                {"(Sum k 1 n -1)", 39, 0},
                {"(Sum n 1 3 p)", 19, 0},
                {"(Sum x 1 n x)", 0, 40},
                {"(Sum z 1 n z)", 0, 40},
                {"(Sum A 1 n 1)", 0, 12},
                {"(Sum n 1 x n)", 0, 41},
                {"(Sum n -1 3 n)", 0, 42},
                {"(Sum n 1 -3 n)", 0, 43},
                {"(Sum k 1 n A)", 0, 12},
                {"(Prod k 1 n p)", 19, 0},
                {"(Prod k 1 n k)", 7, 0}});
  RangeError err;
  Infer("(Sum n -1 3 n)", &err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"n:23", "-1:39"}));
}

// A product of negative factors alternates in sign (the product of -1 from
// k = 1 to 2 is 1), and an empty product is 1.
TEST_F(RangeInference, ProductsOverRangesDropANegativeSign) {
  // In the last case the factor 0 alone would give 55, but the product from 1 to 0 is empty and
  // equals 1, so the result is 23.
  ExpectRanges({{"(Prod k 1 2 -1)", 7, 0}, {"(Prod k 1 n q)", 3, 0}, {"(Prod k 1 0 0)", 23, 0}});
}

// Derivatives and integrals keep neither the sign nor the integrality of
// what they act on: d/dx(-x^2) takes both signs, and the integral of 1 from
// 0 to 1/2 is not an integer.
TEST_F(RangeInference, DerivativesAndIntegralsGiveTheLiftedClass) {
  // The square root case would fail with error 17 if the derivative kept the negative sign of
  // -x^2. What does survive is the kind of value: complex stays complex, and A keeps its real 2x3
  // shape.
  ExpectRanges({{"(Diff x 1 (Mul -1 (Pow x 2)))", 3, 0},
                {"(Pow (Diff x 1 (Mul -1 (Pow x 2))) (Div 1 2))", 3, 0},
                {"(Pdiff x 2 n)", 3, 0},
                {"(Patom x 1 z)", 1, 0},
                {"(Diff x 1 A)", 0x230A, 0},
                {"(Diff x y x)", 0, 44},
                {"(Int4 x 0 (Div 1 2) 1)", 3, 0},
                {"(Int3l p 1 (Div 1 (Pow p 2)))", 3, 0},
                {"(Int4 x 0 1 z)", 1, 0},
                {"(Vxl2Scl x y t (Mul -1 (Pow x 2)))", 3, 0}});
}

TEST_F(RangeInference, IntegralEnds) {
  // Both ends must fit the variable's range, with separate codes for the lower and the upper one.
  // The one-ended forms depend on the variable's sign as well: Int3l accepts p in the test above
  // and Int3r accepts q here, but the other way round they fail with 37 and 38.
  ExpectRanges({{"(Int2 x x)", 3, 0},
                {"(Int4 z 0 1 1)", 0, 34},
                {"(Int4 A 0 1 1)", 0, 12},
                {"(Int4 p -1 1 1)", 0, 35},
                {"(Int4 p 0 -1 1)", 0, 36},
                {"(Int3r p 1 1)", 0, 37},
                {"(Int3l q -1 1)", 0, 38},
                {"(Int3r q -1 1)", 3, 0},
                {"(Int2 x A)", 0, 13}});
}

TEST_F(RangeInference, MatricesAndVectors) {
  // A product needs matching inner sizes: A times A is 2x3 by 2x3 and fails, while (Hrm A) times A
  // is 3x2 by 2x3 and gives 3x3. A 1x1 result becomes a scalar, so (Hrm u) u is 3, and it may then
  // scale A within the same product. Dot and Crs want real vectors and refuse the complex w.
  ExpectRanges({{"(Mat [1 2] [3 x])", 0x220A, 0},
                {"(Mat [1 z])", 0x1208, 0},
                {"(Mat [1 A])", 0, 11},
                {"(SclMul 2 A)", 0x230A, 0},
                {"(SclMul z A)", 0x2308, 0},
                {"(SclMul 2 x)", 0, 1},
                {"(SclMul A A)", 0, 12},
                {"(MatMul (Hrm A) A)", 0x330A, 0},
                {"(MatMul (Hrm u) u)", 3, 0},
                {"(MatMul (Hrm u) u A)", 0x230A, 0},
                {"(MatMul A S)", 0x230A, 0},
                {"(MatMul A x)", 0, 1},
                {"(MatMul A A)", 0, 3},
                {"(MatAdd A B)", 0x230A, 0},
                {"(MatAdd A (SclMul z B))", 0x2308, 0},
                {"(MatAdd A S)", 0, 4},
                {"(MatAdd A 1)", 0, 1},
                {"(MatPow S 2)", 0x330A, 0},
                {"(MatPow x 2)", 0, 1},
                {"(MatPow A 2)", 0, 2},
                {"(MatPow S x)", 0, 5},
                {"(Det S)", 3, 0},
                {"(Tr matX)", 1, 0},
                {"(Det A)", 0, 2},
                {"(Tr x)", 0, 1},
                {"(Hrm A)", 0x320A, 0},
                {"(Hrm x)", 0, 1},
                {"(Norm v)", 19, 0},
                {"(Norm A)", 0, 7},
                {"(Dot v v)", 3, 0},
                {"(Dot v x)", 0, 7},
                {"(Dot v w)", 0, 8},
                {"(Dot v u)", 0, 9},
                {"(Crs v v)", 0x310A, 0},
                {"(Crs u u)", 0, 10},
                {"(Crs w v)", 0, 8}});
  RangeError err;
  // (Hrm u) u is a scalar, so the product with the first A is 2x3; the second A then fails, since
  // 3 columns meet 2 rows.
  Infer("(MatMul (Hrm u) u A A)", &err);
  EXPECT_EQ(err.Type, RangeErrorType::MatMulShape);
  // The product so far is quoted as a product over the same cells.
  EXPECT_EQ(Sources(err),
            (std::vector<std::string>{"(MatMul (Hrm u) u A):" + std::to_string(0x230A),
                                      "A:" + std::to_string(0x230A)}));
  // Cleared so that the sources of the previous failure cannot mix with the next ones.
  err = RangeError{};
  Infer("(MatMul A A)", &err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"A:" + std::to_string(0x230A),
                                                    "A:" + std::to_string(0x230A)}));
  err = RangeError{};
  Infer("(Mat [1 A])", &err);
  EXPECT_EQ(Sources(err), (std::vector<std::string>{"A:" + std::to_string(0x230A)}));
}

TEST_F(RangeInference, VectorCalculus) {
  // Vector results are real 3x1, 0x310A, and a complex part in either operand makes them 0x3108;
  // unlike Dot, DotVxl accepts w on both sides. The 2-vector u and the scalar x fail with
  // different codes, wrong length and not a vector.
  ExpectRanges({{"(Vxl x y t (Mul x y))", 0x310A, 0},
                {"(Vxl x y t z)", 0x3108, 0},
                {"(Vxl x y t A)", 0, 12},
                {"(VxlDot x y t v)", 3, 0},
                {"(VxlDot x y t w)", 1, 0},
                {"(VxlDot x y t u)", 0, 10},
                {"(VxlDot x y t x)", 0, 7},
                {"(VxlCrs x y t w)", 0x3108, 0},
                {"(DotVxl x y t v w)", 0x3108, 0},
                {"(DotVxl x y t w v)", 0x3108, 0},
                {"(DotVxl x y t v v)", 0x310A, 0},
                {"(DotVxl x y t u v)", 0, 10},
                {"(DotVxl x y t v x)", 0, 7},
                {"(Vxl2Scl x y t A)", 0, 12},
                {"(Vxl2Vec x y t v)", 0x310A, 0},
                {"(Vxl2Vec x y t x)", 0, 7}});
}

TEST_F(RangeInference, OnlyTheFirstErrorIsKept) {
  // Operands are inferred from left to right, so the logarithm's error 20 wins over the division's
  // 14. In the last case the base q would give 21, but the failing operand is met first.
  ExpectRanges({{"(Add (Log 0 2) (Div 1 0))", 0, 20},
                {"(Mul (Pow -2 (Div 1 2)) (Log e 0))", 0, 17},
                // Operands before the node's own test.
                {"(Log q (Div 1 0))", 0, 14}});
}

TEST_F(RangeInference, HeadsAndUnknownKindsAreProgrammingErrors) {
  EXPECT_PANIC(Infer("(FuncName f)"), "");
  EXPECT_PANIC(InferRange(Expr{static_cast<ExprType>(62), 0, 0, 0}, m, symbols.rangeInfo(), nullptr,
                          nullptr, nullptr),
               "");
  // A Mat node put together by hand over two bare cells, without a row and column layout. It
  // panics instead of returning an inference error.
  const Expr notShaped{ExprType::Mat, 0, 2, m.New2(Expr::Integer(1), Expr::Integer(2))};
  EXPECT_PANIC(InferRange(notShaped, m, symbols.rangeInfo(), nullptr, nullptr, nullptr),
               "invalid argument");
}

TEST_F(RangeInference, TheWriteCacheKeepsFailuresWithoutTheirErrors) {
  const Expr x = X("(Add p (Log e 0))");
  Cache<Range> cache;
  RangeError err;
  EXPECT_EQ(InferRange(x, m, symbols.rangeInfo(), nullptr, &cache, &err), kRangeInvalid);
  EXPECT_EQ(err.Type, RangeErrorType::LogOfZero);
  // The list holds the operands in order: p at 0 and the failing logarithm at 1. Both get an
  // entry, since p was finished before the failure.
  const Expr log = m.List(x)[1];
  ASSERT_NE(cache.Read(log), nullptr);
  EXPECT_EQ(*cache.Read(log), kRangeInvalid);
  EXPECT_EQ(*cache.Read(m.List(x)[0]), kRangePositiveReal);
  // From the cache: 0 again, and no error.
  RangeError again;
  // The cached 0 carries no reason, so a caller that needs the error has to infer again without
  // the read cache.
  EXPECT_EQ(InferRange(x, m, symbols.rangeInfo(), &cache, &cache, &again), kRangeInvalid);
  EXPECT_FALSE(again.Failed());
  // Keys have their flags cleared.
  EXPECT_EQ(*cache.Read(log.WithFlags(kFlagSimplified)), kRangeInvalid);
}

TEST_F(RangeInference, TheWriteCacheMarksNodesLeftByAnException) {
  const Expr x = X("(Add p (Sin (FuncName f)))");
  Cache<Range> cache;
  cache.Write(x, kRangeReal);  // a stale entry is overwritten
  // The panic starts at (FuncName f), while both the sum and the sine around it are still being
  // worked out. Both must end up invalid in the cache, whereas p, already finished, keeps its
  // range.
  EXPECT_PANIC(InferRange(x, m, symbols.rangeInfo(), nullptr, &cache, nullptr), "");
  const Expr sine = m.List(x)[1];
  ASSERT_NE(cache.Read(x), nullptr);
  EXPECT_EQ(*cache.Read(x), kRangeInvalid);
  ASSERT_NE(cache.Read(sine), nullptr);
  EXPECT_EQ(*cache.Read(sine), kRangeInvalid);
  EXPECT_EQ(*cache.Read(m.List(x)[0]), kRangePositiveReal);
}

TEST_F(RangeInference, ReadCacheAnswersFirst) {
  const Expr x = X("(Sin z)");
  Cache<Range> cache;
  // A sine is no positive integer, so getting this entry back shows that the node itself was not
  // examined. A stale entry in a read cache would therefore be returned as it stands.
  cache.Write(x, kRangePositiveInteger);
  RangeError err;
  EXPECT_EQ(InferRange(x, m, symbols.rangeInfo(), &cache, nullptr, &err), kRangePositiveInteger);
  EXPECT_FALSE(err.Failed());
}

TEST_F(RangeInference, Size2ReadsShapesAndRanges) {
  // The pair is rows, then columns. It comes from the literal's layout, from the inferred product
  // (3x2 by 2x3 gives 3x3) or from the symbol's declaration. A scalar panics; it is not treated as
  // 1x1.
  EXPECT_EQ(Size2(ctx, X("(Mat [1 2 3] [4 5 6])")), std::make_pair(2, 3));
  EXPECT_EQ(Size2(ctx, X("(MatMul (Hrm A) B)")), std::make_pair(3, 3));
  EXPECT_EQ(Size2(ctx, X("v")), std::make_pair(3, 1));
  EXPECT_PANIC(Size2(ctx, X("x")), "invalid argument");
}

}  // namespace
}  // namespace ng
