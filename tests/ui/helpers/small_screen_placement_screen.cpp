// Windows and popups on a small screen (1024 × 600, run on a display of that
// size with openbox, see tests/ui/CMakeLists.txt): each opens inside the
// screen, a popup beside its anchor at every edge: above it at the bottom
// edge, below it at the top edge, to the left at the right edge. The item
// dialog of a graph window follows the window; Escape in its function field
// ends the editing, a second one closes the dialog. Modal dialogs open
// centred on the window that asks. The approximation window shows tan x as
// x. The screen grabs are the pictures of where each opened.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/main_window.h"
#include "qt/multi_state.h"
#include "qt/placement.h"
#include "qt/round.h"
#include "rx/spawn.h"
#include "rx/subject.h"
#include "ui/document/data.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_approx.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_var.h"
#include "ui/editor/editor.h"
#include "ui/editor/ime.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/expr/expr_text.h"
#include "ui/fields/varopt_fields.h"
#include "ui/helpers/graph_screen_window.h"
#include "ui/helpers/screen_style.h"
#include "ui/helpers/window_manager.h"
#include "ui/options/varopt_validity.h"
#include "ui/options/win_varopt_item_window.h"
#include "ui/toolwindow/win_approx.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting3.h"
#include "ui/win_graph/win_graph.h"
#include "ui/windows/quantity_edit_window.h"
#include "ui/windows/win_matrix_size.h"

namespace {

namespace vt = varnel_testing;

bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// The title bar and borders openbox draws around a client area, at most.
constexpr int kTitleBar = 40;
constexpr int kBorder = 10;

class SmallScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null && command -v import >/dev/null"), 0)
        << "xdotool and ImageMagick's import are needed";
    if (!wm.running()) GTEST_SKIP() << "no window manager (openbox)";
    style = qt::UseState<ui::Style>(uitest::TestStyle(pkg), {}, pkg);
    area = qt::AvailableArea({10, 10});
    ASSERT_EQ(area.width, 1024) << "run on a display of 1024 × 600";
    ASSERT_EQ(area.height, 600);
  }
  void TearDown() override {
    created.dispose();
    vt::flushDeferredDeletions();
  }

  // The widget's rectangle on the screen lies inside the area; for a framed
  // window (its client area) with room for the frame around it.
  void expectInside(void* widget, bool framed, const char* what) const {
    const vt::ScreenRect r = vt::globalGeometry(widget);
    const int top = framed ? kTitleBar / 2 : 0, side = framed ? 1 : 0;
    EXPECT_GE(r.x - side, area.x) << what;
    EXPECT_GE(r.y - top, area.y) << what;
    EXPECT_LE(r.x + r.width + side, area.x + area.width) << what;
    EXPECT_LE(r.y + r.height + side, area.y + area.height) << what;
  }
  // The dialog opened over its window: centred on it when there is room
  // (both frames alike, their client areas share the centre), else over a
  // part of it; and inside the screen.
  void expectOver(void* dialog, void* window, bool centred, const char* what) const {
    const vt::ScreenRect d = vt::globalGeometry(dialog), w = vt::globalGeometry(window);
    if (centred) {
      EXPECT_NEAR(d.x + d.width / 2, w.x + w.width / 2, 2) << what << ": centred across";
      EXPECT_NEAR(d.y + d.height / 2, w.y + w.height / 2, 2) << what << ": and down";
    } else {
      EXPECT_TRUE(d.x + d.width > w.x && d.x < w.x + w.width && d.y + d.height > w.y &&
                  d.y < w.y + w.height)
          << what << ": over its window";
    }
    expectInside(dialog, true, what);
  }
  static void screenshot(const char* name) {
    vt::runLoopFor(300);  // until the server shows what was painted
    EXPECT_TRUE(run(std::string("import -window root ") + SCREENSHOT_DIR + "/" + name));
  }
  // A plain window of that client size at the screen point, shown.
  qt::Widget showWindow(int x, int y, int width, int height) const {
    const qt::Widget window(qt::Object{QtCreateWindow(nullptr, nullptr, width, height, nullptr)});
    qt::pushObjectDeletion(window.ptr, pkg);
    window.Move(x, y);
    window.Show();
    EXPECT_TRUE(vt::runLoopUntil([&] { return window.Visible(); }));
    vt::runLoopFor(300);
    return window;
  }

  const uitest::WindowManager wm;
  qt::CreatedPkg created = qt::CreatePkg();
  const qt::Pkg& pkg = created.pkg;
  qt::State<ui::Style> style;
  qt::Rect area;
};

