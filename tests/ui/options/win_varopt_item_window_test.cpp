#include "ui/options/win_varopt_item_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "ng/store/frac64.h"
#include "ui/document/var_dim.h"
#include "ui/document/win_varopt_item.h"
#include "ui/expr/expr_text.h"
#include "ui/options/field_stand_ins.h"
#include "ui/options/varopt_validity.h"
#include "ui/options/win_varopt_defaults.h"
#include "ui/options/window_style.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

// An empty text must become the blank expression here, which is how the tables write a field left
// empty.
ExprP Name(const char* text) {
  return *text ? ParseExpr(text).value : ExprBlank();
}

// The windows over stand-ins of the typeset fields: the test sets the name
// and dimension States the fields would hold.
class VarItemWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [p, d] = qt::CreatePkg();
    // Kept in the fixture because everything created below hangs on this package until TearDown
    // disposes it.
    pkg_ = p;
    style_ = qt::UseState(testing::windowStyle(pkg_), {}, pkg_);
  }
  void TearDown() override {
    pkg_.dispose();
    vt::flushDeferredDeletions();
  }

  VarOptFields fields() { return standIns_.fields(); }

  // The item window set up with the item, shown; its OK stores the item.
  VarOptItemWindow openItem(const VarOptItem& item) {
    // Each call makes a new window, so widget states left by an earlier row cannot leak into the
    // next one.
    const VarOptItemWindow w = CreateVarOptItemWindow(fields(), pkg_);
    ui::Setup(w, item, style_, pkg_, VarOptItem_Valid,
              [this](const VarOptItem& submitted) { submitted_ = submitted; });
    w.Window.Display();
    vt::processPendingEvents();
    return w;
  }

  qt::Pkg pkg_;
  qt::State<Style> style_;
  testing::FieldStandIns standIns_;
  // These references point into standIns_, so they have to be declared after it: members are
  // initialised in the order of declaration.
  qt::Widget& nameWidget_ = standIns_.nameWidget;
  qt::State<ExprP>& name_ = standIns_.name;
  qt::State<ng::Dimension>& dimension_ = standIns_.dimension;
  // Empty until OK submits, which is how a test tells a refused item from an accepted one.
  std::optional<VarOptItem> submitted_;
};

