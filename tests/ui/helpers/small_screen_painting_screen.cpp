// What windows paint on a small screen (1024 × 600, with openbox, see
// tests/ui/CMakeLists.txt): the dimension fields of the graph window at its
// least width and of the new-variable window show their whole text; a
// worksheet line nested as deep as a line may be paints nothing on the line
// below it; a worksheet under an open menu stays painted. The screen grabs
// are the pictures of each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/action.h"
#include "qt/glyph_run.h"
#include "qt/menu.h"
#include "qt/widget.h"
#include "ui/editor/editor.h"
#include "ui/editor/scroll.h"
#include "ui/expr/expr.h"
#include "ui/expr/expr_text.h"
#include "ui/fields/varopt_fields.h"
#include "ui/helpers/graph_screen_window.h"
#include "ui/helpers/screen_style.h"
#include "ui/helpers/window_manager.h"
#include "ui/options/varopt_validity.h"
#include "ui/options/win_varopt_item_window.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/win_graph/win_graph.h"

namespace {

namespace vt = varnel_testing;

bool paintedDark(const vt::Pixel& p) {
  return p.red + p.green + p.blue < 3 * 128;
}

class SmallScreenPainting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v import >/dev/null"), 0) << "ImageMagick's import is needed";
    if (!wm.running()) GTEST_SKIP() << "no window manager (openbox)";
    int width = 0, height = 0;
    QtGetScreenSize(&width, &height);
    ASSERT_EQ(width, 1024) << "run on a display of 1024 × 600";
    ASSERT_EQ(height, 600);
    style = qt::UseState<ui::Style>(uitest::TestStyle(pkg), {}, pkg);
  }
  void TearDown() override {
    created.dispose();
    vt::flushDeferredDeletions();
  }

  static vt::Image screenshot(const char* name) {
    vt::runLoopFor(400);  // until the server shows what was painted
    EXPECT_EQ(std::system((std::string("import -window root ") + SCREENSHOT_DIR + "/" + name).c_str()),
              0);
    return vt::grabScreen();
  }

  // A worksheet of the lines in a shown window of its own.
  std::shared_ptr<const ui::editorParts> worksheet(const std::string& lines) {
    const qt::Widget window(qt::Object{QtCreateWindow(nullptr, nullptr, 640, 400, nullptr)});
    qt::pushObjectDeletion(window.ptr, pkg);
    window.Move(100, 80);
    const qt::Widget widget(qt::Object{vt::makeWidget("QWidget", window.ptr)});
    widget.setPropInt("focusPolicy", 0xb);
    widget.Resize(640, 400);
    ui::Editor e;
    e.Type = ui::kEditorWorksheet;
    e.InitExpr = ui::ParseExpr("(sheet " + lines + ")").value;
    EXPECT_NE(e.InitExpr, nullptr);
    e.Style = style;
    e.Actions = ui::CreateEditorActions(pkg);
    const auto parts = ui::setupEditorParts(widget, pkg, e);
    window.Show();
    EXPECT_TRUE(vt::runLoopUntil([&] { return window.Visible(); }));
    EXPECT_TRUE(vt::focusWidget(widget.ptr));
    vt::runLoopFor(300);
    return parts;
  }

  const uitest::WindowManager wm;
  qt::CreatedPkg created = qt::CreatePkg();
  const qt::Pkg& pkg = created.pkg;
  qt::State<ui::Style> style;
};

// "1［無次元量］" with its closing bracket, which ends inside the field's
// right margin of 5.
void expectWholeDimension(const vt::Image& screen, const qt::Widget& field) {
  const vt::ScreenRect r = vt::globalGeometry(field.ptr);
  ASSERT_GT(r.width, 0);
  int last = -1;
  for (int x = r.x; x < r.x + r.width; ++x)
    for (int y = r.y; y < r.y + r.height; ++y)
      if (paintedDark(screen.at(x, y))) last = x;
  EXPECT_GT(last, r.x + r.width / 2) << "the text reaches across the field";
  EXPECT_LE(last, r.x + r.width - 4) << "the text ends before the field's edge";
}

TEST_F(SmallScreenPainting, DimensionFieldsShowTheirWholeText) {
  const uitest::GraphScreenWindow env(pkg);
  const ui::graphWindowP w = env.open(uitest::GraphScreenWindow::graphOf({"x"}));
  ASSERT_TRUE(vt::runLoopUntil([&] { return w->window.Visible(); }));
  w->window.Resize(100, 500);  // the window keeps its least width
  vt::runLoopFor(300);
  const vt::Image graph = screenshot("graph_window_least_width.png");
  expectWholeDimension(graph, w->window.Widgets->VariableDimension);
  expectWholeDimension(graph, w->window.Widgets->FunctionDimension);
  w->window.Hide();

  // The new-variable window of the options.
  const ui::VarOptItemWindow item = ui::CreateVarOptItemWindow(ui::TypesetVarOptFields(), pkg);
  ui::Setup(item, ui::VarOptItem_Blank(), style, pkg, ui::VarOptItem_Valid,
            [](const ui::VarOptItem&) {});
  item.Window.Display();
  ASSERT_TRUE(vt::runLoopUntil([&] { return item.Window.Visible(); }));
  vt::runLoopFor(300);
  expectWholeDimension(screenshot("var_item_window_dimension.png"), item.Window.Widgets->Dimension);
  item.Window.Hide();
}

