#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "qt/fake_gui_loop.h"
#include "qt/text_services.h"
#include "qt/widget_record.h"
#include "ui/document/win_varopt_item.h"
#include "ui/expr/expr_text.h"
#include "ui/options/field_stand_ins.h"
#include "ui/options/varopt_items.h"
#include "ui/options/win_varopt.h"
#include "ui/options/window_style.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

using testing::item;
using testing::key;

// Keys in list order, parted by blanks, so one comparison covers both content and order. A key
// prints as [x:0], name and arity.
std::string keys(const VarOpt& options) {
  std::string out;
  for (const VarOptItem& i : options.Items) {
    out += (out.empty() ? "" : " ") + String(i.VarKey);
  }
  return out;
}

// The window bound to a committed value as the per-document context binds
// it, over stand-ins of the typeset fields, shown with its list focused.
class VarOptBound : public ::testing::Test {
 protected:
  void bind(VarOpt value) {
    // The style State and the window must exist before Setup, which binds them together and
    // returns the State that Apply writes to.
    style_ = qt::UseState(testing::windowStyle(pkg_), {}, pkg_);
    window_ = CreateVarOptWindow(pkg_);
    committed_ = ui::Setup(window_, std::move(value), style_, standIns_.fields(), pkg_);
    show();
  }
  void show() {
    window_.Window.Display();
    vt::processPendingEvents();
    // Key events go to the list, so a test cannot go on unless it takes the focus.
    ASSERT_TRUE(vt::focusWidget(w().List.ptr));
  }
  void TearDown() override {
    // The widgets must be hidden before their package is disposed, and the flush then carries out
    // the deletions still waiting.
    window_.Window.Hide();
    pkg_.dispose();
    vt::flushDeferredDeletions();
  }
  const VarOptWidgets& w() const { return *window_.Window.Widgets; }

  void press(int k, int modifiers = 0, const char* text = "") {
    vt::pressKey(w().List.ptr, k, modifiers, text);
    vt::releaseKey(w().List.ptr, k, modifiers, text);
    vt::processPendingEvents();
  }
  // Item i selected from the keyboard.
  void select(int i) {
    // Escape drops the present selection, so that the first Down lands on item 0. select(1)
    // therefore sends Down twice.
    press(QtKey_Escape);
    for (int n = 0; n <= i; ++n) press(QtKey_Down);
  }
  // What the list says on a double Ctrl: every row's spoken text.
  std::string spoken() {
    std::string said;
    // Catches announcements for as long as this object lives. Each one overwrites said, so the
    // last text is returned.
    const qt::AnnouncerOverride announcer(
        [&](std::string_view text, int) { said = std::string(text); });
    vt::pressKey(w().List.ptr, QtKey_Ctrl, 0, "");
    // The fake clock moves 100 between the presses, close enough to count as a double Ctrl, and
    // then 1000 more so that a delayed announcement is made before said is read.
    loop_.Advance(100);
    vt::pressKey(w().List.ptr, QtKey_Ctrl, 0, "");
    loop_.Advance(1000);
    return said;
  }
  // Pixels of the warning icon's orange in the list's picture (the rest is
  // black text on white and a grey header).
  int iconPixels() {
    const vt::Image image = vt::grabWidget(w().List.ptr);
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const vt::Pixel p = image.at(x, y);
        // White fails on blue, black on red, and a grey fails too, because its equal channels
        // cannot be above 200 and below 80 at once.
        if (p.red > 200 && p.green > 60 && p.green < 170 && p.blue < 80) ++n;
      }
    }
    return n;
  }
  bool headerShown() {
    // A point near the top left corner lies in the header when there is one, so its colour tells
    // whether the header is painted.
    const vt::Pixel p = vt::grabWidget(w().List.ptr).at(5, 5);
    const util::ColorRGB c = style_.Val().ColorPalette.at(ColorKey::ListHeader);
    return p.red == c.R && p.green == c.G && p.blue == c.B;
  }
  // The item window the last opening showed.
  VarOptItemWidgets itemWindow() {
    const qt::WindowBase window = standIns_.nameWidget.Window();
    EXPECT_TRUE(window.Visible());
    VarOptItemWidgets widgets;
    // A false result means that all went well; the widgets are then filled in from the window's
    // children.
    EXPECT_FALSE(qt::reflectAssignChildren(window, widgets));
    title_ = window.Title();
    return widgets;
  }

  // Declared first, so the fake loop exists before the package and widgets and outlives them.
  qttest::FakeGuiLoop loop_;
  qt::Pkg pkg_ = qt::CreatePkg().pkg;
  qt::State<Style> style_;
  testing::FieldStandIns standIns_;
  VarOptWindow window_;
  qt::State<VarOpt> committed_;
  std::string title_;
};

