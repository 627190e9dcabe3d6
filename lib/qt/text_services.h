#pragma once
// Text and desktop services that need no painter: the application's style
// sheet and font, the start-up font, measuring a text in a font, the
// font-size adjustment for the screen, screen readers, the clipboard and
// web addresses. GUI thread only.

#include <functional>
#include <string>
#include <string_view>

#include "qt/font.h"
#include "qt/rect.h"

namespace qt {

struct Widget;

void SetGlobalStyleSheet(std::string_view styleSheet);
void SetGlobalFont(const Font& font);
// The application font as it was when the toolkit started, whatever
// SetGlobalFont did since; the weight on the scale 100..1000.
Font DefaultFont();
// The text's box in the font, whole pixels, relative to the start of its
// baseline.
Rect TextBoundingRect(std::string_view text, const Font& font);
// The point size that gives `size` pixels on the screen: size × 72 / 96
// over the screen's scale taken at start.
double AdjustFontSize(double size);
// The bridge's code of the spacing correction for text laid out by the
// toolkit (1 here; the typesetter knows 1 to 3, any other means none).
int NativeTextLayoutWorkaroundType();

// Whether a screen reader or another assistive client is active.
bool A11yActive();
// Hands the text for the widget to the screen readers (the bridge's
// announcement; the flag it gets is whether the priority is 1). An empty
// text does nothing.
void Announce(std::string_view text, int priority, const Widget& widget);

// For tests: while it lives, A11yActive answers `active` and Announce hands
// its texts (never an empty one) to `record` instead of the bridge, whose
// announcement reaches no screen reader; then the previous answers return.
// Made and ended on the GUI thread.
class AnnouncerOverride {
 public:
  using Recorder = std::function<void(std::string_view text, int priority)>;
  AnnouncerOverride(Recorder record, bool active = true);
  ~AnnouncerOverride();
  AnnouncerOverride(const AnnouncerOverride&) = delete;
  AnnouncerOverride& operator=(const AnnouncerOverride&) = delete;

 private:
  AnnouncerOverride* previous_;
  Recorder record_;
  bool active_;
  friend bool A11yActive();
  friend void Announce(std::string_view, int, const Widget&);
};

// The clipboard's text, "" when it holds none.
std::string ClipboardReadText();
void ClipboardWriteText(std::string_view text);

// Opens the address with the desktop's handler, read leniently (blanks are
// encoded); false when the desktop has no handler for it or could not start
// one. What the handler then does is not known.
[[nodiscard]] bool OpenUrl(std::string_view url);

// The smallest integer not below the value, limited to the int range; NaN
// gives 0.
int Ceil(double value);

}  // namespace qt
