/*
 * Both public functions end in dragWith, which gives qt::DragEvents a function that builds a
 * snapshot from the current scroll, pad, bar geometry and hover operation. drag1 differs only in
 * passing no hover State.
 */
#include "ui/editor/drag.h"

namespace ui {

namespace {

rx::Observable<qt::DragEvent<snapshot>> dragWith(const qt::Widget& widget,
                                                 const qt::State<Scroll>& scroll,
                                                 const qt::State<Pad>& pad,
                                                 std::shared_ptr<const scrollbarGeometry> geometry,
                                                 const qt::State<clickOp>* hover) {
  // The closure holds its own State handles and a share of the geometry, because it is still
  // needed after this function has returned. hover points at the caller's argument, so the State
  // behind it is copied, a null State standing for none.
  std::function<snapshot()> take = [scroll, pad, geometry,
                                    hover = hover ? *hover : qt::State<clickOp>()] {
    const Scroll& s = scroll.peekValue();
    const Pad& p = pad.peekValue();
    // A left pad of 20 with a scroll of 50 gives an offsetX of -30.
    snapshot shot{p.left - s.x, p.top - s.y, geometry ? *geometry : scrollbarGeometry{}, {}};
    if (!hover.Null()) shot.hoverOp = hover.Val();
    return shot;
  };
  return qt::DragEvents<snapshot>(widget, std::move(take));
}

}  // namespace

rx::Observable<qt::DragEvent<snapshot>> drag(const qt::Widget& widget,
                                             const qt::State<Scroll>& scroll,
                                             const qt::State<Pad>& pad,
                                             std::shared_ptr<const scrollbarGeometry> geometry,
                                             const qt::State<clickOp>& hover) {
  return dragWith(widget, scroll, pad, std::move(geometry), &hover);
}

rx::Observable<qt::DragEvent<snapshot>> drag1(const qt::Widget& widget,
                                              const qt::State<Scroll>& scroll,
                                              const qt::State<Pad>& pad,
                                              std::shared_ptr<const scrollbarGeometry> geometry) {
  return dragWith(widget, scroll, pad, std::move(geometry), nullptr);
}

}  // namespace ui
