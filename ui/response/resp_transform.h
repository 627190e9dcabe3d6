#pragma once
// The worksheet's two per-line display options applied to an answer before
// it is shown: the numeric result converted into the unit chosen for the
// line, then its digits rounded. Each makes a new answer sharing every other
// field with the one it was made from; the answer itself is never changed.
// GUI thread only.

#include <functional>
#include <unordered_map>

#include "ng/units/unit.h"
#include "ui/compile/compiler_config.h"
#include "ui/eval/response.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/style.h"

namespace ui {

// The numeric result in the unit. Unchanged when the answer has no numeric
// value, when that value carries an exception flag or holds NaN, or when
// the unit has another dimension; with a factor that cannot be computed,
// the answer with the information node "単位変換が実行できません".
ElementResponseP unitConverted(const ElementResponseP& r, const ng::UnitMap& unit,
                               const CompilerConfig& config);

// Every quantity number of the numeric result rounded to n significant
// digits; unchanged without a numeric tree.
ElementResponseP rounded(const ElementResponseP& r, int n);

using respTransformFn = std::function<ElementResponseP(const ElementResponseP&, const ElementP&)>;

// For the worksheet's lines: the conversion into the unit the data map
// records for the Element's line, then the rounding the style asks for. An
// Element without an entry (or none at all) is only rounded.
respTransformFn initRespTransform(const DataMap& dataMap, const CompilerConfig& config,
                                  const Style& style);

// The worksheet's transform with the answers it has transformed, so that an
// unchanged answer is transformed once; made anew, with an empty cache,
// whenever the data map, the configuration or the style changes.
struct respTransform {
  respTransformFn f;
  std::unordered_map<ElementResponseP, ElementResponseP> cache;
};

}  // namespace ui
