// Menus, their popups, and tool bars.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "bridge/objects.h"
#include "bridge/painting.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

using namespace varnel;

namespace {

// Null when the handle is null or its object is no QMenu; the function's name only serves the
// warning, so callers pass their own.
QMenu* menuOf(void* menu, const char* function) {
  return objectAs<QMenu>(menu, function);
}
QToolBar* toolBarOf(void* toolBar, const char* function) {
  return objectAs<QToolBar>(toolBar, function);
}

}  // namespace

// The menu has no parent, so whoever holds the handle must delete it; adding it to another menu or
// a bar does not change that.
void* QtCreateMenu(_QtString* title) noexcept {
  auto* menu = new QMenu(textOf(title));
  // The title given to the constructor labels the menu's entry in a parent menu or bar; the window
  // title is a separate property.
  menu->setWindowTitle(textOf(title));
  return handleOf(menu);
}

// QtToolBarAddAction is this function under a second name.
void QtMenuAddAction(void* widget, void* action) noexcept {
  auto* w = objectAs<QWidget>(widget, "QtMenuAddAction");
  auto* a = objectAs<QAction>(action, "QtMenuAddAction");
  if (w && a) w->addAction(a);
}

void QtMenuAddMenu(void* menu, void* submenu) noexcept {
  QMenu* m = menuOf(menu, "QtMenuAddMenu");
  QMenu* sub = menuOf(submenu, "QtMenuAddMenu");
  if (m && sub) m->addMenu(sub);
}

void QtMenuAddSeparator(void* menu) noexcept {
  if (QMenu* m = menuOf(menu, "QtMenuAddSeparator")) m->addSeparator();
}

void QtMenuBarAddMenu(void* menuBar, void* menu) noexcept {
  auto* bar = objectAs<QMenuBar>(menuBar, "QtMenuBarAddMenu");
  QMenu* m = menuOf(menu, "QtMenuBarAddMenu");
  if (bar && m) bar->addMenu(m);
}

void QtMenuPopup(void* menu, void* widget, int x, int y) noexcept {
  QMenu* m = menuOf(menu, "QtMenuPopup");
  auto* w = objectAs<QWidget>(widget, "QtMenuPopup");
  // popup() returns at once, with the menu still open, so the menu must live on after this call.
  if (m && w) m->popup(w->mapToGlobal(QPoint(x, y)));
}

void QtMenuPopupAtAction(void* menu, void* action, void* widget, int x, int y) noexcept {
  QMenu* m = menuOf(menu, "QtMenuPopupAtAction");
  auto* a = objectAs<QAction>(action, "QtMenuPopupAtAction");
  auto* w = objectAs<QWidget>(widget, "QtMenuPopupAtAction");
  // Shifts the menu so that this action lies at the point; a null action leaves a plain popup
  // there.
  if (m && w) m->popup(w->mapToGlobal(QPoint(x, y)), a);
}

void QtMenuPopupBelowToolButton(void* menu, void* action) noexcept {
  QMenu* m = menuOf(menu, "QtMenuPopupBelowToolButton");
  auto* a = objectAs<QAction>(action, "QtMenuPopupBelowToolButton");
  if (!m || !a) return;
  // The tool bar itself is among the action's widgets; its button is the
  // one whose parent is a tool bar.
  for (QWidget* w : a->associatedWidgets()) {
    if (qobject_cast<QToolBar*>(w->parentWidget())) {
      // The button's bottom left corner, in screen coordinates; the return keeps it to one popup
      // when the action is on several tool bars.
      m->popup(w->mapToGlobal(QPoint(0, w->height())));
      return;
    }
  }
}

void* QtCreateToolBar(void* parent) noexcept {
  return handleOf(new QToolBar(objectAs<QWidget>(parent, "QtCreateToolBar")));
}

void* QtCreateToolBarMenuAction(_QtIcon* icon, void* menu) noexcept {
  QMenu* m = menuOf(menu, "QtCreateToolBarMenuAction");
  // Tested before anything is allocated, so a bad menu handle leaves no button behind.
  if (!m) return nullptr;
  auto* button = new QToolButton;
  if (icon) button->setIcon(*qIcon(icon));
  // A copy of the title: changing the menu's title later does not reach the button.
  button->setText(m->title());
  button->setMenu(m);
  button->setPopupMode(QToolButton::InstantPopup);
  // A text-only button needs room around its text.
  if (button->icon().isNull()) {
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 5px 10px 5px 10px; }"));
  }
  // No parent: the holder of the handle must delete the action, and the button goes with it.
  auto* action = new QWidgetAction(nullptr);
  action->setDefaultWidget(button);  // the action owns it
  return handleOf(action);
}

void QtToolBarAddSeparator(void* toolBar) noexcept {
  if (QToolBar* bar = toolBarOf(toolBar, "QtToolBarAddSeparator")) bar->addSeparator();
}

void QtToolBarAddExpandingSpacer(void* toolBar) noexcept {
  QToolBar* bar = toolBarOf(toolBar, "QtToolBarAddExpandingSpacer");
  if (!bar) return;
  auto* spacer = new QWidget;
  // Takes up the free room, which pushes what is added afterwards to the far end of the bar.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  bar->addWidget(spacer);
}

void QtToolBarAddSpacing(void* toolBar, int width, int height) noexcept {
  QToolBar* bar = toolBarOf(toolBar, "QtToolBarAddSpacing");
  if (!bar) return;
  auto* spacer = new QWidget;
  // Zero or less sets no minimum in that direction: 12 and 0 give a gap at least 12 wide.
  if (width > 0) spacer->setMinimumWidth(width);
  if (height > 0) spacer->setMinimumHeight(height);
  bar->addWidget(spacer);
}

void QtToolBarSetTextBesideIcon(void* toolBar, int beside) noexcept {
  if (QToolBar* bar = toolBarOf(toolBar, "QtToolBarSetTextBesideIcon")) {
    bar->setToolButtonStyle(beside ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  }
}

void* QtToolBarWidgetForAction(void* toolBar, void* action) noexcept {
  QToolBar* bar = toolBarOf(toolBar, "QtToolBarWidgetForAction");
  auto* a = objectAs<QAction>(action, "QtToolBarWidgetForAction");
  // Null too when the action is not on this bar.
  return bar && a ? handleOf(bar->widgetForAction(a)) : nullptr;
}
