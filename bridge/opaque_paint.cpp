// A widget whose paint listener covers every pixel with opaque paint: the
// window need not paint its own background beneath it first, which on a
// large view costs as much as the view's own fill.

#include <QWidget>

#include "bridge/objects.h"
#include "bridge/varnel.h"

using namespace varnel;

void QtWidgetSetOpaquePaint(void* widget, int on) noexcept {
  if (QWidget* w = objectAs<QWidget>(widget, "QtWidgetSetOpaquePaint"))
    w->setAttribute(Qt::WA_OpaquePaintEvent, on != 0);
}