TEST_F(SmallScreen, WindowsOpenInsideTheScreen) {
  const qt::CreatedPkg doc = qt::CreateSubpkg(pkg);
  const auto list = qt::UseMultiState<ui::Approx>(doc.pkg);
  const auto requests = qt::UseMultiState<ui::RequestP>(doc.pkg);
  const auto response = qt::UseState<ui::ResponseP>(nullptr, {}, doc.pkg);
  ui::addApproxWindow(ui::BlankApprox(), true, list, requests, response, style, doc.pkg);
  const qt::Widget approx(qt::Object{vt::visibleWindowTitled("近似")});
  ASSERT_NE(approx.ptr, nullptr);
  vt::runLoopFor(500);
  expectInside(approx.ptr, true, "the approximation window as the window manager placed it");

  // Opened again where it would reach past the bottom-right corner.
  approx.Hide();
  vt::runLoopFor(200);
  approx.Move(area.width - 200, area.height - 150);
  approx.Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return approx.Visible(); }));
  vt::runLoopFor(600);
  expectInside(approx.ptr, true, "the approximation window opened at the corner");
  screenshot("small_screen_approx_window.png");
  approx.Hide();

  // The variable item window, with its dimension field, asked to open near
  // the bottom-right corner.
  const ui::VarOptItemWindow item = ui::CreateVarOptItemWindow(ui::TypesetVarOptFields(), pkg);
  ui::Setup(item, ui::VarOptItem_Blank(), style, pkg, ui::VarOptItem_Valid,
            [](const ui::VarOptItem&) {});
  item.Window.Move(area.width - 300, area.height - 200);
  item.Window.Display();
  ASSERT_TRUE(vt::runLoopUntil([&] { return item.Window.Visible(); }));
  vt::runLoopFor(600);
  expectInside(item.Window.ptr, true, "the variable item window");
  expectInside(item.Window.Widgets->Dimension.ptr, false, "its dimension field");
  screenshot("small_screen_var_item_window.png");
  item.Window.Hide();
}

TEST_F(SmallScreen, TheInputPopupOpensAboveAFieldAtTheBottomEdge) {
  const qt::Widget window = showWindow(100, area.height - 120, 400, 90);
  const qt::Widget field(qt::Object{vt::makeWidget("QWidget", window.ptr)});
  field.Move(20, 40);
  field.Resize(200, 40);
  field.Show();
  vt::runLoopFor(200);
  const ui::IMEP ime =
      ui::CreateIME(0, nullptr, ui::BelowWidgetP(field), nullptr, style, field, pkg);
  ASSERT_TRUE(ime->Write('X', {}, 'x'));
  ime->Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return ime->Visible(); }));
  vt::runLoopFor(300);
  const vt::ScreenRect f = vt::globalGeometry(field.ptr);
  const vt::ScreenRect popup = vt::globalGeometry(ime->window.ptr);
  EXPECT_EQ(popup.x, f.x) << "left edges aligned";
  EXPECT_EQ(popup.y + popup.height, f.y) << "just above the field";
  expectInside(ime->window.ptr, false, "the input popup");

  // Typing more makes it larger: it grows upwards, away from the field.
  for (const char* key : {"plus", "y", "slash", "z"}) {
    ASSERT_TRUE(run(std::string("xdotool key ") + key));
  }
  vt::runLoopFor(400);
  EXPECT_EQ(ime->buffer.Val(), "x+y/z");
  const vt::ScreenRect grown = vt::globalGeometry(ime->window.ptr);
  EXPECT_EQ(grown.y + grown.height, f.y) << "still just above the field";
  expectInside(ime->window.ptr, false, "the grown input popup");
  screenshot("small_screen_input_popup.png");
  ime->window.Hide();
}