TEST_F(VarItemWindows, ItemValidityDrivesOk) {
  const struct Row {
    const char* what;
    const char* name;
    int arity;
    bool custom;
    int scalar;  // option index, -1 none chosen
    int rows, columns;
    int element;  // option index, -1 none chosen
    bool ok;
    // The first flag is for the scalar group and the second for the matrix group. Both are false
    // while the default range is chosen.
    enabledT groups;
    // What OK stores.
    int storedArity;
    const char* storedScalar;
    MatrixRange storedMatrix;
  } rows[] = {
      {"a blank name", "", 0, false, -1, 1, 1, -1, false, {}, 0, "", {}},
      {"the default range", "x", 0, false, -1, 1, 1, -1, true, {}, 0, "", {}},
      {"the default range hides chosen ranges", "x", 2, false, 3, 4, 2, 0, true, {}, 2, "", {}},
      {"a scalar needs a range", "x", 0, true, -1, 3, 1, 1, false, {true, false}, 0, "", {}},
      {"a scalar range", "x", 1, true, 3, 3, 1, 1, true, {true, false}, 1, "integer", {}},
      {"a matrix needs more than 1 × 1",
       "matrixA",
       0,
       true,
       0,
       1,
       1,
       1,
       false,
       {false, true},
       0,
       "",
       {}},
      {"a matrix needs an element range",
       "matrixA",
       0,
       true,
       0,
       3,
       1,
       -1,
       false,
       {false, true},
       0,
       "",
       {}},
      {"a matrix range",
       "matrixA",
       0,
       true,
       0,
       3,
       1,
       1,
       true,
       {false, true},
       0,
       "",
       {3, 1, {"real"}}},
      {"a complex matrix",
       "matrixB",
       0,
       true,
       -1,
       2,
       5,
       0,
       true,
       {false, true},
       0,
       "",
       {2, 5, {"complex"}}},
      {"a subscripted name has no arity",
       "(# a (& x y) :)",
       3,
       false,
       -1,
       1,
       1,
       -1,
       true,
       {},
       0,
       "",
       {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Without this, the value submitted by an earlier row would make a refused row look accepted.
    submitted_.reset();
    const VarOptItemWindow window = openItem(VarOptItem_Blank());
    const VarOptItemWidgets& w = *window.Window.Widgets;
    // A new item's stored size 0 × 0 shows as 1 × 1.
    EXPECT_EQ(w.MatrixNumRow.Value(), 1);
    EXPECT_EQ(w.MatrixNumColumn.Value(), 1);
    EXPECT_TRUE(w.RangeDefault.Checked());
    EXPECT_FALSE(w.Ok.getPropBool("enabled"));

    // The name decides which range group applies: x takes a scalar range, matrixA and matrixB a
    // matrix range, and a blank name keeps OK disabled.
    name_.Set(Name(r.name));
    w.Arity.SetValue(r.arity);
    if (r.custom) w.RangeCustom.SetChecked(true);
    // Both groups are filled in whether or not they are enabled, so that the checks on the stored
    // item show that the values of the group not in use are dropped.
    w.ScalarRange.SetCurrentIndex(r.scalar);
    w.MatrixNumRow.SetValue(r.rows);
    w.MatrixNumColumn.SetValue(r.columns);
    w.MatrixElementRange.SetCurrentIndex(r.element);

    EXPECT_EQ(w.Ok.getPropBool("enabled"), r.ok);
    EXPECT_EQ(w.ScalarRange.getPropBool("enabled"), r.groups.scalar);
    EXPECT_EQ(w.ScalarLabel.getPropBool("enabled"), r.groups.scalar);
    EXPECT_EQ(w.MatrixNumRow.getPropBool("enabled"), r.groups.matrix);
    EXPECT_EQ(w.MatrixElementRange.getPropBool("enabled"), r.groups.matrix);
    EXPECT_EQ(w.Arity.getPropBool("enabled"), takesArity(Name(r.name)));
    EXPECT_EQ(w.ArityLabel.getPropBool("enabled"), takesArity(Name(r.name)));

    // Clicking a disabled button does nothing, so for an invalid row the window stays visible and
    // the callback is not called.
    w.Ok.Click();
    EXPECT_EQ(submitted_.has_value(), r.ok);
    EXPECT_EQ(window.Window.Visible(), !r.ok);
    if (!submitted_) continue;
    // What is stored is cleaned of settings that do not apply. A subscripted name with 3 in the
    // arity box stores 0, and x with the default range stores no scalar range or matrix size even
    // though index 3 and 4 × 2 were set.
    EXPECT_EQ(submitted_->VarKey.Arity, r.storedArity);
    EXPECT_EQ(submitted_->RangeDefault, !r.custom);
    EXPECT_EQ(submitted_->ScalarRange.V, r.storedScalar);
    EXPECT_EQ(submitted_->MatrixRange, r.storedMatrix);
  }
}

TEST_F(VarItemWindows, EditingShowsTheItem) {
  VarOptItem item = VarOptItem_Blank();
  item.VarKey = {Name("v"), 2};
  // Length to the power 1 and time to the power -1, which makes a speed.
  const ng::Dimension speed = ng::Dimension()
                                  .WithNewPower(ng::kBaseLength, ng::ReduceF(1, 1))
                                  .WithNewPower(ng::kBaseTime, ng::ReduceF(-1, 1));
  item.Dimension = StoreDimension(speed);
  item.RangeDefault = false;
  item.ScalarRange = {"real_plus"};
  item.Dependencies = {{Name("t"), 0}};
  const VarOptItemWindow window = openItem(item);
  // The second argument tells whether the item is new, and picks the ending of the title.
  SetTitle(window, false);
  EXPECT_EQ(window.Window.Title(), "変数の設定 - 編集");
  SetTitle(window, true);
  EXPECT_EQ(window.Window.Title(), "変数の設定 - 新規");

  const VarOptItemWidgets& w = *window.Window.Widgets;
  EXPECT_EQ(w.Arity.Value(), 2);
  EXPECT_TRUE(w.RangeCustom.Checked());
  EXPECT_EQ(w.ScalarRange.getPropString("currentText"), "実数（＋）");
  // The stored dimension is loaded into the field's State, so it compares equal to the one built
  // above.
  EXPECT_EQ(dimension_.Val(), speed);
  EXPECT_TRUE(w.Ok.getPropBool("enabled"));
  EXPECT_EQ(w.DepInsert.getPropString("toolTip"), "新規...");
  EXPECT_EQ(w.DepRemove.getPropString("toolTip"), "削除");

  const ng::Dimension length = ng::Dimension().WithNewPower(ng::kBaseLength, ng::ReduceF(1, 1));
  dimension_.Set(length);
  w.Ok.Click();
  ASSERT_TRUE(submitted_);
  // The item holds the dimension in its stored form, so it is loaded back before comparing. The
  // range and the dependency were not touched and must survive the edit.
  EXPECT_EQ(LoadDimension(submitted_->Dimension), length);
  EXPECT_EQ(submitted_->ScalarRange.V, "real_plus");
  ASSERT_EQ(submitted_->Dependencies.size(), 1u);
}

TEST_F(VarItemWindows, DependenciesAddedThroughTheDependencyWindow) {
  VarOptItem item = VarOptItem_Blank();
  item.VarKey = {Name("f"), 0};
  item.Dependencies = {{Name("y"), 0}};
  const VarOptItemWindow window = openItem(item);
  const VarOptItemWidgets& w = *window.Window.Widgets;
  EXPECT_FALSE(w.DepRemove.getPropBool("enabled"));

  // The order b, y, x is chosen against key order, and y is already there. The result b, x, y thus
  // shows both the sorting and that the second y adds no new entry.
  for (const char* name : {"b", "y", "x"}) {
    SCOPED_TRACE(name);
    w.DepInsert.Click();
    vt::processPendingEvents();
    const qt::WindowBase depWindow = nameWidget_.Window();
    ASSERT_TRUE(depWindow.Visible());
    EXPECT_EQ(depWindow.Title(), "依存変数");
    // The name starts blank at each opening, so a name entered for the dependency before does not
    // come back.
    EXPECT_EQ(name_.Val()->type, ExprType::Blank);
    VarOptNewDepWidgets dep;
    ASSERT_FALSE(qt::reflectAssignChildren(depWindow, dep));
    // A blank name cannot be submitted.
    EXPECT_FALSE(dep.Ok.getPropBool("enabled"));
    name_.Set(Name(name));
    EXPECT_TRUE(dep.Ok.getPropBool("enabled"));
    dep.Ok.Click();
    EXPECT_FALSE(depWindow.Visible());
  }
  w.Ok.Click();
  // The dependency windows change the item window's own list; its OK is what hands the three keys
  // over.
  ASSERT_TRUE(submitted_);
  std::vector<std::string> deps;
  for (const VarKey& k : submitted_->Dependencies) deps.push_back(varKeyAltText(k));
  // In key order, an equal key replaced.
  EXPECT_EQ(deps, (std::vector<std::string>{"変数名:b,数字の添字:0個", "変数名:x,数字の添字:0個",
                                            "変数名:y,数字の添字:0個"}));
}

TEST_F(VarItemWindows, TheSelectedDependencyIsRemoved) {
  VarOptItem item = VarOptItem_Blank();
  item.VarKey = {Name("f"), 0};
  item.Dependencies = {{Name("b"), 0}, {Name("x"), 0}, {Name("y"), 0}};
  const VarOptItemWindow window = openItem(item);
  const VarOptItemWidgets& w = *window.Window.Widgets;
  EXPECT_FALSE(w.DepRemove.getPropBool("enabled")) << "nothing selected";
  // A press on the first row selects it.
  vt::sendMouse(w.DepList.ptr, vt::MouseAction::Press, QtMouseButton_Left, 20, 10);
  vt::sendMouse(w.DepList.ptr, vt::MouseAction::Release, QtMouseButton_Left, 20, 10);
  EXPECT_TRUE(w.DepRemove.getPropBool("enabled"));
  w.DepRemove.Click();
  // Removal leaves nothing selected, so the next row is not removed by a second click.
  EXPECT_FALSE(w.DepRemove.getPropBool("enabled"));
  w.Ok.Click();
  ASSERT_TRUE(submitted_);
  std::vector<std::string> deps;
  for (const VarKey& k : submitted_->Dependencies) deps.push_back(varKeyAltText(k));
  EXPECT_EQ(deps,
            (std::vector<std::string>{"変数名:x,数字の添字:0個", "変数名:y,数字の添字:0個"}));
}

TEST_F(VarItemWindows, KeysOfTheModalWindows) {
  const struct {
    const char* what;
    int key, modifiers;
    const char* text;
    const char* name;
    bool submitted, visible;
  } rows[] = {
      {"Return", QtKey_Enter1, 0, "\r", "y", true, false},
      {"Enter", QtKey_Enter2, 0, "\r", "y", true, false},
      {"Return with a blank name", QtKey_Enter1, 0, "\r", "", false, true},
      {"Escape", QtKey_Escape, 0, "\x1b", "y", false, false},
      {"Ctrl+W", 'W', QtModifier_Ctrl, "\x17", "y", false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The offscreen platform activates a window at its first showing only.
    const VarOptNewDepWindow window = CreateVarOptNewDepWindow(fields(), pkg_);
    std::optional<VarKey> submitted;
    // Setup fills in z with arity 2. The name is replaced below while the arity stays, which is
    // why the submitted key is y with 2 subscripts.
    ui::Setup(window, {Name("z"), 2}, style_, pkg_, VarKey_Named,
              [&](const VarKey& k) { submitted = k; });
    window.Window.Display();
    vt::processPendingEvents();
    EXPECT_EQ(window.Window.Widgets->Arity.Value(), 2);
    name_.Set(Name(r.name));
    // Focus sits on Cancel on purpose: Return and Enter must submit even then, rather than press
    // the focused button.
    ASSERT_TRUE(vt::focusWidget(window.Window.Widgets->Cancel.ptr));
    vt::pressKey(window.Window.ptr, r.key, r.modifiers, r.text);
    vt::releaseKey(window.Window.ptr, r.key, r.modifiers, r.text);
    vt::processPendingEvents();
    // Return with a blank name neither submits nor closes, whereas Escape and Ctrl+W close without
    // submitting.
    EXPECT_EQ(submitted.has_value(), r.submitted);
    EXPECT_EQ(window.Window.Visible(), r.visible);
    if (submitted) {
      EXPECT_EQ(varKeyAltText(*submitted), "変数名:y,数字の添字:2個");
    }
    // The window of the blank name row is still open at this point and would stay in the way of
    // the next one.
    window.Window.Hide();
  }
}

TEST_F(VarItemWindows, DefaultsRefuseAOneByOneSize) {
  const struct {
    const char* what;
    VarOptDefaults stored;
    int rows, columns;  // 0: left as shown
    bool ok;
    VarOptDefaults submitted;
  } rows[] = {
      {"a new document's", VarOpt_Default().Defaults, 0, 0, true, VarOpt_Default().Defaults},
      {"1 × 1", VarOpt_Default().Defaults, 1, 0, false, {}},
      {"1 × 2", VarOpt_Default().Defaults, 1, 2, true, {{"real"}, {1, 2, {"real"}}}},
      {"a stored 0 × 0 shows 1 × 1", {{"integer"}, {0, 0, {"complex"}}}, 0, 0, false, {}},
      {"a stored 20 × 3 shows 10 × 3",
       {{"complex"}, {20, 3, {"complex"}}},
       0,
       0,
       true,
       {{"complex"}, {10, 3, {"complex"}}}},
  };
  // One window serves all the rows. Each row binds it anew through its own subpackage, which must
  // be disposed before the next Setup.
  const VarOptDefaultsWindow window = CreateVarOptDefaultsWindow(pkg_);
  EXPECT_EQ(window.Window.Title(), "既定値");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const qt::CreatedPkg sub = qt::CreateSubpkg(pkg_);
    std::optional<VarOptDefaults> submitted;
    ui::Setup(window, r.stored, sub.pkg, VarOptDefaults_Valid,
              [&](const VarOptDefaults& d) { submitted = d; });
    window.Window.Display();
    const VarOptDefaultsWidgets& w = *window.Window.Widgets;
    // A new document's size is 3 × 1, so setting just the rows to 1 gives the refused 1 × 1. With
    // 2 columns as well, the size is 1 × 2 and is accepted.
    if (r.rows) w.MatrixNumRow.SetValue(r.rows);
    if (r.columns) w.MatrixNumColumn.SetValue(r.columns);
    EXPECT_EQ(w.Ok.getPropBool("enabled"), r.ok);
    w.Ok.Click();
    ASSERT_EQ(submitted.has_value(), r.ok);
    if (submitted) {
      // The box stops at 10 rows, so a stored 20 × 3 is submitted as 10 × 3 even though nobody
      // edited it.
      EXPECT_EQ(submitted->ScalarRange, r.submitted.ScalarRange);
      EXPECT_EQ(submitted->MatrixRange, r.submitted.MatrixRange);
    }
    window.Window.Hide();
    sub.dispose();
    // Released bindings empty the combo boxes.
    EXPECT_EQ(w.ScalarRange.getPropInt("count"), 0);
  }
}

TEST_F(VarItemWindows, ScalarRangeOptionsInTheirOrder) {
  const VarOptDefaultsWindow window = CreateVarOptDefaultsWindow(pkg_);
  const qt::ComboBox box = window.Window.Widgets->ScalarRange;
  const struct {
    const char* text;
    const char* stored;
  } options[] = {{"複素数", "complex"},
                 {"実数", "real"},
                 {"実数（＋）", "real_plus"},
                 {"整数", "integer"},
                 {"整数（＋）", "integer_plus"}};
  const qt::CreatedPkg sub = qt::CreateSubpkg(pkg_);
  // An unknown stored range selects nothing and stays.
  const qt::State<ScalarRange> range = SetupScalarRangeSelect(box, {"natural"}, sub.pkg);
  EXPECT_EQ(box.CurrentIndex(), -1);
  EXPECT_EQ(range.Val().V, "natural");
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(options[i].text);
    // Each index must write its own name to the State at once, with no OK in between. Other tests
    // rely on this order when they pass bare indexes, such as 3 for integer.
    box.SetCurrentIndex(i);
    EXPECT_EQ(box.getPropString("currentText"), options[i].text);
    EXPECT_EQ(range.Val().V, options[i].stored);
  }
  sub.dispose();
}

}  // namespace
}  // namespace ui
