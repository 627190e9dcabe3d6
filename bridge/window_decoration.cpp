// Border and caption colours of window frames.

#include "bridge/window_decoration.h"

#include <QColor>
#include <QDynamicPropertyChangeEvent>
#include <QVariant>
#include <QWidget>

#include "bridge/objects.h"
#include "bridge/platform/window_frame.h"
#include "bridge/varnel.h"

namespace {

constexpr char kInstalled[] = "win32dwm_event_filter_installed";
constexpr char kBorder[] = "win32dwm_border_color";
constexpr char kCaption[] = "win32dwm_caption_color";

// Hands one of the window's colours to the window manager as 0x00BBGGRR.
// A colour not set yet stays as the desktop has it (the first colour set
// makes the native window, whose creation comes here before the second).
void apply(WId handle, const QWidget* window, const char* property, int attribute) {
  const QColor c = window->property(property).value<QColor>();
  if (!c.isValid()) return;
  const uint32_t value = static_cast<uint32_t>(c.blue()) << 16 |
                         static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.red());
  varnel::platform::setFrameColour(handle, attribute, value);
}

QColor opaque(int red, int green, int blue) {
  return QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255), 255);
}

}  // namespace

bool Win32DwmWindowStyleController::eventFilter(QObject* object, QEvent* event) {
  auto* window = qobject_cast<QWidget*>(object);
  // A child's native handle would make it a native child widget: only
  // windows have frames.
  if (!window || !window->isWindow()) return false;
  bool border = false, caption = false;
  if (event->type() == QEvent::DynamicPropertyChange) {
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
    border = name == kBorder;
    caption = name == kCaption;
    if (!border && !caption) return false;
    if (!window->internalWinId()) {
      // Making the native window sends WinIdChange, which applies the colours.
      window->winId();
      return false;
    }
  } else if (event->type() == QEvent::WinIdChange) {
    // Sent when the native window is made and when it is destroyed; asking
    // for a handle while it is destroyed would make another one.
    border = caption = true;
  } else {
    return false;
  }
  const WId handle = window->internalWinId();
  if (!handle) return false;
  if (border) apply(handle, window, kBorder, varnel::platform::kBorderColourAttribute);
  if (caption) apply(handle, window, kCaption, varnel::platform::kCaptionColourAttribute);
  return false;
}

using namespace varnel;

void QtSetWindowDecorationColorWin32(void* window, int borderRed, int borderGreen, int borderBlue,
                                     int captionRed, int captionGreen, int captionBlue) noexcept {
  auto* w = objectAs<QWidget>(window, "QtSetWindowDecorationColorWin32");
  if (!w) return;
  if (!w->property(kInstalled).toBool()) {
    w->installEventFilter(new Win32DwmWindowStyleController(w));
    w->setProperty(kInstalled, true);
  }
  // Each change reaches the controller as a property-change event.
  w->setProperty(kBorder, opaque(borderRed, borderGreen, borderBlue));
  w->setProperty(kCaption, opaque(captionRed, captionGreen, captionBlue));
}
