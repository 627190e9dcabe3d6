// Actions with their tooltips, exclusive action groups, and shortcuts.

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include "bridge/objects.h"
#include "bridge/painting.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

using namespace varnel;

namespace {

constexpr char kIndex[] = "varnelActionIndex";

QKeySequence keySequence(_QtString* text) {
  return QKeySequence(textOf(text), QKeySequence::NativeText);
}

// A context the toolkit knows; the window otherwise.
Qt::ShortcutContext shortcutContext(int context) {
  return context >= Qt::WidgetShortcut && context <= Qt::WidgetWithChildrenShortcut
             ? static_cast<Qt::ShortcutContext>(context)
             : Qt::WindowShortcut;
}

// The text, and beside it the primary shortcut, small and grey. Both go in
// in one pass: a "%2" inside the text stays as it is.
void updateToolTip(QAction* action) {
  const QKeySequence primary = action->shortcut();
  if (primary.isEmpty()) {
    action->setToolTip(action->text());
    return;
  }
  static const QString format = QStringLiteral(
      "<p style='white-space:pre'>%1&nbsp;&nbsp;"
      "<span style='color:gray;font-size:small;'>%2</span></p>");
  action->setToolTip(format.arg(action->text(), primary.toString(QKeySequence::NativeText)));
}

}  // namespace

void* QtCreateAction(int checkable, _QtIcon* icon, _QtString* text, _QtString** shortcuts,
                     int count, int autoRepeat, int context) noexcept {
  auto* action = new QAction(icon ? *qIcon(icon) : QIcon(), textOf(text), nullptr);
  action->setCheckable(checkable != 0);
  QList<QKeySequence> keys;
  for (int i = 0; shortcuts && i < count; ++i) keys.append(keySequence(shortcuts[i]));
  action->setShortcuts(keys);
  action->setAutoRepeat(autoRepeat != 0);
  action->setShortcutContext(shortcutContext(context));
  updateToolTip(action);
  // Setting the tooltip changes the action once more; then the tooltip is
  // equal, the toolkit ignores it, and the round ends.
  QObject::connect(action, &QAction::changed, action, [action] { updateToolTip(action); });
  return handleOf(action);
}

void QtActionTrigger(void* action) noexcept {
  if (auto* a = objectAs<QAction>(action, "QtActionTrigger")) a->trigger();
}

void* QtCreateActionGroup() noexcept {
  return handleOf(new QActionGroup(nullptr));
}

void QtActionGroupAddAction(void* group, void* action, int index) noexcept {
  auto* g = objectAs<QActionGroup>(group, "QtActionGroupAddAction");
  auto* a = objectAs<QAction>(action, "QtActionGroupAddAction");
  if (!g || !a) return;
  // Set first: the group may report the action as soon as it holds it.
  a->setProperty(kIndex, index);
  g->addAction(a);
}

int QtActionGroupGetCheckedActionIndex(void* group) noexcept {
  auto* g = objectAs<QActionGroup>(group, "QtActionGroupGetCheckedActionIndex");
  const QAction* checked = g ? g->checkedAction() : nullptr;
  return checked ? checked->property(kIndex).toInt() : -1;
}

// No member slot: the program connects activated() through QtConnect.
void* QtCreateShortcut(_QtString* keys, int autoRepeat, int context, void* widget) noexcept {
  auto* parent = objectAs<QWidget>(widget, "QtCreateShortcut");
  if (!parent) return nullptr;
  auto* shortcut = new QShortcut(keySequence(keys), parent);
  shortcut->setAutoRepeat(autoRepeat != 0);
  shortcut->setContext(shortcutContext(context));
  return handleOf(shortcut);
}
