// The exact evaluation of derivative nodes, atom partials and del operators
// under the definitions of earlier lines.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "diff_fixture.h"
#include "ng/eval/eval.h"
#include "ng/eval/evaluation_thread.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

class DiffEval : public DiffTest {
 protected:
  DiffEval() : DiffTest(Document(), {}) {}

  // As in a document: real scalars, real 3 x 1 matrices.
  static SymbolConfig Document() {
    SymbolConfig c = Plain();
    c.DefaultRange = kRangeReal;
    c.DefaultMatrixRange = Matrix(kRangeReal, 3, 1);
    if (const auto err = ReadDeclarations(
            "(Depends f x) (Depends g x y) (Depends h a_0) (Range n integer) (Range j integer)",
            c)) {
      ADD_FAILURE() << "declarations: " << err->Text();
    }
    return c;
  }

  using Defs = std::initializer_list<std::pair<const char*, const char*>>;
  // The exact value of the text with the definitions name := value.
  Expr Value(std::string_view text, Defs defs) {
    run.defs.clear();
    for (const auto& [name, value] : defs) run.defs[Code(name)] = X(value);
    const Expr x = X(text);
    return OnEvaluationThread([&] { return Eval(run, x); });
  }
  std::string E(std::string_view text, Defs defs = {}) { return Show(Value(text, defs)); }
  // The value has that of the expected text (see Same).
  ::testing::AssertionResult SameE(std::string_view text, std::string_view expected,
                                   Defs defs = {}) {
    return Same(Value(text, defs), X(expected));
  }
  // The failure of the evaluation: its code and quoted expressions.
  std::string Failure(std::string_view text, Defs defs = {}) {
    try {
      Value(text, defs);
    } catch (const Error& e) {
      std::string out = std::to_string(static_cast<int>(e.Type));
      for (const Expr q : e.Expr) out += " " + Show(q);
      return out;
    }
    return "none";
  }
};

TEST_F(DiffEval, DerivativeNodes) {
  EXPECT_EQ(E("(Diff x 0 (Pow x 2))"), "(Pow x 2)");
  EXPECT_EQ(E("(Diff x 1 (Pow y 2))"), "0");
  EXPECT_EQ(E("(Diff x 2 (Pow x 3))"), "(Mul 6 x)");
  EXPECT_EQ(E("(Pdiff x 1 (Mul x y))"), "y");
  // Taken with x free, then evaluated with its definition.
  EXPECT_EQ(E("(Diff x 1 (Pow x 2))", Defs{{"x", "3"}}), "6");
  // The order is evaluated under the definitions.
  EXPECT_EQ(E("(Diff x n (Pow x 3))", Defs{{"n", "2"}}), "(Mul 6 x)");
  // The fifth derivative of x^2 ends with 0 after its third step.
  EXPECT_EQ(E("(Diff x 5 (Pow x 2))"), "0");
}

TEST_F(DiffEval, OrdersThatCannotBeCarriedOut) {
  const Defs minusOne = {{"n", "-1"}};
  // A derivative of order -1 reaches the simplifier; the partial one fails
  // here, quoting the variable and then the function.
  EXPECT_EQ(Failure("(Diff x n (Pow x 2))", minusOne), "20 (Diff x -1 (Pow x 2))");
  EXPECT_EQ(Failure("(Pdiff x n (Pow x 2))", minusOne), "22 x (Pow x 2)");
  // A literal negative order already fails when the node is simplified.
  EXPECT_EQ(Failure("(Diff x -1 (Pow x 2))"), "20 (Diff x -1 (Pow x 2))");
  // An order that is no integer: the partial derivative fails, the total one
  // is kept with the factors independent of x in front.
  EXPECT_EQ(E("(Diff x n (Mul 3 y (Pow x 2)))"), "(Mul 3 y (Diff x n (Pow x 2)))");
  EXPECT_EQ(Failure("(Pdiff x n (Pow x 2))"), "22 x (Pow x 2)");
  EXPECT_EQ(E("(Diff x n (Pow x 2))"), "(Diff x n (Pow x 2))");
  // A step that stays formal keeps the orders left undone.
  EXPECT_EQ(E("(Diff x 2 (Pow x m))"), "(Diff x 2 (Pow x m))");
  EXPECT_EQ(E("(Diff x 3 (Int4 t 0 x (Pow t m)))"), "(Diff x 2 (Pow x m))");
  EXPECT_EQ(Failure("(Pdiff x 2 (Pow x m))"), "22 x (Pow x m)");
}

TEST_F(DiffEval, IndexedVariables) {
  // a_j with j unknown: kept, the factors that cannot involve a_j in front;
  // a partial derivative by it cannot be carried out.
  EXPECT_EQ(E("(Diff (SymN a j) 1 (Mul 3 y (Pow (SymN a j) 2)))"),
            "(Mul 3 y (Diff (SymN1 (FuncName a) j) 1 (Pow (SymN1 (FuncName a) j) 2)))");
  EXPECT_EQ(Failure("(Pdiff (SymN a j) 1 (Pow (SymN a j) 2))"),
            "22 (SymN1 (FuncName a) j) (Pow (SymN1 (FuncName a) j) 2)");
  // With j := 2 the variable is a_2.
  EXPECT_EQ(E("(Diff (SymN a j) 1 (Pow (SymN a j) 2))", {{"j", "2"}}), "(Mul 2 a_2)");
  EXPECT_EQ(E("(Pdiff (SymN a j) 1 (Mul a_2 a_3))", {{"j", "2"}}), "a_3");
  // An atom partial by a member of a family the atom depends on.
  EXPECT_EQ(E("(Patom (SymN a j) 1 h)"), "(Patom (SymN1 (FuncName a) j) 1 h)");
  EXPECT_EQ(E("(Patom (SymN a j) 1 h)", {{"j", "2"}}), "(Patom a_2 1 h)");
  EXPECT_EQ(E("(Patom (SymN b j) 1 h)"), "0");
}

