#pragma once
// Derivative tests over the S-expression form: D("(Pow x 3)") differentiates
// by x and simplifies, under the options of the fixture's run; declarations
// (dependency presets, ranges) are given to the fixture's constructor.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine_fixture.h"
#include "ng/diff.h"
#include "ng/simplify.h"

namespace ng::testing {

class DiffTest : public EngineTest {
 protected:
  explicit DiffTest(std::string_view declarations = "", Options options = {})
      : EngineTest(Config(declarations)), run(m, symbols, tmp, options) {}

  // The default options with one switch set.
  static Options With(bool Options::*option) {
    Options o;
    o.*option = true;
    return o;
  }

  static SymbolConfig Config(std::string_view declarations) {
    SymbolConfig c = Plain();
    // Symbols without a range of their own are complex, as in a document.
    c.DefaultRange = kRangeComplex;
    if (const auto err = ReadDeclarations(declarations, c)) {
      ADD_FAILURE() << "declarations: " << err->Text();
    }
    return c;
  }

  // The simplified derivative of the text by the variable.
  Expr Derive(std::string_view text, std::string_view variable = "x", bool partial = false) {
    return Simplify(run, diff(run, X(text), Code(variable), partial));
  }
  std::string D(std::string_view text, std::string_view variable = "x", bool partial = false) {
    return Show(Derive(text, variable, partial));
  }
  std::string P(std::string_view text, std::string_view variable = "x") {
    return D(text, variable, true);
  }
  // The engine failure code of the derivative, or -1 when there is none.
  int Failure(std::string_view text, std::string_view variable = "x", bool partial = false) {
    try {
      Derive(text, variable, partial);
    } catch (const Error& e) {
      return static_cast<int>(e.Type);
    }
    return -1;
  }
  std::string S(std::string_view text) { return Show(Simplify(run, X(text))); }

  MemoryContext run;
};

// One row: input, expected simplified derivative.
struct DiffCase {
  const char* in;
  const char* out;
};

}  // namespace ng::testing
