/*
 * Drives the windows that edit variable options through their widgets: keys, mouse events, clicks
 * and field values go in, and titles, visibility and stored values are read back. The first test
 * builds a list window for each row, while the other tests use the item window, defaults window
 * and style that the fixture creates anew for each test. An opening of the item window lives in a
 * sub-package that its close function disposes; the windows themselves last until TearDown
 * disposes the main package. Results come back through a callback or a qt::State, so the tests can
 * check how often a value was stored as well as the value.
 */
#include "ui/options/win_varopt.h"

#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "ui/document/win_varopt_item.h"
#include "ui/expr/expr_text.h"
#include "ui/options/field_stand_ins.h"
#include "ui/options/window_style.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

// The three handlers append to one string, so an event that reached two buttons, or one button
// twice, would show up as "insertedit" or "editedit" and fail. The empty text of the last row
// means that no button may be clicked.
TEST(VarOptWindow, KeysAndDoubleClickReachTheButtons) {
  const struct {
    const char* what;
    std::function<void(const VarOptWidgets&)> act;
    const char* clicked;
  } rows[] = {
      {"Ctrl+N",
       [](const VarOptWidgets& w) {
         // With Ctrl held, the text of a letter key is its control character: N is the 14th
         // letter, hence \x0e, and E below is the 5th, hence \x05.
         vt::pressKey(w.List.ptr, 'N', QtModifier_Ctrl, "\x0e");
         vt::releaseKey(w.List.ptr, 'N', QtModifier_Ctrl, "\x0e");
       },
       "insert"},
      {"Ctrl+E",
       [](const VarOptWidgets& w) {
         vt::pressKey(w.List.ptr, 'E', QtModifier_Ctrl, "\x05");
         vt::releaseKey(w.List.ptr, 'E', QtModifier_Ctrl, "\x05");
       },
       "edit"},
      {"Delete",
       [](const VarOptWidgets& w) {
         vt::pressKey(w.List.ptr, QtKey_Delete, 0, "\x7f");
         vt::releaseKey(w.List.ptr, QtKey_Delete, 0, "\x7f");
       },
       "remove"},
      {"left double click",
       [](const VarOptWidgets& w) {
         vt::sendMouse(w.List.ptr, vt::MouseAction::DoubleClick, QtMouseButton_Left, 20, 20);
       },
       "edit"},
      {"right double click",
       [](const VarOptWidgets& w) {
         vt::sendMouse(w.List.ptr, vt::MouseAction::DoubleClick, QtMouseButton_Right, 20, 20);
       },
       ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    auto [pkg, dispose] = qt::CreatePkg();
    // The offscreen platform activates a window at its first showing only.
    const VarOptWindow window = CreateVarOptWindow(pkg);
    const VarOptWidgets& w = *window.Window.Widgets;
    std::string clicked;
    w.Insert.OnClick(pkg, [&] { clicked += "insert"; });
    w.Edit.OnClick(pkg, [&] { clicked += "edit"; });
    w.Remove.OnClick(pkg, [&] { clicked += "remove"; });
    window.Window.Display();
    vt::processPendingEvents();
    ASSERT_TRUE(vt::focusWidget(w.List.ptr));
    r.act(w);
    vt::processPendingEvents();
    EXPECT_EQ(clicked, r.clicked);
    EXPECT_EQ(window.RawTitle, "変数の設定（次元・値域・依存関係）");
    // The window is hidden and its package disposed before the deferred deletions run, so nothing
    // of it is left pending when the next row builds its own.
    window.Window.Hide();
    dispose();
    vt::flushDeferredDeletions();
  }
}

// The modal windows of one binding over stand-ins of the typeset fields.
class VarOptBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [p, d] = qt::CreatePkg();
    pkg_ = p;
    style_ = qt::UseState(testing::windowStyle(pkg_), {}, pkg_);
    item_ = CreateVarOptItemWindow(standIns_.fields(), pkg_);
    defaults_ = CreateVarOptDefaultsWindow(pkg_);
  }
  void TearDown() override {
    pkg_.dispose();
    vt::flushDeferredDeletions();
  }

  // A scope for one opening, as the list editor gives it, and its close.
  qt::CreatedPkg opening() {
    // Reset for each opening, so that a later row cannot pass on the close of an earlier one.
    closed_ = false;
    return qt::CreateSubpkg(pkg_);
  }
  // The scope is captured by value and stays valid after the caller's variable is gone. The flag
  // is reached through this, so the fixture must outlive the function.
  std::function<void()> closeFn(const qt::CreatedPkg& sub) {
    return [this, sub] {
      closed_ = true;
      sub.dispose();
    };
  }

  qt::Pkg pkg_;
  qt::State<Style> style_;
  testing::FieldStandIns standIns_;
  VarOptItemWindow item_;
  VarOptDefaultsWindow defaults_;
  bool closed_ = false;
};

