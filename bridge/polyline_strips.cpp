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
#include <QRegion>
#include <QTransform>
#include <QVector>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "bridge/paint_workers.h"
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

// Strips spread over the paint workers as long polylines' runs are: each
// worker paints with a painter of its own on an image over the caller's
// pixels, set up as the caller's, and takes the next strip until none is
// left; so does the caller, who then waits only for strips being painted.
struct Strips {
  std::vector<Curve> curves;
  double first = 0;  // the left column of strip 0
  std::size_t count = 0;
  QRegion engineClip;
  QTransform device;
  QPainter::RenderHints hints;
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  double opacity = 1;
  const QImage* target = nullptr;

  int helpers = 0;
  std::atomic<int> joined{0};
  std::atomic<std::size_t> next{0};
  std::mutex m;
  std::condition_variable finished;
  std::size_t painted = 0;  // under m

  bool claim(std::size_t& i) {
    i = next.fetch_add(1);
    return i < count;
  }
  void report(std::size_t n) {
    const std::lock_guard lock(m);
    painted += n;
    if (painted == count) finished.notify_all();
  }
  void paint(QPainter* q, std::size_t i) const {
    const double left = first + static_cast<double>(i) * kStripColumns;
    for (const Curve& c : curves) paintPart(q, c, left, left + kStripColumns);
  }

  void work() {
    std::size_t i = 0;
    if (joined.fetch_add(1) >= helpers || !claim(i)) return;
    std::size_t n = 0;
    {
      QPainter q(&threadImageOver(*target));
      q.setRenderHints(hints);
      q.setCompositionMode(mode);
      q.setOpacity(opacity);
      if (engineClip.rectCount() == 1)
        q.setClipRect(engineClip.boundingRect());
      else if (!engineClip.isEmpty())
        q.setClipRegion(engineClip);
      q.setTransform(device);
      do {
        paint(&q, i);
        ++n;
      } while (claim(i));
    }
    report(n);
  }
};

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// How many workers help, from what the last sets took, as for long
// polylines: slower than the caller alone would have been halves them
// (down to none, with a try every 16th set), faster doubles them.
// VARNEL_PAINT_THREADS=n fixes the threads at n with the caller.
class Pace {
 public:
  int helpers() {
    if (const char* fixed = std::getenv("VARNEL_PAINT_THREADS")) {
      const int n = std::atoi(fixed);
      if (n >= 1) return std::min(n, paintWorkerCount()) - 1;
    }
    const std::lock_guard lock(m_);
    if (helpers_ > 0) return helpers_;
    if (++sinceTry_ < 16) return 0;
    sinceTry_ = 0;
    return 1;
  }
  void learn(Clock::duration took, Clock::duration own, std::size_t ownStrips, std::size_t strips,
             int helpers) {
    const std::lock_guard lock(m_);
    if (ownStrips > 0) {
      const double perStrip = seconds(own) / static_cast<double>(ownStrips);
      perStrip_ = perStrip_ > 0 ? 0.75 * perStrip_ + 0.25 * perStrip : perStrip;
    }
    if (helpers == 0 || !(perStrip_ > 0)) return;
    const double alone = perStrip_ * static_cast<double>(strips);
    helpers_ = seconds(took) > alone ? helpers / 2 : std::min(paintWorkerCount() - 1, 2 * helpers);
  }

 private:
  std::mutex m_;
  int helpers_ = paintWorkerCount() - 1;
  int sinceTry_ = 0;
  double perStrip_ = 0;  // seconds per strip painted by the caller
};

Pace& pace() {
  static Pace p;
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
  const Clock::time_point start = Clock::now();
  auto shared = std::make_shared<Strips>();
  shared->curves = std::move(curves);
  shared->first = first;
  shared->count = static_cast<std::size_t>(strips);
  shared->engineClip = p->paintEngine()->systemClip();
  shared->device = p->deviceTransform();
  shared->hints = p->renderHints();
  shared->mode = p->compositionMode();
  shared->opacity = p->opacity();
  shared->target = &target;
  shared->helpers = shared->count > 1 && paintWorkerCount() > 1 ? pace().helpers() : 0;
  if (shared->helpers > 0)
    offerToPaintWorkers(
        std::make_shared<const std::function<void()>>([shared] { shared->work(); }));
  std::size_t n = 0;
  Clock::duration own{};
  for (std::size_t i = 0; shared->claim(i); ++n) {
    const Clock::time_point t = Clock::now();
    shared->paint(p, i);
    own += Clock::now() - t;
  }
  shared->report(n);
  {
    std::unique_lock lock(shared->m);
    shared->finished.wait(lock, [&] { return shared->painted == shared->count; });
  }
  pace().learn(Clock::now() - start, own, n, shared->count, shared->helpers);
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
