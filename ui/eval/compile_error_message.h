#pragma once
// What the worksheet shows for a line that does not compile: the message of
// the compile failure record, with the messages of its quantity, range and
// dimension details. Built on the evaluation worker.

#include <string_view>
#include <vector>

#include "ng/analysis/dimension_inference.h"
#include "ng/analysis/range_inference.h"
#include "ui/compile/compile_error.h"
#include "ui/compile/decompile.h"
#include "ui/eval/message.h"

namespace ui {

// The message of a recorded failure ("invalid usage" for none). The context
// shows the engine expressions of range and dimension notes and names the
// variable of a quick fix.
MessageP message(const compileError& e, const decompileContext& c);

MessageP quantityErrorMessage(quantityCompileErrorType code, std::string_view unitKey);
// first is the highlighted node the failure was raised at; some codes word
// their message by the function it applies (case-sensitively).
MessageP rangeErrorMessage(ng::RangeErrorType code,
                           const std::vector<ng::RangeErrorSource>& sources, const ExprP& first,
                           const decompileContext& c);
MessageP dimensionErrorMessage(ng::DimensionErrorType code,
                               const std::vector<ng::DimensionErrorSource>& sources,
                               const ExprP& first, const decompileContext& c);

}  // namespace ui
