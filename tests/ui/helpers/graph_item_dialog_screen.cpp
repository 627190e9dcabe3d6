// The graph window's item dialog on a real X display (run under xvfb-run):
// a real click selects the second row, the edit action opens the dialog, and the
// dialog's top-left corner sits at the list's left edge just below that
// row. The screen is kept in the screenshot folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "ui/win_graph/win_graph.h"
#include "ui/helpers/graph_screen_window.h"

namespace {

namespace vt = varnel_testing;

TEST(GraphItemDialogScreen, TheDialogOpensJustBelowItsRow) {
  ASSERT_EQ(std::system("command -v import >/dev/null && command -v xdotool >/dev/null"), 0)
      << "ImageMagick's import and xdotool are needed";
  auto [pkg, dispose] = qt::CreatePkg();
  const uitest::GraphScreenWindow env(pkg);
  const ui::graphWindowP w =
      env.open(uitest::GraphScreenWindow::graphOf({"(* x x)", "(sin : x)", "(/ 1 x)"}));
  vt::runLoopFor(500);

  const qt::Widget list = w->window.Widgets->List;
  const vt::ScreenRect at = vt::globalGeometry(list.ptr);
  // The rows are about 55 pixels high: 80 is inside the second one.
  const int clickY = 80;
  const std::string click = "xdotool mousemove " + std::to_string(at.x + 40) + " " +
                            std::to_string(at.y + clickY) + " click 1";
  ASSERT_TRUE(vt::focusWidget(list.ptr));
  ASSERT_EQ(std::system(click.c_str()), 0) << click;
  vt::runLoopFor(300);
  w->actions.edit.Trigger();
  ASSERT_TRUE(vt::runLoopUntil([] { return vt::visibleWindowTitled("グラフの項目") != nullptr; }));
  vt::runLoopFor(500);
  void* dialog = vt::visibleWindowTitled("グラフの項目");
  ASSERT_NE(dialog, nullptr);
  const vt::ScreenRect d = vt::globalGeometry(dialog);
  EXPECT_EQ(d.x, at.x);
  EXPECT_GT(d.y, at.y + clickY) << "below the clicked row";
  EXPECT_LT(d.y, at.y + clickY + 70) << "just below it, not below the next one";

  const std::string file = std::string(SCREENSHOT_DIR) + "/graph_item_dialog.png";
  EXPECT_EQ(std::system(("import -window root " + file).c_str()), 0);
  w->close();
  dispose();
}

}  // namespace
