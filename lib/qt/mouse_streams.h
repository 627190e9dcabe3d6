#pragma once
// The mouse streams of one widget that gestures are made of. Each is cold:
// a subscription attaches its own handler and detaches it at its end.

#include "qt/event.h"
#include "qt/widget.h"
#include "rx/empty_value.h"
#include "rx/observable.h"

namespace qt {

// The positions of left-button presses, less the repeats the toolkit makes
// of one press: a press at exactly the point of the previous left press,
// at most 50 ms after it, is dropped (other buttons neither appear nor
// count). Times come from GuiClock when the press reaches the stream.
rx::Observable<Point> leftBtnPressEvents(const Widget& w);

// The press filter of leftBtnPressEvents over a stream of left presses.
rx::Observable<Point> withoutRepeatedPresses(rx::Observable<Point> leftPresses);

// Every mouse move of the widget.
rx::Observable<Point> mouseMoveEvents(const Widget& w);

// Releases of the left button: an empty value, or the position.
rx::Observable<rx::EmptyValue> leftBtnReleaseEvents0(const Widget& w);
rx::Observable<Point> leftBtnReleaseEvents1(const Widget& w);

}  // namespace qt
