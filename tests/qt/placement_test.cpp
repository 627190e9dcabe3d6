// Where popups and windows open: beside their anchor and always inside the
// screen's available area, with the anchor at each edge of a small screen.

#include "qt/placement.h"

#include <gtest/gtest.h>

#include "bridge/varnel.h"

namespace {

using qt::Extent;
using qt::Point;
using qt::PopupSide;
using qt::Rect;

// A 1024 × 600 screen whose top 30 pixels are a panel.
constexpr Rect kArea{0, 30, 1024, 570};
constexpr Extent kPopup{300, 200};

TEST(Placement, PopupsOpenBesideTheirAnchorInsideTheArea) {
  struct Case {
    const char* what;
    Rect anchor;
    PopupSide side;
    double gap;
    bool alignRight;
    Point expected;
  };
  const Case cases[] = {
      {"room below", {100, 100, 50, 20}, PopupSide::Below, 0, false, {100, 120}},
      {"room above", {100, 400, 50, 20}, PopupSide::Above, 10, false, {100, 190}},
      // At the bottom edge: above the anchor instead.
      {"bottom edge", {100, 500, 50, 20}, PopupSide::Below, 0, false, {100, 300}},
      {"bottom edge, caret", {100, 560, 0, 25}, PopupSide::Below, 0, false, {100, 360}},
      // At the top edge (under the panel): below it instead.
      {"top edge", {100, 60, 50, 20}, PopupSide::Above, 10, false, {100, 90}},
      // At the right edge: right edges aligned, so it opens to the left.
      {"right edge", {900, 100, 100, 20}, PopupSide::Below, 0, false, {700, 120}},
      {"right edge, caret", {1000, 100, 0, 20}, PopupSide::Below, 0, false, {700, 120}},
      // A right-aligned popup at the left edge aligns its left edges.
      {"left edge, right-aligned", {10, 300, 50, 20}, PopupSide::Above, 0, true, {10, 100}},
      {"right-aligned", {600, 300, 50, 20}, PopupSide::Above, 0, true, {350, 100}},
      // An anchor partly off the left edge: the popup is kept inside.
      {"left of the area", {-40, 100, 20, 20}, PopupSide::Below, 0, false, {0, 120}},
      // Room on neither side: the larger side, kept inside.
      {"tall anchor, more room below", {100, 100, 50, 350}, PopupSide::Above, 0, false,
       {100, 400}},
      {"tall anchor, more room above", {100, 200, 50, 350}, PopupSide::Below, 0, false,
       {100, 30}},
      // The bottom-right corner: above and to the left.
      {"corner", {1000, 590, 20, 10}, PopupSide::Below, 0, false, {720, 390}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qt::PlacePopup(c.anchor, kPopup, c.side, kArea, c.gap, c.alignRight), c.expected)
        << c.what;
  }
}

TEST(Placement, APopupLargerThanTheAreaKeepsItsTopLeftCornerInIt) {
  EXPECT_EQ(qt::PlacePopup({500, 300, 10, 10}, {2000, 1000}, PopupSide::Below, kArea),
            (Point{0, 30}));
}

TEST(Placement, TheAreaIsTheScreensAtThePoint) {
  int width = 0, height = 0;
  QtGetScreenSize(&width, &height);
  // The offscreen platform has one screen and no panels; a point on no
  // screen gives the primary one.
  for (const Point at : {Point{10, 10}, Point{-5000, 99999}}) {
    EXPECT_EQ(qt::AvailableArea(at),
              (Rect{0, 0, static_cast<double>(width), static_cast<double>(height)}));
  }
}

}  // namespace
