/*
 * Writes a line as prefix text, one bracketed sum, and lets ParseExpr make the tree, so equal
 * arguments give equal text.
 */
#include "sample_lines.h"

#include <string>

#include "ui/expr/expr_text.h"

namespace benchui {

namespace {

// One of ten kinds of term, numbered by i.
std::string term(int i) {
  const std::string n = std::to_string(i);
  switch (i % 10) {
    // Kinds 0 and 2 alone spell out n: terms 2 and 12 differ, while 3 and 13 have the same text.
    case 0:
      return "(* " + n + " (# x " + n + " 2))";
    case 1:
      return "(- (* a (+ b c)))";
    case 2:
      return "(/ (sin 2 (* 2 x)) (~ : (+ y " + n + ")))";
    case 3:
      return "$9.81$m,1,1$s,-2,1";
    case 4:
      return "(diff x : f)";
    case 5:
      return "(* Deltat (fn!g : : (& u v)))";
    case 6:
      return "(* (sin : x) (cos : x))";
    case 7:
      return "(sum (= k 1) N (/ 1 (# k : 2)))";
    case 8:
      return "(!! (cross a (+ b c)))";
    default:
      return "(matrix.2x2 p q r s)";
  }
}

}  // namespace

// The terms are numbered from seed on: ten terms with seed 3 are 3 to 12.
ui::ExprP sampleLine(int terms, int seed) {
  std::string s = "(+";
  for (int i = 0; i < terms; ++i) s += " " + term(seed + i);
  return ui::ParseExpr(s + ")").value;
}

}  // namespace benchui
