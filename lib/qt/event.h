#pragma once
// The native event handed to a listener, and its readers. An Event is valid
// only during the listener call that receives it. A reader given an event of
// another kind reads zeros.

#include "bridge/varnel.h"
#include "qt/modifiers.h"
#include "qt/toolkit_constants.h"

namespace qt {

struct Event {
  _QtEvent* ref = nullptr;
};

struct KeyEventData {
  Key key = 0;
  Modifiers modifiers;
  bool repeat = false;  // the event repeats a held key
  char letter = 0;      // for the keys A to Z only, else 0
};
KeyEventData keyEvent_get_Key_Modifiers_Repeat_Letter(Event e);

struct MouseEventData {
  MouseButton button = 0;  // the button that caused the event
  double x = 0;            // whole pixels in the receiver's coordinates
  double y = 0;
};
MouseEventData mouseEvent_get_Button_Position(Event e);

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
Point mouseEvent_get_Position(Event e);

// Scaled wheel steps (see QtWheelEvent_Get_DeltaX_DeltaY).
struct WheelDelta {
  double dx = 0;
  double dy = 0;
};
WheelDelta wheelEvent_get_DeltaX_DeltaY(Event e);

}  // namespace qt