TEST_F(SmallScreen, TheNumberPopupOpensBelowAQuantityAtTheTopEdge) {
  const qt::Window<qt::MainWindowWidgets> editor =
      qt::CreateMainWindow(0, "", "editor", 700, 400, {}, pkg);
  editor.Move(40, 0);
  editor.Display();
  ASSERT_TRUE(vt::runLoopUntil([&] { return editor.Visible(); }));
  vt::runLoopFor(300);
  const ui::QtyEditWindow popup =
      ui::CreateQtyEditWindow(pkg, [](const ui::ExprP&, const ui::ExprP&) {});
  const ui::ExprP quantity = ui::Expr0(ui::ExprType::Quantity, "$1500.0$m,1,1");
  const ui::NodeP node = ui::ExprToNode2(quantity, nullptr);
  ui::Layout(*node, style.Val().FontPalette);
  node->exprInfo.expr = quantity;
  const qt::CreatedPkg opening = qt::CreateSubpkg(pkg);
  // The node at the top of the content, no room above it on the screen.
  ASSERT_TRUE(popup.Popup(ui::NodeGeometry{node, 30, 5}, ui::Scroll{}, ui::Pad{}, style,
                          editor.Widgets->CentralWidget, opening.pkg, opening.dispose));
  ASSERT_TRUE(vt::runLoopUntil([&] { return popup.window.Visible(); }));
  vt::runLoopFor(300);
  const qt::Point nodeTop = editor.Widgets->CentralWidget.MapToGlobal(30, 5);
  ASSERT_LT(nodeTop.y - 10 - vt::globalGeometry(popup.window.ptr).height, area.y)
      << "no room above";
  const vt::ScreenRect r = vt::globalGeometry(popup.window.ptr);
  EXPECT_EQ(r.x, qt::Round(nodeTop.x)) << "left edges aligned";
  EXPECT_EQ(r.y, qt::Round(nodeTop.y + node->height) + 10) << "10 pixels below the node";
  expectInside(popup.window.ptr, false, "the number popup");
  screenshot("small_screen_number_popup.png");
  popup.window.Hide();
}

TEST_F(SmallScreen, TheGraphItemDialogStaysOnTheScreenFollowsItsWindowAndClosesWithEscape) {
  const uitest::GraphScreenWindow env(pkg);
  const ui::graphWindowP w =
      env.open(uitest::GraphScreenWindow::graphOf({"(* x x)", "(sin : x)", "(/ 1 x)"}));
  ASSERT_TRUE(vt::runLoopUntil([&] { return w->window.Visible(); }));
  // Its list, on the right of the window, at the screen's right edge.
  const vt::ScreenRect client = vt::globalGeometry(w->window.ptr);
  w->window.Move(area.width - client.width - kBorder, 60);
  vt::runLoopFor(600);
  const qt::Widget list = w->window.Widgets->List;
  const vt::ScreenRect at = vt::globalGeometry(list.ptr);
  const int clickY = 80;  // inside the second row
  ASSERT_TRUE(vt::focusWidget(list.ptr));
  ASSERT_TRUE(run("xdotool mousemove " + std::to_string(at.x + 40) + " " +
                  std::to_string(at.y + clickY) + " click 1"));
  vt::runLoopFor(300);
  w->actions.edit.Trigger();
  ASSERT_TRUE(vt::runLoopUntil([] { return vt::visibleWindowTitled("グラフの項目") != nullptr; }));
  vt::runLoopFor(500);
  void* dialog = vt::visibleWindowTitled("グラフの項目");
  ASSERT_NE(dialog, nullptr);
  const vt::ScreenRect d = vt::globalGeometry(dialog);
  ASSERT_GT(at.x + d.width, area.width) << "aligned with the list it would leave the screen";
  EXPECT_EQ(d.x + d.width, at.x + at.width) << "to the left: right edges aligned";
  EXPECT_GT(d.y, at.y + clickY) << "below the clicked row";
  EXPECT_LT(d.y, at.y + clickY + 70) << "just below it";
  expectInside(dialog, false, "the graph item dialog");
  screenshot("small_screen_graph_item_dialog.png");

  // The window moves: the dialog moves with it.
  const vt::ScreenRect before = vt::globalGeometry(w->window.ptr);
  // Not so far that the dialog would fit aligned with the list again.
  w->window.Move(before.x - kBorder - 30, before.y - kTitleBar / 2 + 5);
  ASSERT_TRUE(vt::runLoopUntil(
      [&] { return vt::globalGeometry(w->window.ptr).x != before.x; }, 3000));
  vt::runLoopFor(500);
  const vt::ScreenRect moved = vt::globalGeometry(list.ptr);
  const vt::ScreenRect followed = vt::globalGeometry(dialog);
  EXPECT_EQ(followed.x - moved.x, d.x - at.x) << "beside the row as before";
  EXPECT_EQ(followed.y - moved.y, d.y - at.y);

  // The function editor has the keyboard: Escape ends its editing and
  // leaves the dialog open; a second Escape closes the dialog.
  const std::optional<qt::Object> function = qt::Object{dialog}.findChild("function");
  ASSERT_TRUE(function);
  ASSERT_TRUE(vt::focusWidget(function->ptr));
  vt::runLoopFor(200);
  ASSERT_EQ(vt::focusedWidget(), function->ptr);
  ASSERT_TRUE(run("xdotool key Escape"));
  EXPECT_TRUE(vt::runLoopUntil([&] { return vt::focusedWidget() != function->ptr; }, 3000))
      << "the first Escape ends the editing";
  vt::runLoopFor(300);
  EXPECT_EQ(vt::visibleWindowTitled("グラフの項目"), dialog) << "and leaves the dialog open";
  ASSERT_TRUE(run("xdotool key Escape"));
  EXPECT_TRUE(vt::runLoopUntil([] { return vt::visibleWindowTitled("グラフの項目") == nullptr; },
                               3000))
      << "the second Escape closes it";
  w->close();
}

