#pragma once
// Engine results back into editor trees.

#include "ng/display/display_order.h"
#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ui/compile/compiler_config.h"

namespace ui {

// What turning one Element's results into editor trees needs. The arena is
// read directly, not through a run context, so a cancelled run does not stop
// the reading of results already made.
struct decompileContext {
  const ng::Memory& memory;
  // The order in which the user's input names its symbols; null when none.
  ng::LocalOrderRef localOrder;
  // Gives the text of each name and the value of each quantity symbol.
  const ng::Scope& scope;
  const CompilerConfig& config;
  // Which quantity symbols are the evaluator's physical constants.
  const ConstKeyMap& constSymbols;
};

}  // namespace ui