TEST_F(SmallScreenPainting, TheDeepestLinePaintsNothingOnTheLineBelow) {
  std::string deep;
  for (int i = 0; i < ui::kMaxExprDepth; ++i) deep += "(- ";
  deep += "x" + std::string(ui::kMaxExprDepth, ')');
  const auto sheet = worksheet(deep + " (+ b 2)");
  // The view scrolled to where the deep line ends and the next begins.
  const ui::NodeP merged = sheet->rootNode.Val();
  ASSERT_EQ(merged->children.size(), 2u);
  const ui::Node& first = *merged->children[0];
  const ui::Node& second = *merged->children[1];
  const double end = merged->top + first.top + first.height;
  sheet->scroll.Set(ui::Scroll{0, end - 120});
  sheet->widget.Update();
  const vt::Image screen = screenshot("deepest_line_and_the_next.png");

  const qt::Point at = sheet->widget.MapToGlobal(0, 0);
  const qt::Point offset = ui::nodeOffset(sheet->scroll.Val(), sheet->pad.Val());
  const double top = at.y + offset.y + merged->top;
  const int boundary = static_cast<int>(top + first.top + first.height);
  ASSERT_GT(boundary, at.y + 60);
  ASSERT_LT(boundary, at.y + 300);
  // Below the deep line and the marks around it, ink only inside the next
  // line's own area.
  const double margin = 6 * style.Val().FontPalette.LineWidth + 2;
  const double left = at.x + offset.x + merged->left + second.left;
  const double secondTop = top + second.top;
  int strays = 0, own = 0;
  for (int y = static_cast<int>(boundary + margin); y < at.y + 390; ++y) {
    for (int x = static_cast<int>(at.x); x < at.x + 630; ++x) {
      if (!paintedDark(screen.at(x, y))) continue;
      const bool inside = x >= left - margin && x <= left + second.width + margin &&
                          y >= secondTop - margin && y <= secondTop + second.height + margin;
      ++(inside ? own : strays);
    }
  }
  EXPECT_EQ(strays, 0) << "strokes of the deep line below it";
  EXPECT_GT(own, 20) << "the next line is painted";
  int above = 0;
  for (int x = static_cast<int>(at.x); x < at.x + 630; ++x) above += paintedDark(screen.at(x, boundary - 20));
  EXPECT_GT(above, 3) << "the deep line's strokes are painted above its end";
}

TEST_F(SmallScreenPainting, AWorksheetStaysPaintedUnderAnOpenMenu) {
  const auto sheet = worksheet("(+ a 1) (+ b 2) (+ c 3) (* a b c d e f g h i j k l m n o p)");
  const vt::Image before = screenshot("worksheet_before_menu.png");
  const qt::Menu menu = qt::CreateMenu("", pkg);
  for (const char* title : {"新規...", "開く...", "保存", "名前を付けて保存...", "終了"})
    menu.AddAction(qt::CreateAction("", title, "", 0, pkg));
  menu.Popup(sheet->widget, 10, 10);
  ASSERT_TRUE(vt::runLoopUntil([&] { return menu.Visible(); }));
  const vt::Image open = screenshot("worksheet_under_menu.png");
  const vt::ScreenRect m = vt::globalGeometry(menu.ptr);
  const vt::ScreenRect view = vt::globalGeometry(sheet->widget.ptr);
  int changed = 0, ink = 0;
  for (int y = view.y; y < view.y + view.height; ++y) {
    for (int x = view.x; x < view.x + view.width; ++x) {
      if (x >= m.x - 2 && x < m.x + m.width + 2 && y >= m.y - 2 && y < m.y + m.height + 2) continue;
      // The caret and the mark under it may go with the focus.
      const bool same = before.at(x, y) == open.at(x, y);
      changed += !same && paintedDark(before.at(x, y)) != paintedDark(open.at(x, y));
      ink += paintedDark(open.at(x, y));
    }
  }
  EXPECT_GT(ink, 200) << "the lines beside the menu are painted";
  EXPECT_LT(changed, 40) << "the worksheet beside the menu is as before";
  menu.Hide();
}

}  // namespace
