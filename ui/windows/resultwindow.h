#pragma once
// The result window: a small application-modal window that shows one exact
// result of the worksheet in full size, in a read-only editor, with Select
// All and Copy on its tool bar. One window per worksheet editor, reused for
// every result opened; each opening's editor lives until the window hides.

#include <functional>

#include "qt/action.h"
#include "qt/main_window.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "qt/window.h"
#include "ui/expr/expr.h"
#include "ui/typeset/style.h"

namespace ui {

// The two editor actions the window's tool bar holds, of the window's own
// set of editor actions.
struct ResultViewActions {
  qt::Action SelectAll, Copy;
};

// What the window needs of the structural editor: its own set of editor
// actions, and a read-only editor over a result on a widget (the editor
// type 0x10), both made in the scope given.
struct ResultViewEditor {
  std::function<ResultViewActions(const qt::Pkg&)> CreateActions;
  std::function<void(const qt::Widget& widget, const ExprP& result, const qt::State<Style>& style,
                     const ResultViewActions& actions, const qt::Pkg& pkg)>
      SetupReadOnly;
};

// Until the editor widget is at hand: the two actions with their texts,
// icons and keys, and a view that only paints the result.
ResultViewEditor PaintOnlyResultViewEditor();

struct ResultWindow {
  qt::Window<qt::MainWindowWidgets> Window;
  ResultViewActions actions;
  ResultViewEditor editor;

  // Shows the result, whose typeset node is width × height pixels, in a
  // read-only editor made in the popup scope, in a window sized
  // clamp(round(width + 150), 500, 1000) × clamp(round(height + 250), 300,
  // 1000). onHide runs after every hide until the scope is disposed (the
  // caller disposes the scope there, which releases the editor). An absent
  // result is a programming error.
  void Popup(const ExprP& result, double width, double height, const qt::State<Style>& style,
             const qt::Pkg& popup, std::function<void()> onHide) const;
};

// Hidden, titled "計算結果", without icon; Ctrl+W and Escape hide it.
ResultWindow CreateResultWindow(const qt::Pkg& pkg, ResultViewEditor editor = PaintOnlyResultViewEditor());

// The window's size for a result node of that size.
qt::Extent resultWindowSize(double nodeWidth, double nodeHeight);

}  // namespace ui
