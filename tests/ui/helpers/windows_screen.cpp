// The main window, the result window and the popups opened on a node, on an
// X display (run under xvfb-run), with keys and clicks as xdotool gives
// them: application-wide and window shortcuts, the keyboard menu, the result
// window's modality and size, and where the quantity popup and the unit
// conversion menus open. Screen grabs are kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/menus.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/main_window.h"
#include "qt/round.h"
#include "qt/text_services.h"
#include "ui/expr/expr_text.h"
#include "ui/helpers/screen_style.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting3.h"
#include "ui/unitconv/unitconv_menu.h"
#include "ui/windows/mainwindow.h"
#include "ui/windows/quantity_edit_window.h"
#include "ui/windows/resultwindow.h"

namespace {

namespace vt = varnel_testing;

// Tests create program windows inside a package, send real key presses and clicks through shell
// commands, run the event loop until the effect shows, and then compare counters, geometry or
// screen pixels. Input reaches whichever window has the focus or lies under the pointer, so a
// window must be shown, and active where keys are meant for it, before anything is sent. The
// result and quantity popups each open with a subpackage of their own and its dispose call, and a
// closed popup is recognised by that package being disposed. The fixture owns the outer package,
// which is released after each test.
bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// Moves and clicks in a single xdotool call, in whole screen pixels, so fractions are rounded
// first. True only means the command ran; whether a window took the click has to be checked by its
// effect.
bool clickAt(const qt::Point& p) {
  return run("xdotool mousemove " + std::to_string(qt::Round(p.x)) + " " +
             std::to_string(qt::Round(p.y)) + " click 1");
}

class WindowsScreen : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without xdotool. The
  // style is set here and not at its declaration because it is built in the fixture's package.
  void SetUp() override {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed";
    style = qt::UseState<ui::Style>(uitest::TestStyle(pkg), {}, pkg);
  }
  void TearDown() override {
    // Dispose comes first, then the flush, so that deletions deferred by the disposal are carried
    // out before the next test builds its windows.
    created.dispose();
    vt::flushDeferredDeletions();
  }
  // Shows the window at a place of the screen and waits until it is there.
  static void showAt(const qt::WindowBase& w, double x, double y) {
    // The position is set before the window is displayed. The fixed 300 ms after it becomes
    // visible leave time for remaining events to be handled before geometry is read or input is
    // sent.
    w.Move(x, y);
    w.Display();
    ASSERT_TRUE(vt::runLoopUntil([&] { return w.Visible(); }));
    vt::runLoopFor(300);
  }
  static void activate(const qt::WindowBase& w) {
    w.Activate();
    // ASSERT_TRUE leaves only this helper, not the calling test, and needs a function that returns
    // void, as these helpers do.
    ASSERT_TRUE(vt::runLoopUntil([&] { return w.IsActive(); }, 3000));
  }
  static void keys(const char* sequence) {
    // The sequence is pasted into a shell command, so spaces separate keys: "k m Return" presses
    // three keys in turn. The wait afterwards lets the loop handle them before the caller checks
    // anything.
    ASSERT_TRUE(run(std::string("xdotool key ") + sequence));
    vt::runLoopFor(300);
  }

  // Must stay declared before pkg, which is a reference into it and is bound during construction
  // in declaration order.
  qt::CreatedPkg created = qt::CreatePkg();
  const qt::Pkg& pkg = created.pkg;
  qt::State<ui::Style> style;
};

