#pragma once
// A run over a fresh arena and symbol table, with expressions written in the
// S-expression form (ng/text/sexpr.h): X("(Add x 1)") reads, Show(x) prints.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "ng/run/memory_context.h"
#include "ng/text/sexpr.h"

namespace ng::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : EngineTest(Plain()) {}
  explicit EngineTest(const SymbolConfig& config)
      : symbols(config), tmp(symbols), ctx(m, symbols, tmp, Options{}) {}

  // A matrix prefix that no test name begins with (the empty prefix would
  // make every name a matrix name).
  static SymbolConfig Plain() {
    SymbolConfig c;
    c.MatrixPrefix = "mat";
    return c;
  }
  // Plain() with the declarations of the text (ng/text/sexpr.h); a reading error
  // fails the test.
  static SymbolConfig Declared(std::string_view text) {
    SymbolConfig c = Plain();
    if (const auto error = ReadDeclarations(text, c)) {
      ADD_FAILURE() << "cannot read declarations: " << error->Text();
    }
    return c;
  }

  // The expression of the text; a reading error fails the test.
  Expr X(std::string_view text) {
    SexprReader reader(m, tmp);
    const SexprResult<Expr> r = reader.Read(text);
    if (!r.Ok()) {
      ADD_FAILURE() << "cannot read " << text << ": " << r.Error.Text();
      return Expr{};
    }
    return *r.Value;
  }
  // The code of a named symbol written as in the text form ("x", "x_12").
  std::int32_t Code(std::string_view name) { return X(name).Value; }
  std::string Show(Expr x, PrintOptions options = {}) const {
    return PrintExpr(m, &symbols, x, options);
  }

  Memory m;
  SymbolContext symbols;
  Scope tmp;
  MemoryContext ctx;
};

}  // namespace ng::testing
