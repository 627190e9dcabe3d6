#pragma once
// Cancellation: an error whose value is a Cancel, so that a subscriber can
// tell a torn-down stream from a failure. CancelOn ends a source at the first
// value of a cancel stream; the Cancel reference itself is the error.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "rx/dispose_then.h"
#include "rx/empty_value.h"
#include "rx/map.h"
#include "rx/observable.h"

namespace rx {

using CancelType = std::int32_t;
inline constexpr CancelType CancelPlain = 0;    // the subscription's scope ended
inline constexpr CancelType CancelTimeout = 1;  // a time limit ran out
inline constexpr CancelType CancelUser = 2;     // the user cancelled

class Cancel final : public ErrorValue {
 public:
  explicit Cancel(CancelType type, std::any data = {}) : Type(type), Data(std::move(data)) {}

  // "cancelled", "cancelled[timeout]" or "cancelled[by-user]"; any other type
  // is a programming error.
  std::string Error() const override;

  CancelType Type;
  std::any Data;  // for the cancelling party; nothing reads it
};

using CancelRef = std::shared_ptr<const Cancel>;

// The source until the first value or error of the cancel stream, which ends
// it with that Cancel (or error). Everything subscribed under the operator is
// disposed before the terminal signal is passed on.
template <class T>
Observable<T> CancelOn(Observable<T> source, Observable<CancelRef> cancel) {
  return Observable<T>(
      [source = std::move(source), cancel = std::move(cancel)](const DataPublisher<T>& p) {
        auto [c, dispose, down, loop] = p.useNewChildContext();
        auto fail = disposeThenFail(dispose, down);
        run(source, loop, c, makeObserver<T>(down->next, fail, disposeThenComplete(dispose, down)));
        run(cancel, loop, c,
            makeObserver<CancelRef>([fail](const CancelRef& v) { fail(v); }, fail,
                                    [] {}));  // a cancel stream that ends disarms the cancellation
      });
}

// CancelOn driven by a trigger: every trigger value is one Cancel of the
// by-user kind, made here, shared by every subscription of the result.
template <class T, class U>
Observable<T> CancelByUser(Observable<T> source, Observable<U> trigger) {
  CancelRef c = std::make_shared<const Cancel>(CancelUser);
  return CancelOn(std::move(source), MapTo(std::move(trigger), std::move(c)));
}

}  // namespace rx
