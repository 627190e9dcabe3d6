// Editors in a real window on an X display (run under xvfb-run): a field's
// floating tool bar under the field, the carets of a field and a worksheet
// as focus moves between them, and the context menu opened by the Menu key
// under the caret of scrolled content. The screen grabs are kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/round.h"
#include "qt/widget.h"
#include "ui/editor/editor.h"
#include "ui/expr/expr_text.h"
#include "ui/helpers/screen_style.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;

// Owns one window and the package its editors live in. A test creates its editors first, then
// calls show(), and only then moves the focus or grabs the screen.
struct screenEditors : ::testing::Test {
  screenEditors() {
    style = qt::UseState<ui::Style>(uitest::TestStyle(pkg), {}, pkg);
    window = qt::Widget(qt::Object{QtCreateWindow(nullptr, nullptr, 700, 460, nullptr)});
    window.Move(100, 80);
  }
  ~screenEditors() override {
    // The package is disposed while the window and its widgets still exist; the window goes next,
    // and the flush completes deletions that were only scheduled.
    created.dispose();
    vt::deleteObject(window.ptr);
    vt::flushDeferredDeletions();
  }

  // Places an editor on a new child widget of the window, with x and y relative to the window's
  // client area. The returned parts give the tests access to its states, tool bar and context
  // menu.
  std::shared_ptr<const ui::editorParts> editor(ui::EditorType type, const char* text, int x,
                                                int y, int w, int h) {
    const qt::Widget widget(qt::Object{vt::makeWidget("QWidget", window.ptr)});
    // Strong focus: the widget accepts the focus by Tab and by click.
    widget.setPropInt("focusPolicy", 0xb);
    widget.Move(x, y);
    widget.Resize(w, h);
    ui::Editor e;
    e.Type = type;
    e.InitExpr = ui::ParseExpr(text).value;
    e.Style = style;
    e.Actions = ui::CreateEditorActions(pkg);
    e.ToolBarPos = 1;
    return ui::setupEditorParts(widget, pkg, e);
  }

  // Returns nothing because ASSERT_TRUE needs a void function; a failure in it ends show() but not
  // the calling test.
  void show() {
    window.Show();
    ASSERT_TRUE(vt::runLoopUntil([&] { return window.Visible(); }));
    vt::runLoopFor(300);
  }

  // The widget's part of the screen as the display shows it now.
  static vt::Image onScreen(const qt::Widget& w) {
    vt::runLoopFor(300);  // until the server shows what was painted
    const vt::Image screen = vt::grabScreen();
    const vt::ScreenRect r = vt::globalGeometry(w.ptr);
    vt::Image part{r.width, r.height, {}};
    // Copies the widget's rectangle row by row out of the flat pixel array. On a screen 1000 wide,
    // a widget at (110, 90) has its pixel (3, 2) at index 92 * 1000 + 113 = 92113. The widget must
    // lie wholly on the screen, as the index is not clamped.
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x)
        part.argb.push_back(screen.argb[static_cast<std::size_t>((r.y + y) * screen.width + r.x + x)]);
    return part;
  }

  // Must stay declared before pkg, which is a reference into it.
  qt::CreatedPkg created = qt::CreatePkg();
  const qt::Pkg& pkg = created.pkg;
  qt::State<ui::Style> style;
  qt::Widget window;
};

