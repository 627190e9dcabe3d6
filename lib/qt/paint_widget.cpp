/*
 * Connects widget painting to the bridge: OnPaint listens for the paint event and hands the
 * handler a painter on the widget's paint device together with the widget's size at that moment.
 */
#include "qt/paint_widget.h"

#include <utility>

#include "qt/control_helpers.h"
#include "qt/controls.h"

namespace qt {

Painter paintWidget(Widget widget, const Pkg& pkg) {
  return paintWidget_direct(widget.ptr, pkg);
}

Painter paintWidget_direct(void* widget, const Pkg& pkg) {
  return paintDevice(QtPaintDeviceFromWidget(widget), pkg);
}

void Widget::OnPaint(const Pkg& pkg,
                     std::function<void(Painter, double width, double height)> f) const {
  // A copy, because the listener outlives this call and the caller's Widget may be gone by then.
  const Widget self = *this;
  listen(paintEvent(), false, pkg, [self, f = std::move(f)](Event) {
    TempPkg paint;
    const Extent size = self.Size();
    f(paintWidget(self, paint), size.width, size.height);
  });
}

void Label::SetFont(const Font& font) const {
  setFont(*this, font.Family, font.Size, font.Style, font.Weight);
}

}  // namespace qt
