#pragma once
// The main window: the worksheet's window, carrying every command of the
// program in its menu bar and, for the keyboard, in one pop-up menu. It is
// built in code; what the actions do is connected where the window is used.

#include <functional>

#include "qt/action.h"
#include "qt/main_window.h"
#include "qt/menu.h"
#include "qt/pkg.h"
#include "qt/window.h"

namespace ui {

struct ModeActions {
  qt::Action Hybrid, Numeric;
};

struct ImagUnitActions {
  qt::Action SmallI, SmallJ, LargeI, LargeJ;
};

struct MainWindowActions {
  qt::Action New, Open, Save, SaveAs, Quit;
  qt::Action VarOpt, Const, Round, AdvOpt;
  qt::Action Approx, Graph, Settings;
  qt::Action Doc, Attr, About;
  ModeActions Mode;
  ImagUnitActions ImagUnit;
};

// The worksheet editor's "編集" and "数式" menus, made over the editor's
// actions; each call makes a fresh menu in the scope.
struct WorksheetMenus {
  std::function<qt::Menu(const qt::Pkg&)> Edit;
  std::function<qt::Menu(const qt::Pkg&)> Expression;
};

// Empty menus with those two titles, until the editor's actions exist.
WorksheetMenus EmptyWorksheetMenus();

struct MainWindow {
  qt::Window<qt::MainWindowWidgets> Window;
  MainWindowActions Actions;
  // The six menus in menu-bar order, and the one holding them all (opened
  // by Ctrl+Menu at the window's top-left corner).
  std::vector<qt::Menu> Menus;
  qt::Menu AllMenus;
};

// Hidden, with everything in the scope. Ctrl+N and Ctrl+O act in this
// window only, Ctrl+W quits. The Mode and ImagUnit actions are checkable
// but not yet exclusive: the document binds them as groups.
MainWindow CreateMainWindow(const WorksheetMenus& worksheet, const qt::Pkg& pkg);

}  // namespace ui
