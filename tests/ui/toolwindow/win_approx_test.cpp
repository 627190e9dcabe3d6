// The approximation window on real widgets (offscreen): the order controls
// read from and into the stored record, the Element made for every change,
// the highlights and the output of its answer, and its entry and Request
// leaving with it. The variable field and the input editor are stand-ins
// whose States the test sets, as typing would.

#include "ui/toolwindow/win_approx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/gui_tasks.h"
#include "qt/toolkit.h"
#include "qt/widget_fixture.h"
#include "qt/window.h"
#include "rx/spawn.h"
#include "rx/subject.h"
#include "ui/document/data.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_var.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;
using ui::Approx;
using ui::ApproxCond;

ui::ExprP parse(const char* text) {
  util::Result<ui::ExprP> e = ui::ParseExpr(text);
  EXPECT_EQ(e.err, nullptr) << text;
  return e.value;
}

// What the stand-in parts of one window were given.
struct Opened {
  qt::State<ui::ExprP> variable, input;
  qt::State<ui::HighlightMap> highlights;
  std::vector<ui::ExprP> results;  // handed to the read-only editor
};

class ApproxWindowTest : public qttest::WidgetTest {
 protected:
  void SetUp() override {
    ui::Style st;
    st.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
    st.ColorPalette = ui::DefaultColorPalette();
    style_ = qt::UseState<ui::Style>(st, {}, pkg);
    doc_ = qt::CreateSubpkg(pkg);
    approxList_ = qt::UseMultiState<Approx>(doc_.pkg);
    requests_ = qt::UseMultiState<ui::RequestP>(doc_.pkg);
    response_ = qt::UseState<ui::ResponseP>(nullptr, {}, doc_.pkg);
  }
  void TearDown() override {
    EXPECT_EQ(vt::activeModalWidget(), nullptr) << "a question was left open";
    doc_.dispose();
    qttest::WidgetTest::TearDown();
  }

  // Opens a window; its widgets are those of the window shown last.
  std::shared_ptr<Opened> Open(const Approx& stored, bool blank) {
    auto opened = std::make_shared<Opened>();
    ui::ApproxParts parts = ui::DefaultApproxParts();
    parts.VariableField = [opened](const qt::Widget&, const qt::Pkg& p, const ui::ExprP& initial,
                                   const qt::State<ui::Style>&) {
      return opened->variable = qt::UseState<ui::ExprP>(initial, {}, p);
    };
    parts.InputEditor = [opened](const qt::Widget&, const qt::Pkg& p, const ui::ExprP& initial,
                                 const qt::State<ui::Style>&,
                                 const qt::State<ui::HighlightMap>& h) {
      opened->highlights = h;
      return opened->input = qt::UseState<ui::ExprP>(initial, {}, p);
    };
    const auto fallback = parts.ResultView;
    parts.ResultView = [opened, fallback](const qt::Widget& w, const qt::Pkg& p,
                                          const ui::ExprP& result, const qt::State<ui::Style>& s) {
      opened->results.push_back(result);
      fallback(w, p, result, s);
    };
    ui::AddApproxWindow(stored, blank, approxList_, requests_, response_, style_, doc_.pkg, parts);
    window_ = qt::WindowBase(qt::Widget(qt::Object{vt::visibleWindowTitled("近似")}));
    EXPECT_NE(window_.ptr, nullptr);
    return opened;
  }
  template <class K>
  K child(const char* name) const {
    return K(window_.findChild(name).value_or(qt::Object{}));
  }
  qt::RadioButton radio(const char* name) const { return child<qt::RadioButton>(name); }
  qt::SpinBox order() const { return child<qt::SpinBox>("order"); }
  qt::CheckBox pole() const { return child<qt::CheckBox>("pole"); }
  qt::ComboBox condition() const { return child<qt::ComboBox>("condition"); }

  // The parameters of the window's Element now.
  ui::ApproxP params() const {
    const std::vector<ui::RequestP> r = requests_.Val();
    EXPECT_FALSE(r.empty());
    const ui::ElementP e = r.back()->List.at(0);
    return *std::get<std::shared_ptr<const ui::ApproxP>>(e->ExtraParams);
  }
  ui::ElementP element(std::size_t window = 0) const {
    return requests_.Val().at(window)->List.at(0);
  }
  void answer(const ui::ElementP& e, ui::ElementResponse r) {
    ui::Response map;
    if (response_.Val()) map = *response_.Val();
    response_.Set(std::make_shared<const ui::Response>(
        map.Inserted(e, std::make_shared<const ui::ElementResponse>(std::move(r)))));
    vt::processPendingEvents();
  }

