/*
 * Plays a row of an edit table into a live editor as key events and checks the marked text that
 * results. run turns the steps into key names with userKeys and gives up before an editor is
 * touched if one has no key form. Otherwise it loads the row's start tree and cursors into the
 * editor's states, sends the keys one at a time through step, and compares the end. The two
 * editors are built on first use and shared by later rows, so a row sets root and cursors afresh
 * and hides the popup when done.
 */
#include "ui/editor/key_replay.h"

#include <gtest/gtest.h>

#include <map>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/text_services.h"
#include "ui/editor/editing_copy.h"
#include "ui/editor/editor_widget_fixture.h"
#include "ui/editor/selection.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/embedded_fonts.h"

namespace uitest {

namespace vt = varnel_testing;

namespace {

// The pause after which the product keys act (250 ms after the last "*"),
// long enough that the next row's stars start a count of their own (500 ms).
constexpr int kProductPauseMs = 600;
constexpr const char* kPause = "pause";

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

}  // namespace

std::optional<std::vector<std::string>> userKeys(const std::string& k) {
  static const std::map<std::string, std::vector<std::string>> named = {
      {"S-Tab", {"S-Backtab"}},
      {"Bar", {"|"}},
      {"dot", {"*", "*", kPause}},
      {"A-dot", {"*", "A-*", kPause}},
      {"cross", {"*", "*", "*", kPause}},
      {"line-below", {"Return"}},
      {"line-above", {"S-Return"}},
      {"lines-up", {"A-S-Up"}},
      {"lines-down", {"A-S-Down"}},
      {"infinity", {"A-8"}},
      {"root 0", {"A-r"}},
      {"root 2", {"A-s"}},
      {"root 3", {"A-z"}},
      {"op int", {"A-i"}},
  };
  // Named steps are looked up first, so S-Tab leaves as S-Backtab.
  if (const auto it = named.find(k); it != named.end()) return it->second;
  // Modifiers are stripped for the arrow test alone: C-S-Left reduces to Left and is returned
  // whole, while A-Left and S-Del match nothing and yield nullopt.
  std::string base = k;
  while (base.size() > 2 && (startsWith(base, "S-") || startsWith(base, "C-"))) base.erase(0, 2);
  for (const char* arrow : {"Left", "Right", "Up", "Down"}) {
    if (base == arrow) return std::vector<std::string>{k};
  }
  for (const char* plain : {"Tab", "BS", "Del", "+", ",", "-", "/", "\\", "=", "_", "^"}) {
    if (k == plain) return std::vector<std::string>{k};
  }
  // Presses and drags are left out: the tables put them on node centres,
  // which fall between pixels.
  if (startsWith(k, "Paste ")) return std::vector<std::string>{k};
  return std::nullopt;
}

keyReplay::keyReplay(const ui::Style& style) {
  ui::Style s = style;
  s.ImeInputFont =
      qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, scope_.pkg);
  style_ = qt::UseState<ui::Style>(s, {}, scope_.pkg);
}

// Undoes the set-up in reverse: popups are hidden while their parts still exist, the scope goes
// before the widgets it was set up on, and the flush carries out the queued deletions.
keyReplay::~keyReplay() {
  for (const auto& e : {field_, sheet_}) {
    if (e) e->ime->window.Hide();
  }
  scope_.dispose();
  for (void* w : widgets_) vt::deleteObject(w);
  vt::flushDeferredDeletions();
}

const ui::editorParts& keyReplay::editor(bool worksheet) {
  std::shared_ptr<const ui::editorParts>& slot = worksheet ? sheet_ : field_;
  if (!slot) {
    void* w = vt::makeWidget("QWidget", nullptr, "");
    widgets_.push_back(w);
    const qt::Widget widget(qt::Object{w});
    widget.setPropInt("focusPolicy", 0xb);
    vt::resizeWidget(w, 600, 300);
    vt::showWidget(w);
    ui::Editor e;
    e.Type = worksheet ? ui::kEditorWorksheet : ui::kEditorField;
    e.InitExpr = worksheet ? parseMarked("(sheet ?)").root : parseMarked("?").root;
    e.Style = style_;
    e.Actions = ui::CreateEditorActions(scope_.pkg);
    slot = ui::setupEditorParts(widget, scope_.pkg, e);
  }
  return *slot;
}

// Pending events are handled after the step so that the next key meets the state this one left.
// "Paste x+1" puts x+1 on the clipboard, dropping the six characters of the prefix, and then sends
// C-v.
void keyReplay::step(const ui::editorParts& e, const std::string& k) {
  if (k == kPause) {
    vt::runLoopFor(kProductPauseMs);
  } else if (startsWith(k, "Paste ")) {
    qt::ClipboardWriteText(k.substr(6));
    sendKeyName(e.widget, "C-v");
  } else {
    sendKeyName(e.widget, k);
  }
  vt::processPendingEvents();
}

bool keyReplay::run(const keyRow& row) {
  std::vector<std::string> steps;
  bool lines = std::string(row.start).find("sheet") != std::string::npos ||
               std::string(row.end).find("sheet") != std::string::npos;
  for (const char* k : row.keys) {
    const auto user = userKeys(k);
    if (!user) return false;
    steps.insert(steps.end(), user->begin(), user->end());
    lines = lines || startsWith(k, "line");
  }
  const markedTree t = parseMarked(row.start);
  if (steps.empty() || !t.cursors.pos.expr) return false;
  // "|" and "-" are edits only where the key handler makes them; elsewhere
  // they open the input popup with the character.
  const ui::Cursors& at = t.cursors;
  const bool selection = at.pos.expr != at.anchor.expr || at.pos.type != at.anchor.type;
  const bool blank = at.pos.expr->type == ui::ExprType::Blank;
  // Both tests look at the start cursor: "|" passes with a selection, or with pos.type set on an
  // expression that is not Blank; "-" passes with no selection on an expression that is not Blank.
  for (const std::string& k : steps) {
    if (k == "|" && !selection && !(at.pos.type && !blank)) return false;
    if (k == "-" && (selection || blank)) return false;
  }
  SCOPED_TRACE("as events");
  const ui::editorParts& e = editor(lines);
  e.states.root.Set(t.root);
  ui::Cursors c = t.cursors;
  c.selection = ui::deriveSelection(c.pos, c.anchor, e.nodeMap.peekValue());
  e.states.cursors.Set(c);
  EXPECT_TRUE(vt::focusWidget(e.widget.ptr));
  vt::processPendingEvents();
  for (const std::string& s : steps) step(e, s);
  EXPECT_EQ(markedText(e.states.root.Val(), e.states.cursors.Val()), row.end);
  // A null selection skips the check; an empty one expects that no expression is selected.
  if (row.selection) {
    const ui::Cursors now = e.states.cursors.Val();
    const ui::Selection& s = now.selection;
    const ui::ExprP sel =
        ui::exprFromSelection(s.parent, s.indexes, s.selected, e.states.root.Val());
    EXPECT_EQ(sel ? ui::exprS(sel) : "", row.selection);
  }
  EXPECT_FALSE(e.ime->Visible());
  // The editor is reused, so a popup left by a failed row must not reach the next one.
  e.ime->window.Hide();
  return true;
}

}  // namespace uitest