TEST_F(WindowsScreen, ShortcutsActWhereTheyBelong) {
  const ui::MainWindow main = ui::CreateMainWindow(ui::EmptyWorksheetMenus(), pkg);
  // The counters are never reset, so each expectation includes the earlier triggers: New reaches 1
  // through Ctrl+Shift+N in the other window and 2 through Ctrl+N in the main one.
  int saves = 0, news = 0;
  main.Actions.Save.OnTrigger(pkg, [&] { ++saves; });
  main.Actions.New.OnTrigger(pkg, [&] { ++news; });
  showAt(main.Window, 40, 40);
  const qt::Window<qt::MainWindowWidgets> other =
      qt::CreateMainWindow(0, "", "other", 300, 200, {}, pkg);
  showAt(other, 700, 300);

  // In another window of the program: Ctrl+S saves, Ctrl+N does nothing.
  activate(other);
  keys("ctrl+s");
  EXPECT_EQ(saves, 1) << "Ctrl+S is application-wide";
  keys("ctrl+n");
  EXPECT_EQ(news, 0) << "Ctrl+N is the main window's only";
  keys("ctrl+shift+n");
  EXPECT_EQ(news, 1);

  // In the main window Ctrl+N works, and Ctrl+Menu opens the keyboard menu
  // at the window's top-left corner.
  activate(main.Window);
  keys("ctrl+n");
  EXPECT_EQ(news, 2);
  keys("ctrl+Menu");
  ASSERT_TRUE(vt::runLoopUntil([&] { return main.AllMenus.Visible(); }, 3000));
  vt::runLoopFor(300);
  vt::grabScreen().save(SCREENSHOT_DIR "/main_window_keyboard_menu.png");
  const vt::ScreenRect menu = vt::globalGeometry(main.AllMenus.ptr);
  // The main window's own origin, inside any frame a window manager adds, is mapped to the screen
  // and compared with the menu's corner.
  EXPECT_EQ((qt::Point{double(menu.x), double(menu.y)}), main.Window.MapToGlobal(0, 0));
  keys("Escape");
  EXPECT_FALSE(main.AllMenus.Visible());
}

TEST_F(WindowsScreen, ResultWindowIsSizedByItsResultAndBlocksTheMainWindow) {
  const ui::MainWindow main = ui::CreateMainWindow(ui::EmptyWorksheetMenus(), pkg);
  int news = 0;
  main.Actions.New.OnTrigger(pkg, [&] { ++news; });
  showAt(main.Window, 40, 40);
  const ui::ResultWindow result = ui::CreateResultWindow(pkg);

  // The expected sizes differ in width only: a single letter gives 500 by 300, a sum of 40 terms
  // 1000 by 300.
  const struct {
    const char* text;
    int width, height;
  } rows[] = {
      {"x", 500, 300},
      {"(+ a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n)", 1000,
       300},
  };
  for (const auto& row : rows) {
    const ui::ExprP e = ui::ParseExpr(row.text).value;
    const ui::NodeP node = ui::ExprToNode2(e, nullptr);
    // Layout has to run before Popup, because the node's width and height passed there are its
    // results.
    ui::Layout(*node, style.Val().FontPalette);
    // The one result window is reused for both rows, but each opening gets a fresh subpackage,
    // since closing the window disposes the one it was given.
    const qt::CreatedPkg popup = qt::CreateSubpkg(pkg);
    result.Popup(e, node->width, node->height, style, popup.pkg, popup.dispose);
    ASSERT_TRUE(vt::runLoopUntil([&] { return result.Window.Visible(); }));
    vt::runLoopFor(400);
    EXPECT_EQ(result.Window.Size(), (qt::Extent{double(row.width), double(row.height)}))
        << row.text;

    // The main window takes no input meanwhile: neither a click nor its keys.
    ASSERT_TRUE(clickAt(main.Window.MapToGlobal(400, 300)));
    vt::runLoopFor(300);
    EXPECT_FALSE(main.Window.IsActive()) << row.text;
    keys("ctrl+n");
    // Checked in both passes against the same counter, so a single New that slipped through would
    // also fail the later row.
    EXPECT_EQ(news, 0) << row.text;
    // Both passes write the same file name, so the picture that remains is the one of the long
    // sum.
    vt::grabScreen().save(SCREENSHOT_DIR "/result_window.png");

    // The window must be closed before the next pass opens it again; otherwise the wait for
    // visibility would succeed at once on the old popup.
    keys("Escape");
    EXPECT_TRUE(vt::runLoopUntil([&] { return !result.Window.Visible(); }, 3000));
    EXPECT_TRUE(popup.pkg.isDisposed());
  }
}

// The part of the screen the widget covers, as the display shows it now.
vt::Image onScreen(const qt::Widget& w) {
  vt::runLoopFor(300);  // until the server shows what was painted
  const vt::Image screen = vt::grabScreen();
  const vt::ScreenRect r = vt::globalGeometry(w.ptr);
  // A non-fatal check, because ASSERT macros cannot be used in a function that returns a value.
  // The copy below therefore has to cope with a widget that sticks out.
  EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width &&
              r.y + r.height <= screen.height)
      << "the widget lies on the screen: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  vt::Image part{r.width, r.height, {}};
  // Rows are the outer loop, so pixels are appended in the row-major order in which the screen is
  // indexed: on a screen 1280 wide, (5, 2) is element 2 * 1280 + 5 = 2565.
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const int sx = r.x + x, sy = r.y + y;
      // Pixels off the screen become 0 instead of being read out of range. A widget at x = -3 gets
      // three such columns on its left.
      const bool in = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height;
      part.argb.push_back(in ? screen.argb[static_cast<std::size_t>(sy * screen.width + sx)] : 0);
    }
  return part;
}

