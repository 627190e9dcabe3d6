#pragma once
// Editor trees to display nodes: which builder shows each kind, where
// brackets go and which (parentheses, then square brackets, then braces, the
// nesting restarting under fraction bars, radicals, lists, matrices and
// script slots), which factors of a product are separated by a centred dot or
// a thin space, when a derivative is drawn compactly, and the exprInfo that
// links every display node back to the editor node it shows (cursors, hit
// tests and the node map rest on it).
//
// The worksheet converts its root with its LineCache, so that a line whose
// node is unchanged keeps its display node and thereby its layout: editing
// one line converts and lays out that line only.

#include <unordered_map>

#include "ui/expr/expr.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// Display nodes by editor node identity. Keys are the root of the last
// conversion and the lines of the last worksheet converted, never a sheet;
// each key holds its node, so a freed line whose address is reused for a new
// node never hits.
using LineCache = std::unordered_map<ExprP, NodeP>;

// Converts the tree (absent: an empty node). With a cache, the root or each
// line of a sheet found there is reused as it stands (only its exprInfo is
// rewritten) and the cache is replaced by the nodes used this time: entries
// not used are dropped. Without one the whole tree is converted.
NodeP ExprToNode2(const ExprP& e, LineCache* cache);
NodeP ExprToNode(const ExprP& e);

// Whether a derivative is drawn as one fraction df/dx: it has no order, its
// parent is not a derivative with the same operator, and its operand is a
// symbol or a symbol with a subscript only. A node other than a derivative is
// a programming error.
bool isCompactDiff(const Expr& d, const Expr* parent);

}  // namespace ui
