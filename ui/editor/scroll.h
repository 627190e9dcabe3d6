#pragma once
// Self-scrolling views: the editors, the read-only node view and the list
// editor draw one laid-out display node inside a plain widget and scroll it
// themselves, with no toolkit scroll area. This is their shared scroll
// model: the offset kept in a State, the clamping that keeps the content in
// the view, bringing the editor's caret into view, scrolling by wheel, page
// keys and bars, and the two thin bars painted over the content, whose
// geometry is kept for the presses and drags that follow the paint.
//
// The content is the root node with the view's margins around it: its
// extent is left + node width + right by top + node height + bottom; a node
// point (px, py) is drawn at (px + left − scroll x, py + top − scroll y).
// Every change of the offset is one transaction. GUI thread only.

#include "qt/event.h"
#include "qt/extent.h"
#include "qt/modifiers.h"
#include "qt/painter.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/toolkit_constants.h"
#include "qt/widget.h"
#include "ui/expr/cursor.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/pad.h"
#include "ui/typeset/style.h"
#include "ui/typeset/typesetting1.h"

namespace ui {

// How far the content is scrolled to the left and upwards, in pixels;
// (0, 0) shows its top-left corner.
struct Scroll {
  double x = 0;
  double y = 0;
  friend bool operator==(const Scroll&, const Scroll&) = default;
};

// One bar as last painted: the thumb rectangle in widget coordinates and the
// bar's area (W: the track length of the horizontal bar, the view width for
// the vertical one; H: the view height).
struct scrollbarGeometry1 {
  bool valid = false;  // the bar is shown
  double x = 0, y = 0, w = 0, h = 0;
  double W = 0, H = 0;
};

// Rewritten by every paint; before the first paint no bar is valid, so no
// press or drag is taken.
struct scrollbarGeometry {
  scrollbarGeometry1 horizontal;
  scrollbarGeometry1 vertical;
};

// What the scroll operations read of a view: the widget (whose size is the
// view's), its laid-out root node (a null one is empty content), its
// margins and its offset.
struct ScrollView {
  qt::Widget widget;
  qt::State<NodeP> root;
  qt::State<Pad> pad;
  qt::State<Scroll> scroll;
};

// Where the root node's top-left corner is drawn in the widget.
qt::Point nodeOffset(const Scroll& scroll, const Pad& pad);

// Clamps the offset now, after every transaction of the root or the pad
// State and on every resize; with cursors (and their node map) also brings
// the caret into view after every transaction of the cursors. Until the
// scope is disposed. Pass null States for none.
void scrollInit(const ScrollView& view, const qt::State<Cursors>& cursors,
                const qt::State<NodeMap>& nodeMap, const qt::Pkg& pkg);

// Scrolls so that the caret stands at least a margin (the pad plus W/8
// horizontally, H/5 vertically) inside the view, going all the way to the
// content's start or end when the caret is within that margin of it;
// vertically only the bottom of the caret's node must be inside. A caret
// whose node is not in the map changes nothing.
void scrollCursorIntoView(const Cursors& cursors, const NodeMap& map,
                          const qt::State<Scroll>& scroll, const Node* root, const Pad& pad,
                          qt::Extent view);

// Per axis whether the content is larger than the view and, then, the
// offset and the view as fractions of the content's extent (else 0).
struct ScrollRatios {
  double xRatio = 0, xSize = 0;
  bool xActive = false;
  double yRatio = 0, ySize = 0;
  bool yActive = false;
};
ScrollRatios scrollRatioInfo(const Scroll& scroll, const Node* root, const Pad& pad,
                             qt::Extent view);

// The offset at that fraction (clamped to 0..1) of the hidden extent of one
// axis, the other kept.
void scrollToRatioX(double ratio, const ScrollView& view);
void scrollToRatioY(double ratio, const ScrollView& view);
// By pixels, never past the content's start or end.
void scrollDelta(double dx, double dy, const ScrollView& view);
// By one view width or height per axis, in the direction −1, 0 or +1.
void scrollPage(int dirX, int dirY, const ScrollView& view);

// Paints the two thumbs over the content (w × h is the widget's size) and
// records the geometry.
void drawScrollbars(const Scroll& scroll, const Node* root, const Pad& pad, const Style& style,
                    scrollbarGeometry& geometry, qt::Painter painter, double w, double h);

// The wheel deltas in pixels as the toolkit layer reports them: the larger
// axis scrolls; turning the wheel away from the user scrolls up.
void scrollByWheel(double dx, double dy, const ScrollView& view);
// PageUp and PageDown (horizontally with Shift or Alt); any key with Ctrl is
// left to others. True when the key was one of them.
bool scrollByKey(qt::Key key, qt::Modifiers modifiers, const ScrollView& view);
// A left press on a bar's strip pages beside the thumb; true when the press
// lay on a strip (the caller then leaves it alone), also when nothing paged.
bool pressScrollbarTrack(qt::MouseButton button, double x, double y,
                         const scrollbarGeometry& geometry, const ScrollView& view);
// A drag (from drag events: the press, then each move) that began on a
// thumb moves the offset with it, by the geometry taken at the press; true
// when the press lay on a strip.
bool dragScrollbar(qt::Point press, qt::Point move, const scrollbarGeometry& atPress,
                   const ScrollView& view);

}  // namespace ui
