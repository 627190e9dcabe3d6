/*
 * Keeps a view's scroll offset and turns input into changes of it. Wheel, page keys and track
 * presses become pixel deltas, thumb drags become a fraction of the hidden extent, and
 * transactions of the root, margins or cursors lead to clamping or to following the caret.
 * Painting derives the thumbs from the same extents and records their rectangles. Presses and
 * drags are tested against that record, so a paint has to come first.
 */
#include "ui/editor/scroll.h"

#include <algorithm>
#include <cmath>

#include "qt/paint_styles.h"
#include "util/color.h"

namespace ui {

namespace {

// A view that has no size yet can put the caret outside again on every
// iteration; the pair reached after this many is kept.
constexpr int kMaxCursorIterations = 4;

struct contentExtent {
  double width = 0;
  double height = 0;
};

contentExtent extentOf(const Node* root, const Pad& pad) {
  const double w = root ? root->width : 0, h = root ? root->height : 0;
  return {pad.left + w + pad.right, pad.top + h + pad.bottom};
}

// The offset of one axis kept so that no empty space shows at the end, and
// 0 when the content fits (or the offset is no number).
double clampAxis(double s, double view, double content) {
  if (view > content || std::isnan(s)) return 0;
  // View 400, content 1000, offset 700: only 300 remain, so the offset becomes 600.
  if (view > content - s) return content - view;
  return s;
}

// Moves only while there is hidden content in the direction of d; otherwise s comes back
// unchanged, so an axis at its end stays put. View 400, content 1000, s 550, d 100: min(600, 650)
// gives 600.
double deltaAxis(double s, double d, double view, double content) {
  if (d < 0 && s > 0) return std::max(0.0, s + d);
  if (d > 0 && view < content - s) return std::min(content - view, s + d);
  return s;
}

// NaN differs from itself, so plain equality would report a change every time.
bool same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

void storeIfChanged(const qt::State<Scroll>& state, Scroll now) {
  const Scroll& old = state.peekValue();
  if (same(now.x, old.x) && same(now.y, old.y)) return;
  state.Set(now);
}

void clamp(const ScrollView& view) {
  const qt::Extent size = view.widget.Size();
  const contentExtent content = extentOf(view.root.peekValue().get(), view.pad.peekValue());
  const Scroll& s = view.scroll.peekValue();
  storeIfChanged(view.scroll, {clampAxis(s.x, size.width, content.width),
                               clampAxis(s.y, size.height, content.height)});
}

// One axis of one iteration of bringing the caret into view: s the offset,
// u the caret in the view, size the view, length the content, with the
// margins near (left or top) and far.
struct axisStep {
  double s = 0;
  bool outside = false;
  bool changed = false;
};

// A caret outside the view is placed one margin inside the edge it crossed, or the view goes to
// the content's start or end if the caret is within the margin of it. Size 800, length 2000,
// margins 110, s 0, u 900: s becomes 0 + 900 − 800 + 110 = 210, which puts the caret at 690. A
// caret already inside moves the offset only near the content's start or end.
axisStep cursorAxis(double s, double u, double size, double length, double mNear, double mFar) {
  // Content left from the view's start onwards; rest − u is then the caret's distance from the
  // content's end.
  const double rest = length - s;
  axisStep out{s, false, false};
  if (u < 0) {
    out.s = mNear > s + u ? 0 : s + u - mNear;
    out.outside = true;
  } else if (u > size) {
    out.s = mFar > rest - u ? length - size : s + u - size + mFar;
    out.outside = true;
  } else if (u > 0 && u < size) {
    // Within a margin of the content's start or end the view goes all the
    // way there.
    if (out.s > 0 && mNear > out.s + u) out.s = 0;
    if (out.s < length - size && mFar > rest - u) out.s = length - size;
  }
  out.changed = out.s != s;
  return out;
}

}  // namespace

qt::Point nodeOffset(const Scroll& scroll, const Pad& pad) {
  return {pad.left - scroll.x, pad.top - scroll.y};
}

void scrollInit(const ScrollView& view, const qt::State<Cursors>& cursors,
                const qt::State<NodeMap>& nodeMap, const qt::Pkg& pkg) {
  clamp(view);
  view.root.OnTxnFinish(pkg, [view] { clamp(view); });
  view.pad.OnTxnFinish(pkg, [view] { clamp(view); });
  view.widget.OnResize(pkg, [view] { clamp(view); });
  // Checked after the clamping is set up, so a view without a caret still gets it.
  if (cursors.Null() || nodeMap.Null()) return;
  cursors.OnTxnFinish(pkg, [view, cursors, nodeMap] {
    scrollCursorIntoView(cursors.peekValue(), nodeMap.peekValue(), view.scroll,
                         view.root.peekValue().get(), view.pad.peekValue(), view.widget.Size());
  });
}

void scrollCursorIntoView(const Cursors& cursors, const NodeMap& map,
                          const qt::State<Scroll>& scroll, const Node* root, const Pad& pad,
                          qt::Extent view) {
  const auto found = map.find(cursors.pos.expr);
  if (found == map.end() || !found->second.node) return;
  const NodeGeometry& g = found->second;
  const double cx = g.ex(cursors.pos.type), cy = g.hy();

  const double W = view.width, H = view.height;
  const double mL = pad.left + W / 8, mR = pad.right + W / 8;
  const double mT = pad.top + H / 5, mB = pad.bottom + H / 5;
  const contentExtent content = extentOf(root, pad);

  Scroll s = scroll.peekValue();
  bool moved = false;
  // The caret's position in the view is worked out again from the new offset each time; the loop
  // ends at the first pass that finds it inside on both axes.
  for (int i = 0; i < kMaxCursorIterations; ++i) {
    const axisStep x = cursorAxis(s.x, pad.left - s.x + cx, W, content.width, mL, mR);
    const axisStep y = cursorAxis(s.y, pad.top - s.y + cy, H, content.height, mT, mB);
    s = {x.s, y.s};
    moved = moved || x.changed || y.changed;
    if (!x.outside && !y.outside) break;
  }
  // One write after the loop, so the intermediate offsets are never stored.
  if (moved) scroll.Set(s);
}

// The fractions describe a thumb on a track of length 1: content 1000, view 400, offset 300 give
// start 0.3 and size 0.4, and at the last offset, 600, the thumb ends at 0.6 + 0.4 = 1.
ScrollRatios scrollRatioInfo(const Scroll& scroll, const Node* root, const Pad& pad,
                             qt::Extent view) {
  const contentExtent content = extentOf(root, pad);
  ScrollRatios r;
  r.xActive = content.width > view.width;
  if (r.xActive) {
    r.xRatio = scroll.x / content.width;
    r.xSize = view.width / content.width;
  }
  r.yActive = content.height > view.height;
  if (r.yActive) {
    r.yRatio = scroll.y / content.height;
    r.ySize = view.height / content.height;
  }
  return r;
}

namespace {

// A thumb as long as its track gives no ratio; it goes to the start.
double unitRatio(double ratio) {
  return std::isnan(ratio) ? 0 : std::clamp(ratio, 0.0, 1.0);
}

}  // namespace

void scrollToRatioX(double ratio, const ScrollView& view) {
  const contentExtent content = extentOf(view.root.peekValue().get(), view.pad.peekValue());
  // Ratio 0.5 with content 1000 and view 400 gives half of the hidden 600, so 300.
  const double x = unitRatio(ratio) * (content.width - view.widget.Size().width);
  storeIfChanged(view.scroll, {x, view.scroll.peekValue().y});
}

void scrollToRatioY(double ratio, const ScrollView& view) {
  const contentExtent content = extentOf(view.root.peekValue().get(), view.pad.peekValue());
  const double y = unitRatio(ratio) * (content.height - view.widget.Size().height);
  storeIfChanged(view.scroll, {view.scroll.peekValue().x, y});
}

void scrollDelta(double dx, double dy, const ScrollView& view) {
  const qt::Extent size = view.widget.Size();
  const contentExtent content = extentOf(view.root.peekValue().get(), view.pad.peekValue());
  const Scroll& s = view.scroll.peekValue();
  storeIfChanged(view.scroll, {deltaAxis(s.x, dx, size.width, content.width),
                               deltaAxis(s.y, dy, size.height, content.height)});
}

void scrollPage(int dirX, int dirY, const ScrollView& view) {
  const qt::Extent size = view.widget.Size();
  scrollDelta(dirX * size.width, dirY * size.height, view);
}

void drawScrollbars(const Scroll& scroll, const Node* root, const Pad& pad, const Style& style,
                    scrollbarGeometry& geometry, qt::Painter painter, double w, double h) {
  // Cleared first, so a bar that is no longer shown leaves no rectangle to press.
  geometry = {};
  const ScrollRatios r = scrollRatioInfo(scroll, root, pad, {w, h});
  if (!r.xActive && !r.yActive) return;

  auto [pkg, dispose] = qt::CreatePkg();
  const util::ColorRGB black{0, 0, 0, 0};
  painter.SetStrokeStyle(qt::SolidStroke(), pkg);
  painter.SetLineWidth(1, pkg);
  painter.SetStrokeColor(black.Opacity(0.12), pkg);
  painter.SetFillStyle(qt::SolidFill(), pkg);
  painter.SetFillColor(black.Opacity(0.1), pkg);

  const double g = style.GripSize;
  if (r.xActive) {
    // The bottom-right corner is left out of the horizontal track only.
    const double t = r.yActive ? w - 1.7 * g : w;
    // With w 400, GripSize 10 and both bars shown the track is 400 − 17 = 383 long, and the thumb
    // is scaled to that length.
    geometry.horizontal = {true, r.xRatio * t, h - g, r.xSize * t, g, t, h};
  }
  if (r.yActive) geometry.vertical = {true, w - g, r.yRatio * h, g, r.ySize * h, w, h};
  for (const scrollbarGeometry1* bar : {&geometry.horizontal, &geometry.vertical}) {
    if (bar->valid) painter.DrawRectangle(bar->x, bar->y, bar->w, bar->h);
  }
  dispose();
}

void scrollByWheel(double dx, double dy, const ScrollView& view) {
  // One axis per event; equal deltas scroll vertically. The sign flips because a positive delta
  // moves the offset back towards 0.
  if (std::abs(dx) > std::abs(dy)) {
    scrollDelta(-dx, 0, view);
  } else {
    scrollDelta(0, -dy, view);
  }
}

bool scrollByKey(qt::Key key, qt::Modifiers modifiers, const ScrollView& view) {
  if (modifiers.Ctrl()) return false;
  int dir = 0;
  if (key == qt::PGUP()) {
    dir = -1;
  } else if (key == qt::PGDN()) {
    dir = 1;
  } else {
    return false;
  }
  if (modifiers.Shift() || modifiers.Alt()) {
    scrollPage(dir, 0, view);
  } else {
    scrollPage(0, dir, view);
  }
  return true;
}

namespace {

// A bar that is not shown has zero coordinates, which almost every point would pass, so valid has
// to be tested as well.
bool onStrip(const scrollbarGeometry& g, double x, double y) {
  return (g.horizontal.valid && y >= g.horizontal.y) || (g.vertical.valid && x >= g.vertical.x);
}

// −1 before the thumb, +1 after it, 0 on it.
int besideThumb(double p, double thumb, double length) {
  if (p < thumb) return -1;
  if (p > thumb + length) return 1;
  return 0;
}

}  // namespace

bool pressScrollbarTrack(qt::MouseButton button, double x, double y,
                         const scrollbarGeometry& geometry, const ScrollView& view) {
  if (button != qt::LeftButton() || !onStrip(geometry, x, y)) return false;
  const scrollbarGeometry1& hb = geometry.horizontal;
  const scrollbarGeometry1& vb = geometry.vertical;
  // Right of the track, where the corner is, a press does not page sideways.
  if (hb.valid && y >= hb.y && x <= hb.W) {
    if (const int dir = besideThumb(x, hb.x, hb.w)) scrollPage(dir, 0, view);
  }
  if (vb.valid && x >= vb.x && y <= vb.H) {
    if (const int dir = besideThumb(y, vb.y, vb.h)) scrollPage(0, dir, view);
  }
  return true;
}

bool dragScrollbar(qt::Point press, qt::Point move, const scrollbarGeometry& atPress,
                   const ScrollView& view) {
  if (!onStrip(atPress, press.x, press.y)) return false;
  const scrollbarGeometry1& hb = atPress.horizontal;
  const scrollbarGeometry1& vb = atPress.vertical;
  if (hb.valid && press.y >= hb.y && hb.x <= press.x && press.x <= hb.x + hb.w) {
    // The thumb's new start over its free travel. Track 400, thumb 160 long starting at 120, moved
    // by 60: 180 / 240 = 0.75, which with content 1000 and view 400 is offset 450. Both the travel
    // and the rectangle count from the press, so moves do not add up.
    scrollToRatioX((hb.x + (move.x - press.x)) / (hb.W - hb.w), view);
  }
  if (vb.valid && press.x >= vb.x && vb.y <= press.y && press.y <= vb.y + vb.h) {
    scrollToRatioY((vb.y + (move.y - press.y)) / (vb.H - vb.h), view);
  }
  return true;
}

}  // namespace ui
