#pragma once
// Consuming a stream in the user interface: the handler gets the stream's
// values on the GUI loop until the scope is disposed or the stream ends.
// A cancellation ends the subscription quietly; any other error is a
// programming error ("uncaught error").

#include <functional>
#include <utility>

#include "qt/gui_event_loop.h"
#include "qt/pkg.h"
#include "rx/cancel.h"
#include "rx/catch.h"
#include "rx/observable.h"
#include "rx/sources.h"

namespace qt {

// A stream that, once subscribed, pushes onto the scope a release function
// that emits one plain Cancel.
rx::Observable<rx::CancelRef> cancelTrigger(const Pkg& scope);

// Subscribes in a sub-scope of pkg (one entry there, whatever happens
// later). Values the source emits while it is subscribed (a replay, a start
// value) reach the handler before On returns. The handler must not dispose
// pkg during such a value.
template <class T>
void On(const rx::Observable<T>& source, const Pkg& pkg, std::function<void(const T&)> handler) {
  CreatedPkg sub = CreateSubpkg(pkg);
  auto quiet = rx::CatchCancel(rx::CancelOn(source, cancelTrigger(sub.pkg)),
                               [](const rx::CancelRef&) { return rx::Empty<T>(); });
  rx::Subscribe(quiet, GuiEventLoop(), rx::Callback2<T>(std::move(handler), sub.dispose));
}

}  // namespace qt
