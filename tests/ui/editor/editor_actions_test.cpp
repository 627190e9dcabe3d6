// The editor's actions on real editors: which are enabled in each state,
// the texts of undo and redo, the menus they are arranged in, the pictures
// of the insertion actions, and the context menu at the caret.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/actions.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/image_output.h"
#include "qt/svg_renderer.h"
#include "support/png_file.h"
#include "ui/editor/editor_icons.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/typeset_fixture.h"
#include "ui/editor/editor_widget_fixture.h"

namespace {

namespace vt = varnel_testing;
using uitest::EditorWidgetTest;
using Names = std::vector<std::string>;

// Every expression action, Vector2 to MinusEps.
Names exprActionNames() {
  // Relies on the table's order: everything from the Vector2 row to the last row counts. The flag
  // is set before the append, so Vector2 itself is included. A row added after it joins the
  // expected lists below without a change here.
  Names out;
  bool after = false;
  for (const ui::editorActionRow& r : ui::editorActionTable()) {
    if (r.name == "Vector2") after = true;
    if (after) out.emplace_back(r.name);
  }
  return out;
}

// Takes the first list by value and appends to that copy, so shared lists such as general can be
// reused in several rows.
Names joined(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class EditorActionsTest : public EditorWidgetTest {};

// Each row opens a fresh editor, presses the keys and compares the complete list of enabled
// actions. The vectors are compared in order, so the expected names must stand in the order in
// which enabledActions reports them.
TEST_F(EditorActionsTest, EnabledActionsFollowTheEditorsState) {
  const Names general = {"Paste", "SelectAll", "NewLineAbove", "NewLineBelow"};
  struct row {
    const char* what;
    ui::EditorType type;
    const char* marked;
    std::vector<std::string> keys;
    Names enabled;
  };
  // Points to keep in mind when editing the rows: SelectAll drops out once everything is selected,
  // a line can move only towards a neighbour, and a selection of two matrix cells allows Copy but
  // neither Cut nor the expression actions, while one cell allows both. Cut, Copy and the two Save
  // actions need a selection.
  const std::vector<row> rows = {
      {"nothing selected, first of two lines", 0x1, "(sheet |a b)", {},
       joined(joined(general, {"MoveLineBelow"}), exprActionNames())},
      {"after Ctrl+A", 0x1, "(sheet |a b)", {"C-a"},
       joined({"Cut", "Copy", "Paste", "NewLineAbove", "NewLineBelow", "SaveSVG", "SavePNG"},
              exprActionNames())},
      {"last line", 0x1, "(sheet a |b)", {},
       joined(joined(general, {"MoveLineAbove"}), exprActionNames())},
      {"only line", 0x1, "|a", {}, joined(general, exprActionNames())},
      {"two matrix cells", 0x2, "(matrix.2x2 ¦a| b c d)", {"S-Right", "S-Right"},
       {"Copy", "Paste", "SelectAll", "NewLineAbove", "NewLineBelow", "SaveSVG", "SavePNG"}},
      {"one matrix cell", 0x2, "(matrix.2x2 ¦a| b c d)", {},
       joined({"Cut", "Copy", "Paste", "SelectAll", "NewLineAbove", "NewLineBelow", "SaveSVG",
               "SavePNG"},
              exprActionNames())},
      {"read-only, nothing selected", 0x10, "(+ |a b)", {}, {"SelectAll"}},
      {"read-only, all selected", 0x10, "(+ |a b)", {"C-a"}, {"Copy", "SaveSVG", "SavePNG"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const auto e = open(r.type, r.marked);
    keys(*e, r.keys);
    EXPECT_EQ(enabledActions(*e), r.enabled) << shown(*e);
  }
}

// Follows one step through both texts: Backspace replaces b by a blank and puts the step's name in
// the undo text; after Ctrl+Z the name has moved to the redo text and undo is back to its bare,
// disabled form.
TEST_F(EditorActionsTest, UndoAndRedoTextsNameTheStep) {
  const auto e = open(0x2, "(+ a b|)");
  EXPECT_EQ(actionText(*e, "Undo"), "取り消し");
  EXPECT_EQ(actionText(*e, "Redo"), "やり直し");
  keys(*e, {"BS"});
  ASSERT_EQ(shown(*e), "(+ a ?|)");
  EXPECT_EQ(actionText(*e, "Undo"), "取り消し [削除]");
  EXPECT_TRUE(vt::actionEnabled(action(*e, "Undo").ptr));
  EXPECT_FALSE(vt::actionEnabled(action(*e, "Redo").ptr));
  keys(*e, {"C-z"});
  // Compares the tree alone, without the cursors.
  EXPECT_EQ(ui::exprS(e->states.root.Val()), "(+ a b)");
  EXPECT_EQ(actionText(*e, "Undo"), "取り消し");
  EXPECT_FALSE(vt::actionEnabled(action(*e, "Undo").ptr));
  EXPECT_EQ(actionText(*e, "Redo"), "やり直し [削除]");
  EXPECT_TRUE(vt::actionEnabled(action(*e, "Redo").ptr));
}

// The entries of a menu, submenus indented below their title.
void dump(void* menu, int depth, std::string& out) {
  // Depth counts levels of two blanks: the entries of a dumped menu start at depth 1 under their
  // "==" heading, and those of a submenu go one level deeper.
  for (void* a : vt::widgetActions(menu)) {
    const qt::Object o{a};
    std::string text = o.getPropString("text");
    if (text.empty()) text = "-";  // only separators have no text
    out += std::string(2 * depth, ' ') + text + "\n";
    if (void* sub = vt::actionMenu(a)) dump(sub, depth + 1, out);
  }
}

TEST_F(EditorActionsTest, MenusOfEachEditorKind) {
  const ui::EditorActionsP actions = ui::CreateEditorActions(pkg);
  std::string out;
  const auto add = [&](const std::string& title, const qt::Menu& m) {
    out += "== " + title + " (" + m.getPropString("title") + ")\n";
    dump(m.ptr, 1, out);
  };
  for (const auto& [name, type] : std::vector<std::pair<std::string, ui::EditorType>>{
           {"worksheet", 0x1}, {"field", 0x2}, {"read-only view", 0x10}}) {
    // The numbers are the editor kinds used with open above: 0x1 worksheet, 0x2 field, 0x10
    // read-only.
    add(name + " edit menu", ui::createEditMenu(*actions, type, pkg));
    add(name + " context menu", ui::createContextMenu(type, *actions, pkg));
    add(name + " field menu", ui::createFieldMenu(type, *actions, pkg));
  }
  add("expression menu", ui::createExprMenu(*actions, pkg));
  // All menus go into one golden text, so a changed entry, its nesting or the order of the calls
  // above shows up there.
  uitest::expectGoldenText("editor/menus.txt", out);

  // Fresh submenus on every call, the actions shared.
  const qt::Menu a = ui::createEditMenu(*actions, 0, pkg);
  const qt::Menu b = ui::createEditMenu(*actions, 0, pkg);
  // Entry 6 has to be one with a submenu: if the menu's order changes so that it is a plain entry,
  // both sides are null and the check fails. Entry 0 stands for the shared actions, compared by
  // pointer.
  EXPECT_NE(vt::actionMenu(vt::widgetActions(a.ptr)[6]), vt::actionMenu(vt::widgetActions(b.ptr)[6]));
  EXPECT_EQ(vt::widgetActions(a.ptr)[0], vt::widgetActions(b.ptr)[0]);
}

TEST_F(EditorActionsTest, EveryDrawingRendersWithInk) {
  int drawings = 0;
  for (const ui::editorActionRow& r : ui::editorActionTable()) {
    // Only rows whose icon is "*" have a drawing looked up by the action's name; the others are
    // skipped.
    if (r.icon != "*") continue;
    ++drawings;
    SCOPED_TRACE(std::string(r.name));
    const std::string_view svg = ui::editorIconSvg(r.name);
    ASSERT_FALSE(svg.empty());
    const qt::SvgRenderer renderer = qt::CreateSvgRenderer(svg, pkg);
    const auto png = qt::PaintPNG(32, 32, [&](qt::Painter p) {
      qt::TempPkg scope;
      p.SetStrokeColor({0, 0, 0, 0}, scope);
      p.DrawSvgGlyph(0, 0, 32, 32, renderer);
    });
    ASSERT_EQ(png.err, nullptr);
    const auto file = drawtest::decodePng(png.value);
    ASSERT_TRUE(file.has_value());
    int ink = 0;
    // Counts the pixels that are not fully transparent, out of 32 * 32 = 1024. A drawing that
    // parses but paints nothing gives 0 and fails.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) ink += file->pixels.at(x, y).a > 0;
    EXPECT_GT(ink, 10);
  }
  // The exact count keeps the loop from passing by skipping rows; adding or removing a drawing
  // means changing it.
  EXPECT_EQ(drawings, 29);
}

}  // namespace
