/*
 * Turns scope disposal into a stream value; the release function keeps its own publisher copy, to
 * emit after subscribing has returned.
 */
#include "qt/on.h"

#include <memory>

namespace qt {

rx::Observable<rx::CancelRef> cancelTrigger(const Pkg& scope) {
  return rx::Observable<rx::CancelRef>([scope](const rx::DataPublisher<rx::CancelRef>& p) {
    scope.push([p] { p.Next(std::make_shared<const rx::Cancel>(rx::CancelPlain)); });
  });
}

}  // namespace qt
