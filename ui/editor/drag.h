#pragma once
// Left-button drags on an editor or view with what they need from the
// moment of the press: the content origin then (pad − scroll), the
// scroll-bar geometry of the last paint and the active node under the
// mouse. A press is the first event (move point = press point), so a click
// alone places a collapsed cursor and a drag extends the selection.

#include <memory>

#include "qt/drag_events.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "rx/observable.h"
#include "ui/editor/click_op.h"
#include "ui/editor/scroll.h"
#include "ui/typeset/pad.h"

namespace ui {

struct snapshot {
  double offsetX = 0;
  double offsetY = 0;
  scrollbarGeometry sg;
  clickOp hoverOp;
};

// geometry is the view's record, rewritten by each paint; it is copied at
// the press.
rx::Observable<qt::DragEvent<snapshot>> drag(const qt::Widget& widget,
                                             const qt::State<Scroll>& scroll,
                                             const qt::State<Pad>& pad,
                                             std::shared_ptr<const scrollbarGeometry> geometry,
                                             const qt::State<clickOp>& hover);
// The same without a hover operation (kind 0).
rx::Observable<qt::DragEvent<snapshot>> drag1(const qt::Widget& widget,
                                              const qt::State<Scroll>& scroll,
                                              const qt::State<Pad>& pad,
                                              std::shared_ptr<const scrollbarGeometry> geometry);

}  // namespace ui
