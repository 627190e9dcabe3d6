#pragma once
// The self-scrolling views on real widgets (offscreen): a style of math size
// 20 with the shell's margins and grip, a shown top-level widget that takes
// the focus, and content nodes that record where they were last painted, so
// a test reads the scroll offset from the picture itself (a node painted at
// (x, y) is scrolled by pad − (x, y)).

#include <memory>

#include "bridge/testing/images.h"
#include "qt/event.h"
#include "qt/widget.h"
#include "qt/widget_fixture.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace viewtest {

// Where a recording node was painted last; `count` paints so far.
struct PaintedAt {
  double x = 0, y = 0;
  int count = 0;
};

class ViewTest : public qttest::WidgetTest {
 protected:
  ViewTest();

  // A node of that size that paints nothing and records its position.
  ui::NodeP recordingNode(double width, double height, std::shared_ptr<PaintedAt> at = nullptr);
  // A shown top-level plain widget of that size that accepts the focus.
  qt::Widget focusableView(int width, int height);
  // Paints the widget and returns its picture.
  varnel_testing::Image grab(const qt::Widget& w) const;

  ui::Style style;
  std::shared_ptr<PaintedAt> painted = std::make_shared<PaintedAt>();
};

// Whether each channel of the pixel is the background's channel seen
// through black at that alpha (0 to 255, a fraction where a pen covers part
// of the pixel), within one level.
bool blackOver(const varnel_testing::Pixel& p, const varnel_testing::Pixel& background,
               double alpha);

}  // namespace viewtest
