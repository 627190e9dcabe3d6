// Application-wide services: style sheet, clipboard, addresses, screen,
// toolkit version, accessibility and keyboard state, key-sequence texts.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QUrl>
#include <QVersionNumber>

#include "bridge/strings.h"

using namespace varnel;

// Only the active state gives 1; inactive, hidden and suspended all give 0.
int QtApplicationActive() noexcept {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

int QtAccessibilityIsActive() noexcept {
  return QAccessible::isActive();
}

// segmentAt yields 0 for a segment the version lacks, so "5.15.2" gives 5, 15 and 2, and "5.15"
// would give a patch of 0. Null outputs are skipped.
void QtGetVersion(int* major, int* minor, int* patch) noexcept {
  const QVersionNumber v = QVersionNumber::fromString(QLatin1String(qVersion()));
  if (major) *major = v.segmentAt(0);
  if (minor) *minor = v.segmentAt(1);
  if (patch) *patch = v.segmentAt(2);
}

// Replaces the whole application style sheet rather than adding to it, so an empty string removes
// it, while a null handle changes nothing.
void QtSetGlobalStyleSheet(_QtString* styleSheet) noexcept {
  if (styleSheet) qApp->setStyleSheet(*qString(styleSheet));
}

void QtGetScreenSize(int* width, int* height) noexcept {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the default QRect reports a width and height of 0.
  const QRect geometry = screen ? screen->geometry() : QRect();
  if (width) *width = geometry.width();
  if (height) *height = geometry.height();
}

void QtGetScreenAvailableGeometry(int x, int y, int* left, int* top, int* width,
                                  int* height) noexcept {
  const QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
  // screenAt finds nothing for a point outside every screen, such as in a gap between monitors;
  // the primary screen then answers.
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  if (left) *left = area.x();
  if (top) *top = area.y();
  if (width) *width = area.width();
  if (height) *height = area.height();
}

void QtGetCurrentKeyboardModifiers(int* modifiers) noexcept {
  // The toolkit updates this state as it processes input events, so it can lag behind the physical
  // keys.
  if (modifiers) *modifiers = static_cast<int>(QGuiApplication::keyboardModifiers());
}

_QtString* QtClipboardReadText() noexcept {
  // A clipboard without text still yields a new string handle, with empty text.
  return newString(QGuiApplication::clipboard()->text());
}

void QtClipboardWriteText(_QtString* text) noexcept {
  if (text) QGuiApplication::clipboard()->setText(*qString(text));
}

int QtOpenUrl(_QtString* url) noexcept {
  if (!url) return 0;
  // A result of 1 means the desktop accepted the request, not that the page has opened.
  return QDesktopServices::openUrl(QUrl(*qString(url), QUrl::TolerantMode)) ? 1 : 0;
}

_QtString* QtDescribeKeySequence(_QtString* keys) noexcept {
  return newString(
      QKeySequence(textOf(keys), QKeySequence::NativeText).toString(QKeySequence::NativeText));
}

int QtNativeTextLayoutWorkaroundType() noexcept {
  return 1;
}

void QtAnnounce(void*, _QtString*, int) noexcept {}
