/*
 * Converts between units, dimensions and the expressions that show them. A dimension is stored as
 * a unit made of base units and loaded by reducing that unit again, so it shares the format of
 * stored units. The typeset and spoken forms draw on one expression builder and add, or in the
 * short form substitute, the description of a known dimension.
 */
#include "ui/document/var_dim.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ng/units/known_dimension.h"
#include "ui/document/unitfield.h"
#include "ui/typeset/a11y.h"
#include "ui/typeset/typesetting3.h"

namespace ui {

std::pair<ng::Dimension, bool> dimension(const ng::UnitMap& unit) {
  bool overflow = false;
  // The other half of the reduction is dropped, and the flag is inverted so that callers test for
  // success.
  const ng::Dimension d = ng::UnitReduce(unit, &overflow).second;
  return {d, !overflow};
}

ExprP StoreDimension(const ng::Dimension& d) {
  return StoreUnit(ng::DimensionUnit(d));
}

ng::Dimension LoadDimension(const ExprP& stored) {
  const auto [d, ok] = dimension(LoadUnit(stored));
  return ok ? d : ng::Dimension();
}

namespace {

ExprP number(std::int64_t n) {
  return Expr0(ExprType::Number, std::to_string(n));
}

// The sign is taken off first and put back outside the fraction: for -1/2, p is -1 and q is 2,
// giving 1, then 1/2, then its negation.
ExprP exponentExpr(ng::Frac64 f) {
  const auto [p, q] = ng::Unpack64(f);
  ExprP e = number(p < 0 ? -p : p);
  if (q != 1) e = Expr2(ExprType::Fraction, e, number(q));
  if (p < 0) e = Expr1(ExprType::Negation, e);
  return e;
}

ExprP baseFactor(ng::BaseUnit base, ng::Frac64 exponent) {
  const auto [text, subscriptText] = ng::BaseUnitRepr(base);
  const ExprP symbol = Expr0(ExprType::Symbol, std::string(text));
  const ExprP subscript =
      subscriptText.empty() ? nullptr : Expr0(ExprType::Symbol, std::string(subscriptText));
  const bool plain = exponent == ng::OneF();
  // Scripts is used only when something is attached. Exponent 1 without a subscript is the bare
  // symbol; exponent 1 with a subscript leaves the exponent operand null.
  if (plain && !subscript) return symbol;
  return Expr3(ExprType::Scripts, symbol, subscript, plain ? nullptr : exponentExpr(exponent));
}

}  // namespace

ExprP dimensionExpr(const ng::Dimension& d) {
  std::vector<ExprP> factors;
  d.ForEach([&](ng::BaseUnit base, ng::Frac64 exponent) {
    factors.push_back(baseFactor(base, exponent));
    return true;
  });
  if (factors.empty()) return number(1);
  return ExprL(ExprType::Product, std::move(factors));
}

namespace {

std::string bracketedDescription(std::string_view description) {
  return "［" + std::string(description) + "］";
}

}  // namespace

NodeP dimensionN(const ng::Dimension& d) {
  NodeP node = ExprToNode2(dimensionExpr(d), nullptr);
  const auto [description, known] = ng::DimensionName(d);
  if (!known) return node;
  return RowN(8.0, std::move(node), MessageSpanN(bracketedDescription(description)));
}

NodeP dimensionShortN(const ng::Dimension& d) {
  const auto [description, known] = ng::DimensionName(d);
  if (known) return MessageSpanN(bracketedDescription(description));
  return ExprToNode2(dimensionExpr(d), nullptr);
}

std::string dimensionAltText(const ng::Dimension& d) {
  const std::string text = ExprAltText(dimensionExpr(d), nullptr);
  const auto [description, known] = ng::DimensionName(d);
  if (!known) return text;
  return "[" + std::string(description) + "]" + text;
}

}  // namespace ui
