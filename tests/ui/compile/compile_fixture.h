#pragma once
// One Element's compilation over a fresh arena and symbol table: editor
// trees written in their text form, engine results shown as engine
// S-expressions, failures as (code, highlighted nodes in text form).

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ng/text/sexpr.h"
#include "ui/compile/compile.h"
#include "ui/compile/compile_tools.h"
#include "ui/compile/compiler_config.h"
#include "ui/expr/expr_text.h"

namespace ui::testing {

// The variables of the tests: x, y real by default; z complex; n, k
// integer; len a length and tm a time; u a function of x and y; M a 2 × 2 matrix, A 2 × 3, B 3 × 2,
// V a 3-vector and R a row of 3.
inline constexpr std::string_view kDeclarations = R"(
  (DefaultRange real)
  (DefaultMatrixRange (Matrix complex 3 3))
  (Range z complex)
  (Range n integer) (Range k integer)
  (Range M (Matrix complex 2 2)) (Range A (Matrix complex 2 3))
  (Range B (Matrix complex 3 2)) (Range V (Matrix real 3 1)) (Range R (Matrix real 1 3))
  (Dimension len L) (Dimension tm T)
  (Depends u x y) (Depends u_0 x y)
)";

struct outcome {
  std::string engine;  // the result as an engine S-expression
  int code = 0;        // the compile error code
  std::vector<std::string> highlighted;

  friend bool operator==(const outcome&, const outcome&) = default;
};
std::ostream& operator<<(std::ostream& out, const outcome& o);
// A success, or a failure of that code on those nodes.
outcome ok(std::string engine);
outcome fails(int code, std::vector<std::string> highlighted);

// One case of a table: a tree's text and what compiling it gives.
struct compileRow {
  const char* text;
  outcome expected;
};

// A tree from its text form; a reading error fails the test.
ExprP Parse(std::string_view text);

class CompileTest : public ::testing::Test {
 protected:
  explicit CompileTest(std::string_view declarations = kDeclarations, std::string imagUnit = "i");

  std::string Show(ng::Expr x) const;
  // An engine expression from its S-expression, in this Element's scope.
  ng::Expr X(std::string_view text);

  // compile of the text's tree (the engine result is shown only on
  // success); the path must be empty afterwards.
  outcome Compile(std::string_view text);
  outcome Compile(const ExprP& e);
  // A new Element on the same symbol table: no constants, no failure.
  void Reset();
  // Enables the constants, registered as the evaluator does: quantity
  // symbols in ascending key order.
  void EnableConstants(std::initializer_list<ng::ConstKey> keys);
  // Each row compiled on a fresh error record.
  void ExpectRows(std::span<const compileRow> rows);
  // compile1 of the text's tree, with its outcome.
  compiledLine Compile1(std::string_view text, bool definitionAllowed, outcome* out);
  outcome Outcome(ng::Expr x);

  ng::SymbolConfig symCfg;
  std::unique_ptr<ng::SymbolContext> symbols;
  ng::Memory m;
  std::unique_ptr<ng::Scope> scope;
  CompilerConfig cfg;
  ConstSymbolMap constMap;
  ConstKeyMap constSymbols;
  compileError err;
  compileContext ctx;
};

}  // namespace ui::testing
