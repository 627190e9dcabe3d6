// Painters: pen and brush, fonts and text, shapes, and painting a widget
// from a paint listener.

#include "bridge/testing/painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bridge/testing/images.h"
#include "bridge/painter_clip.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "native.h"
#include "painting_fixture.h"
#include "recorder.h"

namespace {

using bridgetest::Canvas;
using bridgetest::InkOf;
using bridgetest::inkedPixels;
using bridgetest::kFontFamily;
using bridgetest::PaintThreads;
using bridgetest::String;
using bridgetest::worstDifference;
using varnel_testing::Pixel;
namespace vt = varnel_testing;

class PainterTest : public bridgetest::PaintingTest {};

TEST_F(PainterTest, PenAndBrushRoundTrip) {
  Canvas c(4, 4);
  _QtPainter* p = c.painter();
  QtPainterSetLineWidth(p, 2.5);
  QtPainterSetStrokeStyle(p, QtStrokeStyle_Dash);
  QtPainterSetStrokeColor(p, 10, 20, 30, 40);
  int r = 0, g = 0, b = 0, a = 0, style = -1;
  double width = 0;
  QtPainterGetStrokeColor(p, &r, &g, &b, &a);
  QtPainterGetStrokeStyle(p, &style);
  QtPainterGetLineWidth(p, &width);
  EXPECT_EQ((Pixel{r, g, b, a}), (Pixel{10, 20, 30, 40}));
  EXPECT_EQ(style, QtStrokeStyle_Dash);  // kept by the colour setter
  EXPECT_DOUBLE_EQ(width, 2.5);

  QtPainterSetFillStyle(p, QtFillStyle_Solid);
  QtPainterSetFillColor(p, 50, 60, 70, 80);
  QtPainterGetFillColor(p, &r, &g, &b, &a);
  QtPainterGetFillStyle(p, &style);
  EXPECT_EQ((Pixel{r, g, b, a}), (Pixel{50, 60, 70, 80}));
  EXPECT_EQ(style, QtFillStyle_Solid);

  // Styles the toolkit cannot take are ignored.
  QtPainterSetStrokeStyle(p, 99);
  QtPainterSetFillStyle(p, -1);
  QtPainterGetStrokeStyle(p, &style);
  EXPECT_EQ(style, QtStrokeStyle_Dash);
  QtPainterGetFillStyle(p, &style);
  EXPECT_EQ(style, QtFillStyle_Solid);
}

TEST_F(PainterTest, FillColourFillsOnlyWithAFillStyle) {
  Canvas c(20, 20);
  QtPainterSetStrokeStyle(c.painter(), QtStrokeStyle_None);
  QtPainterSetFillColor(c.painter(), 255, 0, 0, 255);
  QtPainterDrawRectangle(c.painter(), 0, 0, 10, 20);
  QtPainterSetFillStyle(c.painter(), QtFillStyle_Solid);
  QtPainterDrawRectangle(c.painter(), 10, 0, 10, 20);
  const vt::Image image = c.Finish();
  EXPECT_EQ(image.at(5, 10).alpha, 0);
  EXPECT_EQ(image.at(15, 10), (Pixel{255, 0, 0, 255}));
}

TEST_F(PainterTest, FillIgnoresPenAndBrush) {
  Canvas c(10, 10);
  QtPainterSetFillStyle(c.painter(), QtFillStyle_Solid);
  QtPainterSetFillColor(c.painter(), 0, 0, 255, 255);
  QtPainterSetStrokeColor(c.painter(), 0, 255, 0, 255);
  QtPainterFill(c.painter(), 0, 0, 10, 10, 255, 0, 0, 255);
  int r = 0, g = 0, b = 0, a = 0;
  QtPainterGetFillColor(c.painter(), &r, &g, &b, &a);
  EXPECT_EQ((Pixel{r, g, b, a}), (Pixel{0, 0, 255, 255}));
  const vt::Image image = c.Finish();
  EXPECT_EQ(image.at(0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image.at(9, 9), (Pixel{255, 0, 0, 255}));
}

// A fill on whole pixels has sharp edges; off them the edge pixels are
// partly covered, also when scaling moves whole units off whole pixels.
TEST_F(PainterTest, FillEdges) {
  struct Case {
    double x, scale;
    int edgeAlpha;
  };
  for (const Case c :
       {Case{2, 1, 255}, Case{2.5, 1, 128}, Case{1, 2.5, 128}, Case{1.2, 2.5, 255}}) {
    Canvas canvas(10, 10);
    QtPainterScale(canvas.painter(), c.scale);
    QtPainterFill(canvas.painter(), c.x, 0, 10, 10, 255, 0, 0, 255);
    const vt::Image image = canvas.Finish();
    const int edge = static_cast<int>(c.x * c.scale);
    EXPECT_NEAR(image.at(edge, 5).alpha, c.edgeAlpha, 1) << c.x << " × " << c.scale;
    EXPECT_EQ(image.at(edge - 1, 5).alpha, 0);
    EXPECT_EQ(image.at(9, 5), (Pixel{255, 0, 0, 255}));
  }
}

TEST_F(PainterTest, FontSettersStartFromTheHandleGiven) {
  Canvas c(4, 4);
  _QtPainter* p = c.painter();
  QtPainterSetFont(p, String(kFontFamily).get(), 12, 0, 400);
  _QtFont* saved = QtPainterGetFont(p);
  QtPainterSetFont(p, String(kFontFamily).get(), 40, 1, 900);

  const auto painterFont = [p] {
    _QtFont* f = QtPainterGetFont(p);
    const vt::FontInfo info = vt::fontOf(f);
    QtPainterConsumeFont(nullptr, f);  // frees it, sets nothing
    return info;
  };
  QtPainterSetFontWeight(p, saved, 700);
  EXPECT_EQ(painterFont().weight, 75);
  EXPECT_EQ(painterFont().pointSize, 12);  // from the handle, not the painter
  QtPainterSetFontSize(p, saved, 2);
  EXPECT_EQ(painterFont().pointSize, 2);  // not clamped
  QtPainterSetFontStyle(p, saved, 1);
  EXPECT_EQ(painterFont().style, 1);
  QtPainterSetFontFamily(p, saved, String("DejaVu Serif").get());
  EXPECT_EQ(painterFont().family, "DejaVu Serif");

  QtPainterConsumeFont(p, nullptr);  // changes nothing
  EXPECT_EQ(painterFont().family, "DejaVu Serif");
  QtPainterConsumeFont(p, saved);
  EXPECT_EQ(painterFont().family, kFontFamily);
  EXPECT_EQ(painterFont().weight, 50);
}

// Clips intersect, on whole pixels around the rectangle given, and a
// clip taken before is set again as it was, down to none.
TEST_F(PainterTest, ClipsIntersectAndComeBackAsTheyWere) {
  Canvas c(40, 40);
  _QtPainter* p = c.painter();
  _QtPainterClip* none = QtPainterGetClip(p);
  QtPainterClipRect(p, 4.5, 4, 20, 20);
  _QtPainterClip* first = QtPainterGetClip(p);
  QtPainterClipRect(p, 10, 10, 30, 30);
  QtPainterFill(p, 0, 0, 40, 40, 255, 0, 0, 255);
  QtPainterConsumeClip(p, first);
  QtPainterFill(p, 0, 30, 40, 10, 0, 0, 255, 255);  // outside the first clip
  QtPainterFill(p, 0, 0, 40, 5, 0, 255, 0, 255);
  QtPainterConsumeClip(p, none);
  QtPainterFill(p, 0, 38, 40, 2, 0, 0, 0, 255);
  QtPainterConsumeClip(nullptr, QtPainterGetClip(p));  // only freed
  QtPainterConsumeClip(p, nullptr);
  EXPECT_EQ(QtPainterGetClip(nullptr), nullptr);
  QtPainterClipRect(nullptr, 0, 0, 1, 1);
  const vt::Image image = c.Finish();
  EXPECT_EQ(image.at(10, 10), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image.at(24, 23), (Pixel{255, 0, 0, 255}));  // 4.5 + 20 rounded out
  EXPECT_EQ(image.at(25, 23).alpha, 0);
  EXPECT_EQ(image.at(9, 12).alpha, 0);
  EXPECT_EQ(image.at(4, 4), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(image.at(3, 4).alpha, 0);
  EXPECT_EQ(image.at(5, 32).alpha, 0);
  EXPECT_EQ(image.at(0, 39), (Pixel{0, 0, 0, 255}));
}

TEST_F(PainterTest, TextRectangleHoldsItsInk) {
  Canvas c(120, 60);
  QtPainterSetFont(c.painter(), String(kFontFamily).get(), 15, 0, 400);
  double x = 0, y = 0, w = 0, h = 0;
  QtPainterGetTextBoundingRect(c.painter(), String("Hg").get(), &x, &y, &w, &h);
  // 15 pt is 20 px at 96 DPI: the font's ascent and descent, rounded up.
  EXPECT_EQ(y, -19);
  EXPECT_EQ(h, 24);
  QtPainterSetStrokeColor(c.painter(), 0, 0, 0, 255);
  QtPainterDrawText(c.painter(), 10, 40, String("Hg").get());

  double ex = 0, ey = 0, ew = -1, eh = 0;
  QtPainterGetTextBoundingRect(c.painter(), String("").get(), &ex, &ey, &ew, &eh);
  EXPECT_EQ(ew, 0);
  double gx = 0, gy = 0, gw = 0, gh = 0;
  QtGetTextBoundingRect(String("Hg").get(), String(kFontFamily).get(), 15, 0, 400, &gx, &gy, &gw,
                        &gh);
  EXPECT_EQ(std::vector<double>({gx, gy, gw, gh}), std::vector<double>({x, y, w, h}));
  QtGetTextBoundingRect(String("").get(), String(kFontFamily).get(), 15, 0, 400, &gx, &gy, &gw,
                        &gh);
  EXPECT_EQ(gw, 0);

  const bridgetest::Ink ink = InkOf(c.Finish());
  EXPECT_GE(ink.top, 40 + y);
  EXPECT_LE(ink.bottom, 40 + y + h);
  EXPECT_GE(ink.left, 10 + x - 2);
  EXPECT_LE(ink.right, 10 + x + w + 2);
}

TEST_F(PainterTest, Shapes) {
  Canvas c(40, 40);
  _QtPainter* p = c.painter();
  QtPainterSetStrokeColor(p, 0, 0, 255, 255);
  QtPainterSetLineWidth(p, 2);
  QtPainterDrawLine(p, 0, 5, 40, 5);
  const double zigzag[] = {0, 20, 10, 30, 20, 20};
  QtPainterDrawPolyline(p, zigzag, 3);
  QtPainterDrawPolyline(p, zigzag, 0);
  QtPainterDrawPolyline(p, zigzag, -2);
  QtPainterDrawPolyline(p, nullptr, 3);
  QtPainterSetFillStyle(p, QtFillStyle_Solid);
  QtPainterSetFillColor(p, 0, 255, 0, 255);
  QtPainterDrawCircle(p, 32, 32, 6);
  QtPainterScale(p, 2);
  QtPainterDrawRectangle(p, 15, 1, 4, 4);  // (30, 2, 8, 8) once scaled
  const vt::Image image = c.Finish();
  EXPECT_EQ(image.at(20, 5), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(image.at(10, 29).blue, 255);  // the polyline's corner
  EXPECT_EQ(image.at(32, 32), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(image.at(34, 6), (Pixel{0, 255, 0, 255}));
}

TEST_F(PainterTest, PolylineWithoutPointsDrawsNothing) {
  Canvas c(10, 10);
  QtPainterSetLineWidth(c.painter(), 3);
  const double point[] = {5, 5};
  QtPainterDrawPolyline(c.painter(), point, 0);
  QtPainterDrawPolyline(c.painter(), point, -1);
  EXPECT_FALSE(c.Finish().anyInk());
}

// A graph's curves on a view 220 high: y = 100 + 80·sin(x/15) with a
// jagged stretch, a vertical one and, in a copy, one step back in x; a
// steep sine (8 pixels up or down per column, its peaks cut one pixel
// beyond the view, as the graph moves them); the branches of 2000/(x − 350.3)
// around 110 with the jump between them at the pole; a zigzag two points
// per column, sharp and blunt turns, with points repeated.
struct TestCurves {
  std::vector<double> wave, back, steep, pole, zigzag;
  TestCurves() {
    for (int i = 0; i < 700; ++i) {
      const double y = i >= 300 && i < 310 ? (i % 2 ? -50 : 250) : 100 + 80 * std::sin(i / 15.0);
      wave.insert(wave.end(), {i + 0.5, y});
      if (i == 450) wave.insert(wave.end(), {i + 0.5, 20.0});  // a vertical stretch
    }
    back = wave;
    back[2 * 400] = 380;  // x goes back once
    for (int i = 0; i <= 700; ++i) {
      steep.insert(steep.end(),
                   {double(i), std::clamp(110 + 400 * std::sin(i / 50.0), -1.0, 221.0)});
      pole.insert(pole.end(), {double(i), std::clamp(110 + 2000 / (i - 350.3), -1.0, 221.0)});
    }
    for (int i = 0; i < 1400; ++i) {
      const double y = 110 + (i % 2 ? 1 : -1) * (i % 17) * 5.5;
      zigzag.insert(zigzag.end(), {i / 2.0, y});
      if (i % 13 == 0) zigzag.insert(zigzag.end(), {i / 2.0, y});
    }
  }
};

// A long polyline (one point per column, as a graph's curve) looks exactly as
// the toolkit strokes it in one piece, for wide pens, dashes, translucent
// colours, steep and vertical stretches, sharp turns, repeated points, a
// fractional start and a line whose x goes back (drawn whole); on one
// thread and on several.
TEST_F(PainterTest, LongPolylineLooksAsStrokedInOnePiece) {
  const TestCurves curves;
  const struct {
    const char* name;
    double width;
    int style;
    int alpha;
    const std::vector<double>* line;
  } rows[] = {
      {"width 2", 2, QtStrokeStyle_Solid, 255, &curves.wave},
      {"width 5 translucent", 5, QtStrokeStyle_Solid, 120, &curves.wave},
      {"width 3 dashed", 3, QtStrokeStyle_Dash, 255, &curves.wave},
      {"width 2 dotted translucent", 2, QtStrokeStyle_Dot, 160, &curves.wave},
      {"width 1", 1, QtStrokeStyle_Solid, 255, &curves.wave},
      {"x going back", 4, QtStrokeStyle_Solid, 120, &curves.back},
      {"steep sine width 5", 5, QtStrokeStyle_Solid, 255, &curves.steep},
      {"steep sine width 3 dashed translucent", 3, QtStrokeStyle_Dash, 120, &curves.steep},
      {"1/x width 4 translucent", 4, QtStrokeStyle_Solid, 120, &curves.pole},
      {"1/x width 2 dotted", 2, QtStrokeStyle_Dot, 255, &curves.pole},
      {"zigzag width 2", 2, QtStrokeStyle_Solid, 255, &curves.zigzag},
      {"zigzag width 3.5 translucent", 3.5, QtStrokeStyle_Solid, 120, &curves.zigzag},
  };
  for (const int threads : {1, 8}) {
    const PaintThreads fixed(threads);
    for (const auto& row : rows) {
      const int count = static_cast<int>(row.line->size() / 2);
      const auto draw = [&](bool whole) {
        Canvas c(720, 220);
        _QtPainter* p = c.painter();
        QtPainterSetStrokeColor(p, 200, 30, 60, row.alpha);
        QtPainterSetLineWidth(p, row.width);
        QtPainterSetStrokeStyle(p, row.style);
        if (whole)
          vt::strokeWholePolyline(p, row.line->data(), count);
        else
          QtPainterDrawPolyline(p, row.line->data(), count);
        return c.Finish();
      };
      const vt::Image truth = draw(true);
      EXPECT_GT(inkedPixels(truth), 700) << row.name;
      EXPECT_LE(worstDifference(draw(false), truth), 1) << row.name << ", threads " << threads;
    }
  }
}

// In a widget painted into a window's image the polyline lands where the
// one-piece stroke does: shifted by the widget's place in the window, over
// what is already there, and only inside the part of the window that is
// being painted.
TEST_F(PainterTest, LongPolylineInAWidgetLooksAsStrokedInOnePiece) {
  const TestCurves curves;
  const PaintThreads fixed(8);
  static void* view = nullptr;
  static const std::vector<double>* line = nullptr;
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
    QtPainterSetStrokeColor(p, 20, 90, 200, 140);
    QtPainterSetLineWidth(p, 3);
    const int count = static_cast<int>(line->size() / 2);
    if (whole)
      vt::strokeWholePolyline(p, line->data(), count);
    else
      QtPainterDrawPolyline(p, line->data(), count);
    QtDeletePainter(p);
  });
  _QtEventListener* l = QtListen(view, QtEvent_Paint, 1, RecordCallback, 1);
  for (const std::vector<double>* curve : {&curves.steep, &curves.pole}) {
    line = curve;
    for (const int visible : {760, 401}) {
      whole = true;
      const vt::Image truth = vt::renderWidget(window, 760, 270, visible);
      whole = false;
      const vt::Image mine = vt::renderWidget(window, 760, 270, visible);
      EXPECT_GT(inkedPixels(truth), 1000);
      EXPECT_LE(worstDifference(mine, truth), 1) << visible;
      // Nothing beyond the painted part, nothing outside the widget.
      EXPECT_EQ(mine.at(visible + 5, 100).alpha, 0);
      EXPECT_EQ(mine.at(15, 100), mine.at(15, 5));
    }
  }
  EXPECT_GE(bridgetest::Recorder::Count(1), 8);
  QtUnlisten(view, l);
  vt::deleteObject(window);
  bridgetest::Recorder::Reset();
}

// Two threads painting long polylines at once (an export beside the view)
// share the paint workers and still get the one-piece stroke.
TEST_F(PainterTest, LongPolylinesFromTwoThreadsAtOnce) {
  const TestCurves curves;
  const PaintThreads fixed(8);
  const auto draw = [&](const std::vector<double>& line, bool whole) {
    Canvas c(720, 220);
    QtPainterSetStrokeColor(c.painter(), 30, 160, 60, 200);
    QtPainterSetLineWidth(c.painter(), 4);
    const int count = static_cast<int>(line.size() / 2);
    for (int i = 0; i < 3; ++i) {
      if (whole)
        vt::strokeWholePolyline(c.painter(), line.data(), count);
      else
        QtPainterDrawPolyline(c.painter(), line.data(), count);
    }
    return c.Finish();
  };
  const vt::Image steepTruth = draw(curves.steep, true);
  const vt::Image poleTruth = draw(curves.pole, true);
  int steepWorst = 0, poleWorst = 0;
  std::thread other([&] {
    for (int i = 0; i < 10; ++i)
      steepWorst = std::max(steepWorst, worstDifference(draw(curves.steep, false), steepTruth));
  });
  for (int i = 0; i < 10; ++i)
    poleWorst = std::max(poleWorst, worstDifference(draw(curves.pole, false), poleTruth));
  other.join();
  EXPECT_LE(steepWorst, 1);
  EXPECT_LE(poleWorst, 1);
}

TEST_F(PainterTest, EmptyImagePaintsNothing) {
  _QtImage* image = QtCreateImage(0, 0);
  _QtPainter* p = QtCreatePainter(QtPaintDeviceFromImage(image));
  QtPainterFill(p, 0, 0, 5, 5, 255, 0, 0, 255);
  QtDeletePainter(p);
  EXPECT_TRUE(vt::imageOf(image).empty());
  QtDeleteImage(image);
}

TEST_F(PainterTest, NullHandlesDoNothing) {
  int r = -1;
  double d = -1;
  QtDeletePainter(nullptr);
  EXPECT_EQ(QtCreatePainter(nullptr), nullptr);
  EXPECT_EQ(QtPaintDeviceFromWidget(nullptr), nullptr);
  EXPECT_EQ(QtPaintDeviceFromImage(nullptr), nullptr);
  // An object of another class is refused (with a warning).
  EXPECT_EQ(QtPaintDeviceFromWidget(QtApplication()), nullptr);
  QtPainterScale(nullptr, 2);
  QtPainterSetStrokeColor(nullptr, 1, 2, 3, 4);
  QtPainterGetStrokeColor(nullptr, &r, &r, &r, &r);
  QtPainterSetStrokeStyle(nullptr, 1);
  QtPainterGetStrokeStyle(nullptr, &r);
  QtPainterSetLineWidth(nullptr, 1);
  QtPainterGetLineWidth(nullptr, &d);
  QtPainterSetFillColor(nullptr, 1, 2, 3, 4);
  QtPainterGetFillColor(nullptr, &r, &r, &r, &r);
  QtPainterSetFillStyle(nullptr, 1);
  QtPainterGetFillStyle(nullptr, &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(d, -1);
  QtPainterSetFont(nullptr, String(kFontFamily).get(), 10, 0, 400);
  EXPECT_EQ(QtPainterGetFont(nullptr), nullptr);
  QtPainterConsumeFont(nullptr, nullptr);
  QtPainterSetFontFamily(nullptr, nullptr, nullptr);
  QtPainterSetFontSize(nullptr, nullptr, 1);
  QtPainterSetFontStyle(nullptr, nullptr, 1);
  QtPainterSetFontWeight(nullptr, nullptr, 1);
  QtPainterDrawText(nullptr, 0, 0, nullptr);
  QtPainterGetTextBoundingRect(nullptr, nullptr, &d, &d, &d, &d);
  QtGetTextBoundingRect(nullptr, nullptr, 10, 0, 400, &d, &d, &d, &d);
  EXPECT_EQ(d, -1);
  QtPainterDrawLine(nullptr, 0, 0, 1, 1);
  QtPainterDrawPolyline(nullptr, nullptr, 0);
  QtPainterDrawRectangle(nullptr, 0, 0, 1, 1);
  QtPainterDrawCircle(nullptr, 0, 0, 1);
  QtPainterFill(nullptr, 0, 0, 1, 1, 0, 0, 0, 0);

  Canvas c(4, 4);
  QtPainterSetFont(c.painter(), nullptr, 10, 0, 400);
  QtPainterDrawText(c.painter(), 0, 4, nullptr);
  QtPainterGetTextBoundingRect(c.painter(), nullptr, &d, &d, &d, &d);
  QtGetTextBoundingRect(nullptr, String(kFontFamily).get(), 10, 0, 400, &d, &d, &d, &d);
  EXPECT_EQ(d, -1);
  QtPainterGetTextBoundingRect(c.painter(), String("x").get(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(c.Finish().anyInk());
}

// A consuming paint listener paints the widget in place of its own
// painting.
TEST_F(PainterTest, PaintListenerReplacesTheWidgetsPainting) {
  static void* button = nullptr;
  button = vt::makeWidget("QPushButton");
  vt::resizeWidget(button, 60, 30);
  const vt::Image own = vt::grabWidget(button);
  EXPECT_NE(own.at(30, 15), (Pixel{255, 0, 0, 255}));

  bridgetest::Recorder::Reset();
  bridgetest::Recorder::On(1, [] {
    _QtPainter* p = QtCreatePainter(QtPaintDeviceFromWidget(button));
    QtPainterFill(p, 0, 0, 60, 30, 255, 0, 0, 255);
    QtDeletePainter(p);
  });
  _QtEventListener* l = QtListen(button, QtEvent_Paint, 1, RecordCallback, 1);
  const vt::Image painted = vt::grabWidget(button);
  EXPECT_GE(bridgetest::Recorder::Count(1), 1);
  for (const auto& [x, y] : {std::pair{0, 0}, {30, 15}, {59, 29}}) {
    EXPECT_EQ(painted.at(x, y), (Pixel{255, 0, 0, 255})) << x << "," << y;
  }
  QtUnlisten(button, l);
  vt::deleteObject(button);
  bridgetest::Recorder::Reset();
}

}  // namespace
