#pragma once
// A compact print of a display tree, so that tests can state whole trees.
//
//   _                 empty          ?          placeholder
//   'x'  'x'b  'x'i  'x'bi  'x'n     glyphs: plain, bold, italic, bold italic, numeric
//   "text"            native text
//   d'('  g'('        delimiter as written, and a grouping one inserted by the conversion
//   -  |  ||          horizontal, vertical and double vertical rule
//   row4.5[a b]       grid of class 0 with spacing 4.5 and one row ("grid2,4.5[…]" when
//                     rowSize is not the number of cells)
//   col frac subst bigop lim   grid classes 1 to 5, written like row
//   enc scr int rad ovr ovm pad custom   the other kinds (int: scripts of an integral)
// After a node: #15 its colour key, ~ struck out, ^base the base name of its
// subscript information. With marks, a leading @ shows that the node carries
// an expression link.

#include <string>

#include "ui/typeset/typesetting1.h"

namespace node_print {

std::string print(const ui::NodeP& n, bool marks = false);

}  // namespace node_print