TEST_F(VarOptBound, KeysOnACycleAreFlaggedUntilTheCycleIsBroken) {
  VarOpt value = VarOpt_Default();
  // a and b depend on each other and form the cycle; c has no dependencies and must never be
  // flagged.
  value.Items = {item("a", {key("b")}), item("b", {key("a")}), item("c")};
  bind(value);
  EXPECT_EQ(spoken(),
            "リスト 3行 "
            "1行目:変数名:a,数字の添字:0個,次元:[無次元量]1,値域:既定値,"
            "依存変数:無効な設定[変数名:b,数字の添字:0個],"
            "2行目:変数名:b,数字の添字:0個,次元:[無次元量]1,値域:既定値,"
            "依存変数:無効な設定[変数名:a,数字の添字:0個],"
            "3行目:変数名:c,数字の添字:0個,次元:[無次元量]1,値域:既定値");
  EXPECT_GT(iconPixels(), 0) << "the warning icons are painted";

  // b edited without its dependency: neither key is on a cycle now.
  select(1);
  press('E', QtModifier_Ctrl, "\x05");
  const VarOptItemWidgets item = itemWindow();
  EXPECT_EQ(title_, "変数の設定 - 編集");
  // Remove works on the selected dependency, so a press and release on the first row must come
  // before the click.
  vt::sendMouse(item.DepList.ptr, vt::MouseAction::Press, QtMouseButton_Left, 20, 10);
  vt::sendMouse(item.DepList.ptr, vt::MouseAction::Release, QtMouseButton_Left, 20, 10);
  item.DepRemove.Click();
  item.Ok.Click();
  EXPECT_EQ(spoken(),
            "リスト 3行 "
            "1行目:変数名:a,数字の添字:0個,次元:[無次元量]1,値域:既定値,"
            "依存変数:[変数名:b,数字の添字:0個],"
            "2行目:変数名:b,数字の添字:0個,次元:[無次元量]1,値域:既定値,"
            "3行目:変数名:c,数字の添字:0個,次元:[無次元量]1,値域:既定値");
  EXPECT_EQ(iconPixels(), 0) << "both icons gone";
  EXPECT_TRUE(window_.Window.IsDirty());
  EXPECT_TRUE(committed_.Val().Items[1].Dependencies.size() == 1u) << "not until Apply";
  w().Apply.Click();
  EXPECT_TRUE(committed_.Val().Items[1].Dependencies.empty());
}

TEST_F(VarOptBound, ANewItemShowsTheHeaderUntilCancelled) {
  bind(VarOpt_Default());
  EXPECT_FALSE(headerShown()) << "no header over an empty list";
  EXPECT_FALSE(w().Remove.getPropBool("enabled"));
  EXPECT_FALSE(w().Edit.getPropBool("enabled"));
  press('N', QtModifier_Ctrl, "\x0e");
  const VarOptItemWidgets item = itemWindow();
  EXPECT_EQ(title_, "変数の設定 - 新規");
  // Stands for typing the name; without one, OK would stay disabled.
  standIns_.name.Set(ParseExpr("q").value);
  item.Ok.Click();
  EXPECT_TRUE(headerShown());
  EXPECT_TRUE(window_.Window.IsDirty());
  EXPECT_EQ(window_.Window.Title(), "* 変数の設定（次元・値域・依存関係）");

  // Cancel: the list is rebuilt from the committed value, without it.
  w().Cancel.Click();
  show();
  EXPECT_FALSE(headerShown());
  EXPECT_EQ(spoken(), "リスト 0行 ");
  EXPECT_TRUE(committed_.Val().Items.empty());
}

