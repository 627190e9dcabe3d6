/*
 * Deletes at the cursor or over a selection and works out where the cursor lands.
 * deleteCursorsRange sends a selection to deleteSelection; without one it either steps over the
 * node or hands it to exprDeleteAt. The two routines ending in 1 choose the edit by the kind of
 * the parent, and their callers then take the cursor's edge from the old layout. An empty
 * placedEdit is returned before editExpr is called, so a refusal leaves root, cursors and data map
 * as they were.
 */
#include "ui/editor/editing_delete.h"

#include "ui/editor/cursor_move.h"
#include "ui/editor/node_place.h"
#include "ui/editor/selection.h"
#include "ui/editor/tree_splice.h"
#include "util/panic.h"

namespace ui {

namespace {

// The edge set here is provisional; exprDeleteAt and exprDeleteSelection overwrite it.
placedEdit replaced(const ExprP& old, const ExprP& neu, const ExprP& placed, DataMap& data,
                    const NodeMap& map) {
  return placedEdit{editExpr(old, neu, map, data), false, placed};
}

// The fresh blank is not in map, so the callers' geometry lookup finds nothing for it and the edge
// they chose stands.
placedEdit blanked(const ExprP& old, DataMap& data, const NodeMap& map) {
  const ExprP blank = ExprBlank();
  return replaced(old, blank, blank, data, map);
}

// Whether n's outer edge (left for Backspace, right for Delete) lies at
// the parent's edge on that side.
bool sharesOuterEdge(const ExprP& n, const ExprP& p, bool backward, const NodeMap& map) {
  const NodeGeometry& g = geometryOf(map, n);
  const NodeGeometry& pg = geometryOf(map, p);
  return backward ? g.lx() == pg.lx() : g.rx() == pg.rx();
}

// Removes children first..last of the list-like parent p; the cursor goes
// to the neighbour in the deletion direction (the other one at an end of
// the list), which also replaces p when fewer than two children would stay.
placedEdit removeRange(const ExprP& p, int first, int last, bool backward, DataMap& data,
                       const NodeMap& map) {
  const int n = static_cast<int>(p->children.size());
  if (n < 2 || last - first + 1 >= n) util::Panic("");
  int neighbour;
  if (backward) {
    // With three children and Backspace on index 1, the neighbour is 0 and a list of two stays;
    // with two children and index 0 it is 1, which then replaces p.
    neighbour = first > 0 ? first - 1 : last + 1;
  } else {
    neighbour = last < n - 1 ? last + 1 : first - 1;
  }
  const ExprP& kept = p->children[static_cast<std::size_t>(neighbour)];
  if (n - (last - first + 1) < 2) return replaced(p, kept, kept, data, map);
  return replaced(p, withRange(p, first, last, {}), kept, data, map);
}

// A blank in a slot of a fixed-arity parent: the slot goes away with it,
// or the structure around it does.
placedEdit deleteBlankSlot(const ExprP& n, const ExprP& p, int i, DataMap& data,
                           const NodeMap& map) {
  const auto& ch = p->children;
  switch (p->type) {
    case ExprType::Fraction:
    case ExprType::Equation:
    case ExprType::VectorProduct:
    case ExprType::Substitution: {
      const ExprP& other = ch[i == 1 ? 0 : 1];
      return replaced(p, other, other, data, map);
    }
    case ExprType::Scripts:
      if (i == 1 || i == 2) {
        const ExprP& base = ch[0];
        // Slots 1 and 2 are the scripts, so 3 - i is the other one. If that is already null, no
        // script would remain, so the base replaces the whole node.
        if (!ch[static_cast<std::size_t>(3 - i)]) return replaced(p, base, base, data, map);
        return replaced(p, withChild(p, i, nullptr), base, data, map);
      }
      break;
    case ExprType::Radical:
      if (i == 0) return replaced(p, withChild(p, 0, nullptr), ch[1], data, map);
      break;
    case ExprType::Function:
      if (static_cast<std::size_t>(i) + 1 < ch.size())
        return replaced(p, withChild(p, i, nullptr), ch.back(), data, map);
      break;
    case ExprType::Derivative:
      if (i == 1) return replaced(p, withChild(p, 1, nullptr), ch[2], data, map);
      break;
    default:
      break;
  }
  // A blank in a slot that cannot be dropped, such as a radicand, takes the place of the whole
  // structure.
  return replaced(p, n, n, data, map);
}

// The edge for the placed node after deleting between first and last:
// which side of the deleted range it lies on.
cursorType edgeBeside(const ExprP& placed, const NodeGeometry& first, const NodeGeometry& last,
                      bool rightAnyway, const NodeMap& map) {
  // In a product a b c, Backspace on b places a, which lies left of b, so the cursor takes a's
  // right edge; Delete places c and takes its left edge. If placed lies on neither side, as when
  // it is the deleted node itself, rightAnyway decides.
  const NodeGeometry& g = geometryOf(map, placed);
  if (g.lx() >= last.rx()) return false;
  return rightAnyway || first.lx() >= g.rx();
}

}  // namespace

placedEdit exprDeleteAt1(cursorType edge, const ExprP& n, bool backward, const ExprP& root,
                         DataMap& data, const NodeMap& map) {
  (void)root;
  const exprPlace at = placeOf(map, n);
  const ExprP& p = at.parent;
  if (!p) {
    if (isBlank(n)) return {};
    return blanked(n, data, map);
  }
  const cursorType outer = !backward;
  if (listKind(p->type)) {
    if (p->children.size() < 2) util::Panic("");
    // A factor is removed at once, while a term first becomes a blank and goes with the next
    // press: Backspace after b turns a + b into a + blank, then into a.
    if (p->type != ExprType::Product && !isBlank(n)) {
      const bool nested = n->type == p->type &&
                          (n->type == ExprType::Sum || n->type == ExprType::List);
      // At the outer edge of a sum inside a sum, or a list inside a list, the inner children are
      // spliced into the parent: a + (b + c) becomes a + b + c, and for Backspace the cursor goes
      // to b.
      if (edge == outer && nested) {
        const ExprP& placed = edge ? n->children.back() : n->children.front();
        return replaced(p, withRange(p, at.index, at.index, n->children), placed, data, map);
      }
      return blanked(n, data, map);
    }
    return removeRange(p, at.index, at.index, backward, data, map);
  }
  if (p->type == ExprType::Matrix) {
    // A matrix keeps its number of cells, so a cell can be emptied but not removed.
    if (isBlank(n)) return {};
    return blanked(n, data, map);
  }
  if (isBlank(n)) return deleteBlankSlot(n, p, at.index, data, map);
  if (edge != outer) return blanked(n, data, map);
  // At the outer edge the structure around the node goes, unless the node
  // reaches the structure's edge there (then nothing lies between them).
  if (p->type == ExprType::Fraction || !sharesOuterEdge(n, p, backward, map))
    return replaced(p, n, n, data, map);
  return {};
}

placedEdit exprDeleteAt(cursorType edge, const ExprP& n, bool backward, const ExprP& root,
                        DataMap& data, const NodeMap& map) {
  // Both edges of a blank count as the inner one, so it makes no difference on which side of the
  // blank the cursor stood.
  if (isBlank(n)) edge = backward;
  placedEdit r = exprDeleteAt1(edge, n, backward, root, data, map);
  if (!r) return r;
  r.edge = edge;
  if (findGeometry(map, r.placed)) {
    const NodeGeometry& g = geometryOf(map, n);
    r.edge = edgeBeside(r.placed, g, g, edge, map);
  }
  return r;
}

placedEdit exprDeleteSelection1(const ExprP& parent, const std::vector<int>& indexes,
                                const ExprP& selected, bool backward, const ExprP& root,
                                DataMap& data, const NodeMap& map) {
  (void)selected;
  if (indexes.empty()) return {};
  if (!parent) {
    if (isBlank(root)) return {};
    return blanked(root, data, map);
  }
  const auto child = [&](int i) { return parent->children[static_cast<std::size_t>(i)]; };
  if (parent->type == ExprType::Matrix) {
    std::vector<ExprP> cells = parent->children;
    ExprP first;
    bool changed = false;
    for (int i : indexes) {
      changed = changed || !isBlank(child(i));
      // Each cell gets a blank of its own, because placeOf gives a node one parent and index, and
      // a shared blank would stand in several places.
      cells[static_cast<std::size_t>(i)] = ExprBlank();
      if (!first) first = cells[static_cast<std::size_t>(i)];
    }
    if (!changed) return {};
    return replaced(parent, ExprMatrix(parent->rowSize, std::move(cells)), first, data, map);
  }
  if (listKind(parent->type)) {
    if (indexes.size() >= parent->children.size()) util::Panic("");
    const int first = indexes.front(), last = indexes.back();
    // Factors and a lone blank leave the list; any other range shrinks to one blank, so deleting
    // items 1 and 2 of a sum of four leaves three items.
    if (parent->type == ExprType::Product || (indexes.size() == 1 && isBlank(child(first))))
      return removeRange(parent, first, last, backward, data, map);
    const ExprP blank = ExprBlank();
    return replaced(parent, withRange(parent, first, last, {blank}), blank, data, map);
  }
  if (indexes.size() > 1) util::Panic("");
  return blanked(child(indexes.front()), data, map);
}

placedEdit exprDeleteSelection(const ExprP& parent, const std::vector<int>& indexes,
                               const ExprP& selected, bool backward, const ExprP& root,
                               DataMap& data, const NodeMap& map) {
  if (indexes.size() == 1) {
    const ExprP n = parent ? parent->children[static_cast<std::size_t>(indexes.front())] : root;
    // Passing backward as the edge names the inner edge in both directions, so a selected node
    // that is not blank is blanked or removed and the structure around it is not unwrapped.
    return exprDeleteAt(backward, n, backward, root, data, map);
  }
  placedEdit r = exprDeleteSelection1(parent, indexes, selected, backward, root, data, map);
  if (!r) return r;
  r.edge = backward;
  if (findGeometry(map, r.placed)) {
    const auto& ch = parent->children;
    r.edge = edgeBeside(r.placed, geometryOf(map, ch[static_cast<std::size_t>(indexes.front())]),
                        geometryOf(map, ch[static_cast<std::size_t>(indexes.back())]), backward,
                        map);
  }
  return r;
}

bool deleteSelection(ExprP& root, Cursors& c, bool backward, DataMap& data, const NodeMap& map) {
  const Selection& s = c.selection;
  const placedEdit r = exprDeleteSelection(s.parent, s.indexes, s.selected, backward, root, data, map);
  if (!r) return false;
  root = r.root;
  c = CollapsedCursors(Cursor{r.edge, r.placed});
  return true;
}

int deleteCursorsRange(ExprP& root, Cursors& c, bool backward, DataMap& data, const NodeMap& map) {
  if (hasSelection(c)) return deleteSelection(root, c, backward, data, map) ? kDeleteEdited
                                                                            : kDeleteNothing;
  const ExprP n = c.pos.expr;
  const ExprP p = parentOf(map, n);
  if (!isBlank(n) && p && c.pos.type == !backward) {
    const bool nested = n->type == p->type && (n->type == ExprType::Sum || n->type == ExprType::List);
    // In a variadic parent the cursor steps over the node, except over a nested sum or list, which
    // exprDeleteAt splices. In a fixed structure it steps if the node reaches the structure's
    // edge. A fraction is left out, so Backspace before the denominator leaves just the
    // denominator.
    const bool step = variadic(p->type) ? !nested
                                        : p->type != ExprType::Fraction &&
                                              sharesOuterEdge(n, p, backward, map);
    if (step) {
      // The move is tried on a copy, because c has to stay as it was when the cursor cannot go
      // further.
      Cursors moved = c;
      if (!moveCursors(moved, backward ? kMoveLeft : kMoveRight, false, false, map))
        return kDeleteNothing;
      moved.selection = deriveSelection(moved.pos, moved.anchor, map);
      c = moved;
      return kDeleteMovedOnly;
    }
  }
  const placedEdit r = exprDeleteAt(c.pos.type, n, backward, root, data, map);
  if (!r) return kDeleteNothing;
  root = r.root;
  c = CollapsedCursors(Cursor{r.edge, r.placed});
  return kDeleteEdited;
}

}  // namespace ui
