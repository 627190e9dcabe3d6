#pragma once
// The operator words of the text form: one row per compound node kind and
// content (77 rows), and the reverse map by which the printer names a node.
// Both are built on first use and read-only afterwards.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/expr/expr.h"
#include "ui/expr/text_map.h"

namespace ui {

struct operatorRow {
  ExprType exprType;
  std::int32_t rowSize = 0;  // 0 in every row
  std::string rawName;       // the operator word
  std::string exprContent;   // the node's content
  std::int32_t arity;        // the number of children, -1 for at least 2
};

// Keyed by the operator word.
const TextMap<operatorRow>& operatorTable();

// (kind, content) of a compound node.
struct operatorKey {
  ExprType type;
  std::string_view content;
  friend bool operator==(const operatorKey&, const operatorKey&) = default;
};
struct operatorKeyHash {
  std::size_t operator()(const operatorKey& k) const noexcept;
};
// Views into the operator table's rows.
using ReverseOperatorMap = std::unordered_map<operatorKey, std::string_view, operatorKeyHash>;
const ReverseOperatorMap& reverseOperatorMap();

// The operator word of a node of this kind and content, or null.
const std::string_view* operatorWord(ExprType type, std::string_view content);

}  // namespace ui
