#pragma once
// Painting a laid-out display tree, with the editor's marks: the two
// cursors as thin carets, the expression under the cursor, the selection,
// the highlighted expressions and the node of a pending mouse press.
// Colours come from the style's colour palette by key, fonts and the
// stretchable shapes from its font palette. Every painter setting is made in
// a scope released before the call returns: the painter ends as it began.
// GUI thread only, inside a paint handler.

#include "qt/painter.h"
#include "ui/expr/cursor.h"
#include "ui/typeset/highlight.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// Each absent for every caller but the editor and the fields being edited.
struct EditorMarks {
  const Cursors* cursors = nullptr;
  const HighlightMap* highlights = nullptr;
  const Node* pendingClick = nullptr;
};

// (x, y) is the position of the node's parent's top-left corner (for a
// root: where its top-left corner goes); the painted area is (0, 0, clip
// width, clip height), and subtrees entirely outside it are skipped.
void Render(const Node& node, double x, double y, const EditorMarks* marks, const Style& style,
            qt::Painter painter, double clipWidth, double clipHeight);

// Whether the subscript of a symbol is drawn upright: its base and name are
// a two-part symbol of an enabled physical constant.
bool ForceSubscriptUpright(const Style& style, const subscriptInfo& info);

}  // namespace ui
