#pragma once
// Tests of definite integrals: an integral evaluated exactly on the
// evaluation thread, read as an engine failure, a value, or a value that
// still holds an integral (no verdict).

#include <string>
#include <string_view>

#include "eval_fixture.h"
#include "ng/eval/entry.h"

namespace ng::testing {

class IntegralTest : public EvalTest {
 protected:
  explicit IntegralTest(const SymbolConfig& config) : EvalTest(config) {}

  struct Answer {
    int Code = 0;  // of the engine failure; 0 for a value
    Expr Value;
    bool Kept = false;  // the value holds an integral: no verdict
  };

  Answer Integrate(std::string_view text) {
    const Expr in = X(text);
    int stage = 0;
    try {
      const Expr r = OnThread([&] { return EvalSymbolic(ctx, in, stage); });
      return {0, r, holdsIntegral(r)};
    } catch (const Error& e) {
      return {static_cast<int>(e.Type), {}, false};
    }
  }

 private:
  bool holdsIntegral(Expr x) const {
    switch (x.Type) {
      case ExprType::Int4:
      case ExprType::Int3l:
      case ExprType::Int3r:
      case ExprType::Int2:
        return true;
      default:
        break;
    }
    if (x.IsLeaf()) return false;
    for (const Expr o : m.Operands(x)) {
      if (holdsIntegral(o)) return true;
    }
    return false;
  }
};

}  // namespace ng::testing
