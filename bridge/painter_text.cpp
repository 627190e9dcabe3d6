// Painter fonts and text, and text measurement without a painter.

#include <QFontMetrics>

#include "bridge/font_description.h"
#include "bridge/fonts.h"
#include "bridge/painting.h"
#include "bridge/strings.h"

using namespace varnel;

namespace {

// The painter's font set to a copy of `font` changed by `change`.
template <class F>
void setChangedFont(_QtPainter* painter, _QtFont* font, F change) {
  if (!painter || !font) return;
  QFont copy = *qFont(font);
  change(copy);
  qPainter(painter)->setFont(copy);
}

void putRect(const QRect& r, double* x, double* y, double* width, double* height) {
  if (x) *x = r.x();
  if (y) *y = r.y();
  if (width) *width = r.width();
  if (height) *height = r.height();
}

}  // namespace

void QtPainterSetFont(_QtPainter* painter, _QtString* family, int pointSize, int style,
                      int weight) noexcept {
  if (painter && family) {
    qPainter(painter)->setFont(toolkitFont(*qString(family), pointSize, style, weight));
  }
}

_QtFont* QtPainterGetFont(_QtPainter* painter) noexcept {
  return painter ? reinterpret_cast<_QtFont*>(new QFont(qPainter(painter)->font())) : nullptr;
}

void QtPainterConsumeFont(_QtPainter* painter, _QtFont* font) noexcept {
  if (!font) return;
  if (painter) qPainter(painter)->setFont(*qFont(font));
  delete qFont(font);
}

void QtPainterSetFontFamily(_QtPainter* painter, _QtFont* font, _QtString* family) noexcept {
  if (!family) return;
  setChangedFont(painter, font, [&](QFont& f) { f.setFamily(*qString(family)); });
}

void QtPainterSetFontSize(_QtPainter* painter, _QtFont* font, int pointSize) noexcept {
  setChangedFont(painter, font, [&](QFont& f) { f.setPointSize(pointSize); });
}

// Unclamped, but a style the toolkit does not have reads as oblique, as in a
// font description.
void QtPainterSetFontStyle(_QtPainter* painter, _QtFont* font, int style) noexcept {
  setChangedFont(painter, font,
                 [&](QFont& f) { f.setStyle(static_cast<QFont::Style>(toolkitStyle(style))); });
}

void QtPainterSetFontWeight(_QtPainter* painter, _QtFont* font, int weight) noexcept {
  setChangedFont(painter, font, [&](QFont& f) { f.setWeight(toolkitWeight(weight)); });
}

void QtPainterDrawText(_QtPainter* painter, double x, double y, _QtString* text) noexcept {
  if (painter && text) qPainter(painter)->drawText(QPointF(x, y), *qString(text));
}

// In the metrics of the painter's device, which is what the text is drawn
// in (an SVG generator has a resolution of its own).
void QtPainterGetTextBoundingRect(_QtPainter* painter, _QtString* text, double* x, double* y,
                                  double* width, double* height) noexcept {
  if (!painter || !text) return;
  putRect(qPainter(painter)->fontMetrics().boundingRect(*qString(text)), x, y, width, height);
}

void QtGetTextBoundingRect(_QtString* text, _QtString* family, int pointSize, int style, int weight,
                           double* x, double* y, double* width, double* height) noexcept {
  if (!text || !family) return;
  const QFontMetrics metrics(toolkitFont(*qString(family), pointSize, style, weight));
  putRect(metrics.boundingRect(*qString(text)), x, y, width, height);
}