// Clicks the middle of a tool bar's button.
bool clickToolButton(const qt::ToolBar& bar, int index) {
  void* button = vt::toolBarItem(bar.ptr, index);
  // A missing button yields false without a click, which the callers' assertions report.
  if (!button) return false;
  const vt::ScreenRect r = vt::globalGeometry(button);
  return clickAt({r.x + r.width / 2.0, r.y + r.height / 2.0});
}

TEST_F(WindowsScreen, ResultWindowSelectsAndCopiesItsResultFromTheToolBar) {
  const ui::ResultWindow result = ui::CreateResultWindow(pkg);
  const char* text = "(/ (+ a 1) (# b : 2))";
  const ui::ExprP e = ui::ParseExpr(text).value;
  const ui::NodeP node = ui::ExprToNode2(e, nullptr);
  ui::Layout(*node, style.Val().FontPalette);
  result.Window.Move(200, 150);
  const qt::CreatedPkg popup = qt::CreateSubpkg(pkg);
  result.Popup(e, node->width, node->height, style, popup.pkg, popup.dispose);
  // Waits for activation as well as visibility, since the Escape at the end goes to the active
  // window.
  ASSERT_TRUE(vt::runLoopUntil([&] { return result.Window.Visible() && result.Window.IsActive(); }));
  vt::runLoopFor(300);
  const qt::Widget view = result.Window.Widgets->CentralWidget;
  const vt::Image before = onScreen(view);
  // One pixel near the bottom-right corner stands for the background, which relies on the result
  // not reaching that far. Every pixel of another colour counts as ink.
  const vt::Pixel background = before.at(before.width - 5, before.height - 5);
  int ink = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) ink += before.at(x, y) != background;
  EXPECT_GT(ink, 100) << "the result is drawn";

  // A known text replaces whatever the clipboard held, so the comparison after Copy cannot pass on
  // old contents.
  qt::ClipboardWriteText("none");
  ASSERT_TRUE(clickToolButton(result.Window.Widgets->ToolBar, 0));
  const vt::Image selected = onScreen(view);
  vt::grabScreen().save(SCREENSHOT_DIR "/result_window_selected.png");
  // The selection is drawn over the result, and nowhere else.
  const ui::Pad pad = style.Val().Pad;
  int changed = 0, outside = 0;
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      if (before.at(x, y) == selected.at(x, y)) continue;
      ++changed;
      // Allows 6 pixels around the result's box, which starts at the padding. With a left padding
      // of 10 and a width of 40, x may run from 4 to 56.
      const bool near = x >= pad.left - 6 && x <= pad.left + node->width + 6 &&
                        y >= pad.top - 6 && y <= pad.top + node->height + 6;
      outside += !near;
    }
  }
  // The highlight must alter more than a third of the box's area: for a box of 60 by 30, more than
  // 600 pixels.
  EXPECT_GT(changed, node->width * node->height / 3) << "Select All marks the whole result";
  EXPECT_EQ(outside, 0);

  ASSERT_TRUE(clickToolButton(result.Window.Widgets->ToolBar, 1));
  vt::runLoopFor(300);
  // The text comes back exactly as it was parsed, so this also checks that parsing and writing
  // agree for a quotient and a power.
  EXPECT_EQ(qt::ClipboardReadText(), text) << "Copy writes the result's text form";

  keys("Escape");
  EXPECT_TRUE(vt::runLoopUntil([&] { return !result.Window.Visible(); }, 3000));
  EXPECT_TRUE(popup.pkg.isDisposed());
}

