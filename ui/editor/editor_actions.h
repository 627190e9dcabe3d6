#pragma once
// The commands of one editor: 46 toolkit actions (undo and redo, the
// clipboard, line commands, picture export and the insertion of
// mathematical constructs), the menus that arrange them, the rules that
// enable them from the editor's state, and the context menu. An action set
// is wired to one editor's States at a time; the menus share its actions,
// so enabling one shows in every menu that holds it. GUI thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "qt/action.h"
#include "qt/menu.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "ui/editor/editor_undo.h"
#include "ui/editor/scroll.h"
#include "ui/expr/cursor.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/pad.h"

namespace ui {

// The editor kind, a flag set.
using EditorType = unsigned short;
inline constexpr EditorType kEditorWorksheet = 0x1;
inline constexpr EditorType kEditorField = 0x2;
inline constexpr EditorType kEditorReadOnly = 0x10;

struct EditorActions {
  qt::Action Undo, Redo, Cut, Copy, Paste, SelectAll;
  qt::Action NewLineAbove, NewLineBelow, MoveLineAbove, MoveLineBelow;
  qt::Action SaveSVG, SavePNG;
  // Between the general actions and the expression actions; holds none.
  qt::Action Expr_Actions_Below;
  qt::Action Vector2, Vector3, Matrix22, Matrix33, Matrix;
  qt::Action Norm, Dot, Cross, Tr, Det, Hrm;
  qt::Action Abs, Arg, Real, Imag, Conj;
  qt::Action Sqrt, Cbrt, Root;
  qt::Action Subst, Integral, Summation, Product;
  qt::Action Diff, PartialDiff, Gradient, Divergence, Curl, DotVexil, Laplacian;
  qt::Action Limit, Infinity, PlusEps, MinusEps;
  // A trailing slot that holds none either.
  qt::Action unnamed;

  // Every action in record order, the empty slots skipped.
  std::vector<qt::Action> all() const;
  // The 34 expression actions, Vector2 to MinusEps.
  std::vector<qt::Action> exprActions() const;
};
using EditorActionsP = std::shared_ptr<const EditorActions>;

// One row of the action table: the field and its name, its text, icon (a
// stock name, "" for none, or "*" for the action's own picture,
// editor_icons.h), shortcut text and whether it repeats.
struct editorActionRow {
  qt::Action EditorActions::*field;
  std::string_view name;
  std::string_view text;
  std::string_view icon;
  std::string_view shortcuts;
  bool autoRepeat;
};
// The 46 rows in record order.
const std::vector<editorActionRow>& editorActionTable();

// An action that inserts an operator, with the operator's word.
struct opAction {
  qt::Action EditorActions::*action;
  std::string_view op;
};
// The 23 operator actions in their order.
const std::vector<opAction>& opActions();

// The set, deleted with the scope; never application-wide.
EditorActionsP CreateEditorActions(const qt::Pkg& pkg);

// The menus, made afresh on every call (submenus too) in the scope.
qt::Menu createEditMenu(const EditorActions& a, EditorType type, const qt::Pkg& pkg);
qt::Menu createExprMenu(const EditorActions& a, const qt::Pkg& pkg);
qt::Menu createExportMenu(const EditorActions& a, const qt::Pkg& pkg);
qt::Menu createContextMenu(EditorType type, const EditorActions& a, const qt::Pkg& pkg);
// A field's: its edit menu (built as for type 0) and expression menu as
// submenus; empty for other editors.
qt::Menu createFieldMenu(EditorType type, const EditorActions& a, const qt::Pkg& pkg);
std::vector<qt::Menu> createFieldSubmenus(const EditorActions& a, const qt::Pkg& pkg);

// The enabling rules, until the scope is disposed. Only a change of a
// rule's outcome is applied (its first outcome always is).
void init(const EditorActions& a, EditorType type, const qt::State<ExprP>& root,
          const qt::State<Cursors>& cursors, const qt::State<NodeMap>& nodeMap,
          const qt::State<editorUndoStacks>& undo, const qt::Pkg& pkg);

// Pops the menu up on a right-button release over the widget (at the
// release point) and on the Menu key while the widget has focus (just
// below the cursor, scrolled as the content is).
void bindContextMenu(const qt::Menu& menu, const qt::Widget& widget,
                     const qt::State<Scroll>& scroll, const qt::State<Pad>& pad,
                     const qt::State<ExprP>& root, const qt::State<Cursors>& cursors,
                     const qt::State<NodeMap>& nodeMap, const qt::Pkg& pkg);

// The point under the selection or the caret in root-node coordinates,
// where popups appear; the input popup uses the same point.
qt::Point editorGetCursorPosition(const qt::State<ExprP>& root, const qt::State<Cursors>& cursors,
                                  const qt::State<NodeMap>& nodeMap);

}  // namespace ui
