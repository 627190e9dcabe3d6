// The editor's keys. There is no text buffer: a key moves the cursors,
// applies a structural edit at them, or opens the input popup with the
// typed character; the popup's expression is then inserted whole.

#include <functional>

#include "qt/double_triple_events.h"
#include "qt/event_streams.h"
#include "qt/on.h"
#include "ui/editor/click_op_run.h"
#include "ui/editor/cursor_commands.h"
#include "ui/editor/cursor_move.h"
#include "ui/editor/edit_operations.h"
#include "ui/editor/editor.h"

namespace ui {

namespace {

// True only for two or more selected children of a matrix; a single one does not count. The parent
// is tested for null first, because a selection may have none.
bool isMatrixRange(const Cursors& c) {
  const Selection& s = c.selection;
  return s.parent && s.parent->type == ExprType::Matrix && s.indexes.size() >= 2;
}

}  // namespace

// Returns true when the key was used. The order sets the priority: scrolling, cursor movement,
// structural edits, then the input popup. Keys that reach the end, or are left to another handler,
// return false.
bool editorKeyPress(const editorParts& e, qt::Key key, qt::Modifiers modifiers, char letter) {
  if (scrollByKey(key, modifiers, e.view())) return true;
  const qt::State<Cursors>& cursors = e.states.cursors;
  const NodeMap& map = e.nodeMap.peekValue();
  const bool ctrl = modifiers.Ctrl(), alt = modifiers.Alt(), shift = modifiers.Shift();

  if (!alt) {
    // -1 stands for "not an arrow key", so the kMove constants must stay zero or above.
    int direction = -1;
    if (key == qt::LEFT()) direction = kMoveLeft;
    if (key == qt::RIGHT()) direction = kMoveRight;
    if (key == qt::UP()) direction = kMoveUp;
    if (key == qt::DOWN()) direction = kMoveDown;
    if (direction >= 0) {
      MoveCursors(direction, ctrl, shift, cursors, map);
      return true;
    }
  }
  if (!ctrl && !alt && (key == qt::TAB() || key == qt::BTAB())) {
    GotoNextBlank(key == qt::TAB(), cursors, map);
    return true;
  }
  // Everything above only moves the view or the cursors, so it works in a read-only editor;
  // everything below can change the content.
  if (!e.editable()) return false;

  const editorStates& s = e.states;
  // Shift is not excluded, because characters such as '+', '^' and '_' need it on many keyboards.
  if (!ctrl && !alt) {
    using op = void (*)(const editorStates&, const NodeMap&);
    op f = nullptr;
    switch (key) {
      case '+': f = Plus; break;
      case ',': f = Comma; break;
      case '/': f = DivideBy; break;
      case '=': f = Equal; break;
      case '\\': f = Divide; break;
      case '^': f = Superscript; break;
      case '_': f = Subscript; break;
      default: break;
    }
    if (f) {
      f(s, map);
      return true;
    }
    if (key == qt::DEL() || key == qt::BKSP()) {
      Delete(key == qt::BKSP(), s, map);
      return true;
    }
    const Cursors& c = cursors.peekValue();
    if (key == '|') {
      const bool afterExpr =
          c.pos.type && c.pos.expr && c.pos.expr->type != ExprType::Blank;
      // With no selection and no filled expression at the cursor there is nothing to substitute
      // into, so '|' falls through to the popup.
      if (!c.selection.indexes.empty() || afterExpr) {
        Subst(s, map);
        return true;
      }
    }
    // Becomes a subtraction only after a non-blank expression. On a blank, or with a selection,
    // '-' goes on to the popup as an ordinary typed character.
    if (key == '-' && c.selection.indexes.empty() && c.pos.expr &&
        c.pos.expr->type != ExprType::Blank) {
      Minus(s, map);
      return true;
    }
  }
  // '*' is left to the press counter in setupEditorKeyShortcuts, which skips Ctrl in the same way;
  // keep the two tests alike, or a press is handled twice or not at all. A matrix range opens no
  // popup, though the operator keys above still act on it.
  if (isMatrixRange(cursors.peekValue()) || (key == '*' && !ctrl)) return false;
  if (key == ' ' && modifiers.None()) {
    // Cleared before it is shown, so that Space opens an empty popup and not one with earlier
    // text.
    e.ime->Clear();
    e.ime->Show();
    return true;
  }
  // The popup appears only if it accepts the key.
  if (e.ime->Write(key, modifiers, letter)) {
    e.ime->Show();
    return true;
  }
  return false;
}

void setupEditorMainKeys(const editorParts& e) {
  // The callback outlives this call, so it holds its own copy of the parts, not the reference.
  const auto parts = std::make_shared<const editorParts>(e);
  e.widget.OnKeyPress(e.pkg, [parts](qt::Key key, qt::Modifiers modifiers, bool, char letter) {
    editorKeyPress(*parts, key, modifiers, letter);
  });
}

void setupEditorKeyShortcuts(const editorParts& e) {
  const auto parts = std::make_shared<const editorParts>(e);
  const qt::Pkg& pkg = e.pkg;

  // Ctrl+Alt with a digit: the result's links, by number.
  e.widget.OnKeyPress(pkg, [parts](qt::Key key, qt::Modifiers modifiers, bool repeat, char) {
    // The modifiers must match exactly, so adding Shift disables the shortcut, and a held key runs
    // the link once.
    if (repeat || modifiers != (qt::Ctrl() | qt::Alt())) return;
    // Links are counted from zero: '1' runs link 0 and '9' runs link 8.
    if (key >= '1' && key <= '9') runLinkClickOp(*parts, key - '1');
  });
  e.widget.OnShortcut("Ctrl+E", 0, pkg,
                      [parts] { runSynthesizedClickOp(*parts, kClickQuantity); });
  e.widget.OnShortcut("Ctrl+R", 0, pkg,
                      [parts] { runSynthesizedClickOp(*parts, kClickExactResult); });
  e.widget.OnShortcut("Ctrl+Shift+R", 0, pkg,
                      [parts] { runSynthesizedClickOp(*parts, kClickNumericResult); });

  // The result shortcuts above also serve read-only editors; the products below edit the content.
  if (!e.editable()) return;
  // "*" twice is a dot product, three times a cross product, 250 ms after
  // the last press; Alt at the last press swaps the operands.
  const auto stars = qt::Events4<bool>(
      std::bind_front(&qt::Widget::OnKeyPress, e.widget),
      [](qt::Key key, qt::Modifiers modifiers, bool repeat, char, const qt::Yield<bool>& yield) {
        // Auto-repeat is dropped, so holding the key down counts as one press.
        if (key == '*' && !modifiers.Ctrl() && !repeat) yield(modifiers.Alt());
      });
  qt::On<qt::DoubleTripleEvent<bool>>(
      qt::DoubleTripleEvents(stars), pkg, [parts](const qt::DoubleTripleEvent<bool>& d) {
        // The node map is read when the count is settled, since it may have changed after the
        // first press.
        BinProd(d.N == 3 ? "cross" : "dot", d.Value, parts->states, parts->nodeMap.peekValue());
      });
}

}  // namespace ui
