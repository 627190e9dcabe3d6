#pragma once
// Helpers of the matrix tests: exact matrices written as blank-separated
// rationals row by row ("1 -2 3/4 0"), read into element grids and written
// back from grids whose entries are integers or quotients of integers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ng/linalg/expr_grid.h"
#include "ng/run/memory_context.h"

namespace ng::testing {

inline std::vector<std::string> Words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// One rational entry: an integer, or the canonical quotient of two.
inline Expr RationalExpr(MemoryContext& run, const std::string& word) {
  const std::size_t slash = word.find('/');
  const Expr p = Expr::Integer(std::atoi(word.substr(0, slash).c_str()));
  if (slash == std::string::npos) return p;
  return run.Div(p, Expr::Integer(std::atoi(word.substr(slash + 1).c_str())));
}

inline ExprGrid GridFromText(MemoryContext& run, int rows, int cols, const char* text) {
  const std::vector<std::string> words = Words(text);
  EXPECT_EQ(static_cast<int>(words.size()), rows * cols) << text;
  ExprGrid g(rows, cols);
  for (int i = 0; i < rows * cols && i < static_cast<int>(words.size()); ++i) {
    g.at(i / cols, i % cols) = RationalExpr(run, words[i]);
  }
  return g;
}

// "p" or "p/q" of an integer or a quotient of integer literals, else "?".
inline std::string RationalText(const Memory& m, Expr x) {
  if (x.Type == ExprType::Integer) return std::to_string(x.Value);
  if (x.Type == ExprType::Div) {
    const auto [p, q] = m.Take2(x);
    if (p.Type == ExprType::Integer && q.Type == ExprType::Integer) {
      return std::to_string(p.Value) + "/" + std::to_string(q.Value);
    }
  }
  return "?";
}

inline std::string GridText(const Memory& m, const ExprGrid& g) {
  std::string out;
  for (const Expr x : g.Elements()) {
    if (!out.empty()) out += ' ';
    out += RationalText(m, x);
  }
  return out;
}

}  // namespace ng::testing
