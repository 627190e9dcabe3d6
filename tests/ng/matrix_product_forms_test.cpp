// Products of vectors and matrices built with the del operators, sums,
// scalar multiples, conjugate transposes and powers evaluate to what the
// same matrices written as literals give. A row times a column is a scalar,
// so the simplifier's sums and multiples of such products must become sums
// and products of scalars, not matrix sums of them. The expected values
// were computed independently (symbolic matrices, real x, y, z, a, b).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "eval_fixture.h"
#include "ng/eval/eval.h"
#include "ng/simplify/simplify.h"

namespace ng::testing {
namespace {

// A vector built with a del operator and the literal it evaluates to.
struct Built {
  std::string_view Name, Del, Literal;
};

constexpr Built kBuilt[] = {
    {"gx", "(Vxl x y z x)", "(Mat [1] [0] [0])"},
    {"gy", "(Vxl x y z y)", "(Mat [0] [1] [0])"},
    {"gz", "(Vxl x y z z)", "(Mat [0] [0] [1])"},
    {"gl", "(Vxl x y z (Add (Mul 2 x) (Mul 3 y) (Mul -1 z)))", "(Mat [2] [3] [-1])"},
    {"gq", "(Vxl x y z (Mul x y))", "(Mat [y] [x] [0])"},
    {"curl", "(VxlCrs x y z (Mat [(Mul -1 y)] [x] [0]))", "(Mat [0] [0] [2])"},
    {"adv", "(DotVxl x y z (Mat [1] [0] [0]) (Mat [(Pow x 2)] [y] [z]))",
     "(Mat [(Mul 2 x)] [0] [0])"},
    {"lap", "(Vxl2Vec x y z (Mat [(Pow x 2)] [(Pow y 3)] [z]))", "(Mat [2] [(Mul 6 y)] [0])"},
};

constexpr std::pair<std::string_view, std::string_view> kMatrices[] = {
    {"M", "(Mat [1 2 0] [3 4 0] [0 0 5])"},
    {"N", "(Mat [1 1 0] [0 1 0] [0 0 1])"},
    {"I", "(Mat [1 0 0] [0 1 0] [0 0 1])"},
};

void replaceAll(std::string& text, std::string_view name, std::string_view value) {
  const std::string key = "{" + std::string(name) + "}";
  for (std::size_t at; (at = text.find(key)) != std::string::npos;) {
    text.replace(at, key.size(), value);
  }
}

// The template with every {name} written out: the vectors as del forms or
// as literals, the matrices as literals.
std::string Written(std::string_view form, bool literal) {
  std::string out(form);
  for (const Built& b : kBuilt) replaceAll(out, b.Name, literal ? b.Literal : b.Del);
  for (const auto& [name, value] : kMatrices) replaceAll(out, name, value);
  return out;
}

struct ProductCase {
  std::string_view Form;
  std::string_view Value;
};

constexpr ProductCase kProducts[] = {
    // The worksheet's (grad z + 2 grad x)^* (3 grad x).
    {"(MatMul (Hrm (MatAdd {gz} (SclMul 2 {gx}))) (SclMul 3 {gx}))", "6"},
    {"(MatMul (Hrm (MatAdd {gz} {gy})) {gy})", "1"},
    {"(MatMul (Hrm {gl}) {gl})", "14"},
    {"(MatMul (Hrm (MatAdd {gx} {gy})) (MatAdd {gy} {gz}))", "1"},
    {"(MatMul (Hrm (SclMul 2 {gl})) (MatAdd {gx} (SclMul -1 {gz})))", "6"},
    {"(MatMul (Hrm {gq}) {gq})", "(Add (Pow x 2) (Pow y 2))"},
    {"(MatMul (Hrm (MatAdd (SclMul a {gx}) {gy})) (SclMul b {gx}))", "(Mul a b)"},
    {"(Add (MatMul (Hrm {gx}) {gl}) (MatMul (Hrm (SclMul 2 {gy})) {gl}))", "8"},
    // Three factors: a scalar times a column, a column times a scalar.
    {"(MatMul (Hrm (MatAdd {gx} {gz})) {gl} {gq})", "(Mat [y] [x] [0])"},
    {"(MatMul {gq} (Hrm (MatAdd {gx} {gz})) {gl})", "(Mat [y] [x] [0])"},
    {"(MatMul (Hrm (MatAdd {gx} {gy})) {gl} (MatAdd {gx} {gy}))", "(Mat [5] [5] [0])"},
    {"(Mul (MatMul (Hrm {gx}) {gl}) (MatMul (Hrm (MatAdd {gy} {gz})) {gq}))", "(Mul 2 x)"},
    // Matrices between a row and a column: literals, powers, transposes.
    {"(MatMul (Hrm {gx}) (MatPow {N} 3) {gy})", "3"},
    {"(MatMul (Hrm {gx}) (MatPow (MatAdd (MatMul {gx} (Hrm {gy})) {I}) 2) {gy})", "2"},
    {"(MatMul (Hrm {gx}) (MatPow (MatMul {gl} (Hrm {gx})) 2) {gx})", "4"},
    {"(MatMul (Hrm (MatMul {M} {gx})) {gy})", "3"},
    {"(MatMul (Hrm {gy}) (Hrm {M}) {gx})", "2"},
    {"(MatMul (Hrm (MatAdd {gx} {gy})) {M} (MatAdd {gy} (SclMul 2 {gz})))", "6"},
    {"(MatMul (Hrm (MatAdd (MatPow {N} 2) (MatMul {gy} (Hrm {gx})))) {gx})",
     "(Mat [1] [2] [0])"},
    {"(MatMul (Hrm (MatAdd {gz} {gx})) (Hrm (MatPow (MatAdd {M} (MatMul {gz} (Hrm {gz}))) 2)) "
     "{gx})",
     "7"},
    // A column times a row.
    {"(MatMul (MatAdd {gx} {gy}) (Hrm {gz}))", "(Mat [0 0 1] [0 0 1] [0 0 0])"},
    {"(Tr (MatMul (MatAdd {gx} {gy}) (Hrm {gy})))", "1"},
    // The other del operators.
    {"(MatMul (Hrm {curl}) (MatAdd {gz} {gx}))", "2"},
    {"(MatMul (Hrm {adv}) (MatAdd {gx} (SclMul 2 {gy})))", "(Mul 2 x)"},
    {"(MatMul (Hrm {lap}) (MatAdd {gx} {gy}))", "(Add 2 (Mul 6 y))"},
};

// A document's ranges: real scalars, real 3 x 1 matrices, and a 2 x 2 one.
class MatrixProductForms : public EvalTest {
 protected:
  MatrixProductForms() : EvalTest(Document("(Range matA (Matrix real 2 2))")) {}

