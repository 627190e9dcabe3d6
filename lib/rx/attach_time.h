#pragma once
// Every value paired with the time at which it passed; errors and completion
// pass unstamped.

#include <memory>

#include "rx/observable.h"
#include "rx/time_stamp.h"
#include "util/pair.h"

namespace rx {

template <class T>
Observable<util::Pair<T, TimeStamp>> AttachTime(Observable<T> source, Clock clock = SystemTime) {
  using P = util::Pair<T, TimeStamp>;
  auto now = std::make_shared<const Clock>(std::move(clock));
  return Observable<P>([source = std::move(source), now](const DataPublisher<P>& p) {
    auto [context, down, loop] = p.useInheritedContext();
    run(source, loop, context,
        makeObserver<T>(
            [down = down, now](const T& v) {
              TimeStamp t = (*now)();
              down->next(util::MakePair(v, t));
            },
            down->error, down->complete));
  });
}

}  // namespace rx