  qt::State<ui::Style> style_;
  qt::CreatedPkg doc_;
  qt::MultiState<Approx> approxList_;
  qt::MultiState<ui::RequestP> requests_;
  qt::State<ui::ResponseP> response_;
  qt::WindowBase window_;
};

bool sameRecord(const Approx& a, const Approx& b) {
  return ui::exprS(a.Variable) == ui::exprS(b.Variable) &&
         ui::exprS(a.Input) == ui::exprS(b.Input) && a.Cond == b.Cond && a.Order == b.Order &&
         a.Pole == b.Pole;
}

TEST_F(ApproxWindowTest, ANewWindowStartsBlankAndGoesWithoutAQuestion) {
  Open(ui::BlankApprox(), true);
  EXPECT_EQ(window_.Title(), "近似");
  EXPECT_EQ(window_.Size(), (qt::Extent{661, 425}));
  EXPECT_EQ(condition().getPropString("currentText"), "十分に小さい");
  EXPECT_TRUE(radio("linear").Checked());
  EXPECT_FALSE(order().getPropBool("enabled"));
  EXPECT_EQ(order().Value(), 3);
  EXPECT_FALSE(pole().getPropBool("enabled"));
  EXPECT_FALSE(pole().Checked());
  EXPECT_FALSE(child<qt::Label>("orderLabel").getPropBool("enabled"));
  EXPECT_EQ(child<qt::Widget>("input").BuddyText(), "入力：");
  EXPECT_EQ(child<qt::Widget>("output").BuddyText(), "出力：");
  EXPECT_EQ(child<qt::Widget>("variable").BuddyText(), "変数：");
  EXPECT_FALSE(child<qt::Widget>("panes").getPropBool("childrenCollapsible"));
  ASSERT_EQ(approxList_.Val().size(), 1u);
  EXPECT_TRUE(sameRecord(approxList_.Val()[0], ui::BlankApprox()));
  ASSERT_EQ(requests_.Val().size(), 1u);
  EXPECT_EQ(element()->MiscEval, ui::MiscEval::Approx);

  vt::ObjectWatch watch(window_.ptr);
  vt::sendClose(window_.ptr);
  EXPECT_EQ(vt::activeModalWidget(), nullptr);
  vt::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
  EXPECT_TRUE(approxList_.Val().empty());
  EXPECT_TRUE(requests_.Val().empty());
}

TEST_F(ApproxWindowTest, TheStoredOrderChoosesTheControls) {
  const struct {
    std::int32_t order;
    bool pole;
    const char* checked;
    int box;           // the spin box
    bool boxChecked;   // the pole box
    ui::ApproxP want;  // Large, Order, Pole
  } rows[] = {
      {1, false, "linear", 3, false, {false, 1, false}},
      {2, false, "quadratic", 3, false, {false, 2, false}},
      {1, true, "custom", 1, true, {false, 1, true}},
      {7, true, "custom", 7, true, {false, 7, true}},
      {5, false, "custom", 5, false, {false, 5, false}},
      {15, false, "custom", 10, false, {false, 10, false}},  // bounded by the spin box
      {0, false, "custom", 1, false, {false, 1, false}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.order << (r.pole ? " pole" : ""));
    Approx stored = ui::BlankApprox();
    stored.Order = r.order;
    stored.Pole = r.pole;
    Open(stored, false);
    EXPECT_TRUE(radio(r.checked).Checked());
    EXPECT_EQ(order().Value(), r.box);
    EXPECT_EQ(pole().Checked(), r.boxChecked);
    EXPECT_EQ(order().getPropBool("enabled"), std::string(r.checked) == "custom");
    const ui::ApproxP p = params();
    EXPECT_EQ(p.Order, r.want.Order);
    EXPECT_EQ(p.Pole, r.want.Pole);
    EXPECT_EQ(approxList_.Val().back().Order, r.want.Order) << "the record carries it";
    window_.Hide();
  }
}

TEST_F(ApproxWindowTest, ACheckedPoleCountsOnlyWithCustom) {
  Approx stored = ui::BlankApprox();
  stored.Order = 4;
  stored.Pole = true;
  Open(stored, false);
  EXPECT_TRUE(params().Pole);
  radio("linear").SetChecked(true);
  EXPECT_EQ(params().Order, 1);
  EXPECT_FALSE(params().Pole);
  EXPECT_TRUE(pole().Checked()) << "the disabled box keeps its check";
  EXPECT_FALSE(pole().getPropBool("enabled"));
  EXPECT_FALSE(approxList_.Val()[0].Pole);
  radio("custom").SetChecked(true);
  EXPECT_EQ(params().Order, 4);
  EXPECT_TRUE(params().Pole);
  radio("quadratic").SetChecked(true);
  EXPECT_EQ(params().Order, 2);
}

