#pragma once
// The structural math editor on a plain widget: one set-up for the
// worksheet, the formula fields with their floating tool bar and the
// read-only result views. It makes the editor's States (content, cursors,
// undo stacks, layout, scrolling), paints the tree with its cursors, takes
// the mouse, the keys and the actions, and hands the root and data map
// back to the owner. GUI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "qt/menu.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/tool_bar.h"
#include "qt/widget.h"
#include "ui/compile/compiler_config.h"
#include "ui/editor/click_op.h"
#include "ui/editor/editor_actions.h"
#include "ui/editor/editor_undo.h"
#include "ui/editor/editor_worksheet.h"
#include "ui/editor/ime.h"
#include "ui/editor/scroll.h"
#include "ui/eval/quickfix.h"
#include "ui/eval/response.h"
#include "ui/expr/expr_data.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/highlight.h"
#include "ui/typeset/style.h"

namespace ui {

// Where a field's tool bar floats: 0 above the field, 1 below it, any other
// value at the top of the window.
using EditorToolBarPosition = int;

struct Editor {
  EditorType Type = 0;
  // A worksheet's is a sheet whose children are the lines.
  ExprP InitExpr;
  DataMap InitDataMap = EmptyDataMap();
  qt::State<ui::Style> Style;
  EditorActionsP Actions;
  // Worksheets: a dimension quick fix chosen in a result.
  std::function<void(const FixDim*)> FixDimCallback;
  EditorToolBarPosition ToolBarPos = 0;
  // Other editors: highlights their owner supplies (a null State for none).
  qt::State<ui::HighlightMap> HighlightMap;
  // Worksheets: the evaluation they take part in.
  qt::MultiState<RequestP> Request;
  qt::State<ResponseP> Response;
  qt::State<ui::CompilerConfig> CompilerConfig;
};

// Turns the widget into the editor until the scope is disposed; returns the
// root and data-map States. A widget that does not take the keyboard focus
// is a programming error.
std::pair<qt::State<ExprP>, qt::State<DataMap>> SetupEditor(const qt::Widget& widget,
                                                            const qt::Pkg& pkg,
                                                            const Editor& editor);

// The matrix-size question of the Matrix action: shows it in the scope, over
// the window of the editor's widget, and calls back with the rows and
// columns the user confirms. The program sets it once at start; until then
// the action does nothing.
using MatrixSizeWindowFn = std::function<void(const qt::Pkg& pkg, const qt::Widget& editor,
                                              std::function<void(int rows, int columns)> chosen)>;
void SetMatrixSizeWindow(MatrixSizeWindowFn show);

// What the parts of one editor share (keys, action handlers, tests).
struct editorParts {
  qt::Widget widget;
  EditorType type = 0;
  editorStates states;
  qt::State<NodeP> rootNode;
  qt::State<NodeMap> nodeMap;
  qt::State<Pad> pad;
  qt::State<Scroll> scroll;
  qt::State<ui::Style> style;
  qt::State<clickOp> hover;
  std::shared_ptr<const clickRunner> clicks;  // none in read-only views
  // The display of each line's answer, by the line (worksheets; empty for
  // other editors), and the frames painted over the content.
  qt::State<RespNodesMap> respNodes;
  qt::State<ui::HighlightMap> highlight;
  // Worksheets: where a dimension quick fix goes (may be empty).
  std::function<void(const FixDim*)> fixDimCallback;
  IMEP ime;
  EditorActionsP actions;
  qt::Menu contextMenu;
  qt::Menu fieldMenu;
  // A field's floating tool bar; null for other editors.
  qt::ToolBar toolBar;
  qt::Pkg pkg;

  bool editable() const { return !(type & kEditorReadOnly); }
  ScrollView view() const { return {widget, rootNode, pad, scroll}; }
};

// The same set-up, giving all the parts (for tests and the owners that
// need more than the two States).
std::shared_ptr<const editorParts> setupEditorParts(const qt::Widget& widget, const qt::Pkg& pkg,
                                                    const Editor& editor);

// The keys of an editor (editor_keys.cpp).
void setupEditorKeyShortcuts(const editorParts& e);
void setupEditorMainKeys(const editorParts& e);
// The main handler's steps for one key press; whether a step took it.
bool editorKeyPress(const editorParts& e, qt::Key key, qt::Modifiers modifiers, char letter);

// The action handlers and the clipboard (editor_handlers.cpp).
void setupEditorActionHandlers(const editorParts& e);
void editorCopy(const editorParts& e);
void editorCut(const editorParts& e);
void editorPaste(const editorParts& e);

}  // namespace ui
