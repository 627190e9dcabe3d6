// Several polylines in one call: they look as the toolkit strokes each in
// one piece, one after the other, however many threads paint them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/testing/images.h"
#include "bridge/testing/objects.h"
#include "bridge/testing/painting.h"
#include "bridge/varnel.h"
#include "painting_fixture.h"
#include "recorder.h"

namespace {

using bridgetest::Canvas;
using bridgetest::inkedPixels;
using bridgetest::PaintThreads;
using bridgetest::worstDifference;
using varnel_testing::Pixel;
namespace vt = varnel_testing;

class PolylinesTest : public bridgetest::PaintingTest {};

using Line = std::vector<double>;

// y(x) at x = from .. to, one point per column, cut where it leaves a view
// 220 high into pieces that end one pixel beyond the edge, as a graph
// hands its curves over.
std::vector<Line> piecesOf(int from, int to, double (*y)(double)) {
  std::vector<Line> pieces(1);
  double lastX = from, lastY = y(from);
  const auto inside = [](double v) { return v >= 0 && v <= 220; };
  for (int x = from; x <= to; ++x) {
    const double v = y(x);
    if (inside(v)) {
      if (!inside(lastY) && x > from) {
        const double edge = lastY < 0 ? -1 : 221;
        pieces.back().insert(pieces.back().end(),
                             {lastX + (edge - lastY) / (v - lastY) * (x - lastX), edge});
      }
      pieces.back().insert(pieces.back().end(), {double(x), v});
    } else if (inside(lastY) && x > from) {
      const double edge = v < 0 ? -1 : 221;
      pieces.back().insert(pieces.back().end(),
                           {lastX + (edge - lastY) / (v - lastY) * (x - lastX), edge});
      pieces.emplace_back();
    }
    lastX = x;
    lastY = v;
  }
  std::erase_if(pieces, [](const Line& l) { return l.size() < 4; });
  return pieces;
}

struct Stroke {
  Line points;
  int red, green, blue, alpha;
  double width;
  int style;
};

// The strokes of a graph: three sines of growing amplitude (the larger
// ones cut into pieces), a dashed steep one, a dotted translucent 1/x with
// its jump at the pole, all crossing each other, plus lines the strips do
// not take (x going back, a thin pen) between them.
std::vector<Stroke> graphStrokes() {
  std::vector<Stroke> out;
  const auto add = [&](std::vector<Line> pieces, int r, int g, int b, int a, double w, int s) {
    for (Line& l : pieces) out.push_back(Stroke{std::move(l), r, g, b, a, w, s});
  };
  add(piecesOf(0, 719, [](double x) { return 110 + 60 * std::sin(x / 40); }), 200, 30, 60, 255, 2,
      QtStrokeStyle_Solid);
  add(piecesOf(0, 719, [](double x) { return 110 + 300 * std::sin(x / 40); }), 30, 160, 60, 200, 5,
      QtStrokeStyle_Solid);
  Line back;
  for (int x = 0; x < 400; ++x) back.insert(back.end(), {x == 200 ? 150.5 : x + 0.5, 40 + x / 10.0});
  out.push_back(Stroke{back, 20, 20, 20, 150, 3, QtStrokeStyle_Solid});
  add(piecesOf(3, 700, [](double x) { return 110 + 900 * std::sin(x / 25); }), 20, 90, 200, 255, 3,
      QtStrokeStyle_Dash);
  Line thin;
  for (int x = 0; x < 720; ++x) thin.insert(thin.end(), {double(x), 200 - x / 5.0});
  out.push_back(Stroke{thin, 0, 0, 0, 255, 1, QtStrokeStyle_Solid});
  add(piecesOf(0, 719, [](double x) { return 110 + 2000 / (x - 350.3); }), 160, 60, 160, 140, 4,
      QtStrokeStyle_Dot);
  return out;
}

std::vector<QtStroke> bridgeStrokes(const std::vector<Stroke>& strokes) {
  std::vector<QtStroke> out;
  for (const Stroke& s : strokes)
    out.push_back(QtStroke{s.points.data(), static_cast<int>(s.points.size() / 2), s.red, s.green,
                           s.blue, s.alpha, s.width, s.style});
  return out;
}

// Each stroke in one piece with the toolkit's own stroke, in order.
void strokeEachWhole(_QtPainter* p, const std::vector<Stroke>& strokes) {
  for (const Stroke& s : strokes) {
    QtPainterSetStrokeColor(p, s.red, s.green, s.blue, s.alpha);
    QtPainterSetLineWidth(p, s.width);
    QtPainterSetStrokeStyle(p, s.style);
    vt::strokeWholePolyline(p, s.points.data(), static_cast<int>(s.points.size() / 2));
  }
}

TEST_F(PolylinesTest, LookAsEachStrokedInOnePieceInTurn) {
  const std::vector<Stroke> strokes = graphStrokes();
  ASSERT_GT(strokes.size(), 15u);  // the cut curves are many pieces
  const std::vector<QtStroke> lines = bridgeStrokes(strokes);
  Canvas truthCanvas(720, 220);
  strokeEachWhole(truthCanvas.painter(), strokes);
  const vt::Image truth = truthCanvas.Finish();
  EXPECT_GT(inkedPixels(truth), 20000);
  for (const int threads : {1, 3, 8}) {
    const PaintThreads fixed(threads);
    Canvas c(720, 220);
    QtPainterDrawPolylines(c.painter(), lines.data(), static_cast<int>(lines.size()));
    EXPECT_LE(worstDifference(c.Finish(), truth), 1) << "threads " << threads;
  }
}

// Only the strokes' colour, width and style are taken; the pen stays.
TEST_F(PolylinesTest, KeepThePen) {
  Canvas c(300, 100);
  _QtPainter* p = c.painter();
  QtPainterSetStrokeColor(p, 1, 2, 3, 4);
  QtPainterSetLineWidth(p, 7);
  QtPainterSetStrokeStyle(p, QtStrokeStyle_Dot);
  Line line;
  for (int x = 0; x < 300; ++x) line.insert(line.end(), {double(x), 50 + 20 * std::sin(x / 9.0)});
  const QtStroke strokes[] = {{line.data(), 300, 200, 0, 0, 255, 3, QtStrokeStyle_Solid},
                              {line.data(), 300, 0, 0, 200, 255, 2, 99}};
  QtPainterDrawPolylines(p, strokes, 2);
  int r = 0, g = 0, b = 0, a = 0, style = 0;
  double width = 0;
  QtPainterGetStrokeColor(p, &r, &g, &b, &a);
  QtPainterGetLineWidth(p, &width);
  QtPainterGetStrokeStyle(p, &style);
  EXPECT_EQ((Pixel{r, g, b, a}), (Pixel{1, 2, 3, 4}));
  EXPECT_EQ(width, 7);
  EXPECT_EQ(style, QtStrokeStyle_Dot);

  // A style the toolkit cannot take keeps the painter's (dotted): the second
  // line is then as the painter's dotted pen in its colour and width draws it.
  Canvas truth(300, 100);
  QtPainterSetStrokeColor(truth.painter(), 200, 0, 0, 255);
  QtPainterSetLineWidth(truth.painter(), 3);
  vt::strokeWholePolyline(truth.painter(), line.data(), 300);
  QtPainterSetStrokeColor(truth.painter(), 0, 0, 200, 255);
  QtPainterSetLineWidth(truth.painter(), 2);
  QtPainterSetStrokeStyle(truth.painter(), QtStrokeStyle_Dot);
  vt::strokeWholePolyline(truth.painter(), line.data(), 300);
  EXPECT_LE(worstDifference(c.Finish(), truth.Finish()), 1);
}

TEST_F(PolylinesTest, NothingToDrawDrawsNothing) {
  Canvas c(50, 50);
  const double point[] = {10, 10};
  const QtStroke strokes[] = {{nullptr, 3, 0, 0, 0, 255, 3, QtStrokeStyle_Solid},
                              {point, 0, 0, 0, 0, 255, 3, QtStrokeStyle_Solid},
                              {point, -4, 0, 0, 0, 255, 3, QtStrokeStyle_Solid}};
  QtPainterDrawPolylines(c.painter(), strokes, 3);
  QtPainterDrawPolylines(c.painter(), strokes, 0);
  QtPainterDrawPolylines(c.painter(), nullptr, 2);
  QtPainterDrawPolylines(nullptr, strokes, 3);
  EXPECT_EQ(inkedPixels(c.Finish()), 0);
}

// In a widget painted into a window's image the curves land where the
// one-piece strokes do: shifted by the widget's place in the window, over
// what is already there, and only inside the part of the window that is
// being painted.
TEST_F(PolylinesTest, InAWidgetLookAsEachStrokedInOnePiece) {
  const PaintThreads fixed(8);
  static const std::vector<Stroke> strokes = graphStrokes();
  static void* view = nullptr;
  static bool whole = false;
  void* window = vt::makeWidget("QWidget");
  vt::resizeWidget(window, 760, 270);
  view = vt::makeWidget("QWidget", window);
  vt::resizeWidget(view, 720, 220);
  QtWidgetMove(view, 17, 23);
  bridgetest::Recorder::Reset();
  bridgetest::Recorder::On(1, [] {
    _QtPainter* p = QtCreatePainter(QtPaintDeviceFromWidget(view));
    QtPainterFill(p, 0, 0, 720, 220, 250, 250, 240, 255);
    if (whole) {
      strokeEachWhole(p, strokes);
    } else {
      const std::vector<QtStroke> lines = bridgeStrokes(strokes);
      QtPainterDrawPolylines(p, lines.data(), static_cast<int>(lines.size()));
    }
    QtDeletePainter(p);
  });
  _QtEventListener* l = QtListen(view, QtEvent_Paint, 1, RecordCallback, 1);
  for (const int visible : {760, 401}) {
    whole = true;
    const vt::Image truth = vt::renderWidget(window, 760, 270, visible);
    whole = false;
    const vt::Image mine = vt::renderWidget(window, 760, 270, visible);
    EXPECT_GT(inkedPixels(truth), 1000);
    EXPECT_LE(worstDifference(mine, truth), 1) << visible;
    EXPECT_EQ(mine.at(visible + 5, 100).alpha, 0);
    EXPECT_EQ(mine.at(15, 100), mine.at(15, 5));
  }
  EXPECT_GE(bridgetest::Recorder::Count(1), 4);
  QtUnlisten(view, l);
  vt::deleteObject(window);
  bridgetest::Recorder::Reset();
}

}  // namespace