TEST_F(ApproxWindowTest, TheConditionAndAnUnknownStoredOne) {
  Approx stored = ui::BlankApprox();
  stored.Cond = ApproxCond{"medium"};
  Open(stored, false);
  EXPECT_EQ(condition().CurrentIndex(), -1);
  EXPECT_EQ(approxList_.Val()[0].Cond, ApproxCond{"medium"}) << "kept until a choice";
  EXPECT_FALSE(params().Large);
  condition().SetCurrentIndex(1);
  EXPECT_TRUE(params().Large);
  EXPECT_EQ(approxList_.Val()[0].Cond, ApproxCond{"large"});
  condition().SetCurrentIndex(0);
  EXPECT_FALSE(params().Large);
  EXPECT_EQ(approxList_.Val()[0].Cond, ApproxCond{"small"});
}

TEST_F(ApproxWindowTest, EveryChangeIsANewElementAndTwoWindowsAreTwo) {
  Approx stored = ui::BlankApprox();
  stored.Variable = parse("x");
  stored.Input = parse("(sin : x)");
  const std::shared_ptr<Opened> first = Open(stored, false);
  Open(stored, false);
  ASSERT_EQ(requests_.Val().size(), 2u);
  EXPECT_NE(element(0), element(1));
  EXPECT_EQ(element(0)->Expr, element(1)->Expr);

  std::vector<ui::ElementP> seen{element(0)};
  first->input.Set(parse("(cos : x)"));
  seen.push_back(element(0));
  first->variable.Set(parse("y"));
  seen.push_back(element(0));
  window_.Hide();
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
  EXPECT_EQ(ui::exprS(seen.back()->Expr), "(cos : x)");
  ASSERT_EQ(seen.back()->ExtraVar.size(), 1u);
  EXPECT_EQ(ui::exprS(seen.back()->ExtraVar[0]), "y");
  EXPECT_EQ(ui::exprS(approxList_.Val()[0].Input), "(cos : x)");
}

TEST_F(ApproxWindowTest, ErrorsHighlightWhatTheyNameExceptAboutBlanks) {
  Approx stored = ui::BlankApprox();
  stored.Input = parse("(+ x y)");
  const std::shared_ptr<Opened> w = Open(stored, false);
  const ui::ExprP named = stored.Input->children.at(0);
  auto error = [&](ui::ErrorFlags flags) {
    ui::ElementResponse r;
    r.Status = ui::ResponseStatus::Error;
    r.Error = std::make_shared<const ui::Error>(
        ui::Error{ui::ErrorMessagePreset().Msg("次元が合いません", {}), {named}, flags});
    return r;
  };
  answer(element(), error(0));
  ASSERT_EQ(w->highlights.Val().size(), 1u);
  EXPECT_EQ(w->highlights.Val().at(named), 100);

  answer(element(), error(ui::kErrorIncomplete));
  EXPECT_TRUE(w->highlights.Val().empty());
  EXPECT_TRUE(w->results.empty());
  EXPECT_NE(child<qt::Widget>("output").getPropString("accessibleName").find("メッセージ"),
            std::string::npos);
  window_.Hide();
}

TEST_F(ApproxWindowTest, AResultGoesToTheReadOnlyEditorOtherAnswersToTheMessageView) {
  const std::shared_ptr<Opened> w = Open(ui::BlankApprox(), false);
  const ui::ExprP series = parse("(+ x (- (/ (# x : 3) 6)))");
  ui::ElementResponse loading;
  answer(element(), loading);
  EXPECT_TRUE(w->results.empty());

  ui::ElementResponse done;
  done.Status = ui::ResponseStatus::Result;
  done.Expr = series;
  answer(element(), done);
  ASSERT_EQ(w->results.size(), 1u);
  EXPECT_EQ(w->results[0], series);

  // An answer for another Element is none of this window's.
  w->input.Set(parse("y"));
  vt::processPendingEvents();
  EXPECT_EQ(w->results.size(), 1u);
  window_.Hide();
}

TEST_F(ApproxWindowTest, AChangeMakesANewWindowAsk) {
  const std::shared_ptr<Opened> w = Open(ui::BlankApprox(), true);
  w->input.Set(parse("x"));
  vt::sendClose(window_.ptr);
  void* box = vt::waitForModalWidget();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_No));
  vt::processPendingEvents();
  EXPECT_EQ(approxList_.Val().size(), 1u);
  vt::sendClose(window_.ptr);
  box = vt::waitForModalWidget();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Yes));
  vt::processPendingEvents();
  EXPECT_TRUE(approxList_.Val().empty());
  EXPECT_TRUE(requests_.Val().empty());
}

}  // namespace

