/*
 * Rewrites the expression tree for the operator keys and leaves the cursor where the new operand
 * is to be typed. Keys that build a new structure hand a small function to exprMap2, which picks
 * the target (a selected node, a selected range or the node at the cursor), splices in the result
 * and returns the blank to go to. Sums and lists use exprAddItem instead, so that a new term joins
 * an existing parent rather than nesting. The node map must describe the root as it was before the
 * edit, and a refused key leaves root and cursors as they were.
 */
#include "ui/editor/editing_transform.h"

#include "ui/editor/node_place.h"
#include "ui/editor/selection.h"
#include "ui/editor/tree_splice.h"
#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_operators.h"
#include "util/panic.h"

namespace ui {

namespace {

// On a worksheet the structure keys act within one line.
bool refusedOnSheet(const ExprP& root, const Cursors& c) {
  if (root->type != ExprType::Sheet) return false;
  const Selection& s = c.selection;
  // A cursor inside a line passes; without a selection only one on the sheet node itself is
  // refused.
  if (!hasSelection(c)) return c.pos.expr == root;
  // One selected line may still be transformed: indexes {2} pass, while {2, 3} would fuse two
  // lines into one node.
  return allSelected(c) || (s.parent == root && s.indexes.size() >= 2);
}

// Reads only the first and last index, so the indexes must be ascending and without gaps: {1, 2}
// in a + b + c + d gives b + c. The selection must have a parent.
ExprP rangeNode(const Selection& s) {
  const auto& ch = s.parent->children;
  return nodeOf(s.parent->type, std::vector<ExprP>(ch.begin() + s.indexes.front(),
                                                   ch.begin() + s.indexes.back() + 1));
}

// A null parent means that the root itself is selected, since the root is no node's child.
ExprP selectedChild(const ExprP& root, const Selection& s) {
  return s.parent ? s.parent->children[static_cast<std::size_t>(s.indexes.front())] : root;
}

// Drops any selection and puts the cursor at the right edge of e, which must already be part of
// the new root.
void cursorAfter(Cursors& c, const ExprP& e) {
  c = CollapsedCursors(Cursor{true, e});
}

// The node in two orders: x first at the right edge, the blank first at
// the left edge.
ExprP pairWithBlank(ExprType type, std::string content, const ExprP& x, const ExprP& blank,
                    bool xFirst) {
  return makeExpr(type, std::move(content), 0, xFirst ? std::vector<ExprP>{x, blank}
                                                      : std::vector<ExprP>{blank, x});
}

// Gives an existing parent its missing operand instead of wrapping a node. The slot must lie
// within the parent's children, which callers establish with absent.
bool fillSlot(const ExprP& parent, int slot, ExprP& root, Cursors& c, DataMap& data,
              const NodeMap& map) {
  const ExprP blank = ExprBlank();
  root = editExpr(parent, withChild(parent, slot, blank), map, data);
  cursorAfter(c, blank);
  return true;
}

// Slot -1 yields false, so the slots from matchParentFunction can be passed without a check. A
// null child is an operand left out; a child that is a blank counts as present.
bool absent(const ExprP& p, int slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < p->children.size() &&
         !p->children[static_cast<std::size_t>(slot)];
}

}  // namespace

// Leaves c alone even on success, so the caller has to place the cursor in the new tree, normally
// on the returned node. A selection takes precedence over c.pos and skips the edge check.
ExprP exprMap2(const exprMapFn& f, std::optional<cursorType> requiredEdge, ExprP& root,
               Cursors& c, DataMap& data, const NodeMap& map) {
  if (refusedOnSheet(root, c)) return nullptr;
  const Selection& s = c.selection;
  if (s.indexes.size() == 1) {
    const ExprP x = selectedChild(root, s);
    const mapped m = f(x, true);
    root = editExpr(x, m.node, map, data);
    return m.extra;
  }
  if (s.indexes.size() > 1) {
    // A run of children can shrink to one node only in a list-like parent; elsewhere a child's
    // position fixes its role, as in a fraction.
    if (!listKind(s.parent->type)) return nullptr;
    const mapped m = f(rangeNode(s), true);
    // With {1, 2} selected in a + b + c, the "/" key gives a + (b + c)/blank: two children are
    // replaced by one.
    root = editExpr(s.parent, withRange(s.parent, s.indexes.front(), s.indexes.back(), {m.node}),
                    map, data);
    return m.extra;
  }
  const ExprP x = c.pos.expr;
  // A blank is accepted at either edge, having no content to stand before or after; f still
  // receives the actual edge.
  if (requiredEdge && c.pos.type != *requiredEdge && !isBlank(x)) return nullptr;
  const mapped m = f(x, c.pos.type);
  root = editExpr(x, m.node, map, data);
  return m.extra;
}

bool exprMap1(const std::function<ExprP(const ExprP& x, cursorType edge)>& f,
              std::optional<cursorType> requiredEdge, ExprP& root, Cursors& c, DataMap& data,
              const NodeMap& map) {
  // The extra node is null whether or not f ran, so exprMap2's result cannot tell success here;
  // the comparison of root pointers below does.
  const exprMapFn g = [&](const ExprP& x, cursorType edge) { return mapped{f(x, edge), nullptr}; };
  const ExprP before = root;
  exprMap2(g, requiredEdge, root, c, data, map);
  return root != before;
}

bool exprAddItem(ExprType kind, const ExprP& item, ExprP& root, Cursors& c, DataMap& data,
                 const NodeMap& map) {
  if (kind != ExprType::Sum && kind != ExprType::Product && kind != ExprType::List)
    util::Panic("");
  if (refusedOnSheet(root, c)) return false;
  const Selection& s = c.selection;
  // X and the item take X's place in a parent of the kind (a new term is a
  // sibling), or form a new node of the kind.
  const auto add = [&](const ExprP& x, const ExprP& p, int index, std::vector<ExprP> items) {
    // p is null when x is the root; then the new node of the kind replaces x itself.
    if (isKind(p, kind)) {
      root = editExpr(p, withRange(p, index, index, items), map, data);
    } else {
      root = editExpr(x, nodeOf(kind, std::move(items)), map, data);
    }
  };
  if (s.indexes.size() == 1) {
    const ExprP x = selectedChild(root, s);
    // If x is of the kind and its parent is not, its children are taken over: adding to a selected
    // a + b gives one sum of three terms, not a sum inside a sum. Under a parent of the same kind
    // x stays whole and the item becomes its sibling.
    std::vector<ExprP> items = x->type != kind || isKind(s.parent, kind)
                                   ? std::vector<ExprP>{x}
                                   : x->children;
    items.push_back(item);
    add(x, s.parent, s.indexes.front(), std::move(items));
    return true;
  }
  if (s.indexes.size() > 1) {
    if (!listKind(s.parent->type)) return false;
    // The range is grouped first and the group paired with the item: a comma on {0, 1} in a + b +
    // c makes a list of a + b and the blank, which then stands beside c.
    const ExprP z = nodeOf(kind, {rangeNode(s), item});
    root = editExpr(s.parent, withRange(s.parent, s.indexes.front(), s.indexes.back(), {z}), map,
                    data);
    return true;
  }
  const ExprP x = c.pos.expr;
  const exprPlace at = placeOf(map, x);
  const bool right = c.pos.type;
  std::vector<ExprP> items = x->type != kind || isKind(at.parent, kind) ? std::vector<ExprP>{x}
                                                                        : x->children;
  // The edge decides the side: at the left edge of b in a + b the items are {blank, b}; they
  // replace index 1 and give a + blank + b.
  items.insert(right ? items.end() : items.begin(), item);
  add(x, at.parent, at.index, std::move(items));
  return true;
}

parentFunction matchParentFunction(const ExprP& node, const NodeMap& map) {
  const exprPlace at = placeOf(map, node);
  const ExprP& f = at.parent;
  if (!isKind(f, ExprType::Function) || f->content.empty()) return {};
  parentFunction m;
  m.found = true;
  m.name = f->content;
  m.function = f;
  m.childIndex = at.index;
  // The argument is the last child, after any script slots: with three children it is slot 2.
  m.argumentSlot = static_cast<int>(f->children.size()) - 1;
  const auto builtin = builtinFunctions().find(f->content);
  // A name outside the table gets both script slots, like a builtin that takes both. A builtin
  // with only one of them has it at slot 0, whichever it is.
  if (builtin == builtinFunctions().end()) {
    m.subscriptSlot = 0;
    m.superscriptSlot = 1;
  } else if (builtin->second.sub && builtin->second.super) {
    m.subscriptSlot = 0;
    m.superscriptSlot = 1;
  } else if (builtin->second.sub) {
    m.subscriptSlot = 0;
  } else if (builtin->second.super) {
    m.superscriptSlot = 0;
  }
  return m;
}

bool comma(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  // Made here rather than in exprAddItem, because the cursor needs this very node afterwards.
  const ExprP blank = ExprBlank();
  if (!exprAddItem(ExprType::List, blank, root, c, data, map)) return false;
  cursorAfter(c, blank);
  return true;
}

bool plus(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  const ExprP blank = ExprBlank();
  if (!exprAddItem(ExprType::Sum, blank, root, c, data, map)) return false;
  cursorAfter(c, blank);
  return true;
}

bool minus(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  const ExprP x = c.pos.expr;
  // Callers must rule these cases out beforehand; they count as programming errors, not as a
  // refused key.
  if (hasSelection(c) || !x || isBlank(x)) util::Panic("");
  // At the left edge x itself is negated and no blank is needed: the cursor stays before x, now
  // inside the negation.
  if (!c.pos.type) {
    root = editExpr(x, Expr1(ExprType::Negation, x), map, data);
    c = CollapsedCursors(Cursor{false, x});
    return true;
  }
  const ExprP blank = ExprBlank();
  // Subtraction is stored as a sum with a negated term: after a, the result is a sum of a and a
  // negated blank, and the cursor goes to the blank inside.
  if (!exprAddItem(ExprType::Sum, Expr1(ExprType::Negation, blank), root, c, data, map))
    return false;
  cursorAfter(c, blank);
  return true;
}

bool divide(bool by, ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  const exprMapFn f = [by](const ExprP& x, cursorType edge) {
    const ExprP blank = ExprBlank();
    // With "/" after x this gives x/blank, before x blank/x; by = false reverses both.
    return mapped{pairWithBlank(ExprType::Fraction, {}, x, blank, edge == by), blank};
  };
  const ExprP blank = exprMap2(f, std::nullopt, root, c, data, map);
  if (!blank) return false;
  cursorAfter(c, blank);
  return true;
}

bool relation(const std::string& text, ExprP& root, Cursors& c, DataMap& data,
              const NodeMap& map) {
  if (text != "=") util::Panic("");
  // Capturing text by reference is fine because exprMap2 calls f before it returns.
  const exprMapFn f = [&](const ExprP& x, cursorType edge) {
    const ExprP blank = ExprBlank();
    return mapped{pairWithBlank(ExprType::Equation, text, x, blank, edge), blank};
  };
  const ExprP blank = exprMap2(f, std::nullopt, root, c, data, map);
  if (!blank) return false;
  cursorAfter(c, blank);
  return true;
}

bool subst(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  const exprMapFn f = [](const ExprP& x, cursorType) {
    const ExprP blank = ExprBlank();
    // The blank becomes the first child although the cursor stood after x.
    return mapped{Expr2(ExprType::Substitution, blank, x), blank};
  };
  const ExprP blank = exprMap2(f, true, root, c, data, map);
  if (!blank) return false;
  cursorAfter(c, blank);
  return true;
}

bool binProd(const std::string& name, bool alt, ExprP& root, Cursors& c, DataMap& data,
             const NodeMap& map) {
  const auto it = operatorTable().find(name);
  // The name must stand for a binary vector product in the table, which also supplies the node's
  // content.
  if (it == operatorTable().end() || it->second.exprType != ExprType::VectorProduct ||
      it->second.arity != 2)
    util::Panic("");
  const std::string content = it->second.exprContent;
  const exprMapFn f = [&](const ExprP& x, cursorType edge) {
    const ExprP blank = ExprBlank();
    // At the right edge x comes first unless alt is set; at the left edge the blank comes first
    // unless alt is set.
    return mapped{pairWithBlank(ExprType::VectorProduct, content, x, blank, edge != alt), blank};
  };
  const ExprP blank = exprMap2(f, std::nullopt, root, c, data, map);
  if (!blank) return false;
  cursorAfter(c, blank);
  return true;
}

bool subscript(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  // Before a function's argument the key fills the function's own missing subscript. This has to
  // precede exprMap2, which refuses the left edge of a non-blank node.
  if (!hasSelection(c) && !c.pos.type) {
    const parentFunction m = matchParentFunction(c.pos.expr, map);
    if (m.found && m.childIndex == m.argumentSlot && absent(m.function, m.subscriptSlot))
      return fillSlot(m.function, m.subscriptSlot, root, c, data, map);
  }
  const exprMapFn f = [](const ExprP& x, cursorType) {
    const ExprP blank = ExprBlank();
    return mapped{Expr3(ExprType::Scripts, x, blank, nullptr), blank};
  };
  const ExprP blank = exprMap2(f, true, root, c, data, map);
  if (!blank) return false;
  cursorAfter(c, blank);
  return true;
}

bool superscript(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  // These slots belong to the parent and are tried only at the left edge of its operand. If none
  // is free, a non-blank node is refused by exprMap2 below.
  if (!hasSelection(c) && !c.pos.type) {
    const ExprP n = c.pos.expr;
    const parentFunction m = matchParentFunction(n, map);
    if (m.found && m.childIndex == m.argumentSlot && absent(m.function, m.superscriptSlot))
      return fillSlot(m.function, m.superscriptSlot, root, c, data, map);
    const exprPlace at = placeOf(map, n);
    // A radical's index and a derivative's order sit before the operand.
    if (isKind(at.parent, ExprType::Radical) && at.index == 1 && absent(at.parent, 0))
      return fillSlot(at.parent, 0, root, c, data, map);
    if (isKind(at.parent, ExprType::Derivative) && at.index == 2 && absent(at.parent, 1))
      return fillSlot(at.parent, 1, root, c, data, map);
  }
  const exprMapFn f = [](const ExprP& x, cursorType) {
    const ExprP blank = ExprBlank();
    // A node with only a subscript is completed instead of wrapped: children {x, 1, null} become
    // {x, 1, blank}. If a superscript exists, the whole node becomes the base of a new one.
    if (x->type == ExprType::Scripts && !x->children[2])
      return mapped{withChild(x, 2, blank), blank};
    return mapped{Expr3(ExprType::Scripts, x, nullptr, blank), blank};
  };
  const ExprP blank = exprMap2(f, true, root, c, data, map);
  if (!blank) return false;
  cursorAfter(c, blank);
  return true;
}

}  // namespace ui
