/*
 * Turns marked text into a running editor and back again, so that tests can state a start, some
 * keys and an end as short strings. The constructor prepares the one style state that each opened
 * editor is given. Opening parses the text, builds the parts around the tree, focuses the widget
 * and keeps the parts in the fixture's list. Key names are split into modifiers, a key code and
 * text before they go to the window system. Tests then read the result from the root and cursor
 * states.
 */
#include "ui/editor/editor_widget_fixture.h"

#include <map>

#include "bridge/testing/events.h"
#include "bridge/testing/actions.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "ui/editor/editor_fixture.h"
#include "qt/glyph_run.h"
#include "ui/editor/selection.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/expr/expr_text.h"

namespace uitest {

namespace vt = varnel_testing;

EditorWidgetTest::EditorWidgetTest() {
  style.ImeInputFont =
      qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
  styleState = qt::UseState<ui::Style>(style, {}, pkg);
}

std::shared_ptr<const ui::editorParts> EditorWidgetTest::open(ui::EditorType type,
                                                              std::string_view marked,
                                                              qt::Widget parent, int width,
                                                              int height) {
  // A function that returns a value cannot use the ASSERT_ macros, so a failed parse is recorded
  // here and the set-up still goes on.
  const markedTree t = parseMarked(marked);
  EXPECT_NE(t.root, nullptr) << marked;
  qt::Widget w;
  if (parent.ptr) {
    w = Make("QWidget", parent);
    w.setPropInt("focusPolicy", 0xb);
    vt::resizeWidget(w.ptr, width, height);
    vt::showWidget(w.ptr);
  } else {
    w = focusableView(width, height);
  }
  ui::Editor editor;
  editor.Type = type;
  editor.InitExpr = t.root;
  editor.Style = styleState;
  editor.Actions = ui::CreateEditorActions(pkg);
  editor.ToolBarPos = 1;
  auto parts = ui::setupEditorParts(w, pkg, editor);
  editors.push_back(parts);
  EXPECT_TRUE(vt::focusWidget(w.ptr));
  // Text without a cursor mark leaves the editor's own first cursors. With one, placeCursors
  // parses the text again and replaces the tree.
  if (t.cursors.pos.expr) placeCursors(*parts, marked);
  vt::processPendingEvents();
  return parts;
}

void EditorWidgetTest::placeCursors(const ui::editorParts& e, std::string_view marked) const {
  const markedTree t = parseMarked(marked);
  ASSERT_NE(t.root, nullptr) << marked;
  // The editor takes the parsed tree (of the same text), so that the
  // cursors stand on its nodes.
  e.states.root.Set(t.root);
  ui::Cursors c = t.cursors;
  // The node map is read after the new root is set, because the cursors stand on nodes of that
  // tree and not on those of the one before.
  c.selection = ui::deriveSelection(c.pos, c.anchor, e.nodeMap.peekValue());
  e.states.cursors.Set(c);
}

namespace {

struct keyCode {
  int key = 0;
  std::string text;
};

// Named keys carry no text, while a single character carries itself: "a" becomes code 65 with text
// "a", and "+" becomes code 43 with text "+". An unknown name fails the test and gives key 0.
keyCode named(const std::string& name) {
  static const std::map<std::string, int> special = {
      {"Left", QtKey_Left},         {"Right", QtKey_Right},       {"Up", QtKey_Up},
      {"Down", QtKey_Down},         {"Tab", QtKey_Tab},           {"Backtab", QtKey_Backtab},
      {"BS", QtKey_Backspace},      {"Del", QtKey_Delete},        {"PgUp", QtKey_PageUp},
      {"PgDn", QtKey_PageDown},     {"Return", QtKey_Enter1},     {"Enter", QtKey_Enter2},
      {"Esc", QtKey_Escape},        {"Menu", QtKey_Menu},         {"F10", QtKey_F1 + 9},
  };
  if (name == "Space") return {' ', " "};
  if (const auto it = special.find(name); it != special.end()) return {it->second, ""};
  if (name.size() == 1) {
    const char c = name[0];
    // The cast keeps bytes above 127 from becoming negative key codes.
    const int code = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
    return {code, name};
  }
  ADD_FAILURE() << "unknown key " << name;
  return {};
}

}  // namespace

void EditorWidgetTest::key(const ui::editorParts& e, std::string_view k) const {
  sendKeyName(e.widget, k);
}

void sendKeyName(const qt::Widget& widget, std::string_view k) {
  std::string name(k);
  int modifiers = 0;
  // Prefixes come off one at a time in whatever order they stand: "C-S-z" sets Ctrl, then Shift,
  // and leaves "z". The length test needs a key after the prefix, so "C-+" leaves "+".
  for (;;) {
    if (name.size() > 2 && name.starts_with("C-")) {
      modifiers |= QtModifier_Ctrl;
    } else if (name.size() > 2 && name.starts_with("S-")) {
      modifiers |= QtModifier_Shift;
    } else if (name.size() > 2 && name.starts_with("A-")) {
      modifiers |= QtModifier_Alt;
    } else {
      break;
    }
    name.erase(0, 2);
  }
  keyCode code = named(name);
  // Keys held with Ctrl or Alt are sent without text. Shift alone keeps it.
  if (modifiers & (QtModifier_Ctrl | QtModifier_Alt)) code.text.clear();
  vt::pressKey(widget.ptr, code.key, modifiers, code.text);
  vt::releaseKey(widget.ptr, code.key, modifiers, code.text);
}

void EditorWidgetTest::keys(const ui::editorParts& e, const std::vector<std::string>& names) const {
  for (const std::string& k : names) {
    key(e, k);
    vt::processPendingEvents();
  }
}

std::string EditorWidgetTest::shown(const ui::editorParts& e) const {
  return markedText(e.states.root.Val(), e.states.cursors.Val());
}

qt::Action EditorWidgetTest::action(const ui::editorParts& e, std::string_view name) const {
  for (const ui::editorActionRow& r : ui::editorActionTable()) {
    // Each table row holds a pointer to a member, which picks the action out of this editor's own
    // set.
    if (r.name == name) return (*e.actions).*r.field;
  }
  ADD_FAILURE() << "no action " << name;
  return {};
}

std::vector<std::string> EditorWidgetTest::enabledActions(const ui::editorParts& e) const {
  std::vector<std::string> out;
  for (const ui::editorActionRow& r : ui::editorActionTable()) {
    if (vt::actionEnabled(((*e.actions).*r.field).ptr)) out.emplace_back(r.name);
  }
  return out;
}

std::string EditorWidgetTest::actionText(const ui::editorParts& e, std::string_view name) const {
  return action(e, name).getPropString("text");
}

}  // namespace uitest
