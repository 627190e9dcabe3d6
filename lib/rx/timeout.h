#pragma once
// A one-shot timer as a stream: one empty value after the delay, then
// completion. The event loop's timers repeat, so the firing removes its own
// timer (through the disposal of its context); a disposal before the firing
// removes it instead, and nothing is delivered.

#include <cstdint>

#include "rx/empty_value.h"
#include "rx/observable.h"

namespace rx {

inline Observable<EmptyValue> SetTimeout(std::int32_t milliseconds) {
  return Observable<EmptyValue>([milliseconds](const DataPublisher<EmptyValue>& p) {
    auto [c, dispose, down, loop] = p.useNewChildContext();
    TimerId id = loop->insertTimer(milliseconds, [down = down, dispose = dispose] {
      // Locals: the disposal removes the timer that holds this handler.
      auto o = down;
      auto d = dispose;
      o->next(EmptyValue{});
      o->complete();
      d();
    });
    registerCleaner(c, [loop = loop, id] { loop->removeTimer(id); });
  });
}

}  // namespace rx
