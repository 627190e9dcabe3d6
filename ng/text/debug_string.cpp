/*
 * Renders an expression by recursion: the number of a node's kind comes first, then a leaf's value
 * or the text of each operand in turn.
 */
#include "ng/text/debug_string.h"

namespace ng {

namespace {

void append(const Memory& m, Expr x, std::string& out) {
  out += '(';
  out += std::to_string(static_cast<int>(x.Type));
  if (x.IsLeaf()) {
    out += ' ';
    out += std::to_string(x.Value);
  } else {
    for (const Expr o : m.Operands(x)) {
      out += ' ';
      append(m, o, out);
    }
  }
  out += ')';
}

}  // namespace

std::string debugString(const Memory& m, Expr x) {
  std::string out;
  append(m, x, out);
  return out;
}

}  // namespace ng
