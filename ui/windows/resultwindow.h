#pragma once
// The result window: a small application-modal window that shows one exact
// result of the worksheet in full size, in a read-only editor, with Select
// All and Copy on its tool bar. One window per worksheet editor, reused for
// every result opened; each opening's editor lives until the window hides.

#include <functional>

#include "qt/main_window.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/window.h"
#include "ui/editor/editor_actions.h"
#include "ui/expr/expr.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

struct ResultWindow {
  qt::Window<qt::MainWindowWidgets> Window;
  // The window's own editor actions; its tool bar holds SelectAll and Copy.
  EditorActionsP actions;

  // Shows the exact result a worksheet attached to the laid-out node (its
  // result information), the window sized from the node. A node without an
  // exact result is a programming error.
  void Popup(const NodeP& resultNode, const qt::State<Style>& style, const qt::Pkg& popup,
             std::function<void()> onHide) const;

  // Shows the result, whose typeset node is width × height pixels, in a
  // read-only editor made in the popup scope, in a window sized
  // clamp(round(width + 150), 500, 1000) × clamp(round(height + 250), 300,
  // 1000); the editor has the focus. onHide runs after every hide until the
  // scope is disposed (the caller disposes the scope there, which releases
  // the editor). An absent result is a programming error.
  void Popup(const ExprP& result, double width, double height, const qt::State<Style>& style,
             const qt::Pkg& popup, std::function<void()> onHide) const;
};

// Hidden, titled "計算結果", without icon; Ctrl+W and Escape hide it.
ResultWindow CreateResultWindow(const qt::Pkg& pkg);

// The window's size for a result node of that size.
qt::Extent resultWindowSize(double nodeWidth, double nodeHeight);

}  // namespace ui
