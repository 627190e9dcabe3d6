#pragma once
// Quantities between the engine and the editor: the text of a quantity leaf
// ("$9.81$m,1,1$s,-2,1") as an engine value with a unit, and decimal results
// (one complex value, or the values of a vector or matrix, with a unit) as
// editor trees of quantity leaves. Pure functions: they run on the
// evaluation worker and, for units, on the GUI thread too.

#include <optional>
#include <string_view>
#include <vector>

#include "df/complex.h"
#include "df/real.h"
#include "ng/units/unit.h"
#include "ng/values/complex_list.h"
#include "ng/values/numeric.h"
#include "ui/compile/compile_error.h"
#include "ui/compile/compiler_config.h"
#include "ui/expr/expr.h"
#include "ui/expr/expr_quantity.h"

namespace ui {

// The value (real, exactly) and unit of a quantity text; both are read, the
// record keeping the first failure.
ng::Quantity compileQuantity(std::string_view text, quantityCompileError& error);
// The exact value of a number text; zero after recording
// ValueNotRepresentable.
df::Real compileValue(std::string_view number, quantityCompileError& error);
// The unit of the parts (SI-prefixed names included); a unit named twice
// gets the sum of its exponents, and a zero exponent leaves it out. The
// dimensionless unit after recording UnknownUnit, ExponentOutOfBounds or
// ZeroDenominator.
ng::UnitMap compileUnit(const std::vector<unitPartQ>& parts, quantityCompileError& error);

// The parts in the engine's display order (non-negative exponents first,
// dimensionless units first within each group, then by name), each with its
// exponent in decimal ("-2", "1"); an absent unit is "invalid argument".
std::vector<unitPartQ> decompileUnit(const ng::Unit& unit);

// One complex value with its unit parts (attached to the real part and the
// imaginary coefficient alike): "re", "−re", "im·i", "re + im·i", ..., and
// "0.0" for zero; ∞ with subscript R (real) or C when infinite. A NaN is
// "invalid argument".
ExprP decompileNumericComponent(df::Complex value, const std::vector<unitPartQ>& parts,
                                const CompilerConfig& config);
ExprP decompileQuantity(df::Complex value, const ng::Unit& unit, const CompilerConfig& config);
// A matrix of rowSize columns over the values, or the first value's tree for
// rowSize 0.
ExprP decompileNumericVector(int rowSize, const ng::ComplexList& values, const ng::Unit& unit,
                             const CompilerConfig& config);
// The tree of a numeric result, none when it carries an exception flag.
std::optional<ExprP> decompileNumeric(const ng::Numeric& n, const CompilerConfig& config);
// The same for a result known to be good; a flag is "invalid argument".
ExprP decompileNumericGood(const ng::Numeric& n, const CompilerConfig& config);

}  // namespace ui
