#pragma once
// The dependency step of a pass: from the variables the Elements define and
// the symbols their formulas use, which line defines each variable, which
// lines use which definitions, which definitions are wrong (double, circular,
// late) and how much of each Element must be computed again since the last
// pass. It also merges the symbol orders that name variables consistently in
// results.

#include <vector>

#include "ng/display/display_order.h"
#include "ui/eval/eval_records.h"
#include "ui/eval/response.h"

namespace ui {

struct dependencyInput {
  // The list, and each position's compiled form.
  const std::vector<ElementP>& list;
  const std::vector<const compiledExpr*>& compiled;
  // Whether each position was compiled in this pass.
  const std::vector<bool>& compiledNow;
  // The numeric-only Elements compiled in this pass or gone from the list in
  // it: a change that involves only them leaves exact results valid.
  const ElementSet& numericOnly;
};

struct dependencyResult {
  std::vector<elementDepInfo> info;            // per position
  std::vector<ng::LocalOrderRef> mergedOrder;  // per position
};

// The step over the list; state, the record of the last pass, is replaced by
// this list's.
dependencyResult dependencyStep(const dependencyInput& in, dependencyState& state);

}  // namespace ui
