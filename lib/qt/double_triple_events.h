#pragma once
// Double and triple repetitions of an event: a repetition is reported
// 250 ms after its newest event, unless a further event comes first, whose
// own window then replaces it (so a quick third event turns a pending
// double into a triple). Two events count as a double when less than
// 500 ms apart, three as a triple when the first and the third are. Times
// come from GuiClock, timers from GuiEventLoop's loop. An error of the
// source passes at once and drops a pending repetition; its completion
// follows a pending one.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "qt/gui_event_loop.h"
#include "rx/attach_time.h"
#include "rx/buffer.h"
#include "rx/flatten.h"
#include "rx/map.h"
#include "rx/observable.h"
#include "rx/sequence.h"
#include "rx/sources.h"
#include "rx/time_stamp.h"
#include "rx/timeout.h"
#include "util/pair.h"

namespace qt {

template <class T>
struct DoubleTripleEvent {
  int N = 0;  // 2 or 3
  T Value{};  // the newest event's
  friend bool operator==(const DoubleTripleEvent&, const DoubleTripleEvent&) = default;
};

namespace detail {

// Nanoseconds from a to b, or nothing when a is the start entry's absent
// time.
inline std::optional<std::int64_t> nanosBetween(const std::optional<rx::TimeStamp>& a,
                                                const rx::TimeStamp& b) {
  if (!a) return std::nullopt;
  return b.NanosSince(*a);
}

inline bool within(const std::optional<std::int64_t>& d, std::int64_t limit) {
  return d && *d < limit;
}

}  // namespace detail

template <class T>
rx::Observable<DoubleTripleEvent<T>> DoubleTripleEvents(rx::Observable<T> source) {
  using E = DoubleTripleEvent<T>;
  // The start entry stands for no time at all: never within a limit.
  using entry = util::Pair<T, std::optional<rx::TimeStamp>>;
  constexpr std::int64_t repetition = 500'000'000;
  constexpr std::int32_t waitMs = 250;
  auto stamped = rx::Map(rx::AttachTime(std::move(source), [] { return GuiClock()(); }),
                         [](const util::Pair<T, rx::TimeStamp>& e) {
                           return entry{e.A, e.B};
                         });
  auto windows = rx::BufferCount(rx::StartWith(std::move(stamped), entry{T{}, std::nullopt}), 3);
  return rx::SwitchMap(std::move(windows), [](const std::vector<entry>& w) {
    const rx::TimeStamp& newest = *w[2].B;
    int n = 0;
    if (detail::within(detail::nanosBetween(w[0].B, newest), repetition)) {
      n = 3;
    } else if (detail::within(detail::nanosBetween(w[1].B, newest), repetition)) {
      n = 2;
    }
    if (n == 0) return rx::Empty<E>();
    return rx::MapTo(rx::SetTimeout(waitMs), E{n, w[2].A});
  });
}

}  // namespace qt