TEST_F(WindowsScreen, QuantityPopupOpensJustAboveTheQuantityAndClosesOnAClickOutside) {
  const qt::Window<qt::MainWindowWidgets> editor =
      qt::CreateMainWindow(0, "", "editor", 700, 500, {}, pkg);
  showAt(editor, 60, 60);
  const ui::QtyEditWindow popup = ui::CreateQtyEditWindow(pkg, [](const ui::ExprP&, const ui::ExprP&) {});
  const ui::ExprP quantity = ui::Expr0(ui::ExprType::Quantity, "$1500.0$m,1,1");
  const ui::NodeP node = ui::ExprToNode2(quantity, nullptr);
  ui::Layout(*node, style.Val().FontPalette);
  // Popup receives the node but no separate expression, so the quantity is attached to the node by
  // hand.
  node->exprInfo.expr = quantity;
  const qt::CreatedPkg opening = qt::CreateSubpkg(pkg);
  // The node at (120, 380) of the content, the content shifted by (10, -20).
  ASSERT_TRUE(popup.Popup(ui::NodeGeometry{node, 120, 380}, ui::Scroll{5, 30}, ui::Pad{15, 10, 0, 0},
                          style, editor.Widgets->CentralWidget, opening.pkg, opening.dispose));
  ASSERT_TRUE(vt::runLoopUntil([&] { return popup.window.Visible(); }));
  vt::runLoopFor(400);
  vt::grabScreen().save(SCREENSHOT_DIR "/quantity_popup.png");

  const vt::ScreenRect frame = vt::globalGeometry(popup.window.ptr);
  // The pad is added to the node's position and the scroll subtracted: 120 + 15 - 5 = 130 and 380
  // + 10 - 30 = 360.
  const qt::Point nodeTopLeft = editor.Widgets->CentralWidget.MapToGlobal(130, 360);
  EXPECT_EQ(frame.x, qt::Round(nodeTopLeft.x)) << "left edges aligned";
  EXPECT_EQ(frame.y + frame.height, qt::Round(nodeTopLeft.y) - 10) << "10 pixels above";

  // A point near the top-right corner of the 700 by 500 editor, well away from the node at the
  // lower left.
  ASSERT_TRUE(clickAt(editor.MapToGlobal(650, 20)));
  EXPECT_TRUE(vt::runLoopUntil([&] { return !popup.window.Visible(); }, 3000));
  EXPECT_TRUE(opening.pkg.isDisposed());
}

TEST_F(WindowsScreen, QuantityPopupTakesAUnitFromItsUnitFieldAndStaysOpen) {
  const qt::Window<qt::MainWindowWidgets> editor =
      qt::CreateMainWindow(0, "", "editor", 700, 500, {}, pkg);
  showAt(editor, 60, 60);
  // Collects the content of each changed quantity. It is declared before the popup because the
  // callback holds a reference to it.
  std::vector<std::string> applied;
  const ui::QtyEditWindow popup = ui::CreateQtyEditWindow(
      pkg, [&](const ui::ExprP&, const ui::ExprP& next) { applied.push_back(next->content); });
  const ui::ExprP quantity = ui::Expr0(ui::ExprType::Quantity, "$1500.0$m,1,1");
  const ui::NodeP node = ui::ExprToNode2(quantity, nullptr);
  ui::Layout(*node, style.Val().FontPalette);
  node->exprInfo.expr = quantity;
  const qt::CreatedPkg opening = qt::CreateSubpkg(pkg);
  ASSERT_TRUE(popup.Popup(ui::NodeGeometry{node, 120, 380}, ui::Scroll{}, ui::Pad{}, style,
                          editor.Widgets->CentralWidget, opening.pkg, opening.dispose));
  ASSERT_TRUE(vt::runLoopUntil([&] { return popup.window.Visible(); }));
  const qt::Widget unit = popup.window.Widgets->Unit;
  // Grabbed before the unit changes, to be compared with the field afterwards.
  const vt::Image metre = onScreen(unit);

  // A click on the field opens the unit input over the popup; what is typed
  // there and confirmed becomes the quantity's unit.
  const vt::ScreenRect field = vt::globalGeometry(unit.ptr);
  ASSERT_TRUE(clickAt({field.x + field.width / 2.0, field.y + field.height / 2.0}));
  ASSERT_TRUE(vt::runLoopUntil([&] {
    // The quantity popup may itself be the active one, so the wait is for a different popup; keys
    // sent earlier could miss the unit input.
    void* open = vt::activePopup();
    return open && open != popup.window.ptr;
  }, 3000));
  keys("k m Return");
  ASSERT_TRUE(vt::runLoopUntil([&] { return !applied.empty(); }, 3000));
  // Only the unit is replaced: the number stays 1500.0 and is not converted.
  EXPECT_EQ(applied.back(), "$1500.0$km,1,1");
  EXPECT_TRUE(popup.window.Visible()) << "the popup stays open for further changes";
  const vt::Image kilometre = onScreen(unit);
  vt::grabScreen().save(SCREENSHOT_DIR "/quantity_popup_unit.png");
  int changed = 0;
  // The field may change size with its unit, so only the area common to both images is compared.
  for (int y = 0; y < metre.height && y < kilometre.height; ++y)
    for (int x = 0; x < metre.width && x < kilometre.width; ++x)
      changed += metre.at(x, y) != kilometre.at(x, y);
  EXPECT_GT(changed, 20) << "the field shows the new unit";

  ASSERT_TRUE(clickAt(editor.MapToGlobal(650, 20)));
  EXPECT_TRUE(vt::runLoopUntil([&] { return !popup.window.Visible(); }, 3000));
  EXPECT_TRUE(opening.pkg.isDisposed());
}

