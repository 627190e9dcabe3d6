// The evaluation of derivative nodes, atom partials and del operators under
// definitions, driven as exact evaluation drives them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "diff_fixture.h"
#include "eval_stub.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

class DiffEval : public DiffTest {
 protected:
  DiffEval() : DiffTest("(Depends f x) (Depends g x y) (Range r real)"), stub(run) {}

  using Defs = EvalStub::Defs;
  Defs Definitions(std::initializer_list<std::pair<const char*, const char*>> list) {
    Defs defs;
    for (const auto& [name, value] : list) defs[Code(name)] = X(value);
    return defs;
  }
  std::string E(std::string_view text, const Defs& defs = {}) {
    return Show(stub.eval1(X(text), defs));
  }
  // The value has that of the expected text (see Same).
  ::testing::AssertionResult SameE(std::string_view text, std::string_view expected,
                                   const Defs& defs = {}) {
    return Same(stub.eval1(X(text), defs), X(expected));
  }
  // The failure of the evaluation: its code and quoted expressions.
  std::string Failure(std::string_view text, const Defs& defs = {}) {
    try {
      stub.eval1(X(text), defs);
    } catch (const Error& e) {
      std::string out = std::to_string(static_cast<int>(e.Type));
      for (const Expr q : e.Expr) out += " " + Show(q);
      return out;
    }
    return "none";
  }

  EvalStub stub;
};

TEST_F(DiffEval, DerivativeNodes) {
  EXPECT_EQ(E("(Diff x 0 (Pow x 2))"), "(Pow x 2)");
  EXPECT_EQ(E("(Diff x 1 (Pow y 2))"), "0");
  EXPECT_EQ(E("(Diff x 2 (Pow x 3))"), "(Mul 6 x)");
  EXPECT_EQ(E("(Pdiff x 1 (Mul x y))"), "y");
  // Taken with x free, then evaluated with its definition.
  EXPECT_EQ(E("(Diff x 1 (Pow x 2))", Definitions({{"x", "3"}})), "6");
  // The order is evaluated under the definitions.
  EXPECT_EQ(E("(Diff x n (Pow x 3))", Definitions({{"n", "2"}})), "(Mul 6 x)");
  // The fifth derivative of x^2 ends with 0 after its third step.
  EXPECT_EQ(E("(Diff x 5 (Pow x 2))"), "0");
}

TEST_F(DiffEval, OrdersThatCannotBeCarriedOut) {
  const Defs minusOne = Definitions({{"n", "-1"}});
  // A derivative of order -1 reaches the simplifier; the partial one fails
  // here, quoting the variable and then the function.
  EXPECT_EQ(Failure("(Diff x n (Pow x 2))", minusOne), "20 (Diff x -1 (Pow x 2))");
  EXPECT_EQ(Failure("(Pdiff x n (Pow x 2))", minusOne), "22 x (Pow x 2)");
  // A literal negative order already fails when the node is simplified.
  EXPECT_EQ(Failure("(Diff x -1 (Pow x 2))"), "20 (Diff x -1 (Pow x 2))");
  // An order that is no integer: the partial derivative fails, the total one
  // is kept.
  EXPECT_EQ(Failure("(Pdiff x n (Pow x 2))"), "22 x (Pow x 2)");
  EXPECT_EQ(E("(Diff x n (Pow x 2))"), "(Diff x n (Pow x 2))");
  // A step that stays formal keeps the orders left undone.
  EXPECT_EQ(E("(Diff x 2 (Pow x m))"), "(Diff x 2 (Pow x m))");
  EXPECT_EQ(E("(Diff x 3 (Int4 t 0 x (Pow t m)))"), "(Diff x 2 (Pow x m))");
  EXPECT_EQ(Failure("(Pdiff x 2 (Pow x m))"), "22 x (Pow x m)");
}

TEST_F(DiffEval, AtomPartials) {
  // f depends on x only.
  EXPECT_EQ(E("(Patom y 1 f)"), "0");
  EXPECT_EQ(E("(Patom x 1 f)"), "(Patom x 1 f)");
  EXPECT_EQ(E("(Patom x 1 f)", Definitions({{"f", "(Mul x (Sin x))"}})),
            "(Add (Mul x (Cos x)) (Sin x))");
  // g depends on x and y: a mixed chain.
  EXPECT_EQ(E("(Patom y 1 (Patom x 1 g))"), "(Patom x 1 (Patom y 1 g))");
  EXPECT_EQ(E("(Patom y 1 (Patom z 1 g))"), "0");
  EXPECT_EQ(E("(Patom y 1 (Patom x 1 g))", Definitions({{"g", "(Mul (Pow x 2) y)"}})), "(Mul 2 x)");
  // No presets.
  EXPECT_EQ(Failure("(Patom x 1 h)"), "21 (Patom x 1 h)");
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
      {"(VxlDot x y z F)", "(VxlDot x y z F)"},
      {"(VxlCrs x y z F)", "(VxlCrs x y z F)"},
      {"(DotVxl x y z A F)", "(DotVxl x y z A F)"},
      {"(Vxl2Vec x y z F)", "(Vxl2Vec x y z F)"},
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
  EXPECT_EQ(E("(Vxl x y z (Pow x 2))", Definitions({{"x", "2"}})), "(Mat [4] [0] [0])");
  // A field defined elsewhere is written out.
  EXPECT_TRUE(SameE("(VxlDot x y z F)", "(Add 2 (Mul 2 x))",
                    Definitions({{"F", "(Mat [(Pow x 2)] [y] [z])"}})));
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
