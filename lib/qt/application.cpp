/*
 * Exposes the bridge's application object as an Object, so its signals connect like any other's,
 * under the Pkg the caller passes.
 */
#include "qt/application.h"

#include <utility>

#include "bridge/varnel.h"

namespace qt {

Object application() {
  return Object{QtApplication()};
}

void OnAppStateChange(const Pkg& pkg, std::function<void()> f) {
  application().connect("applicationStateChanged(Qt::ApplicationState)", pkg, std::move(f));
}

void OnQuitRequest(const Pkg& pkg, std::function<void()> f) {
  application().connect("quitRequested()", pkg, std::move(f));
}

}  // namespace qt
