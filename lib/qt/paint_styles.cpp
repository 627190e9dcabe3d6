/*
 * Reads each pen and brush style from the bridge's exported constants at call time, keeping no
 * copy here.
 */
#include "qt/paint_styles.h"

#include "bridge/varnel.h"

namespace qt {

StrokeStyle NoStroke() {
  return QtStrokeStyle_None;
}
StrokeStyle SolidStroke() {
  return QtStrokeStyle_Solid;
}
StrokeStyle DashStroke() {
  return QtStrokeStyle_Dash;
}
StrokeStyle DotStroke() {
  return QtStrokeStyle_Dot;
}

FillStyle SolidFill() {
  return QtFillStyle_Solid;
}

}  // namespace qt
