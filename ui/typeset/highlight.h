#pragma once
// Highlights of editor nodes: a kind per node, keyed by node identity; the
// painter outlines every node with a non-zero kind. 100 marks a part that an
// error names.

#include <cstdint>
#include <unordered_map>

#include "ui/expr/expr.h"

namespace ui {

using Highlight = std::uint8_t;
using HighlightMap = std::unordered_map<ExprP, Highlight>;

}  // namespace ui
