/*
 * Makes, changes and inspects Qt objects for tests that hold them as plain addresses. Each address
 * is that of the QObject part, so results are cast to QObject before they leave and back on the
 * way in. Lookups by class compare exact class names. ObjectWatch and SignalCounter attach to an
 * object when constructed and report on it later without owning it.
 */
#include "bridge/testing/objects.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextBrowser>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <map>

namespace varnel_testing {

namespace {

QWidget* widgetOf(void* object) {
  return qobject_cast<QWidget*>(static_cast<QObject*>(object));
}

}  // namespace

// A widget made with a parent is deleted along with it; one without belongs to the caller, who can
// free it with deleteObject. A null parent makes a top-level widget.
void* makeWidget(const std::string& className, void* parent, const std::string& objectName) {
  // The table is built once, on the first call. A new class needs an entry here, or makeWidget
  // returns null for it.
  static const std::map<std::string, std::function<QWidget*(QWidget*)>> makers = {
      {"QWidget", [](QWidget* p) { return new QWidget(p); }},
      {"QMainWindow", [](QWidget* p) { return new QMainWindow(p); }},
      {"QPushButton", [](QWidget* p) { return new QPushButton(p); }},
      {"QLabel", [](QWidget* p) { return new QLabel(p); }},
      {"QLineEdit", [](QWidget* p) { return new QLineEdit(p); }},
      {"QComboBox", [](QWidget* p) { return new QComboBox(p); }},
      {"QMenu", [](QWidget* p) { return new QMenu(p); }},
      {"QScrollArea", [](QWidget* p) { return new QScrollArea(p); }},
      {"QTextBrowser", [](QWidget* p) { return new QTextBrowser(p); }},
      {"QSpinBox", [](QWidget* p) { return new QSpinBox(p); }},
      {"QPlainTextEdit", [](QWidget* p) { return new QPlainTextEdit(p); }}};
  auto it = makers.find(className);
  if (it == makers.end()) return nullptr;
  QWidget* w = it->second(widgetOf(parent));
  w->setObjectName(QString::fromStdString(objectName));
  return static_cast<QObject*>(w);
}

// Deletes at once, children included, through QObject's virtual destructor. Null is harmless.
void deleteObject(void* object) {
  delete static_cast<QObject*>(object);
}

void showWidget(void* widget) {
  widgetOf(widget)->show();
}

void resizeWidget(void* widget, int width, int height) {
  widgetOf(widget)->resize(width, height);
}

bool isVisible(void* widget) {
  return widgetOf(widget)->isVisible();
}

void setScrollContent(void* scrollArea, int width, int height) {
  auto* content = new QWidget;
  content->resize(width, height);
  // The scroll area takes ownership of the content and deletes the one it had before.
  qobject_cast<QScrollArea*>(static_cast<QObject*>(scrollArea))->setWidget(content);
}

// Position and size leave out the window frame.
ScreenRect globalGeometry(void* widget) {
  const QWidget* w = widgetOf(widget);
  const QPoint origin = w->mapToGlobal(QPoint(0, 0));
  return {origin.x(), origin.y(), w->width(), w->height()};
}

std::string fontFamilyInUse(void* widget) {
  QWidget* w = widgetOf(widget);
  // A style sheet's font is applied when the widget is polished, which otherwise waits until it is
  // first shown. QFontInfo then names the family that was matched, not the one requested.
  w->ensurePolished();
  return QFontInfo(w->font()).family().toStdString();
}

int windowFlags(void* widget) {
  return static_cast<int>(widgetOf(widget)->windowFlags());
}

void setWindowFlags(void* widget, int flags) {
  // Changing the flags of a window hides it, so a visible one has to be shown again afterwards.
  widgetOf(widget)->setWindowFlags(Qt::WindowFlags(flags));
}

bool hasNativeWindow(void* widget) {
  // Unlike winId(), internalWinId() does not create a native window, so asking leaves the widget
  // unchanged.
  return widgetOf(widget)->internalWinId() != 0;
}

void setBuddy(void* label, void* widget) {
  qobject_cast<QLabel*>(static_cast<QObject*>(label))->setBuddy(widgetOf(widget));
}

int childrenOfClass(void* object, const std::string& className) {
  int n = 0;
  for (const QObject* child : static_cast<QObject*>(object)->children()) {
    // Exact names are compared: a QPushButton does not count as a QWidget. The comparison adds 0
    // or 1.
    n += className == child->metaObject()->className();
  }
  return n;
}

int descendantsOfClass(void* object, const std::string& className, bool enabledOnly) {
  int n = 0;
  for (const QObject* o : static_cast<QObject*>(object)->findChildren<QObject*>()) {
    if (className != o->metaObject()->className()) continue;
    const auto* w = qobject_cast<const QWidget*>(o);
    // With enabledOnly, objects that are not widgets, such as actions, drop out. A widget under a
    // disabled parent counts as disabled too.
    n += !enabledOnly || (w && w->isEnabled());
  }
  return n;
}

int topLevelWidgetCount() {
  return static_cast<int>(QApplication::topLevelWidgets().size());
}

void* visibleWindowTitled(const std::string& title) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == QString::fromStdString(title)) {
      return static_cast<QObject*>(w);
    }
  }
  return nullptr;
}

std::vector<std::string> actionTexts(void* widget) {
  std::vector<std::string> texts;
  for (const QAction* a : widgetOf(widget)->actions()) {
    texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  }
  return texts;
}

void* lastToolBarItem(void* toolBar) {
  auto* bar = qobject_cast<QToolBar*>(static_cast<QObject*>(toolBar));
  // The bar must hold at least one action, since last() needs a non-empty list.
  return static_cast<QObject*>(bar->widgetForAction(bar->actions().last()));
}

void* toolBarItem(void* toolBar, int index) {
  auto* bar = qobject_cast<QToolBar*>(static_cast<QObject*>(toolBar));
  const QList<QAction*> actions = bar->actions();
  // An index outside the list gives null instead of reaching at(), which requires a valid one.
  if (index < 0 || index >= actions.size()) return nullptr;
  return static_cast<QObject*>(bar->widgetForAction(actions.at(index)));
}

// A QPointer clears itself when its object is destroyed, so alive() never has to follow the old
// address.
struct ObjectWatch::Impl {
  QPointer<QObject> object;
};

ObjectWatch::ObjectWatch(void* object)
    : impl_(new Impl{QPointer<QObject>(static_cast<QObject*>(object))}) {}
ObjectWatch::~ObjectWatch() = default;
bool ObjectWatch::alive() const {
  return !impl_->object.isNull();
}

struct SignalCounter::Impl {
  std::unique_ptr<QSignalSpy> spy;
};

// Counting starts here, so build the counter before the action that should emit.
SignalCounter::SignalCounter(void* object, const std::string& signature) : impl_(new Impl) {
  // The spy takes the signature in the form of the SIGNAL() macro.
  const std::string signal = "2" + signature;
  impl_->spy = std::make_unique<QSignalSpy>(static_cast<QObject*>(object), signal.c_str());
}

SignalCounter::~SignalCounter() = default;
int SignalCounter::count() const {
  // A spy that could not connect is invalid, and -1 keeps that apart from a signal that was never
  // emitted.
  return impl_->spy->isValid() ? impl_->spy->count() : -1;
}

}  // namespace varnel_testing
