/*
 * Gives view tests the nodes, widgets and pictures they measure with. The constructor prepares the
 * style, recording nodes write down where a paint put them, and a grabbed picture can be checked
 * pixel by pixel with blackOver.
 */
#include "ui/editor/view_fixture.h"

#include <cmath>
#include <cstdlib>

#include "bridge/testing/objects.h"
#include "qt/painter.h"
#include "ui/typeset/fontpalette.h"

namespace viewtest {

namespace vt = varnel_testing;

ViewTest::ViewTest() {
  style.FontPalette = ui::LoadFontPalette(20, 1, qt::Font{"IPAGothic", 15, 0, 400}, pkg);
  style.ColorPalette = ui::DefaultColorPalette();
}

ui::NodeP ViewTest::recordingNode(double width, double height, std::shared_ptr<PaintedAt> at) {
  // Nodes made without a record of their own share `painted`, so the last one painted overwrites
  // the position and all add to one count.
  if (!at) at = painted;
  return ui::CustomN(
      [at](const qt::Painter&, const ui::Node&, double x, double y) {
        at->x = x;
        at->y = y;
        ++at->count;
      },
      width, height);
}

qt::Widget ViewTest::focusableView(int width, int height) {
  const qt::Widget w = Make("QWidget");
  w.setPropInt("focusPolicy", 0xb);  // strong focus, as the forms give
  vt::resizeWidget(w.ptr, width, height);
  vt::showWidget(w.ptr);
  return w;
}

vt::Image ViewTest::grab(const qt::Widget& w) const {
  return vt::grabWidget(w.ptr);
}

bool blackOver(const vt::Pixel& p, const vt::Pixel& background, double alpha) {
  // White (255) under alpha 51 gives 255 * 204 / 255 = 204, so 203 to 205 pass.
  const auto seen = [alpha](int c) { return c * (255 - alpha) / 255.0; };
  return std::abs(p.red - seen(background.red)) <= 1.0 &&
         std::abs(p.green - seen(background.green)) <= 1.0 &&
         std::abs(p.blue - seen(background.blue)) <= 1.0;
}

}  // namespace viewtest
