/*
 * Paints a graph view in layers: background, grid, axes, curves, then the inspection line with its
 * label. paintGraph sets the order and stops early when there is no content or while an item is
 * still loading. Curves are clipped vertically before they reach the painter, and grid lines are
 * counted from the visible range. Painter settings are tied to short scopes, so one layer's pen
 * does not carry over to the next.
 */
#include "ui/win_graph/graph_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "qt/paint_styles.h"
#include "qt/pkg.h"
#include "ui/compile/compile_quantity.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/render.h"
#include "ui/typeset/typesetting3.h"

namespace ui {

util::ColorRGB inverseColor(util::Color background, double opacity) {
  return background.Invert().Opacity(opacity).Rgb();
}

// A stored 0 gives a pen of 1 and a stored 9 a pen of 5.
double graphPenWidth(std::int32_t stored) {
  return static_cast<double>(std::clamp<std::int32_t>(stored, 1, 5));
}

qt::StrokeStyle graphStroke(const LineStyle& style) {
  switch (StrokeStyle(style)) {
    case StrokeKind::Dash:
      return qt::DashStroke();
    case StrokeKind::Dot:
      return qt::DotStroke();
    case StrokeKind::Solid:
      break;
  }
  return qt::SolidStroke();
}

namespace {

// Points exactly on the top or bottom edge count as visible. Only y is tested, so x is never a
// reason to clip.
bool offView(const qt::Point& p, double h) {
  return p.y < 0 || p.y > h;
}

// The point on the segment from the visible a towards b where it crosses
// one pixel beyond the view's top or bottom edge.
qt::Point towards(const qt::Point& a, const qt::Point& b, double h) {
  const double edge = b.y < 0 ? -1.0 : h + 1.0;
  // The fraction of the way from a to b at which the edge is met. With h = 100, a = (0, 50) and b
  // = (10, 250), the edge is 101, t is 51 / 200 = 0.255 and the result is (2.55, 101).
  const double t = (edge - a.y) / (b.y - a.y);
  // A b less than one pixel outside lies before the edge and gives t above 1, so b itself is kept:
  // with h = 100 and a.y = 50, b.y = 100.5 gives 51 / 50.5. The negated form also catches a NaN.
  if (!(t >= 0 && t <= 1)) return b;
  return qt::Point{a.x + (b.x - a.x) * t, edge};
}


// The multiples k of the pitch with 0 ≤ origin + k × pitch ≤ size, found
// from the visible range so that a far origin costs nothing.
template <class F>
void eachGridLine(double origin, double pitch, double size, bool skipOrigin, F draw) {
  // Written as a negation so that a NaN pitch is refused along with zero and negative ones.
  if (!(pitch > 0) || !std::isfinite(origin)) return;
  // With origin 250, pitch 100 and size 500, lo is ceil(-2.5) = -2 and hi is floor(2.5) = 2, which
  // gives lines at 50, 150, 250, 350 and 450.
  const double lo = std::ceil((0 - origin) / pitch);
  const double hi = std::floor((size - origin) / pitch);
  // The limits keep the casts to int64 in range and stay below 2^53, up to which a double holds
  // every whole number exactly.
  if (!(lo <= hi) || hi > 9e15 || lo < -9e15) return;
  for (std::int64_t k = static_cast<std::int64_t>(lo); k <= static_cast<std::int64_t>(hi); ++k) {
    // The axis runs through k = 0. Its stroke is translucent, so a grid line beneath it would show
    // through.
    if (k == 0 && skipOrigin) continue;
    const double v = origin + static_cast<double>(k) * pitch;
    // The product can round to just outside the range even though k was derived from it.
    if (v < 0 || v > size) continue;
    draw(v);
  }
}

}  // namespace

std::vector<qt::Point> clippedPolyline(std::span<const qt::Point> points, double h) {
  std::vector<qt::Point> out;
  out.reserve(points.size() + 2);
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const qt::Point& p = points[i];
    if (!offView(p, h)) {
      out.push_back(p);
      continue;
    }
    // Each neighbour that is visible keeps its segment up to the edge;
    // a neighbour beyond the view joins by no segment at all.
    if (i > 0 && !offView(points[i - 1], h)) out.push_back(towards(points[i - 1], p, h));
    // The previous neighbour's point goes in before the next one's, which keeps the curve's order.
    // For (0, 50), (10, 200), (20, 50) and h = 100, the middle point becomes (3.4, 101) and (16.6,
    // 101), and the stroke between those two stays outside the view.
    if (i + 1 < n && !offView(points[i + 1], h)) out.push_back(towards(points[i + 1], p, h));
  }
  return out;
}

