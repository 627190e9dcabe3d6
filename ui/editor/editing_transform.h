#pragma once
// The operator keys: "+", ",", "-", "/", the backslash, "=", "_", "^", the
// vertical bar and "*" typed twice or three times. None inserts a
// character: each wraps the node at the cursor (or the selection) in a new
// structure with a blank and puts the cursor on that blank, so typing goes
// on where the new operand belongs. Same contract as editing_delete.h.

#include <functional>
#include <optional>
#include <string>

#include "ui/expr/cursor.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// A node transformation at the cursor: the replacement of x, for a cursor
// at that edge of x (a selection counts as the right edge), and the node
// that then receives the cursor.
struct mapped {
  ExprP node;
  ExprP extra;
};
using exprMapFn = std::function<mapped(const ExprP& x, cursorType edge)>;

// Replaces the node at the cursor, the selected node or the selected range
// (as a new node of its parent's kind) by f's result; with a required edge
// a cursor at the other edge of a non-blank node changes nothing. Null when
// nothing changed, else f's extra node. Nothing applies on a sheet root
// itself, the whole sheet or several of its lines.
ExprP exprMap2(const exprMapFn& f, std::optional<cursorType> requiredEdge, ExprP& root,
               Cursors& c, DataMap& data, const NodeMap& map);
// The same for a transformation without an extra node; whether it changed.
bool exprMap1(const std::function<ExprP(const ExprP& x, cursorType edge)>& f,
              std::optional<cursorType> requiredEdge, ExprP& root, Cursors& c, DataMap& data,
              const NodeMap& map);

// Adds the item to a sum, product or list at the cursor: beside the node in
// a parent of the kind, else the node and the item in a new node of the
// kind; a selected range becomes a partial node beside the item.
bool exprAddItem(ExprType kind, const ExprP& item, ExprP& root, Cursors& c, DataMap& data,
                 const NodeMap& map);

// When the node is an operand of a named function: the function's slots
// (-1 where it has none).
struct parentFunction {
  bool found = false;
  std::string name;
  int subscriptSlot = -1;
  int superscriptSlot = -1;
  int argumentSlot = -1;
  ExprP function;
  int childIndex = -1;
};
parentFunction matchParentFunction(const ExprP& node, const NodeMap& map);

bool comma(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
bool plus(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
// Needs a cursor without selection on a non-blank node (else "").
bool minus(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
// by: the "/" key (the operand on top at its right edge); false: the
// backslash, the other way round.
bool divide(bool by, ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
// Only "=" (else "").
bool relation(const std::string& text, ExprP& root, Cursors& c, DataMap& data,
              const NodeMap& map);
bool subscript(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
bool superscript(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
bool subst(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map);
// name "dot" or "cross" (else ""); alt swaps the operands.
bool binProd(const std::string& name, bool alt, ExprP& root, Cursors& c, DataMap& data,
             const NodeMap& map);

}  // namespace ui
