/*
 * Each key or mouse command becomes a small routine run on a buffered copy of the cursors State by
 * commitIfChanged. The routines set only the two ends, pos and anchor, and their bool decides
 * whether anything is committed. SelectAll skips that path and replaces the whole value.
 */
#include "ui/editor/cursor_commands.h"

#include "qt/state_buffer.h"
#include "ui/editor/cursor_move.h"
#include "ui/editor/cursor_place.h"
#include "ui/editor/selection.h"

namespace ui {

namespace {

template <class Routine>
void commitIfChanged(const qt::State<Cursors>& state, const NodeMap& map, Routine routine) {
  auto [copy, buffer] = state.Buffer();
  if (!routine(*copy)) return;
  // The selection follows from pos and anchor, so it is derived before Sync1; committing first
  // would publish new ends with the old selection.
  copy->selection = deriveSelection(copy->pos, copy->anchor, map);
  qt::Sync1(buffer);
}

}  // namespace

void MoveCursors(int direction, bool ctrl, bool shift, const qt::State<Cursors>& cursors,
                 const NodeMap& map) {
  commitIfChanged(cursors, map,
                  [&](Cursors& c) { return moveCursors(c, direction, ctrl, shift, map); });
}

void GotoNextBlank(bool forward, const qt::State<Cursors>& cursors, const NodeMap& map) {
  commitIfChanged(cursors, map, [&](Cursors& c) { return gotoNextBlank(c, forward, map); });
}

void PlaceCursors(double x, double y, double pressX, double pressY, bool ctrl, bool shift,
                  const qt::State<Cursors>& cursors, const ExprP& root, const NodeMap& map) {
  commitIfChanged(cursors, map, [&](Cursors& c) {
    return placeCursors(c, x, y, pressX, pressY, ctrl, shift, root, map);
  });
}

void SelectAll(const ExprP& root, const NodeMap& map, const qt::State<Cursors>& cursors) {
  cursors.Set(SelectedCursors(root, map));
}

}  // namespace ui
