/*
 * Describes a widget's actions as text and finds open menus on the screen. The outline is built by
 * one recursive walk that appends to a shared string, going into each sub-menu right after its own
 * line.
 */
#include "bridge/testing/menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace varnel_testing {

namespace {

// A checkable entry "Bold" at depth 1 with Ctrl+B and key repeat gives "  Bold [Ctrl+B] repeat
// checkable".
void outline(const QWidget* widget, int depth, std::string& out) {
  for (const QAction* a : widget->actions()) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    if (a->isSeparator()) {
      out += "-\n";
      continue;
    }
    out += a->text().toStdString();
    QStringList keys;
    for (const QKeySequence& k : a->shortcuts()) keys << k.toString(QKeySequence::PortableText);
    if (!keys.isEmpty()) out += " [" + keys.join(QLatin1Char(' ')).toStdString() + "]";
    if (!keys.isEmpty() && a->shortcutContext() == Qt::ApplicationShortcut) out += " app";
    // Actions repeat by default, so the word is written just for those with a shortcut; otherwise
    // nearly every line would carry it.
    if (!keys.isEmpty() && a->autoRepeat()) out += " repeat";
    if (a->isCheckable()) out += " checkable";
    if (!a->isEnabled()) out += " disabled";
    if (!a->icon().isNull()) out += " icon";
    out += "\n";
    if (const QMenu* sub = a->menu()) outline(sub, depth + 1, out);
  }
}

}  // namespace

std::string menuOutline(void* widget) {
  std::string out;
  outline(qobject_cast<QWidget*>(static_cast<QObject*>(widget)), 0, out);
  return out;
}

}  // namespace varnel_testing

namespace varnel_testing {

// The entry's rectangle is relative to the menu, so its corner is mapped to the screen while the
// size stays as it is.
EntryRect menuEntryGeometry(void* menu, void* action) {
  auto* m = qobject_cast<QMenu*>(static_cast<QObject*>(menu));
  auto* a = qobject_cast<QAction*>(static_cast<QObject*>(action));
  const QRect r = m->actionGeometry(a);
  const QPoint at = m->mapToGlobal(r.topLeft());
  return {at.x(), at.y(), r.width(), r.height()};
}

}  // namespace varnel_testing

#include <QApplication>

namespace varnel_testing {

void* activePopup() {
  return static_cast<QObject*>(QApplication::activePopupWidget());
}

}  // namespace varnel_testing