TEST_F(WindowsScreen, ConversionMenusOpenBesideTheNode) {
  const qt::Window<qt::MainWindowWidgets> editor =
      qt::CreateMainWindow(0, "", "editor", 700, 600, {}, pkg);
  showAt(editor, 60, 60);
  const qt::Widget widget = editor.Widgets->CentralWidget;
  const ui::unitConvActions actions = ui::createUnitConvActions(pkg);
  const ui::NodeP node = ui::EmptyN();
  // The size is set by hand, as an empty node that is never laid out is enough to test placement.
  node->width = 60;
  node->height = 30;
  const double s = style.Val().ContextMenuSpacing;
  const auto prepare = [&](const ng::UnitMap& u, const qt::Pkg& scope) {
    // The offsets 20 and 10 move the node from (100, 300) to (120, 310); its size of 60 by 30 then
    // puts the right edge at 180 and the bottom at 340.
    return ui::setupUnitConvActions(u, actions, ui::NodeGeometry{node, 100, 300}, 20, 10, widget,
                                    style, scope, [](const ng::UnitMap&) {});
  };
  // The target rectangle: L 120, T 310, R 180, B 340.
  {
    const qt::CreatedPkg scope = qt::CreateSubpkg(pkg);
    const ui::preparedUnitConv p = prepare(ng::unit1("m", 1), scope.pkg);
    actions.basic.Trigger();
    ASSERT_TRUE(vt::runLoopUntil([&] { return p.basic->menu.Visible(); }, 3000));
    vt::runLoopFor(300);
    vt::grabScreen().save(SCREENSHOT_DIR "/unit_conversion_basic.png");
    // What is measured is the anchor entry inside the menu, not the menu's own corner. That entry
    // belongs at the node's bottom-right corner, moved right by the spacing.
    const vt::EntryRect anchor = vt::menuEntryGeometry(p.basic->menu.ptr, p.basic->anchor->ptr);
    const qt::Point at = widget.MapToGlobal(qt::Round(180 + s), 340);
    EXPECT_EQ(anchor.x, at.x);
    EXPECT_EQ(anchor.y, at.y);
    keys("Escape");
    // Ends this setup before the next block prepares the same actions for another unit.
    scope.dispose();
  }
  {
    const qt::CreatedPkg scope = qt::CreateSubpkg(pkg);
    const ui::preparedUnitConv p = prepare(ng::unit2("m", 1, "s", -1), scope.pkg);
    actions.partial.Trigger();
    ASSERT_TRUE(vt::runLoopUntil([&] { return p.partial->Visible(); }, 3000));
    const vt::ScreenRect r = vt::globalGeometry(p.partial->ptr);
    // The partial menu is placed by its own corner: aligned with the node's left edge, and below
    // its bottom by the spacing.
    const qt::Point at = widget.MapToGlobal(120, 340 + s);
    EXPECT_EQ(r.x, at.x);
    EXPECT_EQ(r.y, at.y);
    keys("Escape");

    // The custom unit popup at the top-right corner.
    actions.custom.Trigger();
    // The custom popup is tested for existence first, because the pointer may still be empty while
    // the loop is waiting.
    ASSERT_TRUE(vt::runLoopUntil([&] { return *p.custom && (*p.custom)->Visible(); }, 3000));
    vt::runLoopFor(300);
    vt::grabScreen().save(SCREENSHOT_DIR "/unit_conversion_custom.png");
    EXPECT_EQ((*p.custom)->window.MapToGlobal(0, 0), widget.MapToGlobal(180, 310));
    keys("Escape");
    scope.dispose();
  }
}

}  // namespace
