/*
 * Derives a new answer from a shared one by copying it and replacing single fields; when nothing
 * applies, the same pointer comes back. The combined function converts first and rounds second,
 * because conversion rebuilds ExprN from Data and would discard an earlier rounding.
 */
#include "ui/response/resp_transform.h"

#include <memory>
#include <optional>
#include <utility>

#include "ui/compile/compile_quantity.h"
#include "ui/quantity/quantity_text.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

namespace {

bool holdsNaN(const ng::Numeric& n) {
  for (const df::Complex& c : n.Value)
    if (c.NaN()) return true;
  return false;
}

// A value the number text can be written for; a NaN without a flag would
// stop the decompiler.
bool writable(const ng::Numeric& n) {
  return !n.Exception.Any() && !holdsNaN(n);
}

}  // namespace

ElementResponseP unitConverted(const ElementResponseP& r, const ng::UnitMap& unit,
                               const CompilerConfig& config) {
  if (!r->Data || !writable(*r->Data)) return r;
  bool invalidFactor = false;
  ng::OptNumeric converted = r->Data->ToUnit(ng::Unit(unit), invalidFactor);
  if (converted) {
    // The conversion can itself yield a flag or NaN, so its result is tested again before the tree
    // is made.
    if (!writable(*converted)) return r;
    auto out = std::make_shared<ElementResponse>(*r);
    out->ExprN = decompileNumericGood(*converted, config);
    // Moved last, since the tree above is made from the same value.
    out->Data = std::move(converted);
    return out;
  }
  if (!invalidFactor) return r;  // another dimension
  auto out = std::make_shared<ElementResponse>(*r);
  out->Info = MessageSpanN("単位変換が実行できません");
  return out;
}

ElementResponseP rounded(const ElementResponseP& r, int n) {
  if (!r->ExprN || !*r->ExprN) return r;
  auto out = std::make_shared<ElementResponse>(*r);
  // Only the displayed tree is rounded; Data keeps its digits, and a click on the number yields
  // that value.
  out->ExprN = roundExprR(*r->ExprN, n).first;
  return out;
}

respTransformFn initRespTransform(const DataMap& dataMap, const CompilerConfig& config,
                                  const Style& style) {
  // The map, configuration and digit count are fixed at this point; later changes need a new
  // function.
  return [dataMap, config, digits = style.NumDigits](const ElementResponseP& answer,
                                                     const ElementP& element) {
    ElementResponseP r = answer;
    if (element) {
      if (const ExprDataP* data = dataMap.Lookup(element->Expr); data && *data && (*data)->Unit)
        r = unitConverted(r, *(*data)->Unit, config);
    }
    if (digits) r = rounded(r, *digits);
    return r;
  };
}

}  // namespace ui
