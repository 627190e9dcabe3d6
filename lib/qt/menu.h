#pragma once
// Menus, pop-up menus and the menu bar. Menus have no parent; each is
// deleted, on the event loop, when the scope it was made with is disposed.
// The adders take at least one item. GUI thread only.

#include <concepts>
#include <initializer_list>
#include <span>
#include <string_view>

#include "qt/action.h"
#include "qt/pkg.h"
#include "qt/widget.h"

namespace qt {

struct Menu : Widget {
  using Widget::Widget;

  // Appends the actions in order; none panics "missing arguments".
  void AddAction(std::span<const Action> actions) const;
  template <std::convertible_to<const Action&>... More>
  void AddAction(const Action& first, const More&... more) const {
    AddAction(std::initializer_list<Action>{first, more...});
  }
  // Appends the menus as sub-menus in order; none panics "missing arguments".
  void AddMenu(std::span<const Menu> menus) const;
  template <std::convertible_to<const Menu&>... More>
  void AddMenu(const Menu& first, const More&... more) const {
    AddMenu(std::initializer_list<Menu>{first, more...});
  }
  void AddSeparator() const;

  // Opens the menu without waiting, its top-left corner at the widget's
  // point (x, y), rounded to whole pixels.
  void Popup(Widget widget, double x, double y) const;
  // The same with the action's entry at that point.
  void PopupAtAction(Action action, Widget widget, double x, double y) const;
  // Whether the menu is open as the active window.
  bool IsActive() const;
};

// The title is also the menu's window title.
Menu CreateMenu(std::string_view title, const Pkg& pkg);

struct MenuBar : Widget {
  using Widget::Widget;

  // Appends the menus in order; none panics "missing arguments".
  void AddMenu(std::span<const Menu> menus) const;
  template <std::convertible_to<const Menu&>... More>
  void AddMenu(const Menu& first, const More&... more) const {
    AddMenu(std::initializer_list<Menu>{first, more...});
  }
};

}  // namespace qt
