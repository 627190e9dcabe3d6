#include "ui/windows/resultwindow.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "qt/painter.h"
#include "qt/round.h"
#include "util/panic.h"
#include "ui/typeset/background.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "ui/typeset/typesetting3.h"

namespace ui {

ResultViewEditor PaintOnlyResultViewEditor() {
  return {
      .CreateActions =
          [](const qt::Pkg& pkg) {
            return ResultViewActions{
                .SelectAll = qt::CreateAction("edit-select-all", "すべて選択", "Ctrl+A", 0, pkg),
                .Copy = qt::CreateAction("edit-copy", "コピー", "Ctrl+C", 0, pkg),
            };
          },
      .SetupReadOnly =
          [](const qt::Widget& widget, const ExprP& result, const qt::State<Style>& style,
             const ResultViewActions&, const qt::Pkg& pkg) {
            widget.OnPaint(pkg, [result, style](qt::Painter painter, double w, double h) {
              const Style s = style.Val();
              const NodeP node = ExprToNode2(result, nullptr);
              Layout(*node, s.FontPalette);
              drawBackground(s, painter, w, h);
              Render(*node, s.FieldPad.left, s.FieldPad.top, nullptr, s, painter, w, h);
            });
            widget.Update();
          },
  };
}

qt::Extent resultWindowSize(double nodeWidth, double nodeHeight) {
  return {static_cast<double>(std::clamp(qt::Round(nodeWidth + 150), 500, 1000)),
          static_cast<double>(std::clamp(qt::Round(nodeHeight + 250), 300, 1000))};
}

void ResultWindow::Popup(const ExprP& result, double width, double height,
                         const qt::State<Style>& style, const qt::Pkg& popup,
                         std::function<void()> onHide) const {
  util::Assert(result != nullptr, "invalid argument");
  editor.SetupReadOnly(Window.Widgets->CentralWidget, result, style, actions, popup);
  const qt::Extent size = resultWindowSize(width, height);
  Window.Resize(size.width, size.height);
  Window.OnHide(popup, std::move(onHide));
  Window.Display();
}

ResultWindow CreateResultWindow(const qt::Pkg& pkg, ResultViewEditor editor) {
  ResultWindow w;
  w.Window = qt::CreateMainWindow(qt::WinModal | qt::WinToolBar, "", "計算結果", 300, 150, {}, pkg);
  w.Window.OnCloseShortcut(pkg, [window = w.Window] { window.Hide(); });
  w.actions = editor.CreateActions(pkg);
  const qt::ToolBar bar = w.Window.Widgets->ToolBar;
  bar.SetTextBesideIcon(true);
  bar.AddAction(w.actions.SelectAll, w.actions.Copy);
  w.editor = std::move(editor);
  return w;
}

}  // namespace ui
