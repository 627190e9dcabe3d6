// Real editors driven as a keyboard drives them (offscreen): the keys of the
// main handler and the input popup, the product keys, the shortcuts of the
// actions and where they act, the clipboard and picture export.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/events.h"
#include "bridge/testing/actions.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "qt/text_services.h"
#include "qt/window.h"
#include "support/png_file.h"
#include "support/temp_folder.h"
#include "ui/editor/editor_fixture.h"
#include "ui/editor/editor_widget_fixture.h"
#include "ui/editor/selection.h"
#include "ui/expr/expr_text.h"

namespace {

namespace vt = varnel_testing;
using uitest::EditorWidgetTest;

class EditorKeysTest : public EditorWidgetTest {};

// (type, start, keys, end, popup buffer when the popup is to be open).
struct keysRow {
  const char* what;
  ui::EditorType type;
  const char* start;
  std::vector<std::string> keys;
  const char* end;
  // Null means that the popup must be closed after the keys. An empty string means that it must be
  // open with nothing typed, as after Space.
  const char* popup = nullptr;
};

TEST_F(EditorKeysTest, MainHandlerRows) {
  const std::vector<keysRow> rows = {
      {"plus", 0x2, "x|", {"+"}, "(+ x ?|)"},
      {"comma", 0x2, "x|", {","}, "(& x ?|)"},
      {"divide by", 0x2, "x|", {"/"}, "(/ x ?|)"},
      {"equal", 0x2, "x|", {"="}, "(= x ?|)"},
      {"superscript", 0x2, "x|", {"^"}, "(# x : ?|)"},
      {"backspace", 0x2, "(+ a b|)", {"BS"}, "(+ a ?|)"},
      {"arrows", 0x2, "(+ a| b)", {"Right", "Right"}, "(+ a b|)"},
      {"tab to the blank", 0x2, "(+ |a ?)", {"Tab"}, "(+ a |?)"},
      {"bar after an expression", 0x2, "x|", {"|"}, "(% ?| x)"},
      {"bar at a left edge", 0x2, "|x", {"|"}, "|x", "|"},
      {"bar in a blank", 0x2, "|?", {"|"}, "|?", "|"},
      {"minus after a number", 0x2, "2|", {"-"}, "(+ 2 (- ?|))"},
      {"minus in a blank", 0x2, "|?", {"-"}, "|?", "-"},
      {"one star", 0x2, "x|", {"*"}, "x|"},
      {"alt arrows", 0x2, "(+ a| b)", {"A-Right", "A-Left"}, "(+ a| b)"},
      {"ctrl plus", 0x2, "x|", {"C-+"}, "x|"},
      {"space", 0x2, "x|", {"Space"}, "x|", ""},
      {"a letter", 0x2, "x|", {"Q"}, "x|", "Q"},
      {"a bracket", 0x2, "x|", {"["}, "x|", "("},
      {"read-only moves", 0x10, "(+ |a b)", {"Right", "Tab", "PgDn"}, "(+ a| b)"},
      {"read-only edits nothing", 0x10, "(+ a| b)", {"+", "BS", "Del", "y", "Space", "-"},
       "(+ a| b)"},
  };
  // One editor of each kind, given each row's tree and cursors in turn.
  const auto field = open(0x2, "x|");
  const auto view = open(0x10, "x|");
  for (const keysRow& r : rows) {
    SCOPED_TRACE(r.what);
    const auto& e = r.type == 0x2 ? field : view;
    // Rows switch between the two editors, and keys go to whichever widget has the focus, so it is
    // set anew for each row.
    ASSERT_TRUE(vt::focusWidget(e->widget.ptr));
    placeCursors(*e, r.start);
    keys(*e, r.keys);
    // Text typed into the popup is not yet part of the tree: after "Q" the tree is still "x|" and
    // only the buffer holds the letter.
    EXPECT_EQ(shown(*e), r.end);
    EXPECT_EQ(e->ime->Visible(), r.popup != nullptr);
    if (r.popup) {
      EXPECT_EQ(e->ime->buffer.Val(), r.popup);
      // A popup left open would make the next row that expects none fail.
      e->ime->window.Hide();
    }
  }
}

// The first letter goes to the editor and opens the popup with "y" in it. The second makes the
// buffer "yz", and Enter puts the product of y and z where the blank was, with the cursor on its
// right.
TEST_F(EditorKeysTest, TypedInputGoesThroughThePopup) {
  const auto e = open(0x2, "(+ a ?|)");
  keys(*e, {"y"});
  ASSERT_TRUE(e->ime->Visible());
  // From here the keys are sent to the popup's window, since the fixture's own key helpers always
  // aim at the editor's widget.
  vt::pressKey(e->ime->window.ptr, 'Z', 0, "z");
  vt::processPendingEvents();
  EXPECT_EQ(e->ime->buffer.Val(), "yz");
  vt::pressKey(e->ime->window.ptr, QtKey_Enter1, 0, "\r");
  vt::processPendingEvents();
  EXPECT_FALSE(e->ime->Visible());
  EXPECT_EQ(shown(*e), "(+ a (* y z)|)");
}

// The number of stars picks the product: two give dot, three give cross. With Alt on the second
// star the blank stands to the left of x instead of the right.
TEST_F(EditorKeysTest, StarsMakeProductsAfterThePause) {
  struct row {
    std::vector<std::string> keys;
    const char* end;
  };
  for (const row& r : std::vector<row>{{{"*", "*"}, "(dot x ?|)"},
                                       {{"*", "*", "*"}, "(cross x ?|)"},
                                       {{"*", "A-*"}, "(dot ?| x)"}}) {
    // A new editor for each row keeps stars still waiting, or a changed tree, from reaching the
    // next one.
    const auto e = open(0x2, "x|");
    keys(*e, r.keys);
    // Nothing before the pause ends.
    EXPECT_EQ(shown(*e), "x|");
    // This wait ends at the first change, whatever it is, or after 2000 ms. The next check then
    // tells whether it was the right one.
    EXPECT_TRUE(vt::runLoopUntil([&] { return shown(*e) != "x|"; }, 2000));
    EXPECT_EQ(shown(*e), r.end);
  }
}

// The key presses of a shortcut text's first sequence.
void pressShortcut(const ui::editorParts& e, const std::string& sequence) {
  int modifiers = 0;
  std::string rest = sequence;
  for (const auto& [prefix, bit] : std::vector<std::pair<std::string, int>>{
           {"Ctrl+", QtModifier_Ctrl}, {"Alt+", QtModifier_Alt}, {"Shift+", QtModifier_Shift}}) {
    // Each prefix is looked for anywhere in the text, so their order does not matter.
    // "Ctrl+Shift+Z" loses "Ctrl+", then "Shift+", and leaves "Z" with both bits set. "Ctrl++"
    // leaves "+".
    if (const std::size_t at = rest.find(prefix); at != std::string::npos) {
      rest.erase(at, prefix.size());
      modifiers |= bit;
    }
  }
  int key = 0;
  if (rest == "Up") key = QtKey_Up;
  else if (rest == "Down") key = QtKey_Down;
  else if (rest == "Return") key = QtKey_Enter1;
  else if (rest == "Enter") key = QtKey_Enter2;
  else if (rest.size() == 1) key = rest[0];
  // A key name not listed above stops here with its text shown. ASSERT_ leaves only this helper,
  // so the calling test goes on to its next check.
  ASSERT_NE(key, 0) << sequence;
  vt::pressKey(e.widget.ptr, key, modifiers, "");
  vt::releaseKey(e.widget.ptr, key, modifiers, "");
  vt::processPendingEvents();
}

// Splits at single spaces, so empty text gives no sequences. Two spaces in a row would give an
// empty sequence, which pressShortcut reports as a failure.
std::vector<std::string> sequences(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    if (c == ' ') {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

TEST_F(EditorKeysTest, EveryShortcutFiresItsAction) {
  const auto e = open(0x1, "(sheet a ¦b| c)");
  const auto& table = ui::editorActionTable();
  // One counter for each table row. The handlers refer to this vector and keep their own index by
  // value, so it must live as long as the presses go on.
  std::vector<int> fired(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    ((*e->actions).*table[i].field).OnTrigger(pkg, [&fired, i] { ++fired[i]; });
  }
  // A state in which every action is enabled: the middle line selected, one
  // step on each stack.
  const auto reset = [&] {
    // The tree is put back before each shortcut because the actions really run and may change the
    // tree, the cursors or the stacks.
    placeCursors(*e, "(sheet a ¦b| c)");
    ui::editorUndoStacks stacks;
    stacks.push("削除", {e->states.root.Val(), e->states.cursors.Val(), ui::EmptyDataMap()}, nullptr);
    ui::editorContent now{e->states.root.Val(), e->states.cursors.Val(), ui::EmptyDataMap()};
    stacks.pop(now);
    stacks.push("削除", now, nullptr);
    // The redo side is filled by hand after the last push, so that both stacks hold a step at the
    // same time whatever push and pop left there.
    stacks.redo = stacks.undo;
    stacks.redoName = "削除";
    e->states.undo.Set(stacks);
  };
  int rows = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (const std::string& seq : sequences(table[i].shortcuts)) {
      SCOPED_TRACE(std::string(table[i].name) + " " + seq);
      reset();
      // A disabled action does not answer its shortcut, so this check tells a wrong starting state
      // apart from a wrong key.
      ASSERT_TRUE(vt::actionEnabled(((*e->actions).*table[i].field).ptr));
      // The whole vector is compared, not just one counter, so a sequence that also fires a second
      // action, or fires its own twice, fails too.
      std::vector<int> expected = fired;
      ++expected[i];
      pressShortcut(*e, seq);
      EXPECT_EQ(fired, expected);
      ++rows;
      // The matrix question opens nothing here; a popup opened by an
      // insertion is closed again.
      e->ime->window.Hide();
    }
  }
  // Without this, a table that lists no shortcuts would pass with nothing tested.
  EXPECT_GT(rows, 30);
}

// Both editors have actions with the same shortcuts in one window, so the focus alone must decide
// which one copies. The second round swaps the focus to show that it works in both directions.
TEST_F(EditorKeysTest, TwoEditorsInAWindowTheFocusedOneActs) {
  const qt::Widget window = Make("QWidget");
  vt::resizeWidget(window.ptr, 600, 400);
  vt::showWidget(window.ptr);
  const auto first = open(0x2, "(+ |a b)", window, 500, 150);
  const auto second = open(0x12, "(+ |c d)", window, 500, 150);
  // Both were opened at the same place. The first is 150 high, so y 200 puts the second clear
  // below it.
  second->widget.Move(0, 200);
  ASSERT_TRUE(vt::focusWidget(second->widget.ptr));
  // A known text is put there first, so that a copy that never happens shows up as "none".
  qt::ClipboardWriteText("none");
  keys(*second, {"C-a", "C-c"});
  EXPECT_EQ(qt::ClipboardReadText(), "(+ c d)");
  EXPECT_EQ(shown(*first), "(+ |a b)");
  ASSERT_TRUE(vt::focusWidget(first->widget.ptr));
  keys(*first, {"C-a", "C-c"});
  EXPECT_EQ(qt::ClipboardReadText(), "(+ a b)");
  // The second editor keeps the selection that its own Ctrl+A made, which shows that the first
  // editor's keys did not touch it.
  EXPECT_EQ(shown(*second), "¦(+ c d)|");
}

TEST_F(EditorKeysTest, ReturnInAFieldReachesTheWindowsShortcut) {
  const qt::Widget window = Make("QWidget");
  vt::resizeWidget(window.ptr, 600, 300);
  vt::showWidget(window.ptr);
  int entered = 0;
  // The shortcut belongs to the parent window and not to the field, so it fires only if the field
  // lets Return through.
  qt::WindowBase(window).OnShortcut("Return Enter", 0, pkg, [&] { ++entered; });
  const auto field = open(0x2, "x|", window, 400, 100);
  keys(*field, {"Return"});
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(shown(*field), "x|");
  // Esc ends the editing of the field only.
  keys(*field, {"Esc"});
  EXPECT_FALSE(field->widget.HasFocus());
}

TEST_F(EditorKeysTest, MatrixOfChosenSizeThroughTheProgramsQuestion) {
  const auto e = open(0x2, "|?");
  // Nothing is asked until the program sets the question.
  keys(*e, {"A-m"});
  EXPECT_EQ(shown(*e), "|?");
  int asked = 0;
  // The question is set for the whole program, not for this one editor.
  ui::SetMatrixSizeWindow(
      [&](const qt::Pkg&, const qt::Widget& owner, std::function<void(int, int)> chosen) {
        ++asked;
        EXPECT_EQ(owner.ptr, e->widget.ptr) << "asked over the editor that asks";
        // The answer comes before the call returns. Two rows by three columns give the six blanks
        // checked below.
        chosen(2, 3);
      });
  keys(*e, {"A-m"});
  // The callback refers to locals of this test, so it has to be taken out before they go away.
  ui::SetMatrixSizeWindow(nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ui::exprS(e->states.root.Val()), "(matrix.2x3 ? ? ? ? ? ?)");
}

class EditorClipboardTest : public EditorWidgetTest {};

// Cutting two terms out of a sum leaves one blank, giving (+ a ? d). Pasting the sum (+ b c) into
// that blank does not nest it: its terms join the outer sum as (+ a b c d).
TEST_F(EditorClipboardTest, CopyCutAndPasteThroughTheSystemClipboard) {
  const auto e = open(0x2, "(+ a ¦b c| d)");
  ui::editorCopy(*e);
  EXPECT_EQ(qt::ClipboardReadText(), "(+ b c)");
  ui::editorCut(*e);
  EXPECT_EQ(ui::exprS(e->states.root.Val()), "(+ a ? d)");
  ui::editorPaste(*e);
  EXPECT_EQ(ui::exprS(e->states.root.Val()), "(+ a b c d)");
}

TEST_F(EditorClipboardTest, PasteRows) {
  struct row {
    const char* clipboard;
    ui::EditorType type;
    const char* start;
    // Null where the content cannot be written in marked form. The check of the end is then
    // skipped and `text` is compared instead.
    const char* end;
    // Null means that the paste must succeed, in which case the error stream holds just the name
    // of the step.
    const char* diagnostic;
    // The text form of the content after the paste, where it holds lines
    // this program cannot read (shown as "frob(□)", written as stored; the
    // marked form may then be left out).
    const char* text = nullptr;
  };
  // Nested one level deeper than the text form takes.
  std::string deep;
  for (int i = 0; i < 1001; ++i) deep += "(- ";
  deep += "x";
  for (int i = 0; i < 1001; ++i) deep += ")";
  // One row keeps a pointer into `deep`, so that string must stay unchanged until the loop is
  // over.
  const std::vector<row> rows = {
      {"", 0x2, "?|", "?|", "nothing to paste\n"},
      {"[data]\n(+ x 1)", 0x2, "|?", "(+ x 1)|", nullptr},
      {" 1.5 ", 0x2, "|?", "$1.5|", nullptr},
      {"12345678901", 0x2, "|?", "$12345678901.0|", nullptr},
      {"(sheet x y)", 0x2, "|?", "|?", "cannot paste: multiple lines\n"},
      {"(sheet x y)", 0x1, "(sheet |? z)", "(sheet x y| z)", nullptr},
      // A line that this program cannot read pastes as its own line, the
      // others as they read; a field takes no sheet, readable or not.
      {"(sheet x (frob y (+ 1 z)) z)", 0x1, "(sheet |? w)", "(sheet x (frob : : ?) z| w)", nullptr,
       "(sheet x (frob y (+ 1 z)) z w)"},
      {" (sheet (frob)\n\t(+ x 1)) ", 0x1, "|?", nullptr, nullptr, "(sheet (frob) (+ x 1))"},
      {"(sheet x (frob y (+ 1 z)) z)", 0x2, "|?", "|?", "cannot paste: multiple lines\n"},
      {"[data]\n(sheet (frob) (frob))", 0x2, "|?", "|?", "cannot paste: multiple lines\n"},
      {"(frob y)", 0x2, "|?", "(frob : : ?)|", nullptr, "(frob y)"},
      // What is not one whole form is not kept as an unreadable one, nor a
      // sheet whose lines do not all read.
      {"(sheet (frob", 0x2, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {"(sheet (frob) (+ x", 0x1, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {"(sheet (frob) (sheet x y))", 0x1, "|?", "|?",
       "cannot paste: unable to parse clipboard text\n"},
      {"(sheet (frob) :)", 0x1, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {"(sheet (frob))", 0x1, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {"(frob y", 0x2, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {"(frob y) z", 0x2, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {"[data]", 0x2, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {"(+ x", 0x2, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {deep.c_str(), 0x2, "|?", "|?", "cannot paste: unable to parse clipboard text\n"},
      {":", 0x2, "|?", "|?", "cannot paste: nil expression\n"},
  };
  for (const row& r : rows) {
    // Cut to 30 characters because the deep row alone is 4005 characters long.
    SCOPED_TRACE(std::string(r.clipboard).substr(0, 30));
    const auto e = open(r.type, r.start);
    qt::ClipboardWriteText(r.clipboard);
    ::testing::internal::CaptureStderr();
    // Only the paste itself runs under the capture. Both outcomes compare the whole output, so one
    // extra message would fail the row.
    keys(*e, {"C-v"});
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (r.end) EXPECT_EQ(shown(*e), r.end);
    if (r.text) EXPECT_EQ(ui::exprS(e->states.root.Val()), r.text);
    if (r.diagnostic) {
      EXPECT_EQ(err, r.diagnostic);
    } else {
      EXPECT_EQ(err, "貼り付け\n");
    }
  }
}

// The counterpart of the row that is nested too deeply: text at exactly the limit must be read,
// come back as the same text and be laid out.
TEST_F(EditorClipboardTest, TheDeepestTextLaysOut) {
  std::string deep;
  for (int i = 0; i < ui::kMaxExprDepth; ++i) deep += "(- ";
  deep += "x";
  for (int i = 0; i < ui::kMaxExprDepth; ++i) deep += ")";
  const auto e = open(0x2, "|?");
  qt::ClipboardWriteText(deep);
  ::testing::internal::CaptureStderr();
  ui::editorPaste(*e);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "貼り付け\n");
  EXPECT_EQ(ui::exprS(e->states.root.Val()), deep);
  EXPECT_GT(e->rootNode.Val()->width, 0);
}

// The clipboard still holds "y" after Ctrl+X, so a refused cut does not copy either. Ctrl+C then
// works on the same selection.
TEST_F(EditorClipboardTest, ReadOnlyViewCopiesButNeitherCutsNorPastes) {
  const auto e = open(0x10, "(+ ¦a b| c)");
  qt::ClipboardWriteText("y");
  keys(*e, {"C-x", "C-v"});
  EXPECT_EQ(shown(*e), "(+ ¦a b| c)");
  EXPECT_EQ(qt::ClipboardReadText(), "y");
  keys(*e, {"C-c"});
  EXPECT_EQ(qt::ClipboardReadText(), "(+ a b)");
}

TEST_F(EditorClipboardTest, SavePicturesOfTheSelection) {
  const auto e = open(0x2, "(+ ¦a b| c)");
  const drawtest::TempFolder folder;
  for (const std::string kind : {"svg", "png"}) {
    SCOPED_TRACE(kind);
    const std::string path = folder.path() + "/picture." + kind;
    action(*e, kind == "svg" ? "SaveSVG" : "SavePNG").Trigger();
    // Trigger comes back while the file dialog is still open, so the test can wait for it and type
    // the path.
    void* dialog = vt::waitForModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(vt::enterFileName(dialog, path));
    // The file appears some time after the name is accepted, so the loop has to run until it is
    // there.
    ASSERT_TRUE(vt::runLoopUntil([&] { return std::filesystem::exists(path); }));
    vt::processPendingEvents();
    // Binary mode keeps the bytes of a PNG as they are on platforms that translate line ends.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (kind == "svg") {
      EXPECT_NE(bytes.find("<svg"), std::string::npos);
      EXPECT_NE(bytes.find("</svg>"), std::string::npos);
    } else {
      const auto png = drawtest::decodePng(bytes);
      ASSERT_TRUE(png.has_value());
      EXPECT_GT(png->pixels.width, 20);
    }
  }
}

}  // namespace
