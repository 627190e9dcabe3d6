#include "ui/eval/cancel_workloads.h"

#include <cstdint>

namespace ui {

namespace {

// Linear forms in eight names, their coefficients 1 to 3 from a fixed
// sequence: the determinant is a polynomial of 19448 terms (nine names would
// pass the operand limit), and multiplying out the minors it is expanded from
// takes seconds.
std::string determinant() {
  static constexpr const char* kNames[] = {"s", "t", "u", "v", "w", "x", "y", "z"};
  std::uint32_t seed = 12345;
  std::string s = "(det (matrix.10x10";
  for (int cell = 0; cell < 100; ++cell) {
    s += " (+";
    for (const char* name : kNames) {
      seed = seed * 1103515245u + 12345u;
      const unsigned c = (seed >> 16) % 3 + 1;
      s += c == 1 ? std::string(" ") + name : " (* " + std::to_string(c) + " " + name + ")";
    }
    s += ")";
  }
  return s + "))";
}

// Three sums of 31 names multiplied out: 29791 distinct products, near the
// operand limit. The engine builds them in a tenth of a second, under any
// time limit worth trying; sorting them for display takes a second more,
// which a cancellation must cut short.
std::string expansion() {
  std::string s = "(*";
  for (const char* base : {"x", "y", "z"}) {
    s += " (+";
    for (int k = 1; k <= 31; ++k) {
      const std::string digits =
          k < 10 ? std::to_string(k)
                 : "(& " + std::to_string(k / 10) + " " + std::to_string(k % 10) + ")";
      s += " (# " + std::string(base) + " " + digits + " :)";
    }
    s += ")";
  }
  return s + ")";
}

// The line of the chain the pass is cancelled on.
constexpr std::size_t kChainCancelAt = 11;

// Each value is twice the size of the one before: the lines before the one
// cancelled on take milliseconds (their display grows with them, so a later
// line would make them cost seconds), and that line also adds the
// determinant, so the engine is still at work on it long after the
// cancellation.
std::vector<std::string> chain() {
  std::vector<std::string> lines = {"(= qa (+ y 1))"};
  std::string previous = "qa";
  for (std::size_t k = 1; k < 30; ++k) {
    std::string name = "q";
    name += static_cast<char>('a' + k / 26);
    name += static_cast<char>('a' + k % 26);
    const std::string extra = k == kChainCancelAt ? " " + determinant() : "";
    lines.push_back("(= " + name + " (+ (sin : " + previous + ") (cos : " + previous + ")" +
                    extra + "))");
    previous = name;
  }
  return lines;
}

}  // namespace

std::vector<cancelWorkload> CancelWorkloads() {
  std::vector<std::string> q = chain();
  return {
      {"numeric triple integral",
       {"(int $0.0 $1.0 z (int $0.0 $1.0 y (int $0.0 $1.0 x (sin : (* x y z)))))"},
       0,
       true},
      {"large expansion", {expansion()}, 0, false},
      {"10 x 10 symbolic determinant", {determinant()}, 0, true},
      {"chain of shared definitions", q, kChainCancelAt, false},
  };
}

}  // namespace ui
