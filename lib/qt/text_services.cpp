/*
 * Passes text, font, clipboard and screen-reader requests to the bridge. Texts and fonts are first
 * turned into bridge values held by a temporary scope, which frees them when the function returns.
 * The two screen-reader functions first consult a shared pointer to the newest test override and
 * reach the bridge only when there is none.
 */
#include "qt/text_services.h"

#include <climits>
#include <cmath>
#include <utility>

#include "bridge/varnel.h"
#include "qt/native_text.h"
#include "qt/widget.h"

namespace qt {

void SetGlobalStyleSheet(std::string_view styleSheet) {
  TempPkg tmp;
  QtSetGlobalStyleSheet(makeString(styleSheet, tmp));
}

void SetGlobalFont(const Font& font) {
  TempPkg tmp;
  // The family in f belongs to tmp, so f must not outlive this function.
  const nativeFont f = loadFont(font, tmp);
  QtSetGlobalFont(f.family, f.size, f.style, f.weight);
}

Font DefaultFont() {
  _QtString* family = nullptr;
  int size = 0, style = 0, weight = 0;
  QtGetDefaultFont(&family, &size, &style, &weight);
  return storeFont(family, size, style, weight);
}

Rect TextBoundingRect(std::string_view text, const Font& font) {
  Rect r;
  TempPkg tmp;
  const nativeFont f = loadFont(font, tmp);
  QtGetTextBoundingRect(makeString(text, tmp), f.family, f.size, f.style, f.weight, &r.x, &r.y,
                        &r.width, &r.height);
  return r;
}

double AdjustFontSize(double size) {
  return QtAdjustFontSize(size);
}

int NativeTextLayoutWorkaroundType() {
  return QtNativeTextLayoutWorkaroundType();
}

namespace {

AnnouncerOverride* announcerOverride = nullptr;

}  // namespace

AnnouncerOverride::AnnouncerOverride(Recorder record, bool active)
    : previous_(announcerOverride), record_(std::move(record)), active_(active) {
  // Overrides form a stack through previous_; they must end in reverse order of their making, as
  // nested locals do.
  announcerOverride = this;
}

AnnouncerOverride::~AnnouncerOverride() {
  announcerOverride = previous_;
}

bool A11yActive() {
  if (announcerOverride) return announcerOverride->active_;
  return QtAccessibilityIsActive() != 0;
}

void Announce(std::string_view text, int priority, const Widget& widget) {
  if (text.empty()) return;
  if (announcerOverride) {
    // The recorder gets the priority as given, while the bridge gets only 1 or 0: priority 2 is
    // recorded as 2 but announced with 0.
    announcerOverride->record_(text, priority);
    return;
  }
  TempPkg tmp;
  QtAnnounce(widget.ptr, makeString(text, tmp), priority == 1 ? 1 : 0);
}

std::string ClipboardReadText() {
  return consumeString(QtClipboardReadText());
}

void ClipboardWriteText(std::string_view text) {
  TempPkg tmp;
  QtClipboardWriteText(makeString(text, tmp));
}

bool OpenUrl(std::string_view url) {
  TempPkg tmp;
  return QtOpenUrl(makeString(url, tmp)) == 1;
}

int Ceil(double value) {
  if (std::isnan(value)) return 0;
  const double c = std::ceil(value);
  // Limits are checked before the cast, since converting a double outside the int range is
  // undefined. So 3e9 gives INT_MAX, and -2.5 gives -2.
  if (c <= INT_MIN) return INT_MIN;
  if (c >= INT_MAX) return INT_MAX;
  return static_cast<int>(c);
}

}  // namespace qt
