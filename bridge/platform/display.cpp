/*
 * Takes the DPI from the toolkit's primary screen, vertical axis only, and logs what each call
 * found or stood in for.
 */
#include "bridge/platform/display.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "bridge/platform/platform_log.h"

namespace varnel::platform {

std::optional<int> screenLogicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    qCDebug(log, "screen dpi none");
    return std::nullopt;
  }
  // Halves round away from zero: 95.5 gives 96.
  const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
  qCDebug(log, "screen dpi %d", dpi);
  return dpi;
}

void flushClipboard() {
  qCDebug(log, "clipboard flush");
}

}  // namespace varnel::platform
