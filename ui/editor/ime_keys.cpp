// What a key adds to the popup's text, and where the popup goes.

#include <string_view>

#include "qt/placement.h"
#include "ui/editor/editing_copy.h"
#include "ui/editor/ime.h"
#include "util/panic.h"

namespace ui {

namespace {

// The punctuation each method takes as typed; the toolkit's codes of these
// keys are their ASCII codes.
std::string_view specialCharacters(InputMethod method) {
  // A method outside 0 to 3 matches no case and ends in the panic below the switch.
  switch (method) {
    case 0:
      return ",=+-*/_^#.'%?|@\"";
    case 1:
    case 2:
      return ",_#.'?\"";
    case 3:
      return "-*/_^'%";
  }
  util::Panic("");
}

}  // namespace

// Returns the text one key press adds to the buffer, or an empty string when the key adds nothing.
// The tests run in order: modifiers, letters, digits, brackets, then the method's punctuation.
std::string keyEventToBufferText(InputMethod method, qt::Key key, qt::Modifiers modifiers,
                                 char typed) {
  // Looked up before any early return, so an unknown method panics whatever the key.
  const std::string_view specials = specialCharacters(method);
  if (modifiers.Ctrl() || modifiers.Alt()) return "";
  // The letter as typed: its case and the keyboard layout's letter.
  if (key >= 'A' && key <= 'Z') return typed ? std::string(1, typed) : "";
  // Method 2 takes no digits; the others take the digit's own character.
  if (key >= '0' && key <= '9') return method == 2 ? "" : std::string(1, static_cast<char>(key));
  // Method 0 folds the three bracket shapes into round ones, so '[' adds "(" and '}' adds ")".
  if (method == 0) {
    if (key == '(' || key == '[' || key == '{') return "(";
    if (key == ')' || key == ']' || key == '}') return ")";
  }
  // The range test comes before the cast: a code such as 300 would otherwise shrink to 44 and pass
  // for a comma.
  if (key > 0 && key < 128 && specials.find(static_cast<char>(key)) != std::string_view::npos)
    return std::string(1, static_cast<char>(key));
  return "";
}

// Gives a zero-width rectangle as tall as the expression, in the coordinates of the node map. A
// selection takes precedence over the caret.
qt::Rect anchorFromCursors(const ExprP& root, const Cursors& cursors, const NodeMap& map) {
  const auto geometry = [&map](const ExprP& e) -> const NodeGeometry* {
    const auto it = map.find(e);
    return it == map.end() ? nullptr : &it->second;
  };
  const Selection& sel = cursors.selection;
  if (!sel.indexes.empty()) {
    // Without a parent the selection is the root itself; otherwise its first index gives the left
    // edge.
    const ExprP reference = sel.parent ? sel.parent->children.at(sel.indexes.front()) : root;
    const NodeGeometry* g = geometry(reference);
    // An expression with no entry in the map yields an empty rectangle at the origin.
    if (!g) return {};
    return {g->x, g->y, 0, g->hy() - g->y};
  }
  const Cursor& pos = cursors.pos;
  const NodeGeometry* g = geometry(pos.expr);
  if (!g) return {};
  double x = g->ex(pos.type);
  // In a blank the anchor is its centre, whatever side the caret is on.
  if (pos.expr->type == ExprType::Blank) x = g->cx();
  return {x, g->y, 0, g->hy() - g->y};
}

qt::Point positionFromCursors(const ExprP& root, const Cursors& cursors, const NodeMap& map) {
  const qt::Rect r = anchorFromCursors(root, cursors, map);
  return {r.x, r.y + r.height};
}

IME_Position BelowWidgetP(const qt::Widget& widget) {
  // The size and screen position are read at each call, so the result follows a widget that has
  // moved or been resized.
  return [widget] {
    const qt::Extent size = widget.Size();
    return qt::ScreenRectOf(widget, {0, 0, size.width, size.height});
  };
}

IME_Position BelowCursorP(const ScrollView& view, const qt::State<ExprP>& root,
                          const qt::State<Cursors>& cursors, const qt::State<NodeMap>& nodeMap) {
  return [view, root, cursors, nodeMap] {
    const Cursors& c = cursors.peekValue();
    const NodeMap& map = nodeMap.peekValue();
    const Pad& pad = view.pad.peekValue();
    // Scrolling must come first: the offset below is read from the scroll State, and would be out
    // of date if the cursor were brought into view afterwards.
    scrollCursorIntoView(c, map, view.scroll, view.root.peekValue().get(), pad, view.widget.Size());
    const qt::Point offset = nodeOffset(view.scroll.peekValue(), pad);
    const qt::Rect at = anchorFromCursors(root.peekValue(), c, map);
    return qt::ScreenRectOf(view.widget, {offset.x + at.x, offset.y + at.y, 0, at.height});
  };
}

IME_RefExpr FromSelectionR(const qt::State<ExprP>& root, const qt::State<Cursors>& cursors) {
  return [root, cursors] { return getSelectedExpr(root.peekValue(), cursors.peekValue()); };
}

}  // namespace ui
