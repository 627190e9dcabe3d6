#include "ui/editor/resize.h"

#include <gtest/gtest.h>

#include "bridge/testing/events.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/widget_fixture.h"

namespace {

namespace vt = varnel_testing;
using vt::MouseAction;

// A shown 200 × 150 popup window with grips.
class ResizeGrips : public qttest::WidgetTest {
 protected:
  void start(ui::resizeScheme scheme) {
    vt::setWindowFlags(popup.ptr, 0x9);  // a popup: no frame
    vt::resizeWidget(popup.ptr, 200, 150);
    vt::showWidget(popup.ptr);
    ui::setupResize(popup, scheme, pkg);
  }
  // The cursor shown with the pointer at (x, y), no button held.
  int cursorAt(int x, int y) {
    vt::sendMouse(popup.ptr, MouseAction::Move, 0, x, y, 0, 0);
    return QtWidgetGetCursor(popup.ptr);
  }
  qt::Extent dragged(int x0, int y0, std::initializer_list<qt::Point> moves) {
    vt::sendMouse(popup.ptr, MouseAction::Press, QtMouseButton_Left, x0, y0);
    qt::Point last{double(x0), double(y0)};
    for (const qt::Point& m : moves) {
      vt::sendMouse(popup.ptr, MouseAction::Move, QtMouseButton_Left, int(m.x), int(m.y));
      last = m;
    }
    vt::sendMouse(popup.ptr, MouseAction::Release, QtMouseButton_Left, int(last.x), int(last.y));
    return popup.Size();
  }

  qt::Widget popup = Make("QWidget");
};

TEST_F(ResizeGrips, ZonesAndTheirCursors) {
  const struct {
    ui::resizeScheme scheme;
    double x, y;
    int zone;
  } rows[] = {
      // Both ways: the corner's bounds are included, 16 px away is an edge.
      {0x11, 185, 135, 0x11},
      {0x11, 199, 149, 0x11},
      {0x11, 184, 135, 0x01},
      {0x11, 185, 134, 0x10},
      {0x11, 184, 134, 0},
      {0x11, 100, 50, 0},
      // Width only: the bottom band counts only within the right band.
      {0x10, 100, 145, 0},
      {0x10, 190, 145, 0x10},
      {0x10, 185, 10, 0x10},
      {0x10, 184, 10, 0},
      // Height only.
      {0x01, 195, 10, 0},
      {0x01, 10, 140, 0x01},
      {0x01, 195, 140, 0x01},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ui::resizeZone(row.scheme, row.x, row.y, 200, 150), row.zone)
        << row.scheme << " " << row.x << "," << row.y;
  }

  start(0x11);
  EXPECT_EQ(cursorAt(185, 135), QtCursor_BothResize);
  EXPECT_EQ(cursorAt(184, 134), QtCursor_Default);
  EXPECT_EQ(cursorAt(190, 20), QtCursor_HorizontalResize);
  EXPECT_EQ(cursorAt(20, 140), QtCursor_VerticalResize);
  EXPECT_EQ(cursorAt(100, 75), QtCursor_Default);
}

TEST_F(ResizeGrips, WidthOnlyFromTheBottomRight) {
  start(0x10);
  EXPECT_EQ(cursorAt(100, 145), QtCursor_Default);
  EXPECT_EQ(cursorAt(190, 145), QtCursor_HorizontalResize);
  EXPECT_EQ(dragged(190, 145, {{210, 160}, {230, 180}}), (qt::Extent{240, 150}));
  // The bottom band away from the right edge is no grip.
  EXPECT_EQ(dragged(100, 145, {{100, 200}}), (qt::Extent{240, 150}));
}

TEST_F(ResizeGrips, TheZoneIsFixedAtThePress) {
  start(0x11);
  // Back over the interior: still both ways.
  EXPECT_EQ(dragged(195, 145, {{100, 60}}), (qt::Extent{105, 65}));
  EXPECT_EQ(dragged(50, 30, {{300, 300}}), (qt::Extent{105, 65})) << "from no grip";
  // The right edge: the width alone, the bottom edge: the height alone.
  EXPECT_EQ(dragged(95, 30, {{150, 200}}), (qt::Extent{160, 65}));
  EXPECT_EQ(dragged(50, 55, {{90, 150}}), (qt::Extent{160, 160}));
}

TEST_F(ResizeGrips, NothingAfterTheScope) {
  qt::CreatedPkg scope = qt::CreateSubpkg(pkg);
  vt::resizeWidget(popup.ptr, 200, 150);
  vt::showWidget(popup.ptr);
  ui::setupResize(popup, 0x11, scope.pkg);
  EXPECT_EQ(cursorAt(195, 145), QtCursor_BothResize);
  scope.dispose();
  EXPECT_EQ(QtWidgetGetCursor(popup.ptr), QtCursor_Default);
  EXPECT_EQ(dragged(195, 145, {{250, 250}}), (qt::Extent{200, 150}));
}

}  // namespace
