#pragma once
// Builders of symbols, function heads, numbers with units and units: where
// the stored ASCII names and quantity texts become typeset glyphs.

#include <string>
#include <string_view>
#include <vector>

#include "ui/expr/expr_quantity.h"
#include "ui/quantity/quantity_angle.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// A variable. baseName is the name of the symbol it is the subscript of, or
// empty; then the node carries the pair as its subscriptInfo. A variable
// named like a builtin function or radical word is struck out in
// ColorKey::FunctionNamedVariable.
NodeP SymbolN(std::string_view name, std::string_view baseName);
// The displayed name; a "matrix" marker draws the rest as a matrix name.
NodeP symbolN(std::string_view name);
// The display text of a name (lengths in bytes): a leading Δ (drawn as the
// increment sign ∆ U+2206) or ẟ stays upright before the rest, trailing
// primes become one superscript and trailing dots an accent; one character is
// italic (bold italic for a matrix), more are upright (bold).
NodeP symbolNR(std::string_view text, bool matrix);
// A function head with its optional subscript and superscript (EmptyN when
// absent), before the argument.
NodeP FuncN(std::string_view name, NodeP subscript, NodeP superscript, NodeP argument);

// A quantity text: as degrees or hours, minutes and seconds when its one
// sexagesimal unit allows, else number and unit.
NodeP QuantityN(std::string_view quantityText);
// A number text as shown: always a decimal point, "−" for "-", a power of ten
// as "× 10" with the exponent raised; then the unit when there are parts.
NodeP quantityN(std::string_view number, const std::vector<unitPartQ>& parts);
// A sexagesimal angle in "AS" (° ′ ″) or "sRA" (h m s raised); other parts
// follow as a unit. Any other unit is a programming error.
NodeP angle60N(const angle60& fields, std::string_view unit,
               const std::vector<unitPartQ>& otherParts);
// The parts joined by "⋅", each with its exponent raised unless it is 1; no
// part is "1".
NodeP unitN(const std::vector<unitPartQ>& parts);
// One unit name, struck out in ColorKey::UnknownUnit when the unit table does
// not know it.
NodeP UnitKeyN(std::string_view name);
// The same; with check off every name is shown plainly (messages quote names
// the user wrote).
NodeP UnitKey2N(std::string_view name, bool check);

}  // namespace ui
