/*
 * Finds the operation a click would run, from a point or from the caret. For the mouse, a widget
 * point is converted to content coordinates, mapHoverNode walks down the laid-out tree, and
 * clickCandidate judges each node on the way. For the keyboard, the caret's expression is looked
 * up in the node map, or its worksheet line is found by climbing parents and its answers supply
 * the node. The hover state and its suspension flag are tied to scopes, so disposing of a scope
 * ends its suspension.
 */
#include "ui/editor/click_op.h"

#include <any>
#include <memory>
#include <utility>

#include "ng/values/numeric.h"
#include "qt/state_node.h"
#include "util/panic.h"

namespace ui {

namespace {

// Whether climbing from the expression through the node map to each parent
// ends at the root: quantities inside results hang from the result's own
// tree, never from the editor's.
bool ownContent(const ExprP& expr, const ExprP& parent, const ExprP& root, const NodeMap& map) {
  // The first variable trails the second by one step, so once the parents run out it holds the
  // topmost expression. A parent absent from the map ends the climb with false.
  ExprP at = expr, up = parent;
  while (up) {
    const auto it = map.find(up);
    if (it == map.end()) return false;
    at = up;
    up = it->second.node->exprInfo.parentExpr;
  }
  return at == root;
}

// The pointer form of any_cast gives null for another type instead of throwing, so callers can
// probe the same data for each kind. The result points into info and must not outlive it.
const ng::Numeric* numericOf(const nodeRespInfo& info) {
  return std::any_cast<ng::Numeric>(&info.data);
}

const ExprP* exprOf(const nodeRespInfo& info) {
  return std::any_cast<ExprP>(&info.data);
}

// The line of an expression: the child of the sheet it hangs from, or the
// topmost expression reached when there is no sheet.
ExprP lineOf(const ExprP& expr, const NodeMap& map) {
  ExprP at = expr;
  while (at) {
    const auto it = map.find(at);
    if (it == map.end()) break;
    const ExprP& parent = it->second.node->exprInfo.parentExpr;
    // The parent is tested before stepping to it, so the climb stops on the sheet's child and
    // never returns the sheet.
    if (!parent || parent->type == ExprType::Sheet) break;
    at = parent;
  }
  return at;
}

clickOp at(int kind, const NodeP& node, const NodeMap& map) {
  const auto it = node && node->exprInfo.expr ? map.find(node->exprInfo.expr) : map.end();
  // A null node, one without an expression and one whose expression is not in the map all give
  // kind none.
  if (it == map.end()) return {};
  return {kind, {node, it->second.x, it->second.y}};
}

}  // namespace

clickHover initClickOp(const qt::Pkg& pkg,
                       const std::function<qt::State<clickOp>(const qt::State<bool>&)>& build) {
  // The flag is made before the hover state because build derives the latter from it.
  const qt::State<bool> suspended = qt::UseState<bool>(false, {}, pkg);
  const qt::State<clickOp> hover = build(suspended);
  clickHover h;
  h.hover = hover;
  h.clear = [hover] { hover.Set({}); };
  h.suspend = [suspended, hover](const qt::Pkg& scope) {
    // Checked before the flag is raised: on a disposed scope no clean-up would lower it again.
    qt::requireLive(scope);
    suspended.Set(true);
    scope.push([suspended, hover] {
      // Both values are stored before the one notification, so no dependent sees the suspension
      // lifted with the old hover operation still in place.
      suspended.storeValue(false);
      hover.storeValue({});
      const qt::NodeRef nodes[] = {suspended.node(), hover.node()};
      qt::notifyNewValue(nodes);
    });
  };
  return h;
}

std::optional<clickOp> clickCandidate(const NodeP& node, double left, double top, EditorType type,
                                      const ExprP& root, const NodeMap& map) {
  if (type & kEditorWorksheet) {
    if (std::any_cast<LinkRef>(&node->contentI))
      return clickOp{kClickMessageLink, {node, left, top}};
    if (node->respInfo) {
      // A numeric result with an exception is no operation. It falls through, and the exact test
      // below fails too, since the data holds a Numeric and not an expression.
      if (const ng::Numeric* n = numericOf(*node->respInfo); n && !n->Exception.Any()) {
        return clickOp{kClickNumericResult, {node, left, top}};
      }
      if (exprOf(*node->respInfo)) return clickOp{kClickExactResult, {node, left, top}};
    }
  }
  if (!(type & kEditorReadOnly)) {
    const nodeExprInfo& info = node->exprInfo;
    if (info.expr && info.expr->type == ExprType::Quantity &&
        ownContent(info.expr, info.parentExpr, root, map)) {
      return clickOp{kClickQuantity, {node, left, top}};
    }
  }
  return std::nullopt;
}

clickOp mapHoverNode(double x, double y, const NodeP& root, const clickCandidateTest& test) {
  const std::vector<NodeP> top{root};
  const std::vector<NodeP>* level = &top;
  double ox = 0, oy = 0;
  for (;;) {
    const Node* found = nullptr;
    double left = 0, upper = 0;
    for (const NodeP& n : *level) {
      if (!n) continue;
      const double l = ox + n->left, t = oy + n->top;
      if (x >= l && x <= l + n->width && y >= t && y <= t + n->height) {
        // Tested before going deeper, so an outer candidate hides those inside it. Positions add
        // up on the way down: a child at left 5 in a node at left 10 is tested at 15.
        if (std::optional<clickOp> op = test(n, l, t)) return *op;
        found = n.get();
        left = l;
        upper = t;
        // The first sibling holding the point is final. If nothing inside it matches, later
        // siblings that overlap it are not tried.
        break;
      }
    }
    if (!found) return {};
    level = &found->children;
    ox = left;
    oy = upper;
  }
}

clickOp getClickOp(double x, double y, EditorType type, const ExprP& root, const NodeP& rootNode,
                   const Scroll& scroll, const Pad& pad, const NodeMap& map) {
  if (!(type & kEditorWorksheet) && (type & kEditorReadOnly)) return {};
  if (!rootNode) return {};
  // Takes off the padding and adds the scroll offset: x = 50 with a left pad of 8 and a scroll of
  // 20 gives 62.
  const double cx = x - (pad.left - scroll.x), cy = y - (pad.top - scroll.y);
  return mapHoverNode(cx, cy, rootNode, [&](const NodeP& n, double l, double t) {
    return clickCandidate(n, l, t, type, root, map);
  });
}

clickOp synthesizeClickOp(int kind, EditorType type, const Cursors& cursors, const NodeMap& map,
                          const RespNodesMap& answers) {
  if (!(type & kEditorWorksheet) && (type & kEditorReadOnly)) return {};
  const ExprP& expr = cursors.pos.expr;
  clickOp op;
  if ((type & kEditorWorksheet) && (kind == kClickNumericResult || kind == kClickExactResult)) {
    if (const respNodes* r = answers.Lookup(lineOf(expr, map))) {
      if (kind == kClickNumericResult && r->numNode && r->numNode->respInfo &&
          numericOf(*r->numNode->respInfo)) {
        op = at(kind, r->numNode, map);
      } else if (kind == kClickExactResult && r->symNode && r->symNode->respInfo &&
                 exprOf(*r->symNode->respInfo)) {
        op = at(kind, r->symNode, map);
      }
    }
  } else if (kind == kClickQuantity && !(type & kEditorReadOnly) && expr &&
             expr->type == ExprType::Quantity) {
    if (const auto it = map.find(expr); it != map.end()) op = {kind, it->second};
  }
  // An operation with a kind must carry a node, so a map entry without one is a programming error.
  if (op.kind != kClickNone && !op.node.node) util::Panic("");
  return op;
}

clickOp synthesizeLinkClickOp(int index, const ExprP& root, const Cursors& cursors,
                              const NodeMap& map, const RespNodesMap& answers) {
  ExprP key = cursors.pos.expr;
  for (;;) {
    const auto it = key ? map.find(key) : map.end();
    // A null key, a key missing from the map and one without a parent all end the climb, and the
    // answers are then looked up under the root.
    const ExprP parent = it == map.end() ? nullptr : it->second.node->exprInfo.parentExpr;
    if (!parent) {
      key = root;
      break;
    }
    if (parent->type == ExprType::Sheet) {
      if (parent != root) util::Panic("");
      break;
    }
    key = parent;
  }
  const respNodes* r = key ? answers.Lookup(key) : nullptr;
  // With two links, only index 0 and 1 pass; a line without answers gives no operation either.
  if (!r || index < 0 || index >= static_cast<int>(r->refList.size())) return {};
  NodeP node = EmptyN();
  node->contentI = r->refList[index];
  return {kClickMessageLink, {node, 0, 0}};
}

}  // namespace ui
