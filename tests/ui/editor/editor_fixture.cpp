/*
 * Turns one-line marked texts into laid-out trees with cursors, presses named keys on them and
 * writes the result back as marked text. Everything rests on byte offsets: the tree is written out
 * while the span of each node is recorded, and a mark's offset is matched against those spans, or
 * a cursor's span turned back into an offset. A key then takes one of three paths: cursor moves
 * act on the cursors State, frame commands act on all the States and are mirrored back, and other
 * edits work on copies that are stored only if they changed something. The node map must match the
 * present root before any of these run, so each change of the tree is followed by a new layout.
 */
#include "ui/editor/editor_fixture.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "ui/editor/cursor_commands.h"
#include "ui/editor/key_replay.h"
#include "ui/editor/cursor_move.h"
#include "ui/editor/edit_operations.h"
#include "ui/editor/editing_copy.h"
#include "ui/editor/editing_delete.h"
#include "ui/editor/editing_insert.h"
#include "ui/editor/selection.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/typesetting3.h"

namespace uitest {

namespace {

// The marks differ in length, one byte for the caret and two for the anchor in UTF-8, so erasing
// and offset arithmetic use size() rather than 1.
constexpr std::string_view kCaret = "|";
constexpr std::string_view kAnchor = "¦";

// Byte offsets into the unmarked text, the end exclusive: in "(+ a b)" the b has 5 to 6 and the
// whole sum 0 to 7.
struct span {
  std::size_t start = 0;
  std::size_t end = 0;
};
using spans = std::map<const ui::Expr*, span>;

// The text form, as exprS writes it, with where each node's text starts
// and ends.
void write(const ui::ExprP& e, std::string& out, spans& where) {
  // An absent child is written as ":" and gets no span, so no cursor can be placed on it.
  const std::size_t start = out.size();
  if (!e) {
    out += ':';
    return;
  }
  if (e->children.empty()) {
    out += ui::exprS(e);
  } else {
    // Only the head is taken from the node's own text, up to the first blank: "(+ a b)" gives
    // "(+". The children are then written one by one so that their spans can be recorded.
    const std::string whole = ui::exprS(e);
    out += whole.substr(0, whole.find(' '));
    for (const ui::ExprP& c : e->children) {
      out += ' ';
      write(c, out, where);
    }
    out += ')';
  }
  where.emplace(e.get(), span{start, out.size()});
}

// The node whose text ends (right) or starts (left) at the offset.
std::optional<ui::Cursor> cursorAt(const ui::ExprP& e, std::size_t offset, const spans& where) {
  // Searches from the outside in. Siblings are kept apart by a blank and a parent ends one byte
  // after its last child, so an offset fits one edge at most: in "(+ a b)", 6 is the right edge of
  // b and 7 that of the sum. An offset on no edge gives nothing.
  if (!e) return std::nullopt;
  const span s = where.at(e.get());
  if (s.end == offset) return ui::Cursor{true, e};
  if (s.start == offset) return ui::Cursor{false, e};
  for (const ui::ExprP& c : e->children) {
    if (auto found = cursorAt(c, offset, where)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::string markedText(const ui::ExprP& root, const ui::Cursors& c) {
  std::string text;
  spans where;
  write(root, text, where);
  const auto offset = [&](const ui::Cursor& k) -> std::size_t {
    // A cursor on nothing, or on a node that is not in this tree, gets no mark.
    if (!k.expr || !where.contains(k.expr.get())) return std::string::npos;
    const span s = where.at(k.expr.get());
    return k.type ? s.end : s.start;
  };
  const std::size_t p = offset(c.pos);
  // Equal cursors show the caret alone.
  const std::size_t a = c.anchor == c.pos ? std::string::npos : offset(c.anchor);
  // Insert the later mark first so the earlier offset stays valid.
  if (a != std::string::npos && a > p) text.insert(a, kAnchor);
  if (p != std::string::npos) text.insert(p, kCaret);
  if (a != std::string::npos && a <= p) text.insert(a, kAnchor);
  return text;
}

markedTree parseMarked(std::string_view marked) {
  std::string text(marked);
  std::size_t caret = std::string::npos, anchor = std::string::npos;
  if (const std::size_t a = text.find(kAnchor); a != std::string::npos) {
    // The anchor is taken out first, so the caret's offset, found afterwards, already fits the
    // plain text.
    text.erase(a, kAnchor.size());
    anchor = a;
  }
  caret = text.find(kCaret);
  if (caret != std::string::npos) text.erase(caret, kCaret.size());
  auto parsed = ui::ParseExpr(text);
  if (parsed.err || !parsed.value) return {};
  markedTree out{parsed.value, {}};
  std::string again;
  spans where;
  write(out.root, again, where);
  // The spans are offsets into the rewritten text, so they fit the marks only if both texts agree
  // byte for byte.
  if (again != text) return {};
  if (caret != std::string::npos) {
    if (const auto pos = cursorAt(out.root, caret, where)) out.cursors = ui::CollapsedCursors(*pos);
  }
  if (anchor != std::string::npos) {
    // The anchor was found with the caret still in the text. In "(+ a |b¦ c)" it is at 7 and the
    // caret at 5, so one byte comes off and 6 is the right edge of b.
    const std::size_t at = caret != std::string::npos && anchor > caret ? anchor - kCaret.size()
                                                                          : anchor;
    if (const auto a = cursorAt(out.root, at, where)) out.cursors.anchor = *a;
  }
  return out;
}

// The cursors State is also the one inside states, so frame commands and direct moves work on the
// same cursors; that is why key never reads them back.
EditorTest::EditorTest() {
  cursors = qt::UseState<ui::Cursors>({}, {}, created.pkg);
  data = ui::EmptyDataMap();
  states = ui::editorStates{qt::UseState<ui::ExprP>(nullptr, {}, created.pkg), cursors,
                            qt::UseState<ui::DataMap>(data, {}, created.pkg),
                            qt::UseState<ui::editorUndoStacks>({}, {}, created.pkg)};
}

// Defined here because the header only declares keyReplay, and the unique_ptr needs the full type
// to delete it.
EditorTest::~EditorTest() = default;

void EditorTest::load(std::string_view marked) {
  std::string text(marked);
  std::size_t caret = std::string::npos, anchor = std::string::npos;
  if (const std::size_t a = text.find(kAnchor); a != std::string::npos) {
    text.erase(a, kAnchor.size());
    anchor = a;
  }
  caret = text.find(kCaret);
  if (caret != std::string::npos) text.erase(caret, kCaret.size());
  root = parse(text);
  ASSERT_NE(root, nullptr) << marked;
  std::string again;
  spans where;
  write(root, again, where);
  ASSERT_EQ(again, text) << "not in canonical form: " << marked;
  // Has to come before the selection is derived below, which reads the map of the new tree.
  relayout();
  ui::Cursors c;
  if (caret != std::string::npos) {
    const auto pos = cursorAt(root, caret, where);
    ASSERT_TRUE(pos.has_value()) << marked;
    c.pos = *pos;
    c.anchor = *pos;
  }
  if (anchor != std::string::npos) {
    // Offsets of the anchor were taken with the caret still in the text.
    const std::size_t at = caret != std::string::npos && anchor > caret ? anchor - kCaret.size()
                                                                          : anchor;
    const auto a = cursorAt(root, at, where);
    ASSERT_TRUE(a.has_value()) << marked;
    c.anchor = *a;
  }
  // A text without a caret keeps both the position and the selection empty.
  if (c.pos.expr) c.selection = ui::deriveSelection(c.pos, c.anchor, map);
  data = ui::EmptyDataMap();
  states.root.Set(root);
  states.dataMap.Set(data);
  // Emptied so that an Undo key cannot reach back into a tree loaded earlier.
  states.undo.Set({});
  cursors.Set(c);
  copied.clear();
  deleted = 0;
}

void EditorTest::run(const std::vector<keyRow>& rows) {
  for (const keyRow& r : rows) {
    std::string trace = r.start;
    for (const char* k : r.keys) trace += std::string(" / ") + k;
    SCOPED_TRACE(trace);
    load(r.start);
    for (const char* k : r.keys) key(k);
    EXPECT_EQ(shown(), r.end);
    // A null selection means the row does not care; "" requires that nothing is selected.
    if (r.selection) {
      EXPECT_EQ(selected(), r.selection);
    }
    // And once more as events into a real editor.
    if (!replay_) replay_ = std::make_unique<keyReplay>(style);
    replay_->run(r);
  }
}

std::string EditorTest::shown() const {
  return markedText(root, cursors.Val());
}

std::string EditorTest::selected() const {
  const ui::Cursors c = cursors.Val();
  const ui::Selection& s = c.selection;
  const ui::ExprP e = ui::exprFromSelection(s.parent, s.indexes, s.selected, root);
  return e ? ui::exprS(e) : "";
}

// The order matters: the nodes come from the root, the layout works on them, and the map is built
// from the laid-out nodes. Until this has run, a new root has no entries of its own in the map.
void EditorTest::relayout() {
  nodes = ui::ExprToNode(root);
  layout(nodes, style);
  map = ui::GenNodeMap(nodes);
}

ui::ExprP EditorTest::named(std::string_view text) const {
  // The text must be exactly what exprS writes. If nothing matches, the test is marked as failed
  // but goes on with a null result, so callers that look the node up must check it first.
  const ui::ExprP e = ui::FindInExpr(root, [&](const ui::ExprP& n) { return ui::exprS(n) == text; });
  EXPECT_NE(e, nullptr) << "no node " << text;
  return e;
}

double EditorTest::centreX(const ui::ExprP& e) const {
  return map.at(e).cx();
}

double EditorTest::centreY(const ui::ExprP& e) const {
  const ui::NodeGeometry& g = map.at(e);
  return g.y + 0.5 * g.node->height;
}

void EditorTest::key(std::string_view k) {
  std::string name(k), arg;
  // Splits at the first blank only, so an argument keeps its own: "Paste (/ a b)" becomes "Paste"
  // and "(/ a b)".
  if (const std::size_t sp = name.find(' '); sp != std::string::npos) {
    arg = name.substr(sp + 1);
    name.resize(sp);
  }
  bool ctrl = false, shift = false, alt = false;
  // Strips prefixes until none is left, in whatever order they come: "C-S-press" sets ctrl and
  // shift and leaves "press".
  for (;;) {
    if (name.starts_with("A-") && name.size() > 2) {
      alt = true;
      name.erase(0, 2);
      continue;
    }
    if (name.starts_with("C-")) {
      ctrl = true;
      name.erase(0, 2);
    } else if (name.starts_with("S-")) {
      shift = true;
      name.erase(0, 2);
    } else {
      break;
    }
  }
  static const std::map<std::string, int> directions = {
      {"Left", ui::kMoveLeft}, {"Right", ui::kMoveRight}, {"Up", ui::kMoveUp}, {"Down", ui::kMoveDown}};
  if (const auto d = directions.find(name); d != directions.end()) {
    // Moves change the cursors State alone, so the tree and its layout stay as they are.
    ui::MoveCursors(d->second, ctrl, shift, cursors, map);
    return;
  }
  if (name == "Tab") {
    ui::GotoNextBlank(!shift, cursors, map);
    return;
  }
  if (name == "press" || name == "drag") {
    // For "drag 2 > y" the argument is "2 > y": from is "2" and to is "y", three bytes after the
    // separator's start. A press has no separator and uses one node for both points.
    const std::size_t sp = arg.find(" > ");
    const ui::ExprP from = named(arg.substr(0, sp));
    const ui::ExprP to = sp == std::string::npos ? from : named(arg.substr(sp + 3));
    if (!from || !to) return;
    // The present point goes first and the point of the press second.
    ui::PlaceCursors(centreX(to), centreY(to), centreX(from), centreY(from), ctrl, shift, cursors,
                     root, map);
    return;
  }
  if (frameKey(name, alt)) {
    // A command that leaves the root pointer alone needs no new layout, even if it moved the
    // cursors.
    if (states.root.Val() != root) {
      root = states.root.Val();
      relayout();
    }
    data = states.dataMap.Val();
    return;
  }
  if (name == "Copy") {
    const ui::ExprP e = ui::getSelectedExpr(root, cursors.Val());
    copied = e ? ui::exprS(e) : "";
    return;
  }
  // The edits work on copies and keep them only on a change, as the edit
  // frame does.
  ui::ExprP r = root;
  ui::Cursors c = cursors.Val();
  ui::DataMap d = data;
  bool changed = false;
  if (name == "BS" || name == "Del") {
    // The outcome is kept for tests to read, and 0 stands for no change. It is set even if the
    // depth limit refuses the edit below.
    deleted = ui::deleteCursorsRange(r, c, name == "BS", d, map);
    changed = deleted != 0;
  } else if (name == "Paste" || name == "input") {
    const ui::ExprP e = parse(arg);
    // Both insert the parsed argument and differ in the caret: Paste puts it after what was
    // placed, input on the only blank, as in "(* x (/ |? 2))".
    changed = ui::insertIntoCursorsRange(
        r, c, d, e, name == "Paste" ? ui::kCursorAfterPlaced : ui::kCursorOnOnlyBlank, map);
  } else if (name == "op") {
    changed = ui::insertNonVaOperatorIntoCursorsRange(arg, r, c, d, map);
  } else if (name == "root") {
    changed = ui::insertRadicalIntoCursorsRange(std::atoi(arg.c_str()), r, c, d, map);
  } else if (name == "matrix") {
    const std::size_t x = arg.find('x');
    changed = ui::insertMatrixIntoCursorsRange(std::atoi(arg.substr(0, x).c_str()),
                                               std::atoi(arg.substr(x + 1).c_str()), r, c, d, map);
  } else if (name == "infinity") {
    changed = ui::insertInfinityIntoCursorsRange(r, c, d, map);
  } else {
    ADD_FAILURE() << "unknown key " << k;
  }
  // A refused or empty edit drops the copies, leaving the root, the data, the cursors and the
  // States as they were.
  if (!changed || !ui::keepsDepthLimit(root, r)) return;
  root = r;
  data = d;
  // Lays out the new root before the States are set, and sets the cursors last, since they may
  // name nodes of the new tree. This path records nothing in the undo State; only the frame
  // commands are given that.
  relayout();
  states.root.Set(r);
  states.dataMap.Set(d);
  cursors.Set(c);
}

bool EditorTest::frameKey(const std::string& name, bool alt) {
  // The table holds the commands that take just the States and the map; those needing a name or a
  // direction have their own branches.
  static const std::map<std::string, void (*)(const ui::editorStates&, const ui::NodeMap&)> keys = {
      {"+", ui::Plus},          {",", ui::Comma},    {"-", ui::Minus},
      {"/", ui::DivideBy},      {"\\", ui::Divide}, {"=", ui::Equal},
      {"_", ui::Subscript},     {"^", ui::Superscript}, {"Bar", ui::Subst},
  };
  if (const auto k = keys.find(name); k != keys.end()) {
    k->second(states, map);
  } else if (name == "dot" || name == "cross") {
    ui::BinProd(name, alt, states, map);
  } else if (name == "line-below" || name == "line-above") {
    ui::NewLine(name == "line-below", states, map);
  } else if (name == "lines-up" || name == "lines-down") {
    ui::MoveLines(name == "lines-down", states, map);
  } else if (name == "Undo") {
    ui::Undo(states);
  } else if (name == "Redo") {
    ui::Redo(states);
  } else {
    // False means only that the name is not a frame key, and key then tries its other edits. A
    // known command that changed nothing still gives true.
    return false;
  }
  return true;
}

}  // namespace uitest
