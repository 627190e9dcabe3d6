// The view as the window paints it: an opaque background is all the view
// shows under its grid, a translucent one shows the window through it, also
// after the background changes while the window is open.

#include <gtest/gtest.h>

#include <cmath>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "ui/win_graph/graph_window_fixture.h"
#include "ui/win_graph/win_graph.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

class GraphViewPaintTest : public uitest::GraphWindowFixture {
 protected:
  // A pixel of the view's inside as the whole window paints itself.
  static vt::Pixel viewPixel(const graphWindowP& w) {
    vt::processPendingEvents();
    const qt::Extent size = w->window.Size();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    const vt::Image img = vt::renderWidget(w->window.ptr, width, height, width);
    const qt::Point view = w->window.Widgets->View.MapToGlobal(0, 0);
    const qt::Point window = w->window.MapToGlobal(0, 0);
    return img.at(static_cast<int>(view.x - window.x) + 7, static_cast<int>(view.y - window.y) + 5);
  }
};

TEST_F(GraphViewPaintTest, TranslucentBackgroundShowsTheWindowThrough) {
  Graph g = graphOf({});
  g.Config.ShowAxis = false;
  g.Config.ShowGrid = false;
  const util::Color opaque{2400, 600, 700, 0};
  const util::Color translucent{2400, 600, 700, 150};
  const struct {
    const char* name;
    util::Color background;
  } rows[] = {{"opaque", opaque}, {"translucent", translucent}};
  for (const auto& row : rows) {
    g.Config.BackgroundColor = row.background;
    const graphWindowP w = open(g, 400, 300);
    const vt::Pixel p = viewPixel(w);
    EXPECT_EQ(p.alpha, 255) << row.name;
    const util::ColorRGB c = row.background.Rgb();
    if (c.A() == 255) {
      EXPECT_EQ(p, (vt::Pixel{c.R, c.G, c.B, 255})) << row.name;
    } else {
      // The window's own (light) background lies beneath: lighter than the
      // colour alone.
      EXPECT_GT(p.red + p.green + p.blue, c.R + c.G + c.B + 60) << row.name;
    }
    w->close();
  }

  // Changed while open, both ways.
  g.Config.BackgroundColor = opaque;
  const graphWindowP w = open(g, 400, 300);
  const vt::Pixel solid = viewPixel(w);
  GraphConfig c = build(w).config.Val();
  c.BackgroundColor = translucent;
  build(w).config.Set(c);
  const vt::Pixel seeThrough = viewPixel(w);
  EXPECT_EQ(seeThrough.alpha, 255);
  EXPECT_GT(seeThrough.red + seeThrough.green + seeThrough.blue,
            solid.red + solid.green + solid.blue + 60);
  c.BackgroundColor = opaque;
  build(w).config.Set(c);
  EXPECT_EQ(viewPixel(w), solid);
  w->close();
}

}  // namespace
}  // namespace ui
