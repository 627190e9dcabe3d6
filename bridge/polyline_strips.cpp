// Several polylines painted in one call. A graph's curves (x never
// decreasing, a pen wider than a pixel) are painted strip of columns by
// strip: each strip paints all its curves in their order, clipped to its
// own columns, so strips touch disjoint pixels and the paint workers paint
// them at once, while every pixel sees the curves blended in the order
// given. Handing the workers the whole set at once matters: a curve that
// leaves the view is cut into many short pieces, each too short to be
// split by itself, and waking the workers once per piece costs more than
// the piece.

#include <QPaintEngine>
#include <QPen>
#include <QTransform>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bridge/shared_painting.h"
#include "bridge/painting.h"
#include "bridge/varnel.h"
#include "bridge/wide_polyline.h"

using namespace varnel;

namespace {

// Narrow enough that a view's strips keep every thread busy, wide enough
// that the pieces stay few.
constexpr int kStripColumns = 48;
// More strips than any screen has columns for: such lines are drawn whole.
constexpr double kMaxStrips = 4096;

QPen penOf(QPen pen, const QtStroke& s) {
  pen.setColor(QColor(s.red, s.green, s.blue, s.alpha));
  pen.setWidthF(s.width);
  // As QtPainterSetStrokeStyle: a style the toolkit cannot take is ignored.
  if (s.style >= Qt::NoPen && s.style <= Qt::DashDotDotLine)
    pen.setStyle(static_cast<Qt::PenStyle>(s.style));
  return pen;
}

QVector<QPointF> pointsOf(const QtStroke& s) {
  QVector<QPointF> line;
  if (s.points == nullptr || s.count <= 0) return line;
  line.reserve(s.count);
  for (int i = 0; i < s.count; ++i) line.append(QPointF(s.points[2 * i], s.points[2 * i + 1]));
  return line;
}

// A curve of a strip group: its points, pen, how far its ink reaches beyond
// its points, and for dashes the arc length at each point.
struct Curve {
  QVector<QPointF> line;
  QPen pen;
  double margin = 0;
  QVector<double> along;
};

bool inStrips(const QPen& pen, const QVector<QPointF>& line) {
  if (line.size() < 2) return false;
  if (pen.style() == Qt::NoPen || pen.isCosmetic() || !(pen.widthF() > 1)) return false;
  for (int i = 0; i < line.size(); ++i) {
    if (!std::isfinite(line[i].x()) || !std::isfinite(line[i].y())) return false;
    if (i > 0 && !(line[i].x() >= line[i - 1].x())) return false;
  }
  return true;
}

Curve curveOf(QVector<QPointF> line, const QPen& pen) {
  Curve c;
  const double width = pen.widthF();
  // A miter's length, else a square cap's corner; with a pixel to spare.
  const double reach = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin
                           ? std::max(1.0, pen.miterLimit()) * width / 2
                           : width * 0.75;
  c.margin = reach + 2;
  if (pen.style() != Qt::SolidLine) {
    c.along.resize(line.size());
    c.along[0] = 0;
    for (int i = 1; i < line.size(); ++i) {
      const QPointF d = line[i] - line[i - 1];
      c.along[i] = c.along[i - 1] + std::hypot(d.x(), d.y());
    }
  }
  c.line = std::move(line);
  c.pen = pen;
  // A pen fills in its dash pattern on first use, even through a const
  // copy; done here, before the strip painters share it, so they only read it.
  (void)c.pen.dashPattern();
  return c;
}

// The curve's part in columns [left, right): the points from the last one
// a margin left of them to the first one a margin right of them, so that
// its joins, caps and antialiasing there are those of the whole curve; the
// dash pattern goes on from where the part starts.
void paintPart(QPainter* q, const Curve& c, double left, double right) {
  const QVector<QPointF>& line = c.line;
  if (line.back().x() + c.margin <= left || line.front().x() - c.margin >= right) return;
  const auto xLess = [](double x, const QPointF& p) { return x < p.x(); };
  const auto lessX = [](const QPointF& p, double x) { return p.x() < x; };
  const int n = line.size();
  const int first = std::max<int>(
      0, static_cast<int>(std::upper_bound(line.begin(), line.end(), left - c.margin, xLess) -
                          line.begin()) -
             1);
  const int end = std::min<int>(
      n - 1, static_cast<int>(std::lower_bound(line.begin(), line.end(), right + c.margin, lessX) -
                              line.begin()));
  // Far beyond any device, well inside the engine's integer clip range.
  const double top = -(1 << 22);
  const double height = 2.0 * (1 << 22);
  q->save();
  q->setClipRect(QRectF(left, top, right - left, height), Qt::IntersectClip);
  QPen pen = c.pen;
  if (!c.along.isEmpty() && first > 0)
    pen.setDashOffset(pen.dashOffset() + c.along[first] / pen.widthF());
  q->setPen(pen);
  if (!fillStrokeOutline(q, pen, line.constData() + first, end - first + 1))
    q->drawPolyline(line.constData() + first, end - first + 1);
  q->restore();
}

// How many workers help with strips, learnt apart from long polylines'
// runs, whose pieces cost otherwise.
PaintPace& pace() {
  static PaintPace p;
  return p;
}

// One polyline as QtPainterDrawPolyline draws it.
void paintAlone(QPainter* p, const QPen& pen, const QVector<QPointF>& line) {
  if (line.isEmpty()) return;
  p->save();
  p->setPen(pen);
  if (!drawWidePolyline(p, line)) p->drawPolyline(line.constData(), line.size());
  p->restore();
}

void paintStrips(QPainter* p, const QImage& target, std::vector<Curve> curves) {
  double lo = curves.front().line.front().x() - curves.front().margin;
  double hi = curves.front().line.back().x() + curves.front().margin;
  for (const Curve& c : curves) {
    lo = std::min(lo, c.line.front().x() - c.margin);
    hi = std::max(hi, c.line.back().x() + c.margin);
  }
  // Strips on multiples of their width: where a curve is cut does not
  // depend on the other curves.
  const double first = std::floor(lo / kStripColumns) * kStripColumns;
  const double strips = std::ceil((hi - first) / kStripColumns);
  if (!(strips <= kMaxStrips)) {
    for (const Curve& c : curves) paintAlone(p, c.pen, c.line);
    return;
  }
  const auto count = static_cast<std::size_t>(strips);
  const int helpers = count > 1 && paintWorkerCount() > 1 ? pace().helpers() : 0;
  paintShared(
      p, target, count, helpers,
      [&](QPainter* q, std::size_t i) {
        const double left = first + static_cast<double>(i) * kStripColumns;
        for (const Curve& c : curves) paintPart(q, c, left, left + kStripColumns);
      },
      pace());
}

}  // namespace

void QtPainterDrawPolylines(_QtPainter* painter, const QtStroke* strokes, int count) noexcept {
  if (!painter || !strokes || count <= 0) return;
  QPainter* p = qPainter(painter);
  const QPen base = p->pen();
  // Strips need whole columns of pixels that other painters can reach.
  const QTransform& t = p->transform();
  const bool columns = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx());
  const QImage* target = columns ? sharedPainterPixels(p) : nullptr;
  std::vector<Curve> group;
  const auto flush = [&] {
    if (!group.empty()) paintStrips(p, *target, std::move(group));
    group.clear();
  };
  for (int i = 0; i < count; ++i) {
    const QPen pen = penOf(base, strokes[i]);
    QVector<QPointF> line = pointsOf(strokes[i]);
    if (target != nullptr && inStrips(pen, line)) {
      group.push_back(curveOf(std::move(line), pen));
      continue;
    }
    flush();
    paintAlone(p, pen, line);
  }
  flush();
}
