#pragma once
// Spoken text: the Japanese reading a screen reader says in place of a
// typeset picture. The reading is linear and fully bracketed: every compound
// part that could be ambiguous stands in "(" and ")", and what speech cannot
// show (scripts, matrix positions, limits of integration) is named in words,
// in square brackets or with labels ("(x[下付きi])", "1行目,2列目:").
//
// Pure functions of their arguments over tables built at start, computed
// only when a reader asks.

#include <string>
#include <string_view>
#include <vector>

#include "ui/expr/expr.h"
#include "ui/expr/expr_quantity.h"
#include "ui/expr/text_map.h"

namespace ui {

struct Cursors;

// The readings of the builtin function names ("sin" "サイン"); Ai and Bi have
// none and are read by their names.
const TextMap<std::string>& functionReadings();

// The reading of the tree; an absent tree or child reads "[null]", a kind
// it does not know "読み上げ未対応数式". With cursors, the node the caret or
// the anchor stands on is marked where it stands: "[カーソル]" and
// "[いかり]" before or after the node's (bracketed) reading by the edge.
std::string ExprAltText(const ExprP& e, const Cursors* cursors);

// The parts joined by ",", each its name and, unless it is 1, its exponent
// ("m,sの-2じょう"); a name that names no unit reads "非対応単位:" and the
// name; no parts read "1".
std::string unitAltText(const std::vector<unitPartQ>& parts);

// A name as spoken: "hbar" as "hバー", the "matrix" prefix of a matrix name as
// "#", the rest by symbolA11yName1.
std::string symbolA11yName(std::string_view name);
// The name's display text (Greek letters as letters, Δ and ẟ prefixes, but
// "Imag" and "Real" as they are) with primes read "プライム" and dots "ドット".
std::string symbolA11yName1(std::string_view name);

}  // namespace ui
