// Painting widgets from their paint handler (offscreen).

#include "qt/paint_widget.h"

#include <gtest/gtest.h>

#include "bridge/testing/images.h"
#include "qt/controls.h"
#include "qt/widget_fixture.h"

namespace {

// Adds nothing to the base fixture, which supplies Make and the scope pkg.
class PaintWidget : public qttest::WidgetTest {};

TEST_F(PaintWidget, HandlerPaintsEachEventWithItsSizeUntilDisposed) {
  qt::Widget w = Make("QWidget");
  w.Resize(60, 30);
  // A scope below the fixture's lets the handler be removed while the widget lives on and can be
  // grabbed again.
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  int calls = 0;
  qt::Extent seen;
  w.OnPaint(scope, [&](qt::Painter p, double width, double height) {
    ++calls;
    seen = {width, height};
    // Settings on a scope of the handler's own; the painter is fresh for
    // every event, so nothing carries over.
    auto [s, d] = qt::CreatePkg();
    p.SetStrokeStyle(qt::NoStroke(), s);
    p.SetFillStyle(qt::SolidFill(), s);
    p.SetFillColor({0, 0, 255, 0}, s);
    p.DrawRectangle(0, 0, width / 2, height);
    // At width 60 the blue half covers columns 0 to 29 and the red half 30 to 59, so the probes at
    // 10 and 50 fall well inside each.
    p.Fill(width / 2, 0, width / 2, height, {255, 0, 0, 0});
    d();
  });
  const varnel_testing::Image shot = varnel_testing::grabWidget(w.ptr);
  // The toolkit may send more than one paint event, so only a minimum is checked.
  EXPECT_GE(calls, 1);
  EXPECT_EQ(seen, (qt::Extent{60, 30}));
  EXPECT_EQ(shot.at(10, 15), (varnel_testing::Pixel{0, 0, 255, 255}));
  EXPECT_EQ(shot.at(50, 15), (varnel_testing::Pixel{255, 0, 0, 255}));

  // After disposal a second grab must neither raise the count nor show the red half.
  dispose();
  const int before = calls;
  const varnel_testing::Image after = varnel_testing::grabWidget(w.ptr);
  EXPECT_EQ(calls, before);
  EXPECT_NE(after.at(50, 15), (varnel_testing::Pixel{255, 0, 0, 255}));
}

TEST_F(PaintWidget, LabelTakesTheFontsFourFields) {
  qt::Label label(Make("QLabel"));
  label.SetFont(qt::Font{"DejaVu Serif", 17, 1, 700});
  const std::string font = label.getPropString("font");
  // Only the start of the toolkit's font string is compared, up to the first run of zero fields.
  // Weight 700 comes back as 75 on the toolkit's scale, and the final 1 is the style.
  EXPECT_EQ(font.substr(0, font.find(",0,0,0,0")), "DejaVu Serif,17,-1,5,75,1") << font;
}

}  // namespace
