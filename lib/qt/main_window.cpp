/*
 * Builds a main window and hands back its handle together with the widgets inside it. The window
 * is made first, registered for deletion with the scope, then fitted with the bars the flags ask
 * for and the central widget.
 */
#include "qt/main_window.h"

#include <memory>

#include "bridge/varnel.h"
#include "qt/icon.h"
#include "qt/native_text.h"
#include "qt/round.h"

namespace qt {

qt::Window<MainWindowWidgets> CreateMainWindow(WindowFlags flags, std::string_view icon,
                                               std::string_view title, double width, double height,
                                               Widget parent, const Pkg& pkg) {
  requireLive(pkg);
  // Holds the bridge's icon and title objects; they go when this function returns, while the
  // window stays with pkg.
  TempPkg tmp;
  void* window = QtCreateMainWindow(makeIcon(icon, tmp), makeString(title, tmp), Round(width),
                                    Round(height), parent.ptr);
  pushObjectDeletion(window, pkg);
  if (flags & WinModal) QtWidgetSetWindowApplicationModal(window);
  auto widgets = std::make_shared<MainWindowWidgets>();
  if (flags & WinMenuBar) widgets->MenuBar = MenuBar(Object{QtMainWindowCreateMenuBar(window)});
  if (flags & WinToolBar) widgets->ToolBar = ToolBar(Object{QtMainWindowCreateToolBar(window)});
  widgets->CentralWidget = Widget(Object{QtMainWindowCreateCentralWidget(window)});
  if (flags & WinStatusBar) {
    widgets->StatusBar = StatusBar(Object{QtMainWindowCreateStatusBar(window)});
  }
  return {Widget(Object{window}), std::move(widgets)};
}

}  // namespace qt
