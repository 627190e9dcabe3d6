/*
 * Turns a widget's key presses into a stream of doubled modifier presses. A filter yields one
 * empty value per matching press, DoubleTripleEvents groups these by time, and MergeMap lets only
 * the doubles through.
 */
#include "qt/double_mod_key_events.h"

#include <functional>

#include "qt/double_triple_events.h"
#include "qt/event_streams.h"
#include "qt/modifiers.h"
#include "rx/flatten.h"
#include "rx/sources.h"
#include "util/panic.h"

namespace qt {

namespace {

Modifiers flagOf(Key key) {
  if (key == CTRL()) return Ctrl();
  if (key == SHIFT()) return Shift();
  if (key == ALT()) return Alt();
  util::Panic("invalid argument");
}

}  // namespace

rx::Observable<rx::EmptyValue> DoubleModKeyEvents(const Widget& w, Key key) {
  // Looked up here and not in the stream, so a wrong key panics before anything is subscribed.
  const Modifiers flag = flagOf(key);
  auto presses = Events4<rx::EmptyValue>(
      std::bind_front(&Widget::OnKeyPress, w),
      [key, flag](Key k, Modifiers m, bool repeat, char, const Yield<rx::EmptyValue>& yield) {
        // m must equal the key's own flag alone: Ctrl pressed while Shift is held carries both
        // flags and is dropped.
        if (k == key && m == flag && !repeat) yield({});
      });
  return rx::MergeMap(DoubleTripleEvents(std::move(presses)),
                      [](const DoubleTripleEvent<rx::EmptyValue>& e) {
                        return e.N == 2 ? rx::Value(rx::EmptyValue{}) : rx::Empty<rx::EmptyValue>();
                      });
}

}  // namespace qt