TEST_F(VarOptBound, ListRequestsFromKeysButtonsAndDoubleClick) {
  VarOpt value = VarOpt_Default();
  value.Items = {item("x"), item("y")};
  bind(value);

  // A new item with the key of an existing one replaces it.
  w().Insert.Click();
  VarOptItemWidgets item = itemWindow();
  standIns_.name.Set(ParseExpr("x").value);
  // Index 1 is the real range. Choosing something other than the default makes the replaced x tell
  // itself apart from the old one.
  item.RangeCustom.SetChecked(true);
  item.ScalarRange.SetCurrentIndex(1);
  item.Ok.Click();
  w().Apply.Click();
  ASSERT_EQ(keys(committed_.Val()), "[x:0] [y:0]");
  EXPECT_FALSE(committed_.Val().Items[0].RangeDefault);
  EXPECT_EQ(committed_.Val().Items[0].ScalarRange.V, "real");

  // A double click edits the selected item, which moves to its place.
  select(0);
  EXPECT_TRUE(w().Remove.getPropBool("enabled"));
  EXPECT_TRUE(w().Edit.getPropBool("enabled"));
  vt::sendMouse(w().List.ptr, vt::MouseAction::DoubleClick, QtMouseButton_Left, 20, 20);
  vt::processPendingEvents();
  item = itemWindow();
  EXPECT_EQ(title_, "変数の設定 - 編集");
  // Renaming x to z must drop the old key and insert the new one in key order, so [x:0] [y:0]
  // becomes [y:0] [z:0].
  standIns_.name.Set(ParseExpr("z").value);
  item.Ok.Click();
  w().Apply.Click();
  EXPECT_EQ(keys(committed_.Val()), "[y:0] [z:0]");

  // Delete removes the selected item, "削除" too. (Offscreen, the window
  // takes its shortcuts again once activated after the modal window.)
  window_.Window.Activate();
  vt::processPendingEvents();
  select(1);
  press(QtKey_Delete, 0, "\x7f");
  w().Apply.Click();
  EXPECT_EQ(keys(committed_.Val()), "[y:0]");
  select(0);
  w().Remove.Click();
  w().Apply.Click();
  EXPECT_EQ(keys(committed_.Val()), "");
}

TEST_F(VarOptBound, DefaultsReachTheDocumentThroughApply) {
  bind(VarOpt_Default());
  w().Defaults.Click();
  vt::processPendingEvents();
  const qt::WindowBase window{qt::Widget{qt::Object{vt::activeModalWidget()}}};
  ASSERT_TRUE(window.ptr);
  EXPECT_EQ(window.Title(), "既定値");
  VarOptDefaultsWidgets defaults;
  ASSERT_FALSE(qt::reflectAssignChildren(window, defaults));
  // Just the row count changes, so 3 × 1 becomes 4 × 1 and the real element range has to come
  // through unchanged.
  defaults.MatrixNumRow.SetValue(4);
  defaults.Ok.Click();
  EXPECT_TRUE(window_.Window.IsDirty());
  EXPECT_EQ(committed_.Val().Defaults.MatrixRange.Row, 3) << "not until Apply";
  w().Apply.Click();
  EXPECT_EQ(committed_.Val().Defaults.MatrixRange, (MatrixRange{4, 1, {"real"}}));
}

}  // namespace
}  // namespace ui
