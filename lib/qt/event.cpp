/*
 * Copies fields of a toolkit event through the bridge, one call per reader, into plain values that
 * may be kept after the event is gone. The out variables start at zero, so one that the bridge
 * leaves unwritten reads as zero.
 */
#include "qt/event.h"

namespace qt {

KeyEventData keyEvent_get_Key_Modifiers_Repeat_Letter(Event e) {
  int key = 0, modifiers = 0, repeat = 0;
  char letter = 0;
  QtKeyEvent_Get_Key_Modifiers_Repeat_Letter(e.ref, &key, &modifiers, &repeat, &letter);
  return {key, loadModifiers(modifiers), repeat != 0, letter};
}

MouseEventData mouseEvent_get_Button_Position(Event e) {
  int button = 0, x = 0, y = 0;
  QtMouseEvent_Get_Button_Position(e.ref, &button, &x, &y);
  return {button, static_cast<double>(x), static_cast<double>(y)};
}

Point mouseEvent_get_Position(Event e) {
  int x = 0, y = 0;
  QtMouseEvent_Get_Position(e.ref, &x, &y);
  return {static_cast<double>(x), static_cast<double>(y)};
}

WheelDelta wheelEvent_get_DeltaX_DeltaY(Event e) {
  int dx = 0, dy = 0;
  QtWheelEvent_Get_DeltaX_DeltaY(e.ref, &dx, &dy);
  return {static_cast<double>(dx), static_cast<double>(dy)};
}

}  // namespace qt
