/*
 * Adds blank lines and moves lines within the root sheet. newLine and moveLines change root and
 * cursors, and linesMovable tells beforehand which moves are possible. When whole lines are
 * selected, that range moves; otherwise lineOf climbs from the cursor's node to the line holding
 * it. Each successful change builds a new sheet over the existing line nodes and passes it to
 * editExpr in place of the old root.
 */
#include "ui/editor/editing_lines.h"

#include "ui/editor/node_place.h"
#include "ui/editor/selection.h"
#include "ui/editor/tree_splice.h"
#include "util/panic.h"

namespace ui {

namespace {

// The node on the path from n up that is a line of a sheet, and its index;
// that sheet must be the root (a sheet stands nowhere else).
exprPlace lineOf(const ExprP& n, const ExprP& root, const NodeMap& map, ExprP& line) {
  for (ExprP e = n; e; e = parentOf(map, e)) {
    const exprPlace at = placeOf(map, e);
    if (isKind(at.parent, ExprType::Sheet)) {
      if (at.parent != root) util::Panic("");
      line = e;
      return at;
    }
  }
  return {};
}

bool selectsLines(const ExprP& root, const Cursors& c) {
  return hasSelection(c) && c.selection.parent == root && root->type == ExprType::Sheet;
}

ExprP swapped(const ExprP& sheet, int a, int b) {
  std::vector<ExprP> lines = sheet->children;
  std::swap(lines[static_cast<std::size_t>(a)], lines[static_cast<std::size_t>(b)]);
  return makeExpr(ExprType::Sheet, sheet->content, 0, std::move(lines));
}

}  // namespace

int findLineIndex1(const ExprP& root, const Cursors& c, const NodeMap& map) {
  if (allSelected(c)) return -1;
  ExprP line;
  return lineOf(c.pos.expr, root, map, line).index;
}

bool newLine(bool below, ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  ExprP line;
  const exprPlace at = lineOf(c.pos.expr, root, map, line);
  const ExprP blank = ExprBlank();
  // Finding no line means either a single expression, which becomes the first or second line of a
  // new sheet, or a cursor on the sheet itself, which is refused.
  if (!at.parent) {
    if (root->type == ExprType::Sheet) return false;
    root = editExpr(root, below ? ExprN(ExprType::Sheet, root, blank) : ExprN(ExprType::Sheet, blank, root),
                    map, data);
  } else {
    // Index 2 with below gives i = 3 and the empty range 3..2, so the blank is inserted and no
    // line is replaced.
    const int i = below ? at.index + 1 : at.index;
    root = editExpr(root, withRange(root, i, i - 1, {blank}), map, data);
  }
  c = CollapsedCursors(Cursor{true, blank});
  return true;
}

bool moveLines(bool up, ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  if (selectsLines(root, c)) {
    const std::vector<int>& ix = c.selection.indexes;
    const int first = ix.front(), last = ix.back();
    const int n = static_cast<int>(root->children.size());
    if (up ? first <= 0 : last >= n - 1) return false;
    const auto& lines = root->children;
    // The line beside the range moves to its other side.
    const ExprP beside = up ? lines[static_cast<std::size_t>(first - 1)]
                            : lines[static_cast<std::size_t>(last + 1)];
    std::vector<ExprP> range(lines.begin() + first, lines.begin() + last + 1);
    if (up) {
      range.push_back(beside);
    } else {
      range.insert(range.begin(), beside);
    }
    const ExprP sheet = withRange(root, up ? first - 1 : first, up ? last : last + 1, range);
    root = editExpr(root, sheet, map, data);
    std::vector<int> moved = ix;
    for (int& i : moved) i += up ? -1 : 1;
    // selectsLines compares the selection's parent with the root, so the selection has to name the
    // new sheet for a further move to recognise it.
    c.selection = Selection{sheet, std::move(moved), nullptr};
    return true;
  }
  const int i = findLineIndex1(root, c, map);
  if (i < 0) return false;
  const int n = static_cast<int>(root->children.size());
  if (up ? i <= 0 : i >= n - 1) return false;
  root = editExpr(root, swapped(root, i, up ? i - 1 : i + 1), map, data);
  // The moved line keeps its nodes, so a selection inside it stays.
  if (!hasSelection(c)) c.anchor = c.pos;
  return true;
}

// The pair is up, then down, and its limits have to match those in moveLines.
std::pair<bool, bool> linesMovable(const ExprP& root, const Cursors& c, const NodeMap& map) {
  if (selectsLines(root, c)) {
    const int n = static_cast<int>(root->children.size());
    return {c.selection.indexes.front() > 0, c.selection.indexes.back() < n - 1};
  }
  const int i = findLineIndex1(root, c, map);
  if (i < 0) return {false, false};
  return {i > 0, i < static_cast<int>(root->children.size()) - 1};
}

}  // namespace ui
