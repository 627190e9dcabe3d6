// Painters, their devices, pen and brush, shapes and clipping.

#include <QPainterPath>
#include <QTransform>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "bridge/objects.h"
#include "bridge/painter_clip.h"
#include "bridge/painting.h"
#include "bridge/wide_polyline.h"

using namespace varnel;

namespace {

// Pen and brush setters change one property of a copy, so that the others
// stay as they were.
template <class F>
void changePen(_QtPainter* painter, F change) {
  // A null painter is dropped here, so the setters need no test of their own.
  if (!painter) return;
  QPen pen = qPainter(painter)->pen();
  change(pen);
  qPainter(painter)->setPen(pen);
}

template <class F>
void changeBrush(_QtPainter* painter, F change) {
  if (!painter) return;
  QBrush brush = qPainter(painter)->brush();
  change(brush);
  qPainter(painter)->setBrush(brush);
}

void putColor(const QColor& c, int* red, int* green, int* blue, int* alpha) {
  if (red) *red = c.red();
  if (green) *green = c.green();
  if (blue) *blue = c.blue();
  if (alpha) *alpha = c.alpha();
}

// Styles the toolkit knows without extra data (dash patterns, gradients,
// textures); others are ignored.
bool knownPenStyle(int style) {
  // Relies on the enum's order: NoPen is 0 and DashDotDotLine 5, so 6, CustomDashLine, is refused.
  return style >= Qt::NoPen && style <= Qt::DashDotDotLine;
}
bool knownBrushStyle(int style) {
  // From 0 to 14; the gradient patterns start at 15 and the texture is 24.
  return style >= Qt::NoBrush && style <= Qt::DiagCrossPattern;
}

// Whether the rectangle's edges fall on pixel edges of the device.
bool onWholePixels(const QTransform& transform, const QRectF& rect) {
  // The types are ordered by complexity; beyond scaling, a rectangle may be turned or sheared, and
  // its mapped bounds would no longer be its edges.
  if (transform.type() > QTransform::TxScale) return false;
  const QRectF r = transform.mapRect(rect);
  // At a scale of 1.5, a rectangle from 2 to 6 maps to 3 to 9 and passes, but one from 2 to 3 ends
  // at 4.5 and fails.
  for (const double edge : {r.left(), r.top(), r.right(), r.bottom()}) {
    if (std::floor(edge) != edge) return false;
  }
  return true;
}

}  // namespace

_QtPainter* QtCreatePainter(_QtPaintDevice* device) noexcept {
  if (!device) return nullptr;
  // The constructor begins painting on the device and deleting the painter ends it, so the painter
  // must be deleted before its device.
  auto* painter = new QPainter(qPaintDevice(device));
  painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  return reinterpret_cast<_QtPainter*>(painter);
}

void QtDeletePainter(_QtPainter* painter) noexcept {
  delete qPainter(painter);
}

_QtPaintDevice* QtPaintDeviceFromWidget(void* widget) noexcept {
  QWidget* w = objectAs<QWidget>(widget, "QtPaintDeviceFromWidget");
  // QWidget has its QPaintDevice as a second base, at another address than the QObject part in the
  // handle, so the pointer must be converted through QWidget.
  return w ? reinterpret_cast<_QtPaintDevice*>(static_cast<QPaintDevice*>(w)) : nullptr;
}

// Also exported as QtPaintDeviceFromSvgGenerator: in both classes the
// paint device is the object itself.
_QtPaintDevice* QtPaintDeviceFromImage(_QtImage* image) noexcept {
  return reinterpret_cast<_QtPaintDevice*>(image);
}

void QtPainterScale(_QtPainter* painter, double factor) noexcept {
  if (painter) qPainter(painter)->scale(factor, factor);
}

void QtPainterSetStrokeColor(_QtPainter* painter, int red, int green, int blue,
                             int alpha) noexcept {
  changePen(painter, [&](QPen& pen) { pen.setColor(QColor(red, green, blue, alpha)); });
}

void QtPainterGetStrokeColor(_QtPainter* painter, int* red, int* green, int* blue,
                             int* alpha) noexcept {
  if (painter) putColor(qPainter(painter)->pen().color(), red, green, blue, alpha);
}

void QtPainterSetStrokeStyle(_QtPainter* painter, int style) noexcept {
  if (!knownPenStyle(style)) return;
  changePen(painter, [&](QPen& pen) { pen.setStyle(static_cast<Qt::PenStyle>(style)); });
}

void QtPainterGetStrokeStyle(_QtPainter* painter, int* style) noexcept {
  if (painter && style) *style = qPainter(painter)->pen().style();
}

void QtPainterSetLineWidth(_QtPainter* painter, double width) noexcept {
  // A width of 0 is the toolkit's cosmetic pen, one pixel wide at any scale.
  changePen(painter, [&](QPen& pen) { pen.setWidthF(width); });
}

void QtPainterGetLineWidth(_QtPainter* painter, double* width) noexcept {
  if (painter && width) *width = qPainter(painter)->pen().widthF();
}

