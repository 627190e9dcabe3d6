#include "ui/eval/cancel_workloads.h"

namespace ui {

namespace {

std::string determinant() {
  std::string s = "(det (matrix.10x10";
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      const int c = i == j ? i + 1 : (i * 7 + j * 3) % 11;
      s += " (+ y " + std::to_string(c) + ")";
    }
  }
  return s + "))";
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
      {"large expansion", {"(# (+ x y z w u v) : 5)"}, 0, false},
      {"10 x 10 symbolic determinant", {determinant()}, 0, true},
      {"chain of shared definitions", q, 14, false},
  };
}

}  // namespace ui
