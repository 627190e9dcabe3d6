#pragma once
// Derivative tests over the S-expression form: D("(Pow x 3)") differentiates
// by x and simplifies, under the options of the fixture's run; declarations
// (dependency presets, ranges) are given to the fixture's constructor.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine_fixture.h"
#include "ng/calculus/diff.h"
#include "ng/simplify/simplify.h"
#include "truth_eval.h"

namespace ng::testing {

class DiffTest : public EngineTest {
 protected:
  explicit DiffTest(std::string_view declarations = "", Options options = {})
      : DiffTest(Config(declarations), options) {}
  DiffTest(const SymbolConfig& config, Options options)
      : EngineTest(config), run(m, symbols, tmp, options) {}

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

  // Whether a and b have the same value at random points, where the form of
  // a result is the simplifier's business. Matrix literals are compared
  // element by element; nodes the truth evaluator cannot value (derivative
  // nodes, atom partials, Airy functions, norms, ...) count as unknowns of
  // their own, one per printed form.
  ::testing::AssertionResult Same(Expr a, Expr b) {
    if (a.Type == ExprType::Mat || b.Type == ExprType::Mat) {
      if (a.Type != b.Type || Memory::Size2(a) != Memory::Size2(b)) {
        return ::testing::AssertionFailure() << "shapes differ: " << Show(a) << " and " << Show(b);
      }
      const ExprList ea = m.List(a), eb = m.List(b);
      for (int i = 0; i < ea.size(); ++i) {
        if (auto r = Same(ea[i], eb[i]); !r) return r << " (element " << i << ")";
      }
      return ::testing::AssertionSuccess();
    }
    auto r = SameValue(m, Opaque(a), Opaque(b));
    if (!r) r << ": " << Show(a) << " and " << Show(b);
    return r;
  }
  // The simplified derivative has the value of the expected text.
  ::testing::AssertionResult SameD(std::string_view text, std::string_view expected,
                                   std::string_view variable = "x") {
    return Same(Derive(text, variable), X(expected));
  }

  MemoryContext run;

 private:
  // The kinds the truth evaluator (truth_eval.h) gives values to.
  static bool valued(ExprType t) {
    switch (t) {
      case ExprType::Integer:
      case ExprType::Symbol:
      case ExprType::Add:
      case ExprType::Mul:
      case ExprType::Div:
      case ExprType::Pow:
      case ExprType::Log:
      case ExprType::Sin:
      case ExprType::Cos:
      case ExprType::Tan:
        return true;
      default:
        return false;
    }
  }
  // x with every node of another kind replaced by a symbol of its own; equal
  // printed forms share the symbol.
  Expr Opaque(Expr x) {
    if (x.IsLeaf()) return x;
    if (!valued(x.Type)) {
      const auto [it, added] = unknowns_.try_emplace(Show(x), Expr{});
      if (added)
        it->second = X("unknown" + std::string(1, 'a' + unknowns_.size() % 26) +
                       std::string(1, 'a' + unknowns_.size() / 26));
      return it->second;
    }
    std::vector<Expr> operands = m.Operands(x).ToVector();
    for (Expr& o : operands) o = Opaque(o);
    return Expr{x.Type, 0, x.Size, m.NewAll(operands)};
  }
  std::map<std::string, Expr> unknowns_;
};

// One row: input, expected simplified derivative.
struct DiffCase {
  const char* in;
  const char* out;
};

}  // namespace ng::testing
