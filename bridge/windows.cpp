// Windows built in code, the parts of a main window, and window flags.

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "bridge/canvas_window.h"
#include "bridge/objects.h"
#include "bridge/painting.h"
#include "bridge/popup_field_escape.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

using namespace varnel;

namespace {

// A wrong parent is refused with a warning and the window made without one:
// these constructors never fail.
QWidget* parentOf(void* parent, const char* function) {
  return objectAs<QWidget>(parent, function);
}

// Shared by the windows that have a title bar. The size is that of the content: Qt leaves the
// frame out of resize.
void setUp(QWidget* window, _QtIcon* icon, _QtString* title, int width, int height) {
  // Without an icon of its own the window shows the application's.
  if (icon) window->setWindowIcon(*qIcon(icon));
  window->setWindowTitle(textOf(title));
  window->resize(width, height);
}

}  // namespace

void* QtCreateMainWindow(_QtIcon* icon, _QtString* title, int width, int height,
                         void* parent) noexcept {
  // QMainWindow adds Qt::Window to its flags itself, so a parent owns it without embedding it.
  auto* window = new QMainWindow(parentOf(parent, "QtCreateMainWindow"));
  setUp(window, icon, title, width, height);
  // Right-clicking the menu bar or a tool bar offers nothing.
  window->setContextMenuPolicy(Qt::NoContextMenu);
  return handleOf(window);
}

void* QtCreateWindow(_QtIcon* icon, _QtString* title, int width, int height,
                     void* parent) noexcept {
  // With a parent but no Qt::Window, the widget would be drawn inside that parent instead of as a
  // window of its own.
  auto* window = new CanvasWindow(parentOf(parent, "QtCreateWindow"), Qt::Window);
  setUp(window, icon, title, width, height);
  return handleOf(window);
}

void* QtCreatePopupWindow(int width, int height, void* parent) noexcept {
  auto* window = new CanvasWindow(parentOf(parent, "QtCreatePopupWindow"), Qt::Window);
  // The flag is added to those already set: Qt::Window (0x1) with Qt::Popup (0x9) gives 0x9, a
  // popup. The window has not been shown yet, so the change hides nothing.
  window->setWindowFlag(Qt::Popup);
  EndFieldEditingOnEscape(window);
  window->resize(width, height);
  return handleOf(window);
}

void* QtMainWindowCreateCentralWidget(void* mainWindow) noexcept {
  auto* window = objectAs<QMainWindow>(mainWindow, "QtMainWindowCreateCentralWidget");
  if (!window) return nullptr;
  // Made without a parent, since setCentralWidget takes ownership. It also deletes an earlier
  // central widget, so a second call ends the life of the first one's handle.
  auto* central = new QWidget;
  central->setObjectName(QStringLiteral("centralWidget"));
  // A plain QWidget takes no focus by default; this lets both Tab and a click give it the
  // keyboard.
  central->setFocusPolicy(Qt::StrongFocus);
  window->setCentralWidget(central);
  return handleOf(central);
}

void* QtMainWindowCreateMenuBar(void* mainWindow) noexcept {
  auto* window = objectAs<QMainWindow>(mainWindow, "QtMainWindowCreateMenuBar");
  if (!window) return nullptr;
  auto* bar = new QMenuBar;
  // The window now owns the bar and deletes the one it replaces.
  window->setMenuBar(bar);
  return handleOf(bar);
}

void* QtMainWindowCreateStatusBar(void* mainWindow) noexcept {
  auto* window = objectAs<QMainWindow>(mainWindow, "QtMainWindowCreateStatusBar");
  if (!window) return nullptr;
  auto* bar = new QStatusBar;
  // As with the menu bar, an earlier status bar is deleted, along with the labels added to it.
  window->setStatusBar(bar);
  return handleOf(bar);
}

void* QtMainWindowCreateToolBar(void* mainWindow) noexcept {
  auto* window = objectAs<QMainWindow>(mainWindow, "QtMainWindowCreateToolBar");
  if (!window) return nullptr;
  auto* bar = new QToolBar;
  bar->setMovable(false);
  // Unlike the other parts, tool bars add up: a second call puts another beside the first.
  window->addToolBar(Qt::TopToolBarArea, bar);
  return handleOf(bar);
}

void* QtStatusBarAddLabel(void* statusBar) noexcept {
  auto* bar = objectAs<QStatusBar>(statusBar, "QtStatusBarAddLabel");
  if (!bar) return nullptr;
  bar->setSizeGripEnabled(false);
  auto* label = new QLabel;
  // A permanent widget sits at the right end, where messages don't cover it; stretch 0 gives it no
  // share of spare width.
  bar->addPermanentWidget(label, 0);
  return handleOf(label);
}

void QtStatusBarShowMessage(void* statusBar, _QtString* text) noexcept {
  if (auto* bar = objectAs<QStatusBar>(statusBar, "QtStatusBarShowMessage")) {
    // A timeout of 0 keeps the message until another replaces it or it is cleared.
    bar->showMessage(textOf(text), 0);
  }
}

// The toolkit hides a shown widget whose flags change; callers set them
// before showing.
void QtEnsureWindowWidget(void* widget) noexcept {
  if (auto* w = objectAs<QWidget>(widget, "QtEnsureWindowWidget")) w->setWindowFlag(Qt::Window);
}

void QtWidgetSetWindowPopup(void* widget) noexcept {
  if (auto* w = objectAs<QWidget>(widget, "QtWidgetSetWindowPopup")) {
    w->setWindowFlag(Qt::Popup);
    EndFieldEditingOnEscape(w);
  }
}

void QtWidgetSetWindowApplicationModal(void* widget) noexcept {
  if (auto* w = objectAs<QWidget>(widget, "QtWidgetSetWindowApplicationModal")) {
    // Qt applies a new modality only when the window is next shown, so this too belongs before
    // showing.
    w->setWindowModality(Qt::ApplicationModal);
  }
}

void QtWidgetDisableWindowMinMaxButtons(void* widget) noexcept {
  auto* w = objectAs<QWidget>(widget, "QtWidgetDisableWindowMinMaxButtons");
  if (!w) return;
  // Without CustomizeWindowHint the desktop would ignore the missing hints
  // and draw its default buttons.
  w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint) &
                    ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}
