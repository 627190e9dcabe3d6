#pragma once
// An active node under the mouse: a quantity, an exact or numeric result or
// a message link that a click acts on. Kind 0 is none; the drag snapshot
// records the one under the press, so that a drag begun on it places no
// cursor. Finding the one under a point, and making one from the cursor
// for the keyboard, are plain functions of the laid-out tree; running one
// is in click_op_run.h. GUI thread only.

#include <functional>
#include <optional>

#include "qt/pkg.h"
#include "qt/state.h"
#include "ui/editor/editor_actions.h"
#include "ui/editor/editor_worksheet.h"
#include "ui/editor/scroll.h"
#include "ui/expr/cursor.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/pad.h"

namespace ui {

inline constexpr int kClickNone = 0;
inline constexpr int kClickQuantity = 1;
inline constexpr int kClickExactResult = 2;
inline constexpr int kClickNumericResult = 3;
inline constexpr int kClickMessageLink = 4;

// The popups and controls that run operations in one editor
// (windows/click_popups.h).
struct clickRunner;

struct clickOp {
  int kind = kClickNone;
  // The node with its position in content coordinates.
  NodeGeometry node;
};

// The hover operation of an editor with its two controls: clear sets it to
// none; suspend(scope) sets the suspension flag until the scope is disposed,
// whose clean-up clears the flag and the hover operation in one
// transaction (a disposed scope panics "use of disposed pkg").
struct clickHover {
  qt::State<clickOp> hover;
  std::function<void()> clear;
  std::function<void(const qt::Pkg&)> suspend;
};

// build makes the hover State from the suspension flag State (initially
// false); both live in the scope.
clickHover initClickOp(const qt::Pkg& pkg,
                       const std::function<qt::State<clickOp>(const qt::State<bool>&)>& build);

// Whether the node, at absolute (left, top), is an operation: links and
// results in worksheets; quantities of the editor's own content (its root
// reached by climbing the node map) in editable editors.
std::optional<clickOp> clickCandidate(const NodeP& node, double left, double top, EditorType type,
                                      const ExprP& root, const NodeMap& map);

using clickCandidateTest = std::function<std::optional<clickOp>(const NodeP&, double, double)>;

// Down the tree through the first node of each level whose box holds the
// content point (bounds included); the outermost candidate on that path.
clickOp mapHoverNode(double x, double y, const NodeP& root, const clickCandidateTest& test);

// The operation under the widget point (x, y); read-only views that are not
// worksheets have none.
clickOp getClickOp(double x, double y, EditorType type, const ExprP& root, const NodeP& rootNode,
                   const Scroll& scroll, const Pad& pad, const NodeMap& map);

// The keyboard's form: kind 1 the quantity at the caret, 2 and 3 the exact
// and the numeric result of the caret's worksheet line; none where there
// is none.
clickOp synthesizeClickOp(int kind, EditorType type, const Cursors& cursors, const NodeMap& map,
                          const RespNodesMap& answers);

// Link number index of the result of the caret's line: kind 4 on a new node
// holding the link, at (0, 0). A caret inside a sheet that is not the root
// is a programming error.
clickOp synthesizeLinkClickOp(int index, const ExprP& root, const Cursors& cursors,
                              const NodeMap& map, const RespNodesMap& answers);

}  // namespace ui