// The modal options dialog opens centred on its graph window, as a dialog
// with a parent does, and never past the screen's edge, wherever the
// window is.
TEST_F(SmallScreen, TheGraphOptionsDialogOpensCentredOnItsWindow) {
  const uitest::GraphScreenWindow env(pkg);
  const ui::graphWindowP w = env.open(uitest::GraphScreenWindow::graphOf({"(sin : x)"}));
  ASSERT_TRUE(vt::runLoopUntil([&] { return w->window.Visible(); }));
  w->window.Resize(560, 360);
  vt::runLoopFor(500);
  const vt::ScreenRect size = vt::globalGeometry(w->window.ptr);
  const int screenWidth = qt::Round(area.width), screenHeight = qt::Round(area.height);
  const struct {
    const char* where;
    int x, y;           // the graph window's frame, on the screen
    bool centred;       // room for the dialog on the window's centre
    const char* image;  // the screen grab, if kept
  } rows[] = {
      {"near the top-left corner", 20, 10, true, "small_screen_graph_options.png"},
      {"at the bottom right", screenWidth - size.width - 30, screenHeight - size.height - 50, true,
       nullptr},
      {"half past the right edge", screenWidth - size.width / 2, 150, false,
       "small_screen_graph_options_edge.png"},
      {"half past the bottom edge", 100, screenHeight - size.height / 2, false, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.where);
    w->window.Move(r.x, r.y);
    vt::runLoopFor(500);
    w->actions.config.Trigger();
    ASSERT_TRUE(vt::runLoopUntil(
        [] { return vt::visibleWindowTitled("グラフのオプション") != nullptr; }, 3000));
    vt::runLoopFor(500);
    void* dialog = vt::visibleWindowTitled("グラフのオプション");
    expectOver(dialog, w->window.ptr, r.centred, "the options dialog");
    if (r.image) screenshot(r.image);
    const std::optional<qt::Object> close = qt::Object{dialog}.findChild("close");
    ASSERT_TRUE(close);
    vt::clickButton(close->ptr);
    ASSERT_TRUE(vt::runLoopUntil(
        [] { return vt::visibleWindowTitled("グラフのオプション") == nullptr; }, 3000));
  }
  w->close();
}

