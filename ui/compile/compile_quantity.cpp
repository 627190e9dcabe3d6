/*
 * Converts the text of a quantity leaf into an engine value with a unit, and numeric results back
 * into editor nodes. Compiling splits the text, then reads number and unit into one shared error
 * record; either half returns a placeholder on failure, so the caller must check the record before
 * using the result. On the way back the unit is turned into parts once and attached to each finite
 * component, while signs and the imaginary unit become nodes around the quantity leaves.
 */
#include "ui/compile/compile_quantity.h"

#include <string>
#include <utility>

#include "ng/store/frac64.h"
#include "ui/compile/compile_tools.h"
#include "ui/quantity/quantity_text.h"
#include "util/panic.h"

namespace ui {

ng::Quantity compileQuantity(std::string_view text, quantityCompileError& error) {
  const auto [number, parts] = decodeQuantity(text);
  // The number is read before the unit, so its failure is the one kept when both are wrong.
  const df::Real value = compileValue(number, error);
  ng::UnitMap unit = compileUnit(parts, error);
  return ng::Quantity{df::Complex{value, df::Zero}, std::move(unit)};
}

df::Real compileValue(std::string_view number, quantityCompileError& error) {
  const auto [value, ok] = load(number);
  if (ok) return value;
  error.throw_(quantityCompileErrorType::ValueNotRepresentable);
  return df::Zero;
}

namespace {

// The exponent of a part; none after recording.
std::optional<ng::Frac64> exponent(const unitPartQ& part, quantityCompileError& error) {
  std::string_view numerator = part.numerator;
  // The sign is taken off so that compileNumber sees the digits alone, and is put back in the call
  // to ReduceF: numerator -1 with denominator 2 is read as 1 and 2 and gives −1/2.
  const bool negative = !numerator.empty() && numerator.front() == '-';
  if (negative) numerator.remove_prefix(1);
  const auto [n, nOk] = compileNumber(numerator);
  const auto [d, dOk] = nOk ? compileNumber(part.denominator) : std::make_pair(0, false);
  if (!nOk || !dOk) {
    error.throw_(quantityCompileErrorType::ExponentOutOfBounds);
    return std::nullopt;
  }
  // Must come before ReduceF, which would otherwise be handed a zero denominator.
  if (d == 0) {
    error.throw_(quantityCompileErrorType::ZeroDenominator);
    return std::nullopt;
  }
  return ng::ReduceF(negative ? -n : n, d);
}

}  // namespace

ng::UnitMap compileUnit(const std::vector<unitPartQ>& parts, quantityCompileError& error) {
  ng::UnitMap unit = ng::EmptyUnit();
  for (const unitPartQ& part : parts) {
    const ng::NamedUnit* named = ng::LookupNamedUnit(part.name);
    if (named == nullptr) {
      error.throw1(quantityCompileErrorType::UnknownUnit, part.name);
      // The parts gathered so far are given up too, so a failed unit is never half filled.
      return ng::EmptyUnit();
    }
    const std::optional<ng::Frac64> e = exponent(part, error);
    if (!e) return ng::EmptyUnit();
    ng::Frac64 total = *e;
    // «9.8 m/s/s» names the second twice: its exponents add up.
    if (const ng::Frac64* before = unit.Lookup(named)) {
      bool overflow = false;
      total = ng::AddF(*before, *e, &overflow);
      if (overflow) {
        error.throw_(quantityCompileErrorType::ExponentOutOfBounds);
        return ng::EmptyUnit();
      }
    }
    // A total of zero removes the entry instead of storing it: m/m adds 1 and −1 and leaves no
    // metre behind. In m/s/s the second ends at −2.
    unit = ng::IsZeroF(total) ? unit.Deleted(named) : unit.Inserted(named, total);
  }
  return unit;
}

std::vector<unitPartQ> decompileUnit(const ng::Unit& unit) {
  if (!unit) util::Panic("invalid argument");
  std::vector<unitPartQ> parts;
  for (const ng::UnitEntry& e : ng::UnitNormalOrderEntryList(unit)) {
    const auto [num, den] = ng::Unpack(e.Value);
    parts.push_back({e.Key->Name, std::to_string(num), std::to_string(den)});
  }
  return parts;
}

namespace {

// The quantity leaf of |x|, under a negation when x is negative.
ExprP signedQuantity(df::Real x, const std::vector<unitPartQ>& parts) {
  ExprP leaf = Expr0(ExprType::Quantity, encodeQuantity(format(df::Abs(x)), parts));
  return x.Sign() < 0 ? Expr1(ExprType::Negation, std::move(leaf)) : leaf;
}

}  // namespace

ExprP decompileNumericComponent(df::Complex value, const std::vector<unitPartQ>& parts,
                                const CompilerConfig& config) {
  if (value.NaN()) util::Panic("invalid argument");
  // An infinite value becomes ∞ with the subscript R when exactly real and C otherwise; its parts
  // are not written.
  if (value.Inf()) {
    const char* field = value.ExactlyReal() ? "R" : "C";
    return Expr3(ExprType::Scripts, Expr0(ExprType::Infinity, {}), Expr0(ExprType::Symbol, field),
                 nullptr);
  }
  // A component of value zero is left out: 3 + 0i gives the leaf 3 alone, and 0 + 2i gives the
  // product of 2 and the imaginary unit. When both are present, each carries the whole unit.
  const int sr = value.X.Sign();
  const int si = value.Y.Sign();
  ExprP real, imaginary;
  if (sr != 0) real = signedQuantity(value.X, parts);
  if (si != 0) {
    imaginary = Expr2(ExprType::Product, signedQuantity(value.Y, parts),
                      Expr0(ExprType::Symbol, config.ImagUnit));
  }
  if (real && imaginary) return Expr2(ExprType::Sum, std::move(real), std::move(imaginary));
  if (real) return real;
  if (imaginary) return imaginary;
  // Reached only when both components are zero; the leaf still shows the unit.
  return Expr0(ExprType::Quantity, encodeQuantity("0.0", parts));
}

ExprP decompileQuantity(df::Complex value, const ng::Unit& unit, const CompilerConfig& config) {
  return decompileNumericComponent(value, decompileUnit(unit), config);
}

ExprP decompileNumericVector(int rowSize, const ng::ComplexList& values, const ng::Unit& unit,
                             const CompilerConfig& config) {
  const std::vector<unitPartQ> parts = decompileUnit(unit);
  // Row size 0 stands for a scalar, whose value is the first in the list. Anything else is a
  // matrix and must have at least two cells.
  if (rowSize == 0) {
    util::Assert(values.size() > 0, "");
    return decompileNumericComponent(values[0], parts, config);
  }
  util::Assert(values.size() >= 2, "");
  std::vector<ExprP> cells;
  cells.reserve(static_cast<std::size_t>(values.size()));
  for (const df::Complex& v : values) cells.push_back(decompileNumericComponent(v, parts, config));
  return ExprMatrix(rowSize, std::move(cells));
}

std::optional<ExprP> decompileNumeric(const ng::Numeric& n, const CompilerConfig& config) {
  // A numeric that carries an exception has no tree, and its value and unit are not looked at.
  if (n.Exception.Any()) return std::nullopt;
  return decompileNumericVector(n.RowSize, n.Value, n.Unit, config);
}

// For callers that have already ruled out an exception; one that is still there panics.
ExprP decompileNumericGood(const ng::Numeric& n, const CompilerConfig& config) {
  std::optional<ExprP> tree = decompileNumeric(n, config);
  if (!tree) util::Panic("invalid argument");
  return *std::move(tree);
}

}  // namespace ui
