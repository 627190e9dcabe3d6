#pragma once
// A doubled press of a lone modifier key (Ctrl, Shift or Alt): one empty
// value 250 ms after the second of two presses less than 500 ms apart,
// nothing for three. A press counts only with exactly that modifier held
// and when it is not an auto-repeat; other presses are ignored, so they do
// not break a pair. Any other key is "invalid argument" at the call.

#include "qt/toolkit_constants.h"
#include "qt/widget.h"
#include "rx/empty_value.h"
#include "rx/observable.h"

namespace qt {

rx::Observable<rx::EmptyValue> DoubleModKeyEvents(const Widget& w, Key key);

}  // namespace qt
