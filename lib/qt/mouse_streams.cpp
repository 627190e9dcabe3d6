/*
 * Builds gesture streams from a widget's mouse handlers. Presses take the longest path: the left
 * button is picked out first, then each press is stamped with the clock's time, paired with the
 * one before it and dropped if it repeats that one. Moves and releases go straight from handler to
 * stream.
 */
#include "qt/mouse_streams.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "qt/event_streams.h"
#include "qt/gui_event_loop.h"
#include "qt/toolkit_constants.h"
#include "rx/attach_time.h"
#include "rx/buffer.h"
#include "rx/map.h"
#include "rx/sequence.h"
#include "rx/time_stamp.h"
#include "util/pair.h"

namespace qt {

namespace {

// A press with its time; the start entry has none, which is further from
// every press than any limit.
using stampedPress = util::Pair<Point, std::optional<rx::TimeStamp>>;

constexpr std::int64_t repeatedPressNanos = 50'000'000;

// Testing previous.B first guards its dereference; current.B needs no test, because the start
// entry can only stand first in a pair. The limit is inclusive: at one point, a gap of exactly
// 50,000,000 ns is a repeat and 50,000,001 ns is not.
bool isRepeat(const stampedPress& previous, const stampedPress& current) {
  // Exact comparison: a NaN coordinate never matches.
  return previous.B && current.A.x == previous.A.x && current.A.y == previous.A.y &&
         current.B->NanosSince(*previous.B) <= repeatedPressNanos;
}

// The current press of each pair, unless it repeats the previous one.
rx::Observable<Point> unlessRepeated(rx::Observable<std::array<stampedPress, 2>> pairs) {
  using P = std::array<stampedPress, 2>;
  return rx::Observable<Point>([pairs = std::move(pairs)](const rx::DataPublisher<Point>& p) {
    auto [context, down, loop] = p.useInheritedContext();
    rx::run(pairs, loop, context,
            rx::makeObserver<P>(
                [down = down](const P& pair) {
                  // The comparison is with the press just before, even if that was dropped: at one
                  // point, presses at 0, 40 and 80 ms yield only the first, as each gap is 40 ms.
                  if (!isRepeat(pair[0], pair[1])) down->next(pair[1].A);
                },
                down->error, down->complete));
  });
}

bool isLeft(MouseButton b) {
  return b == LeftButton();
}

}  // namespace

rx::Observable<Point> leftBtnPressEvents(const Widget& w) {
  return withoutRepeatedPresses(
      Events3<Point>(std::bind_front(&Widget::OnMousePress, w),
                     [](MouseButton b, double x, double y, const Yield<Point>& yield) {
                       if (isLeft(b)) yield({x, y});
                     }));
}

rx::Observable<Point> withoutRepeatedPresses(rx::Observable<Point> presses) {
  // The clock is looked up at each press, so that a test's clock applies.
  auto stamped = rx::Map(rx::AttachTime(std::move(presses), [] { return GuiClock()(); }),
                         [](const util::Pair<Point, rx::TimeStamp>& e) {
                           return stampedPress{e.A, e.B};
                         });
  // Pairwise needs two entries before it emits, so without the start entry the first real press
  // would be lost.
  return unlessRepeated(
      rx::Pairwise(rx::StartWith(std::move(stamped), stampedPress{Point{}, std::nullopt})));
}

rx::Observable<Point> mouseMoveEvents(const Widget& w) {
  return Events2<Point>(std::bind_front(&Widget::OnMouseMove, w),
                        [](double x, double y, const Yield<Point>& yield) {
                          yield({x, y});
                        });
}

rx::Observable<rx::EmptyValue> leftBtnReleaseEvents0(const Widget& w) {
  return Events3<rx::EmptyValue>(
      std::bind_front(&Widget::OnMouseRelease, w),
      [](MouseButton b, double, double, const Yield<rx::EmptyValue>& yield) {
        if (isLeft(b)) yield({});
      });
}

rx::Observable<Point> leftBtnReleaseEvents1(const Widget& w) {
  return Events3<Point>(std::bind_front(&Widget::OnMouseRelease, w),
                        [](MouseButton b, double x, double y, const Yield<Point>& yield) {
                          if (isLeft(b)) yield({x, y});
                        });
}

}  // namespace qt
