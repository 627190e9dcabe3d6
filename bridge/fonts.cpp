// Font descriptions, the application font and the size adjustment.

#include "bridge/fonts.h"

#include <QApplication>

#include "bridge/font_description.h"
#include "bridge/platform/display.h"
#include "bridge/strings.h"

namespace varnel {

namespace {

// On the heap and never freed: it must outlive the application object.
QFont& defaultFont() {
  static QFont* font = new QFont;
  return *font;
}

// Screen DPI over 96; stays 1.0 when no usable DPI is found.
double dpiFactor = 1.0;

}  // namespace

QFont toolkitFont(const QString& family, int pointSize, int style, int weight) {
  QFont font(family, clampPointSize(pointSize));
  font.setStyle(static_cast<QFont::Style>(toolkitStyle(style)));
  font.setWeight(toolkitWeight(weight));
  return font;
}

void describeFont(const QFont& font, _QtString** family, int* pointSize, int* style, int* weight) {
  if (family) *family = newString(font.family());
  // The toolkit reports -1 here for a font sized in pixels.
  if (pointSize) *pointSize = font.pointSize();
  if (style) *style = font.style();
  if (weight) *weight = descriptionWeight(font.weight());
}

void takeFontSettings() {
  // Must run before QtSetGlobalFont, or QtGetDefaultFont would report the program's font instead
  // of the initial one.
  defaultFont() = QApplication::font();
  const std::optional<int> dpi = platform::screenLogicalDpi();
  // For example, 120 DPI gives 1.25.
  if (dpi && *dpi > 0) dpiFactor = *dpi / 96.0;
}

}  // namespace varnel

using namespace varnel;

void QtSetGlobalFont(_QtString* family, int pointSize, int style, int weight) noexcept {
  // A null family leaves the application font untouched, whatever the other arguments are.
  if (!family) return;
  QApplication::setFont(toolkitFont(textOf(family), pointSize, style, weight));
}

void QtGetDefaultFont(_QtString** family, int* pointSize, int* style, int* weight) noexcept {
  describeFont(defaultFont(), family, pointSize, style, weight);
}

double QtAdjustFontSize(double pixels) noexcept {
  // Removes the screen scaling, then turns 96ths of an inch into points: at a factor of 1.25, 20
  // pixels become 16, then 12 points.
  return (1.0 / dpiFactor) * pixels * 72.0 / 96.0;
}
