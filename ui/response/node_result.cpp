/*
 * Reads back what respToNodes attached to a result node; std::any_cast matches the stored type
 * exactly, so ExprP marks an exact result and ng::Numeric a numeric one.
 */
#include "ui/response/node_result.h"

#include <any>

#include "ui/response/resp_nodes.h"

namespace ui {

ExprP exactResultOf(const Node& node) {
  if (!node.respInfo) return nullptr;
  const ExprP* e = std::any_cast<ExprP>(&node.respInfo->data);
  return e ? *e : nullptr;
}

std::optional<ng::Numeric> numericValueOf(const Node& node) {
  if (!node.respInfo) return std::nullopt;
  const ng::Numeric* v = std::any_cast<ng::Numeric>(&node.respInfo->data);
  if (!v) return std::nullopt;
  return *v;
}

ElementP elementOf(const Node& node) {
  return node.respInfo ? node.respInfo->element : nullptr;
}

}  // namespace ui