TEST_F(VarOptBinding, InsertOpensABlankNewItem) {
  const qt::CreatedPkg sub = opening();
  std::vector<VarOptItem> added;
  insertVarOptItem(item_, style_, sub.pkg, closeFn(sub),
                   [&](const VarOptItem& i) { added.push_back(i); });
  EXPECT_TRUE(item_.Window.Visible());
  EXPECT_EQ(item_.Window.Title(), "変数の設定 - 新規");
  EXPECT_EQ(standIns_.name.Val()->type, ExprType::Blank);
  EXPECT_TRUE(item_.Window.Widgets->RangeDefault.Checked());
  standIns_.name.Set(ParseExpr("q").value);
  item_.Window.Widgets->Ok.Click();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(varKeyAltText(added[0].VarKey), "変数名:q,数字の添字:0個");
  EXPECT_TRUE(added[0].RangeDefault);
  EXPECT_FALSE(item_.Window.Visible());
  EXPECT_TRUE(closed_);
}

TEST_F(VarOptBinding, EditGivesTheSubmittedItems) {
  VarOptItem item = VarOptItem_Blank();
  item.VarKey = {ParseExpr("p").value, 1};
  const struct {
    const char* what;
    bool ok;
    const char* spoken;
    int changes;
  } rows[] = {
      {"OK", true, "変数名:p,数字の添字:3個", 1},
      {"Cancel", false, "変数名:p,数字の添字:1個", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const qt::CreatedPkg sub = opening();
    // Both rows open on the same item, so the check for arity 1 below also shows that the 3
    // submitted in the first row neither reached item nor stayed in the window.
    const qt::State<VarOptItem> edited = editVarOptItem(item_, item, style_, sub.pkg, closeFn(sub));
    int changes = 0;
    // The observer belongs to the opening's scope, so a count of 1 needs the store to finish
    // before the close disposes that scope.
    edited.OnTxnFinish(sub.pkg, [&] { ++changes; });
    EXPECT_EQ(item_.Window.Title(), "変数の設定 - 編集");
    EXPECT_EQ(item_.Window.Widgets->Arity.Value(), 1);
    item_.Window.Widgets->Arity.SetValue(3);
    (r.ok ? item_.Window.Widgets->Ok : item_.Window.Widgets->Cancel).Click();
    // The state's scope is already disposed here; its last value can still be read.
    EXPECT_EQ(varKeyAltText(edited.Val().VarKey), r.spoken);
    EXPECT_EQ(changes, r.changes);
    EXPECT_TRUE(closed_);
  }
}

TEST_F(VarOptBinding, DefaultsWindowSetsTheDefaults) {
  const qt::State<VarOptDefaults> defaults = qt::UseState(VarOpt_Default().Defaults, {}, pkg_);
  const VarOptDefaultsWidgets& w = *defaults_.Window.Widgets;
  // No close function is passed, and the scope is the fixture's whole package, so the window has
  // to end the bindings of its opening by itself.
  editVarOptDefaults(defaults_, defaults, pkg_);
  EXPECT_EQ(w.MatrixNumRow.Value(), 3);
  w.MatrixNumRow.SetValue(5);
  w.ScalarRange.SetCurrentIndex(0);
  w.Ok.Click();
  EXPECT_EQ(defaults.Val().ScalarRange.V, "complex");
  EXPECT_EQ(defaults.Val().MatrixRange, (MatrixRange{5, 1, {"real"}}));
  // The opening's bindings went with the window.
  EXPECT_EQ(w.ScalarRange.getPropInt("count"), 0);

  // Cancel leaves the defaults as they were.
  editVarOptDefaults(defaults_, defaults, pkg_);
  EXPECT_EQ(w.MatrixNumRow.Value(), 5);
  w.MatrixNumRow.SetValue(7);
  w.Cancel.Click();
  EXPECT_EQ(defaults.Val().MatrixRange.Row, 5);
}

TEST_F(VarOptBinding, WarningsFollowTheEditedOptions) {
  auto item = [](const char* name, const char* dep) {
    VarOptItem i = VarOptItem_Blank();
    i.VarKey = {ParseExpr(name).value, 0};
    if (*dep) i.Dependencies = {{ParseExpr(dep).value, 0}};
    return i;
  };
  VarOpt options = VarOpt_Default();
  options.Items = {item("a", "t"), item("b", "")};
  const qt::State<VarOpt> edited = qt::UseState(options, {}, pkg_);
  const qt::State<VarOptWarnings> warnings = qt::UseState(VarOptWarnings{}, {}, pkg_);
  int stores = 0;
  // Observed before the watch starts, so a store made by watchWarnings at its start would be
  // counted too, and the 0 of the first step rules that out.
  warnings.OnTxnFinish(pkg_, [&] { ++stores; });
  watchWarnings(edited, warnings, pkg_);
  // The store counts run on over the steps: the cycle of a and b is the first store, clearing it
  // the second, and the last step computes the same empty warnings again and leaves the count at
  // 2.
  const struct {
    const char* what;
    std::vector<VarOptItem> items;
    VarOptWarnings want;
    int stores;
  } steps[] = {
      {"an edit without cycles stores nothing", {item("a", "t"), item("b", "t")}, {}, 0},
      {"a cycle", {item("a", "b"), item("b", "a")}, {{"a", 0}, {"b", 0}}, 1},
      {"the cycle broken", {item("a", "b"), item("b", "")}, {}, 2},
      {"still none", {item("a", "b")}, {}, 2},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    options.Items = s.items;
    edited.Set(options);
    EXPECT_EQ(warnings.Val(), s.want);
    EXPECT_EQ(stores, s.stores);
  }
}

}  // namespace
}  // namespace ui