// The matrix-size question of an editor in a tool window opens over that
// window, wherever it is.
TEST_F(SmallScreen, TheMatrixSizeQuestionOpensOverTheWindowThatAsks) {
  ui::SetMatrixSizeWindow(ui::ShowMatrixSizeWindow);
  const qt::CreatedPkg doc = qt::CreateSubpkg(pkg);
  const auto list = qt::UseMultiState<ui::Approx>(doc.pkg);
  const auto requests = qt::UseMultiState<ui::RequestP>(doc.pkg);
  const auto response = qt::UseState<ui::ResponseP>(nullptr, {}, doc.pkg);
  const auto w =
      ui::addApproxWindow(ui::BlankApprox(), true, list, requests, response, style, doc.pkg);
  ASSERT_TRUE(vt::runLoopUntil([&] { return w->window.Visible(); }));
  const vt::ScreenRect size = vt::globalGeometry(w->window.ptr);
  w->window.Move(area.width - size.width - 30, area.height - size.height - 50);
  vt::runLoopFor(500);
  ASSERT_TRUE(vt::focusWidget(w->window.Widgets->Input.ptr));
  vt::runLoopFor(200);
  ASSERT_TRUE(run("xdotool key alt+m"));
  ASSERT_TRUE(
      vt::runLoopUntil([] { return vt::visibleWindowTitled("行列のサイズ") != nullptr; }, 3000));
  vt::runLoopFor(500);
  void* question = vt::visibleWindowTitled("行列のサイズ");
  expectOver(question, w->window.ptr, true, "the matrix-size question");
  screenshot("small_screen_matrix_size.png");
  vt::sendClose(question);
  EXPECT_TRUE(
      vt::runLoopUntil([] { return vt::visibleWindowTitled("行列のサイズ") == nullptr; }, 3000));
  ui::SetMatrixSizeWindow(nullptr);
  w->window.Hide();
}

// The series of tan x at 1次近似 is shown as x: the coefficient 1 that the
// engine answers gives no factor, as in the picture kept.
TEST_F(SmallScreen, TheApproximationWindowShowsACoefficientOneAsNoFactor) {
  qt::CreatedPkg doc = qt::CreateSubpkg(pkg);
  const auto list = qt::UseMultiState<ui::Approx>(doc.pkg);
  const auto requests = qt::UseMultiState<ui::RequestP>(doc.pkg);
  // The document's evaluation service with a new document's options.
  const ui::Data d = ui::BlankData();
  const rx::Subject<rx::EmptyValue> never = rx::CreateSubject<rx::EmptyValue>(0);
  const qt::State<ui::ResponseP> response = ui::Eval(
      requests, doc.pkg,
      qt::UseState<ui::CompilerConfigP>(std::make_shared<const ui::CompilerConfig>(
                                            ui::LoadCompilerConfig(d.Mode, d.ImagUnit, d.Constants)),
                                        {}, doc.pkg),
      qt::UseState<ui::SymbolConfigP>(std::make_shared<const ng::SymbolConfig>(ui::Load(d.VarOpt)),
                                      {}, doc.pkg),
      qt::UseState<ui::OptionsP>(std::make_shared<const ng::Options>(ui::Load(d.AdvOpt)), {},
                                 doc.pkg),
      std::make_shared<std::atomic<std::int32_t>>(-1), never.Observe(), never.Observe());
  ui::Approx stored = ui::BlankApprox();
  stored.Variable = ui::ParseExpr("x").value;
  stored.Input = ui::ParseExpr("(tan : x)").value;
  stored.Order = 1;
  const auto w = ui::addApproxWindow(stored, false, list, requests, response, style, doc.pkg);
  ASSERT_TRUE(vt::runLoopUntil(
      [&] {
        const ui::ElementResponseP r = w->answer.Val();
        return r && r->Status == ui::ResponseStatus::Result && *w->outputEditor;
      },
      20000));
  EXPECT_EQ(ui::exprS((*w->outputEditor)->states.root.Val()), "x");
  w->window.Move(40, 20);
  vt::runLoopFor(500);
  screenshot("small_screen_approx_tan.png");
  w->window.Hide();
  doc.dispose();
  rx::JoinTasks();
  vt::processPendingEvents();
}

}  // namespace
