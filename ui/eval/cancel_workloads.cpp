#include "ui/eval/cancel_workloads.h"

namespace ui {

namespace {

// y on the diagonal, z and 0/1 elsewhere: the elimination's rational
// functions grow until their coefficients leave 32 bits, after a while.
std::string determinant() {
  std::string s = "(det (matrix.10x10";
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      s += i == j ? " y" : (i + j) % 3 == 0 ? " z" : (i * j) % 2 ? " 1" : " 0";
    }
  }
  return s + "))";
}

// Three sums of 31 names multiplied out: 29791 distinct products.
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

std::vector<std::string> chain() {
  std::vector<std::string> lines = {"(= qa (+ y 1))"};
  std::string previous = "qa";
  for (int k = 1; k < 30; ++k) {
    std::string name = "q";
    name += static_cast<char>('a' + k / 26);
    name += static_cast<char>('a' + k % 26);
    lines.push_back("(= " + name + " (+ (sin : " + previous + ") (cos : " + previous + ")))");
    previous = name;
  }
  return lines;
}

}  // namespace

std::vector<cancelWorkload> CancelWorkloads() {
  std::vector<std::string> q = chain();
  return {
      {"numeric double integral", {"(int $0.0 $1.0 y (int $0.0 $1.0 x (sin : (* x y))))"}, 0, true},
      {"large expansion", {expansion()}, 0, true},
      {"10 x 10 symbolic determinant", {determinant()}, 0, true},
      {"chain of shared definitions", q, 11, false},
  };
}

}  // namespace ui