void QtPainterSetFillColor(_QtPainter* painter, int red, int green, int blue, int alpha) noexcept {
  // Keeps the brush's style; a new painter's is NoBrush, so a colour alone fills no shape until a
  // style is set.
  changeBrush(painter, [&](QBrush& brush) { brush.setColor(QColor(red, green, blue, alpha)); });
}

void QtPainterGetFillColor(_QtPainter* painter, int* red, int* green, int* blue,
                           int* alpha) noexcept {
  if (painter) putColor(qPainter(painter)->brush().color(), red, green, blue, alpha);
}

void QtPainterSetFillStyle(_QtPainter* painter, int style) noexcept {
  if (!knownBrushStyle(style)) return;
  changeBrush(painter, [&](QBrush& brush) { brush.setStyle(static_cast<Qt::BrushStyle>(style)); });
}

void QtPainterGetFillStyle(_QtPainter* painter, int* style) noexcept {
  if (painter && style) *style = qPainter(painter)->brush().style();
}

void QtPainterDrawLine(_QtPainter* painter, double x1, double y1, double x2, double y2) noexcept {
  if (painter) qPainter(painter)->drawLine(QLineF(x1, y1, x2, y2));
}

void QtPainterDrawPolyline(_QtPainter* painter, const double* points, int count) noexcept {
  if (!painter || !points || count <= 0) return;
  QVector<QPointF> line;
  line.reserve(count);
  // x and y alternate: the point at index 2 is read from elements 4 and 5, so the array must hold
  // 2 * count numbers.
  for (int i = 0; i < count; ++i) line.append(QPointF(points[2 * i], points[2 * i + 1]));
  QPainter* p = qPainter(painter);
  // True means the line has been drawn already; otherwise the toolkit strokes it.
  if (drawWidePolyline(p, line)) return;
  p->drawPolyline(line.constData(), count);
}

void QtPainterDrawRectangle(_QtPainter* painter, double x, double y, double width,
                            double height) noexcept {
  if (painter) qPainter(painter)->drawRect(QRectF(x, y, width, height));
}

void QtPainterDrawCircle(_QtPainter* painter, double x, double y, double radius) noexcept {
  if (painter) qPainter(painter)->drawEllipse(QPointF(x, y), radius, radius);
}

// Takes its colour from the arguments and leaves the painter's pen and brush alone, unlike the
// shapes above.
void QtPainterFill(_QtPainter* painter, double x, double y, double width, double height, int red,
                   int green, int blue, int alpha) noexcept {
  if (!painter) return;
  QPainter* p = qPainter(painter);
  const QRectF rect(x, y, width, height);
  const QColor colour(red, green, blue, alpha);
  // On whole device pixels antialiasing changes no pixel but makes the fill
  // (a window's background, every repaint) four times slower.
  const bool antialiased = p->testRenderHint(QPainter::Antialiasing);
  if (antialiased && onWholePixels(p->transform(), rect)) {
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(rect, colour);
    p->setRenderHint(QPainter::Antialiasing, true);
    return;
  }
  p->fillRect(rect, colour);
}

namespace {

// A painter's clip as QPainterGetClip saw it: none, or the path it had.
struct SavedClip {
  // Kept apart from the path, because an empty path with clipping on hides everything, while no
  // clipping hides nothing.
  bool enabled = false;
  QPainterPath path;
};

}  // namespace

// The caller owns the result and hands it to QtPainterConsumeClip, which frees it; the painter
// itself is not changed.
_QtPainterClip* QtPainterGetClip(_QtPainter* painter) noexcept {
  if (!painter) return nullptr;
  const QPainter* p = qPainter(painter);
  auto* saved = new SavedClip{p->hasClipping(), {}};
  // In logical coordinates, so it must be restored under the same transform it was read under.
  if (saved->enabled) saved->path = p->clipPath();
  return reinterpret_cast<_QtPainterClip*>(saved);
}

// A negative size counts as 0; from 1.2 with a width of 3.5 the clip runs from 1 to 5. This can
// only narrow the clip in force; widening it again takes a restore through QtPainterConsumeClip.
void QtPainterClipRect(_QtPainter* painter, double x, double y, double width,
                       double height) noexcept {
  if (!painter) return;
  // Whole pixels, rounded outwards: the engine clips to a rectangle of them
  // at once, where any other rectangle becomes a path.
  const QRect rect = QRectF(x, y, std::max(0.0, width), std::max(0.0, height)).toAlignedRect();
  qPainter(painter)->setClipRect(rect, Qt::IntersectClip);
}

// Ends the clip's life even when there is no painter to restore, so the handle must not be used
// again.
void QtPainterConsumeClip(_QtPainter* painter, _QtPainterClip* clip) noexcept {
  auto* saved = reinterpret_cast<SavedClip*>(clip);
  if (!saved) return;
  if (painter) {
    QPainter* p = qPainter(painter);
    if (saved->enabled) {
      // Replaces the clip in force instead of intersecting with it, which undoes the narrowing by
      // QtPainterClipRect since the clip was read.
      p->setClipPath(saved->path);
    } else {
      p->setClipping(false);
    }
  }
  delete saved;
}
