#include "bridge/wide_polyline.h"

#include <QImage>
#include <QPaintEngine>
#include <QRegion>
#include <QTransform>
#include <private/qpaintengineex_p.h>
#include <private/qvectorpath_p.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "bridge/shared_painting.h"
#include "bridge/stroke_outline.h"

namespace varnel {

namespace {

// A pen wider than a pixel is stroked into one outline that the raster
// engine fills band by band, walking the whole outline for every band: a
// polyline with a point per pixel column across a wide view costs about the
// square of its length (milliseconds per curve). A polyline whose x never
// decreases is therefore drawn in runs of columns, each clipped to its own
// columns and carrying the points up to a margin beyond them, so that the
// joins, caps and antialiasing inside a run are those of the whole line and
// every pixel is painted once; the dash pattern goes on across the runs.
// The engine's rasteriser also walks a run's whole outline once for every
// band of about 40 rows it fills, so a steep run costs its columns times
// its rows; 32 columns weigh that against the cost of each run (about a
// sixth less work than 64 for ten steep curves).
constexpr int kRunColumns = 32;

bool drawnInRuns(const QPainter* p, const QVector<QPointF>& line) {
  if (line.size() <= 2 * kRunColumns) return false;
  const QPen& pen = p->pen();
  // Thin and cosmetic pens take the engine's own linear path.
  if (pen.style() == Qt::NoPen || pen.isCosmetic() || !(pen.widthF() > 1)) return false;
  // Run edges are whole device columns only without scaling.
  const QTransform& t = p->transform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx())) return false;
  for (int i = 1; i < line.size(); ++i) {
    if (!(line[i].x() >= line[i - 1].x()) || !std::isfinite(line[i].y())) return false;
  }
  return std::isfinite(line.front().x()) && std::isfinite(line.back().x()) &&
         std::isfinite(line.front().y());
}

// One run: its points (first .. first + count − 1), the columns it may
// paint (none for the one run of a line that is not split) and the dash
// offset at its first point.
struct Run {
  int first = 0;
  int count = 0;
  std::optional<QRectF> clip;
  double dashOffset = 0;
};

std::vector<Run> runsOf(const QPen& pen, const QVector<QPointF>& line) {
  const double width = pen.widthF();
  // How far a stroke reaches across x beyond its points: a miter's length,
  // else half the width (a bevel, a cap's corner, an edge's side); with a
  // quarter of the width and of a pixel to spare. Every point the margin
  // adds makes a steep run's outline taller by its rise.
  const double reach = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin
                           ? std::max(1.0, pen.miterLimit()) * width / 2
                           : width * 0.75;
  const double margin = reach + 0.25;
  const bool dashed = pen.style() != Qt::SolidLine;
  const int n = line.size();
  // Arc length from the first point, for the dash offset of each run.
  QVector<double> along;
  if (dashed) {
    along.resize(n);
    along[0] = 0;
    for (int i = 1; i < n; ++i) {
      const QPointF d = line[i] - line[i - 1];
      along[i] = along[i - 1] + std::hypot(d.x(), d.y());
    }
  }
  // Far beyond any device, well inside the engine's integer clip range.
  const double top = -(1 << 22);
  const double height = 2.0 * (1 << 22);
  std::vector<Run> runs;
  double left = -std::numeric_limits<double>::infinity();
  int from = 0;  // the first point at or right of `left`
  while (from < n) {
    // The run's columns: [left, right), right a whole column some
    // kRunColumns points on, or everything that is left.
    const int to = from + kRunColumns;
    const bool last = to >= n - 1;
    const double right = last ? std::numeric_limits<double>::infinity() : std::floor(line[to].x());
    int first = from;
    while (first > 0 && line[first].x() > left - margin) --first;
    int end = from;
    while (end < n - 1 && line[end].x() < right + margin) ++end;
    Run run;
    run.first = first;
    run.count = end - first + 1;
    if (!last || std::isfinite(left)) {
      const double l = std::isfinite(left) ? left : std::floor(line.front().x()) - margin - 1;
      const double r = std::isfinite(right) ? right : std::ceil(line.back().x()) + margin + 1;
      run.clip = QRectF(l, top, r - l, height);
    }
    run.dashOffset = pen.dashOffset() + (dashed && first > 0 ? along[first] / width : 0);
    runs.push_back(run);
    if (last) break;
    left = right;
    from = to;
    while (from < n && line[from].x() < left) ++from;
  }
  return runs;
}

