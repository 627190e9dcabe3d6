// The graph window's actions, its menu and its tool bar.

#include "qt/shortcut.h"
#include "ui/win_graph/graph_icons.h"
#include "ui/win_graph/win_graph.h"

namespace ui {

// Goes through make for each action, which turns the last flag into qt::AutoRepeat. Zooming, undo
// and redo repeat while their keys are held; the others fire once per press.
graphActions createGraphActions(const qt::Pkg& pkg) {
  const auto make = [&](bool checkable, std::string_view icon, std::string_view text,
                        std::string_view keys, bool repeat) {
    return qt::createAction(checkable, icon, text, keys, repeat ? qt::AutoRepeat : 0, pkg);
  };
  graphActions a;
  // The two tools are the only checkable actions; setupGraphWindow binds them as one group with
  // the values 0 and 1.
  a.hand = make(true, graphIconHand(), "移動", "Ctrl+1 F1", false);
  a.pointer = make(true, graphIconPointer(), "調べる", "Ctrl+2 F2", false);
  a.zoomIn = make(false, graphIconZoomIn(), "拡大", "Ctrl++", true);
  a.zoomOut = make(false, graphIconZoomOut(), "縮小", "Ctrl+-", true);
  a.resetOffset1 = make(false, graphIconOriginCentre(), "原点を中央に表示", "Alt+Shift+5", false);
  a.resetOffset2 = make(false, graphIconOriginLeft(), "原点を左に表示", "Alt+Shift+4", false);
  a.resetOffset3 =
      make(false, graphIconOriginBottomLeft(), "原点を左下に表示", "Alt+Shift+1", false);
  a.config = make(false, "emblem-system", "オプション...", "", false);
  a.add = make(false, "list-add", "新規", "Ctrl+N", false);
  a.remove = make(false, "list-remove", "削除", "Delete", false);
  a.up = make(false, "go-up", "上へ", "Alt+Shift+Up", false);
  a.down = make(false, "go-down", "下へ", "Alt+Shift+Down", false);
  a.edit = make(false, graphIconEdit(), "編集", "Ctrl+E", false);
  a.undo = make(false, "edit-undo", "取り消し", "Ctrl+Z", true);
  a.redo = make(false, "edit-redo", "やり直し", "Ctrl+Y Ctrl+Shift+Z", true);
  return a;
}

// Fills the menu and the tool bar in the same loops, so a new action belongs in head or tail and
// then shows up in both.
qt::Menu fillGraphMenus(const graphActions& a, const qt::ToolBar& toolBar, const qt::Pkg& pkg) {
  const qt::Menu menu = qt::CreateMenu("", pkg);
  const std::vector<std::vector<qt::Action>> head = {
      {a.hand, a.pointer},
      {a.zoomIn, a.zoomOut},
      {a.resetOffset1, a.resetOffset2, a.resetOffset3},
      {a.config},
  };
  const std::vector<std::vector<qt::Action>> tail = {
      {a.add, a.remove, a.up, a.down, a.edit},
      {a.undo, a.redo},
  };
  for (std::size_t i = 0; i < head.size(); ++i) {
    // Separators go between groups, so the first group of a loop gets none.
    if (i > 0) {
      menu.AddSeparator();
      toolBar.AddSeparator();
    }
    menu.AddAction(head[i]);
    toolBar.AddAction(head[i]);
  }
  // The list and undo groups sit at the far end of the tool bar.
  menu.AddSeparator();
  // The menu has a plain separator at the place where the tool bar has this spacer. With four head
  // and two tail groups the menu ends up with 3 + 1 + 1 = 5 separators, the tool bar with 4 and
  // the spacer.
  toolBar.AddExpandingSpacer();
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (i > 0) {
      menu.AddSeparator();
      toolBar.AddSeparator();
    }
    menu.AddAction(tail[i]);
    toolBar.AddAction(tail[i]);
  }
  return menu;
}

}  // namespace ui
