// Functions of any widget: visibility, geometry, cursor, font and focus.

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QWidget>

#include "bridge/fonts.h"
#include "bridge/objects.h"
#include "bridge/open_inside.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

using namespace varnel;

namespace {

// The exported functions below resolve their handles here, passing their own name. A null result
// makes them do nothing or return 0 or null, so no widget call is made on a failed handle.
QWidget* widgetOf(void* handle, const char* function) {
  return objectAs<QWidget>(handle, function);
}

// Either pointer may be null, so a caller can ask for just one value. Callers get here only once
// the widget is resolved; otherwise the caller's variables keep what they held.
void writePair(int* a, int* b, int x, int y) {
  if (a) *a = x;
  if (b) *b = y;
}

}  // namespace

void QtWidgetShow(void* widget) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetShow");
  if (!w) return;
  KeepInsideWhenOpened(w);
  w->show();
}

void QtWidgetShowOver(void* widget, void* owner) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetShowOver");
  if (!w) return;
  // Placement is only for a widget not yet on screen, so showing a visible one again doesn't move
  // it. An owner that doesn't resolve skips the placement alone; the widget is still shown.
  if (!w->isVisible()) {
    if (const QWidget* o = widgetOf(owner, "QtWidgetShowOver")) PlaceOver(w, o);
  }
  QtWidgetShow(widget);
}

void QtWidgetHide(void* widget) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetHide")) w->hide();
}

void QtWidgetClose(void* widget) noexcept {
  // Unlike hide(), this sends a close event, which the widget may refuse; the caller isn't told. A
  // widget set to delete on close is gone afterwards, and its handle with it.
  if (QWidget* w = widgetOf(widget, "QtWidgetClose")) w->close();
}

void QtWidgetRaise(void* widget) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetRaise")) w->raise();
}

void QtWidgetActivateWindow(void* widget) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetActivateWindow")) w->activateWindow();
}

int QtWidgetIsActiveWindow(void* widget) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetIsActiveWindow");
  return w && w->isActiveWindow();
}

void* QtWidgetGetWindow(void* widget) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetGetWindow");
  // A widget that is itself a window gets its own handle back.
  return w ? handleOf(w->window()) : nullptr;
}

void QtWidgetUpdate(void* widget) noexcept {
  // Only schedules a paint, so several calls before the event loop runs end in one.
  if (QWidget* w = widgetOf(widget, "QtWidgetUpdate")) w->update();
}

void QtWidgetRepaint(void* widget) noexcept {
  // Paints before returning, so a call from within the widget's own painting would recurse.
  if (QWidget* w = widgetOf(widget, "QtWidgetRepaint")) w->repaint();
}

void QtWidgetMove(void* widget, int x, int y) noexcept {
  // Relative to the parent for a child, to the screen and including the frame for a window.
  if (QWidget* w = widgetOf(widget, "QtWidgetMove")) w->move(x, y);
}

void QtWidgetResize(void* widget, int width, int height) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetResize")) w->resize(width, height);
}

void QtWidgetSetMinSize(void* widget, int width, int height) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetSetMinSize")) w->setMinimumSize(width, height);
}

void QtWidgetGetPosition(void* widget, int* x, int* y) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetGetPosition")) writePair(x, y, w->x(), w->y());
}

void QtWidgetGetSize(void* widget, int* width, int* height) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetGetSize")) {
    writePair(width, height, w->width(), w->height());
  }
}

void QtWidgetGetSizeHint(void* widget, int* width, int* height) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetGetSizeHint")) {
    // The hint is -1 by -1 for a plain widget without a layout, and is passed on as such.
    const QSize hint = w->sizeHint();
    writePair(width, height, hint.width(), hint.height());
  }
}

double QtWidgetGetDevicePixelRatio(void* widget) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetGetDevicePixelRatio");
  // No real ratio is 0, so 0 marks a failed handle.
  return w ? w->devicePixelRatio() : 0.0;
}

void QtWidgetMapToGlobal(void* widget, int x, int y, int* screenX, int* screenY) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetMapToGlobal")) {
    const QPoint p = w->mapToGlobal(QPoint(x, y));
    writePair(screenX, screenY, p.x(), p.y());
  }
}

void QtWidgetMapFromGlobal(void* widget, int screenX, int screenY, int* x, int* y) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetMapFromGlobal")) {
    const QPoint p = w->mapFromGlobal(QPoint(screenX, screenY));
    writePair(x, y, p.x(), p.y());
  }
}

// By where the pointer is now, not by the last mouse event the widget saw.
int QtWidgetGetCursorPosition(void* widget, int* x, int* y) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetGetCursorPosition");
  if (!w) return 0;
  const QPoint p = w->mapFromGlobal(QCursor::pos());
  // The rectangle starts at 0, so in a widget 100 wide x = 99 is inside and x = 100 is not.
  // Outside, x and y stay unwritten.
  if (!w->rect().contains(p)) return 0;
  writePair(x, y, p.x(), p.y());
  return 1;
}

int QtWidgetGetCursor(void* widget) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetGetCursor");
  // 0 is also the arrow's value, so a failed handle reads as an arrow.
  return w ? w->cursor().shape() : 0;
}

// A new cursor object costs the desktop a cursor change: only for another
// shape. Shapes that need a bitmap are not offered.
void QtWidgetSetCursor(void* widget, int shape) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetSetCursor");
  if (!w || shape < 0 || shape > Qt::LastCursor) return;
  // A widget with no cursor of its own reports its parent's, so asking for that same shape leaves
  // it following the parent.
  if (w->cursor().shape() != shape) w->setCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
}

void QtWidgetSetFont(void* widget, _QtString* family, int pointSize, int style,
                     int weight) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetSetFont")) {
    w->setFont(toolkitFont(textOf(family), pointSize, style, weight));
  }
}

void QtWidgetSetFocus(void* widget) noexcept {
  // With this reason a line edit doesn't select its text, as it would when reached by Tab.
  if (QWidget* w = widgetOf(widget, "QtWidgetSetFocus")) w->setFocus(Qt::OtherFocusReason);
}

void QtWidgetClearFocus(void* widget) noexcept {
  if (QWidget* w = widgetOf(widget, "QtWidgetClearFocus")) w->clearFocus();
}

// An open popup (a menu) takes the keys, though the widget keeps its focus.
int QtWidgetHasFocus(void* widget) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetHasFocus");
  if (!w) return 0;
  const QWidget* popup = QApplication::activePopupWidget();
  // A widget inside the popup itself can still have the keys, hence the comparison with its
  // window.
  if (popup && popup != w->window()) return 0;
  return w->hasFocus();
}

int QtWidgetAcceptsFocus(void* widget) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetAcceptsFocus");
  return w && w->focusPolicy() != Qt::NoFocus;
}

void* QtWidgetGetBuddyLabel(void* widget) noexcept {
  QWidget* w = widgetOf(widget, "QtWidgetGetBuddyLabel");
  QWidget* parent = w ? w->parentWidget() : nullptr;
  if (!parent) return nullptr;
  // The search goes through all descendants of the parent, so a label nested in a sibling is
  // found, but one outside the parent is not. With several labels for one widget, the first found
  // wins.
  for (QLabel* label : parent->findChildren<QLabel*>()) {
    if (label->buddy() == w) return handleOf(label);
  }
  return nullptr;
}
