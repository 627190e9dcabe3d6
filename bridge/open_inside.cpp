#include "bridge/open_inside.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace varnel {

namespace {

// Set on a window while its opening is watched.
constexpr char kWatched[] = "varnel_open_inside";

// The part of the window's screen that windows may cover.
QRect availableGeometryOf(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void moveInside(QWidget* window) {
  const QRect area = availableGeometryOf(window);
  if (area.isEmpty()) return;
  QRect frame = window->frameGeometry();
  if (area.contains(frame)) return;
  // The frame's own parts (title bar, borders) keep their size.
  const QSize margins = frame.size() - window->size();
  if (frame.width() > area.width() || frame.height() > area.height()) {
    window->resize(std::min(window->width(), area.width() - margins.width()),
                   std::min(window->height(), area.height() - margins.height()));
    frame.setSize(window->size() + margins);
  }
  int x = std::min(frame.x(), area.right() + 1 - frame.width());
  int y = std::min(frame.y(), area.bottom() + 1 - frame.height());
  x = std::max(x, area.x());
  y = std::max(y, area.y());
  // A top-level widget's position is its frame's.
  window->move(x, y);
}

class OpenInsideFilter : public QObject {
 public:
  explicit OpenInsideFilter(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (QWidget* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
        moveInside(window);
      }
      watched->removeEventFilter(this);
      watched->setProperty(kWatched, false);
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void PlaceOver(QWidget* window, const QWidget* owner) {
  const QWidget* over = owner->window();
  if (!window->isWindow() || window == over) return;
  // The size it opens at: at least what its layout needs.
  if (QLayout* layout = window->layout()) layout->activate();
  const QRect ownerFrame = over->frameGeometry(), ownerClient = over->geometry();
  // The frame's parts around the client area, the owner's standing for its own.
  const int left = ownerClient.x() - ownerFrame.x(), top = ownerClient.y() - ownerFrame.y();
  const QSize frame = window->size() + (ownerFrame.size() - ownerClient.size());
  int x = ownerClient.center().x() - window->width() / 2 - left;
  int y = ownerClient.center().y() - window->height() / 2 - top;
  const QScreen* screen = QGuiApplication::screenAt(ownerFrame.center());
  if (!screen) screen = over->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (const QRect area = screen ? screen->availableGeometry() : QRect(); !area.isEmpty()) {
    x = std::max(std::min(x, area.right() + 1 - frame.width()), area.x());
    y = std::max(std::min(y, area.bottom() + 1 - frame.height()), area.y());
  }
  // The client area's place, which holds whether the frame is known yet
  // (a window shown before) or not.
  window->setGeometry(QRect(QPoint(x + left, y + top), window->size()));
}

void KeepInsideWhenOpened(QWidget* window) {
  if (!window || !window->isWindow() || window->isVisible()) return;
  if (window->property(kWatched).toBool()) return;
  window->setProperty(kWatched, true);
  new OpenInsideFilter(window);
}

}  // namespace varnel
