#pragma once
// The laid-out geometry of an editor tree, and path-copying edits through
// it. Editor nodes have no parent links (they are shared and immutable); the
// display tree knows them instead: every display node made from an editor
// node carries (node, parent, index). After each layout the editor walks the
// display tree once and records, for every editor node drawn, its display
// node and absolute position: the NodeMap, which the cursors, selection and
// hit tests read and editExpr climbs to copy the path to the root.

#include <unordered_map>

#include "ui/expr/expr.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

struct NodeGeometry {
  NodeP node;
  double x = 0;  // absolute top-left corner
  double y = 0;

  double lx() const { return x; }
  double rx() const { return x + node->width; }
  double cx() const { return x + 0.5 * node->width; }
  // For vertical cursor motion: the left edge of a worksheet line, else the
  // centre.
  double Cx() const;
  double cy() const { return y + node->baseline; }  // baseline
  double hy() const { return y + node->height; }    // bottom edge
  // The x of a cursor at the right edge, or else the left edge.
  double ex(bool right) const { return right ? rx() : lx(); }
};

// By editor-node identity; it holds its keys. Describes one laid-out tree and
// is rebuilt, never patched, after every layout.
using NodeMap = std::unordered_map<ExprP, NodeGeometry>;

// Adds the entries of the subtree whose parent's absolute position is (x, y);
// where several display nodes show one editor node, the last in pre-order
// stays.
void genNodeMap(const NodeP& node, double x, double y, NodeMap& map);
NodeMap GenNodeMap(const NodeP& root);

// Drops the data entries of lines that are not drawn.
void shrinkDataMap(const NodeMap& map, DataMap& data);

// The new root of the tree in which old is replaced by neu: one new node
// per ancestor of old, everything off the path shared; old's data entry
// moves to neu, each ancestor's to its copy. old and its ancestors must be in
// the map (drawn in its layout), else a programming error.
ExprP editExpr(const ExprP& old, const ExprP& neu, const NodeMap& map, DataMap& data);

}  // namespace ui
