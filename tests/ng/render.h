#pragma once
// A readable text of an expression for the tests: kind names with their
// operands, integers in decimal, e and i by name, other symbols as s<code>,
// function names as f<id>. Compound nodes flagged simplified get a "!".

#include <string>

#include "ng/store/builtin_symbols.h"
#include "ng/store/memory.h"
#include "ng/text/sexpr.h"

namespace ng::testing {

inline std::string kindName(ExprType t) {
  return std::string(KindName(t));
}

inline std::string Render(const Memory& m, Expr x) {
  switch (x.Type) {
    case ExprType::Integer:
      return std::to_string(x.Value);
    case ExprType::Symbol:
      if (x.Value == kSymE) return "e";
      if (x.Value == kSymI) return "i";
      return "s" + std::to_string(x.Value);
    case ExprType::FuncName:
      return "f" + std::to_string(x.Value);
    default:
      break;
  }
  std::string out = kindName(x.Type);
  if (x.Type == ExprType::Mat) {
    const auto [r, c] = Memory::Size2(x);
    out += std::to_string(r) + "x" + std::to_string(c);
  }
  if (x.Simplified()) out += "!";
  out += "(";
  const int n = OperandCount(x);
  for (int i = 0; i < n; ++i) {
    if (i > 0) out += ",";
    out += Render(m, m.At(x.Value + i));
  }
  return out + ")";
}

}  // namespace ng::testing