// With the document's real evaluation service and the engine, on the
// toolkit's own loop.
namespace {

class ApproxWindowEvaluated : public ApproxWindowTest {
 protected:
  // The exact form the output's read-only editor got, after the statuses
  // shown before it.
  struct Shown {
    std::vector<ui::ResponseStatus> before;
    std::string result;  // or "error: " and the message
  };

  Shown Evaluate(const char* variable, const char* input, bool large, int customOrder) {
    const qt::CreatedPkg service = qt::CreateSubpkg(doc_.pkg);
    const rx::Subject<rx::EmptyValue> never = rx::CreateSubject<rx::EmptyValue>(0);
    auto limit = std::make_shared<std::atomic<std::int32_t>>(-1);
    // A new document's options.
    const ui::Data d = ui::BlankData();
    const qt::State<ui::ResponseP> result =
        ui::Eval(requests_, service.pkg,
                 qt::UseState<ui::CompilerConfigP>(
                     std::make_shared<const ui::CompilerConfig>(
                         ui::LoadCompilerConfig(d.Mode, d.ImagUnit, d.Constants)),
                     {}, service.pkg),
                 qt::UseState<ui::SymbolConfigP>(
                     std::make_shared<const ng::SymbolConfig>(ui::Load(d.VarOpt)), {}, service.pkg),
                 qt::UseState<ui::OptionsP>(std::make_shared<const ng::Options>(ui::Load(d.AdvOpt)),
                                            {}, service.pkg),
                 limit, never.Observe(), never.Observe());
    // The window reads the service's answers.
    result.Watch(service.pkg, [this, result] { response_.Set(result.Val()); });

    Shown shown;
    auto statuses = std::make_shared<std::vector<ui::ResponseStatus>>();
    ui::ApproxParts parts = ui::DefaultApproxParts();
    const auto nodes = parts.Nodes;
    parts.Nodes = [&shown, statuses, nodes](const ui::ElementResponseP& r) {
      if (r) statuses->push_back(r->Status);
      if (r && r->Status == ui::ResponseStatus::Error) {
        shown.result = "error: " + r->Error->Text();
        qt::Exit(0);
      }
      return nodes(r);
    };
    const auto view = parts.ResultView;
    parts.ResultView = [&shown, statuses, view](const qt::Widget& w, const qt::Pkg& p,
                                                const ui::ExprP& e, const qt::State<ui::Style>& s) {
      shown.before = *statuses;
      shown.result = ui::exprS(e);
      view(w, p, e, s);
      qt::Exit(0);
    };
    Approx stored = ui::BlankApprox();
    stored.Variable = parse(variable);
    stored.Input = parse(input);
    stored.Cond = ApproxCond{large ? "large" : "small"};
    stored.Order = customOrder;
    ui::AddApproxWindow(stored, false, approxList_, requests_, response_, style_, doc_.pkg, parts);
    const std::uint64_t watchdog = qt::StartTimer(20000, [] { qt::Exit(-1); });
    EXPECT_EQ(qt::Main(), 0) << "no result in time";
    qt::StopTimer(watchdog);
    service.dispose();
    window_ = qt::WindowBase(qt::Widget(qt::Object{vt::visibleWindowTitled("近似")}));
    window_.Hide();
    rx::JoinTasks();
    qt::Schedule([] { qt::Exit(0); });
    qt::Main();
    return shown;
  }
};

TEST_F(ApproxWindowEvaluated, SeriesAboutZeroAndAboutInfinity) {
  // sympy: series(sin(x), x, 0, 6) = x - x**3/6 + x**5/120;
  // series(1/(x+1), x, oo, 4) = 1/x - 1/x**2 + 1/x**3.
  const struct {
    const char* variable;
    const char* input;
    bool large;
    int order;
    const char* series;
  } rows[] = {
      {"x", "(sin : x)", false, 5, "(+ (* 1 x) (- (* (/ 1 6) (# x : 3))) (* (/ 1 120) (# x : 5)))"},
      {"x", "(/ 1 (+ x 1))", true, 3,
       "(+ (* 1 (# x : (- 3))) (- (* 1 (# x : (- 2)))) (* 1 (# x : (- 1))))"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.input);
    const Shown shown = Evaluate(r.variable, r.input, r.large, r.order);
    EXPECT_EQ(shown.result, r.series);
    for (ui::ResponseStatus s : shown.before) EXPECT_EQ(s, ui::ResponseStatus::Loading);
  }
}

}  // namespace
