#pragma once
// What a clicked result node stands for: the answer the result display
// attached to it (its result information). A node the display made without
// one (a ditto mark, a message, a plain expression) gives none.

#include <optional>

#include "ng/values/numeric.h"
#include "ui/eval/response.h"
#include "ui/expr/expr.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// The exact result tree of an exact result node; null otherwise.
ExprP exactResultOf(const Node& node);
// The numeric value of a numeric result node; none otherwise.
std::optional<ng::Numeric> numericValueOf(const Node& node);
// The Element the node answers; null when the display gave none.
ElementP elementOf(const Node& node);

}  // namespace ui
