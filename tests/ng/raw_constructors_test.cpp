/*
 * Checks the node constructors of Memory and the readers that take nodes apart again. A
 * constructor appends the operands to the memory as consecutive cells and returns the node by
 * value, with the index of its first operand in Value; the node gets a cell of its own only when
 * it becomes an operand of another. Most expectations compare the rendered text of the tree, and
 * some compare Length before and after to prove that nothing was stored. Operands are kept as
 * given, apart from a few small shortcuts that the tests spell out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ng/store/memory.h"
#include "ng/store/builtin_symbols.h"
#include "render.h"
#include "symbol_leaves.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

using testing::Render;

using namespace testing::leaves;
// Codes 10 and 11 differ from those of the shared leaves, so a swapped variable, bound or body
// shows up in the rendered text.
const Expr x = Expr::Symbol(10), f = Expr::Symbol(11);

// The fixture gives each test a fresh Memory, so cell indices and lengths in one test do not
// depend on another.
class RawConstructors : public ::testing::Test {
 protected:
  std::string show(Expr e) const { return Render(m, e); }
  Memory m;
};

TEST_F(RawConstructors, FixedKindsTakeTheirOperandsInOrder) {
  struct Case {
    Expr node;
    const char* text;
  };
  // The function name of a SymN node is its first operand, which is why two arguments render as
  // SymN2(f7,s1,s2). Diff2, Diff3 and both Patom forms fill in the order 1 themselves. Dividing by
  // a 1 flagged as simplified returns the numerator and makes no Div node.
  const Case cases[] = {
      {m.Sin(a), "Sin(s1)"},
      {m.Acos(a), "Acos(s1)"},
      {m.Real(a), "Real(s1)"},
      {m.Clog(a), "Clog(s1)"},
      {m.Norm(a), "Norm(s1)"},
      {m.BiDiff(a), "BiDiff(s1)"},
      {m.Pow(a, b), "Pow(s1,s2)"},
      {m.Exp(a), "Pow(e,s1)"},
      {m.LogE(a), "Log(e,s1)"},
      {m.Div(a, b), "Div(s1,s2)"},
      {m.Div(a, Expr::Integer(1).WithFlags(kFlagSimplified)), "s1"},
      {m.Dot(b, a), "Dot(s2,s1)"},
      {m.Crs(b, a), "Crs(s2,s1)"},
      {m.SclMul(a, b), "SclMul(s1,s2)"},
      {m.Subst(x, a, f), "Subst(s10,s1,s11)"},
      {m.Prod(x, a, b, f), "Prod(s10,s1,s2,s11)"},
      {m.VxlCrs(a, b, c, f), "VxlCrs(s1,s2,s3,s11)"},
      {m.DotVxl(a, b, c, d, f), "DotVxl(s1,s2,s3,s4,s11)"},
      {m.SymN(7, {a, b}), "SymN2(f7,s1,s2)"},
      {m.SymN(7, {a, b, c, d}), "SymN4(f7,s1,s2,s3,s4)"},
      {m.Diff2(x, f), "Diff(s10,1,s11)"},
      {m.Diff3(x, true, f), "Pdiff(s10,1,s11)"},
      {m.VanillaDiff(x, a, f), "Diff(s10,s1,s11)"},
      {m.Pdiff(x, a, f), "Pdiff(s10,s1,s11)"},
      {m.DiffA(x, false, true, a, f), "Patom(s10,s1,s11)"},
      {m.DiffA(x, true, false, a, f), "Pdiff(s10,s1,s11)"},
      {m.Patom(10, f), "Patom(s10,1,s11)"},
      {m.Patom2(x, f), "Patom(s10,1,s11)"},
      {m.Complex(a, b), "Add(s1,Mul(i,s2))"},
      {m.CIS(a), "Add(Cos(s1),Mul(i,Sin(s1)))"},
  };
  for (const Case& k : cases) EXPECT_EQ(show(k.node), k.text);
  // Function id 0 is not accepted, and there are node kinds for one to four arguments only, so an
  // empty list and five arguments both panic.
  EXPECT_PANIC(m.SymN(0, {a}), "invalid argument");
  EXPECT_PANIC(m.SymN(7, {}), "invalid argument");
  EXPECT_PANIC(m.SymN(7, {a, b, c, d, a}), "invalid argument");
  EXPECT_PANIC(m.Patom2(Expr::Integer(1), f), "invalid argument");
}

TEST_F(RawConstructors, SqrtAppendsTheHalfFirst) {
  // The operands of Pow must be adjacent, so the exponent 1/2 has to be complete before the base
  // is stored. The cells become 1, 2, a, Div(start), and the returned Pow points at start + 2.
  // Storing the base first would leave the cells of the half between the base and the exponent.
  const std::int32_t start = m.Length();
  const Expr r = m.Sqrt(a);
  EXPECT_EQ(m.At(start), Expr::Integer(1));
  EXPECT_EQ(m.At(start + 1), Expr::Integer(2));
  EXPECT_EQ(m.At(start + 2), a);
  EXPECT_EQ(m.At(start + 3), (Expr{ExprType::Div, 0, 0, start}));
  EXPECT_EQ(r, (Expr{ExprType::Pow, 0, 0, start + 2}));
}

TEST_F(RawConstructors, LimitsChooseTheirKind) {
  const Expr p = Expr::Integer(5);
  struct Case {
    int sign;
    std::optional<Expr> point;
    ExprType kind;
  };
  // Only the sign of the direction counts: -3 selects the l kind and 5 the r kind, and TakeLim
  // gives them back as -1 and 1. The Lim2 kinds store no point, so the reader returns nullopt for
  // it.
  const Case cases[] = {
      {0, std::nullopt, ExprType::Lim2},  {-3, std::nullopt, ExprType::Lim2l},
      {1, std::nullopt, ExprType::Lim2r}, {0, p, ExprType::Lim3},
      {-1, p, ExprType::Lim3l},           {5, p, ExprType::Lim3r},
  };
  for (const Case& k : cases) {
    const Expr lim = m.Lim(x, k.sign, k.point, f);
    EXPECT_EQ(lim.Type, k.kind);
    const LimParts parts = m.TakeLim(lim);
    EXPECT_EQ(parts.Variable, x);
    EXPECT_EQ(parts.Sign, k.sign > 0 ? 1 : k.sign < 0 ? -1 : 0);
    EXPECT_EQ(parts.Point, k.point);
    EXPECT_EQ(parts.Body, f);
  }
  EXPECT_EQ(show(m.Lim3l(x, p, f)), "Lim3l(s10,5,s11)");
  EXPECT_EQ(show(m.Lim2r(x, f)), "Lim2r(s10,s11)");
  EXPECT_PANIC(m.TakeLim(m.Sin(a)), "invalid argument");
}

TEST_F(RawConstructors, IntegralsByTheirBounds) {
  const Expr lo = Expr::Integer(0), hi = Expr::Integer(1);
  // The suffix names the bound that is present: Int3r holds only the upper one and Int3l only the
  // lower one. A node thus has no empty slot, and TakeInt must use the kind to decide which
  // operand is which.
  EXPECT_EQ(show(m.Int(x, lo, hi, f)), "Int4(s10,0,1,s11)");
  EXPECT_EQ(show(m.Int(x, std::nullopt, hi, f)), "Int3r(s10,1,s11)");
  EXPECT_EQ(show(m.Int(x, lo, std::nullopt, f)), "Int3l(s10,0,s11)");
  EXPECT_EQ(show(m.Int(x, std::nullopt, std::nullopt, f)), "Int2(s10,s11)");
  for (const auto& [lower, upper] :
       std::vector<std::pair<std::optional<Expr>, std::optional<Expr>>>{
           {lo, hi}, {std::nullopt, hi}, {lo, std::nullopt}, {std::nullopt, std::nullopt}}) {
    const IntParts parts = m.TakeInt(m.Int(x, lower, upper, f));
    EXPECT_EQ(parts.Variable, x);
    EXPECT_EQ(parts.Lower, lower);
    EXPECT_EQ(parts.Upper, upper);
    EXPECT_EQ(parts.Integrand, f);
  }
  EXPECT_PANIC(m.TakeInt(m.Diff2(x, f)), "invalid argument");
}

TEST_F(RawConstructors, DerivativeReaders) {
  const Expr n = Expr::Integer(2);
  struct Case {
    Expr node;
    bool partialA, atomA, partial;
  };
  // The two readers disagree on Patom on purpose of their results: TakeDiffA reports it as partial
  // and atom, while TakeDiff reports partial for Pdiff alone. Code that must treat Patom as a
  // partial derivative needs TakeDiffA.
  const Case cases[] = {
      {m.Diff(x, false, n, f), false, false, false},
      {m.Diff(x, true, n, f), true, false, true},
      {m.DiffA(x, false, true, n, f), true, true, false},
  };
  for (const Case& k : cases) {
    const DiffAParts pa = m.TakeDiffA(k.node);
    EXPECT_EQ(pa.Variable, x);
    EXPECT_EQ(pa.Partial, k.partialA);
    EXPECT_EQ(pa.Atom, k.atomA);
    EXPECT_EQ(pa.Order, n);
    EXPECT_EQ(pa.Function, f);
    const DiffParts p = m.TakeDiff(k.node);
    EXPECT_EQ(p.Partial, k.partial);
    EXPECT_EQ(p.Function, f);
  }
  EXPECT_PANIC(m.TakeDiff(m.Int2(x, f)), "invalid argument");
}

TEST_F(RawConstructors, SymNReader) {
  const auto [name, args] = m.TakeSymN(m.SymN(42, {a, b, c}));
  EXPECT_EQ(name, 42);
  EXPECT_EQ(args.ToVector(), (std::vector<Expr>{a, b, c}));
  EXPECT_PANIC(m.TakeSymN(m.Sin(a)), "invalid argument");
  // A hand-made SymN1 whose first operand is a plain symbol instead of a function name; the reader
  // checks that operand and does not rely on the kind alone.
  const Expr bad{ExprType::SymN1, 0, 0, m.New2(a, b)};
  EXPECT_PANIC(m.TakeSymN(bad), "");
}

TEST_F(RawConstructors, NarySumsAndProducts) {
  // An empty sum or product gives its neutral element, and a single operand is returned as it is,
  // so neither makes a node. The second member is false only when the operands do not fit in one
  // node.
  EXPECT_EQ(m.AddL({}), std::make_pair(Expr::Integer(0), true));
  EXPECT_EQ(m.MulL({}), std::make_pair(Expr::Integer(1), true));
  const std::vector<Expr> one = {a};
  EXPECT_EQ(m.AddL(one), std::make_pair(a, true));
  const std::vector<Expr> three = {c, a, c};
  const auto [sum, ok] = m.AddL(three);
  EXPECT_TRUE(ok);
  EXPECT_EQ(show(sum), "Add(s3,s1,s3)");  // as given: no sorting, no merging
  EXPECT_EQ(sum.Size, 3);
  EXPECT_EQ(show(m.Mul({Expr::Integer(1), a})), "Mul(1,s1)");  // no neutral dropped

  const std::int32_t length = m.Length();
  // One operand over the limit is reported through the flag by the L forms, and the unchanged
  // length shows that no operands were stored before the refusal. Plain Mul panics on the same
  // list instead.
  const std::vector<Expr> over(Memory::kMaxOperands + 1, a);
  EXPECT_FALSE(m.AddL(over).second);
  EXPECT_FALSE(m.MulL(over).second);
  EXPECT_FALSE(m.MatAddL(over).second);
  EXPECT_FALSE(m.MatMulL(over).second);
  EXPECT_EQ(m.Length(), length);
  EXPECT_PANIC(m.Add(one), "");
  EXPECT_PANIC(m.Mul(over), "");
  // The matrix forms differ from each other for short lists: MatAddL panics on a single operand,
  // while MatMulL returns it and panics only on an empty list.
  EXPECT_PANIC(m.MatAddL(one), "");
  EXPECT_PANIC(m.MatMulL({}), "");
  EXPECT_PANIC(m.MatMul(one), "");

  EXPECT_EQ(m.MatMulL(one), std::make_pair(a, true));
  const std::vector<Expr> two = {b, a};
  EXPECT_EQ(show(m.MatMul(two)), "MatMul(s2,s1)");
  EXPECT_EQ(show(m.MatAddL(two).first), "MatAdd(s2,s1)");
}

TEST_F(RawConstructors, SignHelpers) {
  const Expr minusOneA = m.Mul({Expr::Integer(-1), a});
  // The length is taken after minusOneA is built, because that product stores two cells of its own
  // and would spoil the comparison below.
  const std::int32_t length = m.Length();
  EXPECT_EQ(m.Minus(Expr::Integer(5)), Expr::Integer(-5));
  EXPECT_EQ(m.Length(), length);  // no cell for an integer
  // Minus flips an integer that leads a product and keeps the result as a product, even if the
  // factor becomes 1. An integer in another position is not looked for, so Mul(s1,2) is wrapped in
  // a new product with -1.
  EXPECT_EQ(show(m.Minus(minusOneA)), "Mul(1,s1)");
  EXPECT_EQ(show(m.Minus(m.Mul({Expr::Integer(2), a, b}))), "Mul(-2,s1,s2)");
  EXPECT_EQ(show(m.Minus(m.Mul({a, Expr::Integer(2)}))), "Mul(-1,Mul(s1,2))");
  EXPECT_EQ(show(m.Minus(m.Add({a, b}))), "Mul(-1,Add(s1,s2))");
  EXPECT_EQ(show(m.Minus(a)), "Mul(-1,s1)");

  // The second argument counts by its sign alone, so 3 leaves the operand unchanged and 0 is
  // refused.
  EXPECT_EQ(m.PlusMinus(a, 3), a);
  EXPECT_EQ(show(m.PlusMinus(a, -1)), "Mul(-1,s1)");
  EXPECT_PANIC(m.PlusMinus(a, 0), "");

  EXPECT_EQ(show(m.MinusMatrix(m.SclMul(Expr::Integer(3), a))), "SclMul(-3,s1)");
  EXPECT_EQ(show(m.MinusMatrix(a)), "SclMul(-1,s1)");

  // Sub drops a zero on either side and folds an integer subtrahend into its negative, so a - 3 is
  // stored as Add(s1,-3) with no inner product.
  EXPECT_EQ(show(m.Sub(Expr::Integer(0), b)), "Mul(-1,s2)");
  EXPECT_EQ(m.Sub(a, Expr::Integer(0)), a);
  EXPECT_EQ(show(m.Sub(a, Expr::Integer(3))), "Add(s1,-3)");
  EXPECT_EQ(show(m.Sub(a, b)), "Add(s1,Mul(-1,s2))");
}

TEST_F(RawConstructors, MatrixLiterals) {
  // The first argument of Mat is the number of columns, and the rows follow from the element
  // count: 2 elements with 1 column make a 2 by 1 matrix. MatZero below takes rows first, then
  // columns.
  const auto [sq, ok] = m.Mat(2, std::vector<Expr>{a, b, c, d});
  ASSERT_TRUE(ok);
  EXPECT_EQ(show(sq), "Mat2x2(s1,s2,s3,s4)");
  EXPECT_EQ(sq.Size, EncodeSize2(2, 2));
  EXPECT_EQ(sq.Flags, 0);
  EXPECT_EQ(show(m.Mat(1, std::vector<Expr>{a, b}).first), "Mat2x1(s1,s2)");

  const std::int32_t length = m.Length();
  // Both calls exceed ten, the first in columns and the second in rows. They store nothing, so the
  // length grows by just the 100 elements of the 10 by 10 matrix.
  EXPECT_FALSE(m.Mat(11, std::vector<Expr>(11, a)).second);
  EXPECT_FALSE(m.Mat(1, std::vector<Expr>(11, a)).second);
  EXPECT_TRUE(m.Mat(10, std::vector<Expr>(100, a)).second);
  EXPECT_EQ(m.Length(), length + 100);
  // These are caller errors and panic instead of returning false: a 1 by 1 matrix, an element
  // count that is no multiple of the columns, and zero columns.
  EXPECT_PANIC(m.Mat(1, std::vector<Expr>{a}), "invalid argument");
  EXPECT_PANIC(m.Mat(3, std::vector<Expr>{a, b}), "invalid argument");
  EXPECT_PANIC(m.Mat(0, std::vector<Expr>{a, b}), "invalid argument");

  const std::vector<std::vector<Expr>> rows = {{a, b, c}, {d, a, b}};
  EXPECT_EQ(show(m.Mat2(rows).first), "Mat2x3(s1,s2,s3,s4,s1,s2)");
  EXPECT_PANIC(m.Mat2(std::vector<std::vector<Expr>>{}), "");

  EXPECT_EQ(show(m.MatZero(2, 3).first), "Mat2x3!(0,0,0,0,0,0)");
  // Zero and unit matrices come out already flagged as simplified, unlike Mat, whose flags are 0.
  EXPECT_EQ(m.MatZero(2, 3).first.Flags, kFlagSimplified);
  EXPECT_EQ(show(m.MatZero(1, 2).first), "Mat1x2!(0,0)");
  EXPECT_FALSE(m.MatZero(11, 1).second);
  EXPECT_PANIC(m.MatZero(1, 1), "invalid argument");
  EXPECT_PANIC(m.MatZero(2, 0), "invalid argument");

  EXPECT_EQ(show(m.MatOne(3).first), "Mat3x3!(1,0,0,0,1,0,0,0,1)");
  EXPECT_FALSE(m.MatOne(11).second);
  EXPECT_PANIC(m.MatOne(1), "invalid argument");
}

TEST_F(RawConstructors, FormulaTrees) {
  const Expr z = Expr::Integer(0);
  struct Case {
    Expr node;
    const char* text;
  };
  // The texts follow from the helpers tested above. For Atanh(0), Sub(1,0) returns 1 and the
  // division by it vanishes, while the raw sum Add(1,0) stays. ComplexAcosh multiplies the roots
  // of x+1 and x-1 because one root of x^2-1 can differ in sign: at x = -2 the product is i times
  // i√3 = -√3, not √3.
  const Case cases[] = {
      {m.Cot(a), "Div(1,Tan(s1))"},
      {m.Sec(a), "Div(1,Cos(s1))"},
      {m.Csc(a), "Div(1,Sin(s1))"},
      {m.Sinh(a), "Div(Add(Pow(e,s1),Mul(-1,Pow(e,Mul(-1,s1)))),2)"},
      {m.Cosh(a), "Div(Add(Pow(e,s1),Pow(e,Mul(-1,s1))),2)"},
      {m.Tanh(a),
       "Div(Div(Add(Pow(e,s1),Mul(-1,Pow(e,Mul(-1,s1)))),2),"
       "Div(Add(Pow(e,s1),Pow(e,Mul(-1,s1))),2))"},
      {m.Sech(a), "Div(1,Div(Add(Pow(e,s1),Pow(e,Mul(-1,s1))),2))"},
      {m.Asinh(a), "Log(e,Add(s1,Pow(Add(Pow(s1,2),1),Div(1,2))))"},
      {m.Acosh(a), "Log(e,Add(s1,Pow(Add(Pow(s1,2),-1),Div(1,2))))"},
      {m.Atanh(a), "Div(Log(e,Div(Add(1,s1),Add(1,Mul(-1,s1)))),2)"},
      {m.Atanh(z), "Div(Log(e,Add(1,0)),2)"},
      {m.ComplexSqrt(a), "Cexp(Div(Clog(s1),2))"},
      {m.ComplexSin(a), "Div(Add(Cexp(Mul(i,s1)),Mul(-1,Cexp(Mul(-1,Mul(i,s1))))),Mul(2,i))"},
      {m.ComplexCos(a), "Div(Add(Cexp(Mul(i,s1)),Cexp(Mul(-1,Mul(i,s1)))),2)"},
      {m.ComplexAsin(a),
       "Mul(-1,Mul(i,Clog(Add(Cexp(Div(Clog(Add(1,Mul(-1,Pow(s1,2)))),2)),Mul(i,s1)))))"},
      {m.ComplexAcos(a),
       "Mul(-1,Mul(i,Clog(Add(s1,Mul(i,Cexp(Div(Clog(Add(1,Mul(-1,Pow(s1,2)))),2)))))))"},
      {m.ComplexAtan(a), "Div(Clog(Div(Add(1,Mul(i,s1)),Add(1,Mul(-1,Mul(i,s1))))),Mul(2,i))"},
      {m.ComplexSinh(a), "Div(Add(Cexp(s1),Mul(-1,Cexp(Mul(-1,s1)))),2)"},
      {m.ComplexCosh(a), "Div(Add(Cexp(s1),Cexp(Mul(-1,s1))),2)"},
      {m.ComplexCsch(a), "Div(1,Div(Add(Cexp(s1),Mul(-1,Cexp(Mul(-1,s1)))),2))"},
      {m.ComplexAsinh(a), "Clog(Add(s1,Cexp(Div(Clog(Add(Pow(s1,2),1)),2))))"},
      {m.ComplexAcosh(a),
       "Clog(Add(s1,Mul(Cexp(Div(Clog(Add(s1,1)),2)),Cexp(Div(Clog(Add(s1,-1)),2)))))"},
      {m.ComplexAtanh(a), "Div(Clog(Div(Add(1,s1),Add(1,Mul(-1,s1)))),2)"},
      {m.ComplexAtanh(z), "Div(Clog(Add(1,0)),2)"},
  };
  for (const Case& k : cases) EXPECT_EQ(show(k.node), k.text);

  // The quotients of the tangent-like formulas are the two sub-formulas.
  const Expr tan = m.ComplexTan(a);
  // The texts are compared and not the nodes, because a second call stores its operands in new
  // cells and so yields another Value.
  EXPECT_EQ(show(m.Child(tan, 0)), show(m.ComplexSin(a)));
  EXPECT_EQ(show(m.Child(tan, 1)), show(m.ComplexCos(a)));
  const Expr coth = m.ComplexCoth(a);
  EXPECT_EQ(show(m.Child(coth, 0)), show(m.ComplexCosh(a)));
  EXPECT_EQ(show(m.Child(m.Coth(a), 1)), show(m.Tanh(a)));
  EXPECT_EQ(show(m.Child(m.ComplexSec(a), 1)), show(m.ComplexCos(a)));
  // A formula that uses x twice builds two subtrees over the same x.
  const Expr cosh = m.Cosh(a);
  const ExprList terms = m.List(m.Child(cosh, 0));
  EXPECT_NE(terms[0].Value, terms[1].Value);
}

}  // namespace
}  // namespace ng