void drawRun(QPainter* p, const QPen& pen, const QVector<QPointF>& line, const Run& run) {
  p->save();
  if (run.clip) p->setClipRect(*run.clip, Qt::IntersectClip);
  if (run.dashOffset != pen.dashOffset()) {
    QPen runPen = pen;
    runPen.setDashOffset(run.dashOffset);
    p->setPen(runPen);
  }
  if (!fillStrokeOutline(p, pen, line.constData() + run.first, run.count))
    p->drawPolyline(line.constData() + run.first, run.count);
  p->restore();
}

// The image the painter's engine writes to, when other painters can write
// to the same pixels with the same result: the toolkit's raster engine on an
// image (an image of ours or a widget's backing store), no clip of the
// caller's own and whole device pixels.
const QImage* sharedPixels(QPainter* p) {
  QPaintEngine* engine = p->paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  if (p->hasClipping()) return nullptr;
  const QTransform t = p->deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
      t.dy() != std::floor(t.dy()))
    return nullptr;
  const auto* image = static_cast<const QImage*>(device);
  if (image->isNull() || image->devicePixelRatio() != 1) return nullptr;
  return image;
}

using Clock = PaintPace::Clock;

PaintPace& pace() {
  static PaintPace p;
  return p;
}

}  // namespace

// The toolkit strokes a wide pen by building the stroke's outline and
// filling it; for the curves' own pen (solid, bevel joins, square caps)
// the outline is built here at a fraction of the cost and handed to the
// same fill, so the pixels are the stroke's.
bool fillStrokeOutline(QPainter* p, const QPen& pen, const QPointF* points, int count) {
  if (pen.style() != Qt::SolidLine || pen.joinStyle() != Qt::BevelJoin ||
      pen.capStyle() != Qt::SquareCap)
    return false;
  QPaintEngine* engine = p->paintEngine();
  if (engine == nullptr || !engine->isExtended()) return false;
  thread_local std::vector<double> xy;
  thread_local std::vector<QPainterPath::ElementType> types;
  xy.clear();
  if (!bevelSquareOutline(points, count, pen.widthF(), xy)) return false;
  const int n = static_cast<int>(xy.size() / 2);
  if (types.size() < static_cast<std::size_t>(n)) {
    types.assign(static_cast<std::size_t>(n), QPainterPath::LineToElement);
    types[0] = QPainterPath::MoveToElement;
  }
  // The hints the stroker gives its outline.
  const QVectorPath outline(xy.data(), n, types.data(),
                            QVectorPath::WindingFill | QVectorPath::NonConvexShapeMask);
  static_cast<QPaintEngineEx*>(engine)->fill(outline, pen.brush());
  return true;
}

bool drawWidePolyline(QPainter* p, const QVector<QPointF>& line) {
  if (!drawnInRuns(p, line)) return false;
  const QPen pen = p->pen();
  std::vector<Run> runs = runsOf(pen, line);
  const QImage* target = runs.size() > 1 ? sharedPixels(p) : nullptr;
  const int helpers = target != nullptr && paintWorkerCount() > 1 ? pace().helpers() : 0;
  if (helpers > 0) {
    paintShared(
        p, *target, runs.size(), helpers,
        [&](QPainter* q, std::size_t i) { drawRun(q, pen, line, runs[i]); }, pace());
    return true;
  }
  const Clock::time_point start = Clock::now();
  for (const Run& run : runs) drawRun(p, pen, line, run);
  if (target != nullptr) pace().alone(Clock::now() - start, runs.size());
  return true;
}

const QImage* sharedPainterPixels(QPainter* p) { return sharedPixels(p); }

}  // namespace varnel