TEST_F(screenEditors, FieldToolBarAndCaretsFollowTheFocus) {
  const auto sheet = editor(0x1, "(sheet (+ x 1) y)", 10, 10, 680, 200);
  const auto field = editor(0x2, "(+ a b)", 150, 280, 400, 60);
  show();
  ASSERT_TRUE(vt::focusWidget(sheet->widget.ptr));
  // Taken while the worksheet has the focus, so this is the field without a caret, the reference
  // for the last part of the test.
  const vt::Image fieldBefore = onScreen(field->widget);
  const vt::Image sheetFocused = onScreen(sheet->widget);
  EXPECT_FALSE(field->toolBar.Visible());

  ASSERT_TRUE(vt::focusWidget(field->widget.ptr));
  ASSERT_TRUE(vt::runLoopUntil([&] { return field->toolBar.Visible(); }));
  vt::runLoopFor(300);
  const vt::Image screen = vt::grabScreen();
  screen.save(SCREENSHOT_DIR "/editor_field_toolbar.png");
  // Both rectangles are in screen coordinates and can be compared directly. The field spans 150 to
  // 550 across the window, so the bar's right edge must also stand at 550.
  const vt::ScreenRect f = vt::globalGeometry(field->widget.ptr);
  const vt::ScreenRect bar = vt::globalGeometry(field->toolBar.ptr);
  EXPECT_EQ(bar.y, f.y + f.height) << "directly below the field";
  EXPECT_EQ(bar.x + bar.width, f.x + f.width) << "right edges aligned";
  EXPECT_GT(bar.width, 0);
  // The field shows its caret now; the worksheet keeps its own.
  EXPECT_NE(onScreen(field->widget).argb, fieldBefore.argb);
  EXPECT_EQ(onScreen(sheet->widget).argb, sheetFocused.argb);

  ASSERT_TRUE(vt::focusWidget(sheet->widget.ptr));
  ASSERT_TRUE(vt::runLoopUntil([&] { return !field->toolBar.Visible(); }));
  // The focus has left the field, so its pixels must equal the first grab again, with neither
  // caret nor tool bar remaining.
  const vt::Image fieldAfter = onScreen(field->widget);
  vt::grabScreen().save(SCREENSHOT_DIR "/editor_field_left.png");
  EXPECT_EQ(fieldAfter.argb, fieldBefore.argb) << "no caret in the field";
  EXPECT_EQ(onScreen(sheet->widget).argb, sheetFocused.argb);
}

TEST_F(screenEditors, MenuKeyOpensTheContextMenuUnderTheCaretWhenScrolled) {
  // Builds a sum of the letters a to z, too wide for the 300-pixel editor, so that the end is
  // reached only by scrolling.
  std::string text = "(+";
  for (char c = 'a'; c <= 'z'; ++c) text += std::string(" ") + c;
  text += ")";
  const auto sheet = editor(0x1, text.c_str(), 10, 10, 300, 150);
  show();
  ASSERT_TRUE(vt::focusWidget(sheet->widget.ptr));
  const ui::ExprP root = sheet->states.root.Val();
  // Taken from the editor's own tree, because the cursor and the nodeMap lookup below both refer
  // to this very node.
  const ui::ExprP last = root->children.back();
  // The caret after the last symbol, brought into view.
  sheet->states.cursors.Set(ui::CollapsedCursors({true, last}));
  vt::processPendingEvents();
  // Without a real scroll offset the position check below could not tell whether the offset is
  // taken into account.
  ASSERT_GT(sheet->scroll.Val().x, 0);
  vt::pressKey(sheet->widget.ptr, QtKey_Menu, 0, "");
  ASSERT_TRUE(vt::runLoopUntil([&] { return sheet->contextMenu.Visible(); }));
  vt::runLoopFor(300);
  vt::grabScreen().save(SCREENSHOT_DIR "/editor_menu_key.png");
  const ui::NodeGeometry g = sheet->nodeMap.Val().at(last);
  const ui::Pad pad = sheet->pad.Val();
  const ui::Scroll scroll = sheet->scroll.Val();
  // From content to widget coordinates: add the padding, subtract the scroll. With a left pad of
  // 10, a scroll of 200 and g.rx() of 450, the menu opens 260 from the widget's left edge.
  const qt::Point at = sheet->widget.MapToGlobal(qt::Round(pad.left - scroll.x + g.rx()),
                                                 qt::Round(pad.top - scroll.y + g.hy()));
  const vt::ScreenRect menu = vt::globalGeometry(sheet->contextMenu.ptr);
  EXPECT_EQ(menu.x, qt::Round(at.x));
  EXPECT_EQ(menu.y, qt::Round(at.y));
  // Closes the popup before the fixture deletes the window beneath it.
  sheet->contextMenu.Hide();
}

}  // namespace
