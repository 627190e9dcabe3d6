/*
 * Reads actions and menus for tests through untyped handles. Each handle is a QObject address on
 * the way in and out, and must belong to a live object of the class the function expects.
 */
#include "bridge/testing/actions.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace varnel_testing {

std::vector<void*> widgetActions(void* widget) {
  std::vector<void*> out;
  auto* w = qobject_cast<QWidget*>(static_cast<QObject*>(widget));
  for (QAction* a : w->actions()) out.push_back(static_cast<QObject*>(a));
  return out;
}

void* actionMenu(void* action) {
  QMenu* m = qobject_cast<QAction*>(static_cast<QObject*>(action))->menu();
  return m ? static_cast<QObject*>(m) : nullptr;
}

bool actionEnabled(void* action) {
  return qobject_cast<QAction*>(static_cast<QObject*>(action))->isEnabled();
}

}  // namespace varnel_testing