  std::string Evaluated(std::string_view text, int policy) {
    Options o;
    o.ExpandPolicy = policy;
    MemoryContext& run = Run(o);
    const Expr x = X(text);
    try {
      return Show(OnThread([&] { return Eval(run, x); }));
    } catch (const Error& e) {
      return "error " + std::to_string(static_cast<int>(e.Type));
    }
  }
  std::string Expected(std::string_view text) { return Show(Simplify(ctx, X(text))); }
};

TEST_F(MatrixProductForms, DelBuiltAndLiteralTwinsAgree) {
  // The document's default (expand automatically) and always expand.
  for (const int policy : {1, 2}) {
    for (const ProductCase& c : kProducts) {
      const std::string expected = Expected(c.Value);
      const std::string del = Written(c.Form, false);
      const std::string literal = Written(c.Form, true);
      EXPECT_EQ(Evaluated(del, policy), expected) << "policy " << policy << ": " << del;
      EXPECT_EQ(Evaluated(literal, policy), expected) << "policy " << policy << ": " << literal;
    }
  }
}

TEST_F(MatrixProductForms, ContradictingPresetsStillFailWithTheirCode) {
  // matA is 2 x 2, matu and the gradient 3 x 1.
  for (const int policy : {1, 2}) {
    for (const std::string_view text :
         {"(MatMul matA matu)", "(MatMul matA (Vxl x y z x))", "(MatAdd matA matu)",
          "(MatMul (Hrm matu) (MatAdd matA (SclMul 2 matA)))"}) {
      EXPECT_EQ(Evaluated(text, policy), "error 37") << "policy " << policy << ": " << text;
    }
  }
}

}  // namespace
}  // namespace ng::testing
