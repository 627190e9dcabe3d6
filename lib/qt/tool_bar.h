#pragma once
// Tool bars: rows of buttons for actions, with separators, a spacer and
// buttons that open menus. GUI thread only.

#include <concepts>
#include <initializer_list>
#include <span>
#include <string_view>

#include "qt/action.h"
#include "qt/menu.h"
#include "qt/pkg.h"
#include "qt/widget.h"

namespace qt {

struct ToolBar : Widget {
  using Widget::Widget;

  // Appends a button per action, in order; none panics "missing arguments".
  void AddAction(std::span<const Action> actions) const;
  template <std::convertible_to<const Action&>... More>
  void AddAction(const Action& first, const More&... more) const {
    AddAction(std::initializer_list<Action>{first, more...});
  }
  // A button with the icon (an icon text) and the menu's title that opens
  // the menu; it lives as long as the scope.
  void AddMenu(std::string_view icon, Menu menu, const Pkg& pkg) const;
  void AddSeparator() const;
  // Takes the spare room, so that what follows sits at the far end.
  void AddExpandingSpacer() const;
  // True: texts beside the icons; false: icons only.
  void SetTextBesideIcon(bool beside) const;
};

// Under the parent, or without one for a null parent; deleted with the
// scope.
ToolBar CreateToolBar(Widget parent, const Pkg& pkg);

// The action of a tool button that opens the menu at once when pressed;
// deleted with the scope.
Action createToolBarMenuAction(std::string_view icon, Menu menu, const Pkg& pkg);

}  // namespace qt
