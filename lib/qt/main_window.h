#pragma once
// Main windows: a central widget with, on request, a menu bar, a tool bar
// and a status bar around it (the main window and the result window).

#include <string_view>

#include "qt/menu.h"
#include "qt/pkg.h"
#include "qt/status_bar.h"
#include "qt/tool_bar.h"
#include "qt/widget.h"
#include "qt/window.h"

namespace qt {

struct MainWindowWidgets {
  qt::MenuBar MenuBar;
  qt::ToolBar ToolBar;
  Widget CentralWidget;  // always there, named "centralWidget"
  qt::StatusBar StatusBar;
};

// Flags WinModal, WinMenuBar, WinToolBar and WinStatusBar; the bars not
// asked for stay null. The icon is an icon text (see makeIcon).
qt::Window<MainWindowWidgets> CreateMainWindow(WindowFlags flags, std::string_view icon,
                                               std::string_view title, double width, double height,
                                               Widget parent, const Pkg& pkg);

}  // namespace qt