void drawAux1(const qt::Painter& painter, const auxInfoP& aux, util::Color background,
              bool showAxis, bool showGrid) {
  if (!aux) return;
  const double W = aux->viewSize[0];
  const double H = aux->viewSize[1];
  // The origin is the view's centre moved by originDelta, so it may lie outside the view; the axis
  // is then left out while grid lines can still appear.
  const double x0 = W / 2 + aux->originDelta[0];
  const double y0 = H / 2 + aux->originDelta[1];
  if (showGrid) {
    qt::TempPkg scope;
    painter.SetLineWidth(2, scope);
    painter.SetStrokeColor(inverseColor(background, 0.05), scope);
    eachGridLine(x0, aux->gridSize[0], W, showAxis,
                 [&](double x) { painter.DrawLine(x, 0, x, H); });
    eachGridLine(y0, aux->gridSize[1], H, showAxis,
                 [&](double y) { painter.DrawLine(0, y, W, y); });
  }
  if (showAxis) {
    qt::TempPkg scope;
    painter.SetLineWidth(2, scope);
    painter.SetStrokeColor(inverseColor(background, 0.25), scope);
    if (x0 >= 0 && x0 <= W) painter.DrawLine(x0, 0, x0, H);
    if (y0 >= 0 && y0 <= H) painter.DrawLine(0, y0, W, y0);
  }
}

void drawAux2(const qt::Painter& painter, const auxInfoP& aux, std::optional<int> column,
              util::Color background, const CompilerConfig& config, const Style& style) {
  if (!aux || !column) return;
  const int c = *column;
  const double W = aux->viewSize[0];
  const double H = aux->viewSize[1];
  {
    qt::TempPkg scope;
    painter.SetLineWidth(2, scope);
    painter.SetStrokeColor(inverseColor(background, 0.75), scope);
    painter.DrawLine(c, 0, c, H);
  }
  // The line is already drawn at this point, so a column without a sample still shows it, just
  // without a label.
  if (c < 0 || c >= aux->samples.size()) return;
  if (!aux->variable || aux->variable->type == ExprType::Blank) return;
  const df::Complex sample{aux->samples[c].X, df::Zero};
  const ExprP value = decompileQuantity(sample, aux->samplesUnit, config);
  NodeP label = PaddingN(Pad{10, 10, 10, 10}, RowN(8.25, ExprToNode2(aux->variable, nullptr),
                                                   TextN("="), ExprToNode2(value, nullptr)));
  // The label's width and height are used for its position and its backing below, so the layout
  // has to come first.
  Layout(*label, style.FontPalette);
  const double x = W - label->width;
  painter.Fill(x, 0, label->width, label->height, background.Opacity(0.9).Rgb());
  qt::TempPkg scope;
  util::ColorRGB ink = background.Invert().Rgb();
  ink.T = background.T;
  painter.SetStrokeColor(ink, scope);
  Render(*label, x, 0, nullptr, style, painter, W, H);
}

NodeP graphLoadingNode(const Style& style) {
  NodeP n = MessageSpanN("Loading...");
  Layout(*n, style.FontPalette);
  return n;
}

void paintGraph(const qt::Painter& painter, double w, double h, const graphPaintInputs& in) {
  const util::Color bg = in.config.BackgroundColor;
  painter.Fill(0, 0, w, h, bg.Rgb());
  if (!in.content) return;
  const std::vector<respDataP>& list = in.content->dataList;
  // A single loading item holds back the entire graph, including grid and axes.
  if (std::any_of(list.begin(), list.end(), [](const respDataP& d) { return d->loading; })) {
    if (in.loadingNode != nullptr && in.style != nullptr) {
      const Node& n = *in.loadingNode;
      Render(n, w / 2 - n.width / 2, h / 2 - n.height / 2, nullptr, *in.style, painter, w, h);
    }
    return;
  }
  drawAux1(painter, in.content->auxInfo, bg, in.config.ShowAxis, in.config.ShowGrid);
  // All curves in one call, the first item's last (on top): the painter
  // spreads them over its threads at once.
  std::vector<std::vector<qt::Point>> points;
  std::vector<qt::Painter::Stroke> strokes;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const respDataT& d = **it;
    const GraphItem* item = in.itemOf ? in.itemOf(d.reqData.f) : nullptr;
    // Without an itemOf function, or without an item for the expression, the curve is skipped just
    // like a hidden one.
    if (item == nullptr || item->Hidden) continue;
    for (const graphPolyline& line : d.lines) {
      std::vector<qt::Point> pts = clippedPolyline(line, h);
      if (pts.empty()) continue;
      points.push_back(std::move(pts));
      strokes.push_back(qt::Painter::Stroke{{}, item->Color.Rgb(),
                                            graphPenWidth(in.config.LineWidth),
                                            graphStroke(item->LineStyle)});
    }
  }
  // Entries were added to both vectors in pairs, with empty clips skipped in both, so index i
  // matches. The points are attached only now that their vector no longer grows.
  for (std::size_t i = 0; i < strokes.size(); ++i) strokes[i].points = points[i];
  painter.DrawPolylines(strokes);
  if (in.compilerConfig != nullptr && in.style != nullptr)
    drawAux2(painter, in.content->auxInfo, in.inspected, bg, *in.compilerConfig, *in.style);
}

}  // namespace ui
