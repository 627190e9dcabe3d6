// The approximation window under a real window manager (openbox on the
// virtual X display): the title bar's close button of a changed window,
// clicked by xdotool, opens the question instead of closing the window; No
// keeps it. The screen grab with the question open is kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/multi_state.h"
#include "ui/document/data_approx.h"
#include "ui/expr/expr.h"
#include "ui/helpers/screen_style.h"
#include "ui/toolwindow/win_approx.h"
#include "qt/glyph_run.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/helpers/window_manager.h"

namespace {

namespace vt = varnel_testing;

bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

TEST(ApproxCloseScreen, TheTitleBarCloseButtonOfAChangedWindowAsks) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed";
  const uitest::WindowManager wm;
  if (!wm.running()) GTEST_SKIP() << "no window manager (openbox)";
  auto [pkg, dispose] = qt::CreatePkg();
  const qt::State<ui::Style> style = qt::UseState<ui::Style>(uitest::TestStyle(pkg), {}, pkg);
  const qt::CreatedPkg doc = qt::CreateSubpkg(pkg);
  const auto list = qt::UseMultiState<ui::Approx>(doc.pkg);
  const auto requests = qt::UseMultiState<ui::RequestP>(doc.pkg);
  const auto response = qt::UseState<ui::ResponseP>(nullptr, {}, doc.pkg);

  const auto parts =
      ui::addApproxWindow(ui::BlankApprox(), true, list, requests, response, style, doc.pkg);
  const qt::Widget window(qt::Object{vt::visibleWindowTitled("近似")});
  ASSERT_NE(window.ptr, nullptr);
  window.Move(100, 100);
  vt::runLoopFor(500);
  // The input as an edit changes it.
  parts->input->states.root.Set(ui::Expr0(ui::ExprType::Symbol, "x"));

  // The close button stands at the right end of the title bar, above the
  // client area's top-right corner.
  const vt::ScreenRect client = vt::globalGeometry(window.ptr);
  const int x = client.x + client.width - 10, y = client.y - 10;
  ASSERT_TRUE(run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
  void* box = vt::waitForModalWidget(3000);
  ASSERT_NE(box, nullptr) << "no question";
  vt::runLoopFor(400);
  vt::grabScreen().save(SCREENSHOT_DIR "/approx_close_question.png");
  EXPECT_EQ(qt::Object{box}.getPropString("text"), "ウィンドウを削除しますか？");
  EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_No));
  vt::runLoopFor(200);
  EXPECT_TRUE(window.Visible());
  EXPECT_EQ(list.Val().size(), 1u);

  // Yes removes the window and its entry.
  ASSERT_TRUE(run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
  box = vt::waitForModalWidget(3000);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Yes));
  vt::runLoopFor(200);
  EXPECT_TRUE(list.Val().empty());
  EXPECT_TRUE(requests.Val().empty());
  vt::flushDeferredDeletions();
  EXPECT_EQ(vt::visibleWindowTitled("近似"), nullptr);
  dispose();
  vt::flushDeferredDeletions();
}

}  // namespace
