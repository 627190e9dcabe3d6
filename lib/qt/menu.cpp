/*
 * Forwards menu and menu bar calls to the bridge by raw pointer. The adders hand over one item at
 * a time, in span order, and coordinates are rounded just before they cross.
 */
#include "qt/menu.h"

#include "bridge/varnel.h"
#include "qt/native_text.h"
#include "qt/round.h"
#include "util/panic.h"

namespace qt {

namespace {

template <class T>
void requireItems(std::span<const T> items) {
  if (items.empty()) util::Panic("missing arguments");
}

}  // namespace

void Menu::AddAction(std::span<const Action> actions) const {
  // Checked before the loop; the variadic overload has at least one item, so only a caller's own
  // span can be empty.
  requireItems(actions);
  for (const Action& a : actions) QtMenuAddAction(ptr, a.ptr);
}

void Menu::AddMenu(std::span<const Menu> menus) const {
  requireItems(menus);
  for (const Menu& m : menus) QtMenuAddMenu(ptr, m.ptr);
}

void Menu::AddSeparator() const {
  QtMenuAddSeparator(ptr);
}

void Menu::Popup(Widget widget, double x, double y) const {
  QtMenuPopup(ptr, widget.ptr, Round(x), Round(y));
}

void Menu::PopupAtAction(Action action, Widget widget, double x, double y) const {
  QtMenuPopupAtAction(ptr, action.ptr, widget.ptr, Round(x), Round(y));
}

bool Menu::IsActive() const {
  return QtWidgetIsActiveWindow(ptr) != 0;
}

Menu CreateMenu(std::string_view title, const Pkg& pkg) {
  requireLive(pkg);
  TempPkg tmp;
  // The title string is freed at return, the menu only with pkg.
  void* menu = QtCreateMenu(makeString(title, tmp));
  pushObjectDeletion(menu, pkg);
  return Menu(Object{menu});
}

void MenuBar::AddMenu(std::span<const Menu> menus) const {
  requireItems(menus);
  for (const Menu& m : menus) QtMenuBarAddMenu(ptr, m.ptr);
}

}  // namespace qt
