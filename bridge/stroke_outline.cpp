#include "bridge/stroke_outline.h"

#include <QLineF>
#include <cmath>
#include <optional>

namespace varnel {

namespace {

struct Segment {
  QPointF p1, p2;
};

// Emits the contour the way the stroker does, remembering the last two
// points emitted: each join looks back at the last edge.
class Contour {
 public:
  Contour(std::vector<double>& xy, double width) : xy_(xy), half_(width / 2) {}

  // One side of the stroke, from points[0] on in steps of `step`, `count`
  // points; a cap before its first edge or (the first side) a move to it.
  // Returns the side's first edge (none when every segment is empty).
  std::optional<Segment> side(const QPointF* points, int count, int step, bool capFirst) {
    std::optional<Segment> startTangent;
    QPointF start = points[0];
    for (int i = 1; i < count; ++i) {
      const QPointF e = points[i * step];
      // Points closer than the toolkit tells apart are one point.
      if (start == e) continue;
      const Segment line = offset(start, e);
      if (!startTangent) {
        if (capFirst)
          squareCap(line);
        else
          emit(line.p1);
        startTangent = line;
      } else {
        bevelJoin(start, line);
      }
      emit(line.p2);
      start = e;
    }
    return startTangent;
  }

  void squareCap(const Segment& next) {
    if (joined(next)) return;
    const QPointF d = back1_ - back2_;
    emit(back1_ + d * (half_ / length(d)));
    const QPointF n = next.p1 - next.p2;
    emit(next.p1 + n * (half_ / length(n)));
    emit(next.p1);
  }

 private:
  // Without hypot's care for overflow (coordinates here are far from it)
  // and at a fraction of its cost; the last bit it may differ in moves no
  // pixel.
  static double length(const QPointF& d) { return std::sqrt(d.x() * d.x() + d.y() * d.y()); }

  void emit(const QPointF& p) {
    back2_ = back1_;
    back1_ = p;
    xy_.push_back(p.x());
    xy_.push_back(p.y());
  }

  // The edge from a to b moved half the width to its left (in device
  // coordinates, y down: the side the stroker starts on).
  Segment offset(const QPointF& a, const QPointF& b) const {
    const QPointF d = b - a;
    const double scale = half_ / length(d);
    const QPointF n(d.y() * scale, -d.x() * scale);
    return {a + n, b + n};
  }

  // The last point emitted is where the next edge starts already.
  bool joined(const Segment& next) const {
    return qFuzzyCompare(back1_.x(), next.p1.x()) && qFuzzyCompare(back1_.y(), next.p1.y());
  }

  // Inside a bend (the last edge crosses the next one) and where the short
  // cut turns back by more than a right angle, the contour goes through the
  // polyline's point; elsewhere the short cut is the bevel.
  void bevelJoin(const QPointF& focal, const Segment& next) {
    if (joined(next)) return;
    if (crosses(next) || turnsBack(next)) emit(focal);
    emit(next.p1);
  }

  bool crosses(const Segment& next) const {
    const QPointF a = back1_ - back2_;
    const QPointF b = next.p1 - next.p2;
    const QPointF c = back2_ - next.p1;
    double denominator = a.y() * b.x() - a.x() * b.y();
    if (denominator == 0 || !std::isfinite(denominator)) return false;
    // Both parameters of the crossing within [0, 1], without dividing.
    double na = b.y() * c.x() - b.x() * c.y();
    double nb = a.x() * c.y() - a.y() * c.x();
    if (denominator < 0) {
      denominator = -denominator;
      na = -na;
      nb = -nb;
    }
    return na >= 0 && na <= denominator && nb >= 0 && nb <= denominator;
  }

  // Whether the angle from the short cut (last point to the next edge's
  // start) to the last edge, counter-clockwise with y up, is over 90
  // degrees. Decided by signs where they are clear; near 0 or 90 degrees
  // by the toolkit's own angle, whose rounding decides those cases.
  bool turnsBack(const Segment& next) const {
    const QPointF u = next.p1 - back1_;
    const QPointF v = back1_ - back2_;
    const double cross = u.y() * v.x() - u.x() * v.y();
    const double dot = u.x() * v.x() + u.y() * v.y();
    const double norms = (u.x() * u.x() + u.y() * u.y()) * (v.x() * v.x() + v.y() * v.y());
    constexpr double tolerance = 1e-18;  // (1e-9 of the lengths' product)²
    if (cross * cross > tolerance * norms && dot * dot > tolerance * norms)
      return !(cross > 0 && dot > 0);
    const double angle = QLineF(back1_, next.p1).angleTo(QLineF(back2_, back1_));
    return angle > 90 && !qFuzzyCompare(angle, 90.0);
  }

  std::vector<double>& xy_;
  double half_;
  QPointF back1_, back2_;
};

}  // namespace

bool bevelSquareOutline(const QPointF* points, int count, double width, std::vector<double>& xy) {
  if (count < 2) return false;
  // A polyline ending where it starts is joined there instead of capped.
  const QPointF ends = points[count - 1] - points[0];
  if (points[0] == points[count - 1] || (std::abs(ends.x()) < 1e-6 && std::abs(ends.y()) < 1e-6))
    return false;
  const std::size_t mark = xy.size();
  // Two sides of about two points per segment, and the caps.
  xy.reserve(mark + 8 * static_cast<std::size_t>(count) + 16);
  Contour contour(xy, width);
  const std::optional<Segment> forward = contour.side(points, count, 1, false);
  if (!forward) {
    xy.resize(mark);
    return false;
  }
  contour.side(points + count - 1, count, -1, true);
  contour.squareCap(*forward);
  return true;
}

}  // namespace varnel
