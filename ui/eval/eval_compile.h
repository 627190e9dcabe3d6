#pragma once
// Compiling one Element into its cache entry: the line, its extra
// variables and the checks of series and graph Elements, in a scope of its
// own over the evaluator's symbol table. Runs on the evaluation thread. An
// arena beyond its cell limit fails with the engine's ArenaExhausted.

#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ui/compile/compiler_config.h"
#include "ui/eval/eval_records.h"
#include "ui/eval/response.h"

namespace ui {

cachedContent compileElement(const Element& e, ng::Memory& m, ng::SymbolContext& symbols,
                             const CompilerConfig& config, const ConstSymbolMap& constMap);

}  // namespace ui
