/*
 * Turns Qt's event loop by hand so that a test can wait for something to happen. The application
 * object must exist, and the waits share runLoopUntil.
 */
#include "bridge/testing/loop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

namespace varnel_testing {

void processPendingEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void runLoopFor(int ms) {
  runLoopUntil([] { return false; }, ms);
}

// The condition is tested before the deadline, so one that already holds succeeds even with a
// timeout of 0.
bool runLoopUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void callLater(int ms, std::function<void()> f) {
  QTimer::singleShot(ms, QCoreApplication::instance(), std::move(f));
}

void flushDeferredDeletions() {
  // Plain event processing can leave deleteLater() objects alive, so their events are sent
  // explicitly, for all receivers.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void postQuitEvent() {
  QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

}  // namespace varnel_testing