TEST_F(DiffEval, AtomPartials) {
  // f depends on x only.
  EXPECT_EQ(E("(Patom y 1 f)"), "0");
  EXPECT_EQ(E("(Patom x 1 f)"), "(Patom x 1 f)");
  EXPECT_EQ(E("(Patom x 1 f)", Defs{{"f", "(Mul x (Sin x))"}}), "(Add (Mul x (Cos x)) (Sin x))");
  // g depends on x and y: a mixed chain.
  EXPECT_EQ(E("(Patom y 1 (Patom x 1 g))"), "(Patom x 1 (Patom y 1 g))");
  EXPECT_EQ(E("(Patom y 1 (Patom z 1 g))"), "0");
  EXPECT_EQ(E("(Patom y 1 (Patom x 1 g))", Defs{{"g", "(Mul (Pow x 2) y)"}}), "(Mul 2 x)");
  // No presets.
  EXPECT_EQ(Failure("(Patom x 1 w)"), "21 (Patom x 1 w)");
  EXPECT_PANIC(E("(Patom x 1 (Sin x))"), "invalid p-atom");
}

TEST_F(DiffEval, DelOperators) {
  const DiffCase cases[] = {
      {"(Vxl x y z (Mul x y z))", "(Mat [(Mul y z)] [(Mul x z)] [(Mul x y)])"},
      {"(Vxl2Scl x y z (Add (Pow x 2) (Pow y 2) (Pow z 2)))", "6"},
      {"(VxlDot x y z (Mat [x] [y] [z]))", "3"},
      {"(VxlCrs x y z (Mat [(Mul -1 y)] [x] [0]))", "(Mat [0] [0] [2])"},
      // Rows of the curl in their places.
      {"(VxlCrs x y z (Mat [(Mul y z)] [(Mul 2 x z)] [(Mul 3 x y)]))",
       "(Mat [x] [(Mul -2 y)] [z])"},
      // An unknown field keeps the operator.
      {"(VxlDot x y z matF)", "(VxlDot x y z matF)"},
      {"(VxlCrs x y z matF)", "(VxlCrs x y z matF)"},
      {"(DotVxl x y z matA matF)", "(DotVxl x y z matA matF)"},
      {"(Vxl2Vec x y z matF)", "(Vxl2Vec x y z matF)"},
      // The vector Laplacian of a 2 x 2 matrix: a column of four.
      {"(Vxl2Vec x y z (Mat [(Pow x 2) (Mul x y)] [(Pow z 3) 1]))",
       "(Mat [2] [0] [(Mul 6 z)] [0])"},
      // A divergence reads the first three elements.
      {"(VxlDot x y z (Mat [x y z] [x y z]))", "3"},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(E(c.in), c.out) << c.in;
  EXPECT_TRUE(SameE(
      "(VxlCrs x y z (Mat [(Mul y (Pow z 2))] [(Mul (Pow x 2) (Sin z))] [(Pow e (Mul x y))]))",
      "(Mat [(Add (Mul -1 (Pow x 2) (Cos z)) (Mul x (Pow e (Mul x y))))] "
      "[(Add (Mul -1 y (Pow e (Mul x y))) (Mul 2 y z))] "
      "[(Add (Mul -1 (Pow z 2)) (Mul 2 x (Sin z)))])"));
}

TEST_F(DiffEval, DirectionalDerivative) {
  // (A·∇)F = A_x ∂F/∂x + A_y ∂F/∂y + A_z ∂F/∂z.
  EXPECT_EQ(E("(DotVxl x y z (Mat [1] [0] [0]) (Mat [(Pow x 2)] [y] [z]))"),
            "(Mat [(Mul 2 x)] [0] [0])");
  EXPECT_EQ(E("(DotVxl x y z (Mat [y] [x] [1]) (Mat [(Mul x y)] [(Pow y 2)] [z]))"),
            "(Mat [(Add (Pow x 2) (Pow y 2))] [(Mul 2 x y)] [1])");
}

TEST_F(DiffEval, DelOperatorsUnderDefinitions) {
  // The coordinate stays free inside the operator, then takes its value.
  EXPECT_EQ(E("(Vxl x y z (Pow x 2))", Defs{{"x", "2"}}), "(Mat [4] [0] [0])");
  // A field defined elsewhere is written out.
  EXPECT_TRUE(SameE("(VxlDot x y z matF)", "(Add 2 (Mul 2 x))",
                    Defs{{"matF", "(Mat [(Pow x 2)] [y] [z])"}}));
}

TEST_F(DiffEval, DelOperandsOfTheWrongSize) {
  EXPECT_EQ(Failure("(VxlDot x y z (Mat [x] [y]))"), "14 (VxlDot x y z (Mat [x] [y]))");
  EXPECT_EQ(Failure("(VxlCrs x y z (Mat [x y]))"), "14 (VxlCrs x y z (Mat [x y]))");
  EXPECT_EQ(Failure("(DotVxl x y z (Mat [1] [0]) (Mat [x] [y] [z]))"),
            "14 (DotVxl x y z (Mat [1] [0]) (Mat [x] [y] [z]))");
  // Eleven elements or more: no column holds the result.
  EXPECT_EQ(Failure("(Vxl2Vec x y z (Mat [1 2 3 4] [5 6 7 8] [9 10 11 12]))"),
            "14 (Vxl2Vec x y z (Mat [1 2 3 4] [5 6 7 8] [9 10 11 12]))");
}

}  // namespace
}  // namespace ng::testing
