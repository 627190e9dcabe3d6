/*
 * Shows a result in a modal window that is built once and refilled at each opening. The first
 * Popup takes the result and its size from a node and forwards to the second, which sets up a
 * read-only editor on the central widget in the popup's scope. The window's own actions are passed
 * to each of these editors, so the tool bar serves whichever one is open.
 */
#include "ui/windows/resultwindow.h"

#include <algorithm>
#include <utility>

#include "qt/round.h"
#include "ui/editor/editor.h"
#include "ui/response/node_result.h"
#include "util/panic.h"

namespace ui {

// A node of 600 × 40 asks for 750 × 290 and gets 750 × 300, the minimum height.
qt::Extent resultWindowSize(double nodeWidth, double nodeHeight) {
  return {static_cast<double>(std::clamp(qt::Round(nodeWidth + 150), 500, 1000)),
          static_cast<double>(std::clamp(qt::Round(nodeHeight + 250), 300, 1000))};
}

void ResultWindow::Popup(const NodeP& resultNode, const qt::State<Style>& style,
                         const qt::Pkg& popup, std::function<void()> onHide) const {
  util::Assert(resultNode != nullptr, "invalid argument");
  const ExprP result = exactResultOf(*resultNode);
  util::Assert(result != nullptr, "invalid argument");
  Popup(result, resultNode->width, resultNode->height, style, popup, std::move(onHide));
}

void ResultWindow::Popup(const ExprP& result, double width, double height,
                         const qt::State<Style>& style, const qt::Pkg& popup,
                         std::function<void()> onHide) const {
  util::Assert(result != nullptr, "invalid argument");
  const qt::Widget view = Window.Widgets->CentralWidget;
  Editor e;
  e.Type = kEditorReadOnly;
  e.InitExpr = result;
  e.Style = style;
  e.Actions = actions;
  SetupEditor(view, popup, e);
  const qt::Extent size = resultWindowSize(width, height);
  Window.Resize(size.width, size.height);
  // The handler is in place before the window is displayed, so the first hide already reaches it.
  Window.OnHide(popup, std::move(onHide));
  Window.Display();
  // Ctrl+A and Ctrl+C act at once, without a click into the result first.
  view.SetFocus();
  view.Update();
}

ResultWindow CreateResultWindow(const qt::Pkg& pkg) {
  ResultWindow w;
  w.Window = qt::CreateMainWindow(qt::WinModal | qt::WinToolBar, "", "計算結果", 300, 150, {}, pkg);
  // Closing by keyboard only hides the window, because the next result reuses it.
  w.Window.OnCloseShortcut(pkg, [window = w.Window] { window.Hide(); });
  w.actions = CreateEditorActions(pkg);
  const qt::ToolBar bar = w.Window.Widgets->ToolBar;
  bar.SetTextBesideIcon(true);
  bar.AddAction(w.actions->SelectAll, w.actions->Copy);
  return w;
}

}  // namespace ui
