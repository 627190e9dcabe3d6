// The approximation window on real widgets (offscreen): the order controls
// read from and into the stored record, the Element made for every change,
// the highlights and the output of its answer, its entry and Request
// leaving with it, and typing into its variable field and input editor.

#include "ui/toolwindow/win_approx.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/gui_tasks.h"
#include "qt/text_services.h"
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
#include "ui/helpers/screen_style.h"
#include "qt/glyph_run.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;
using ui::Approx;
using ui::ApproxCond;

// A text that does not parse fails the test without stopping it; the caller still gets the value
// that came with the error.
ui::ExprP approxExpr(const char* text) {
  util::Result<ui::ExprP> e = ui::ParseExpr(text);
  EXPECT_EQ(e.err, nullptr) << text;
  return e.value;
}

using WindowP = std::shared_ptr<const ui::approxWindowParts>;

// The results the output's read-only editor got, in turn.
std::shared_ptr<std::vector<ui::ExprP>> resultsShown(const WindowP& w, const qt::Pkg& pkg) {
  // The vector is shared with the watcher, which lives as long as pkg and so may outlast the
  // caller's variables. Outputs without a Result, such as the loading message, add nothing, so the
  // size counts results only.
  auto results = std::make_shared<std::vector<ui::ExprP>>();
  w->output.Watch(pkg, [results, output = w->output] {
    if (const ui::ExprP& e = output.Val().Result) results->push_back(e);
  });
  return results;
}

// Plays the document around the window. An opened window adds its record to approxList_ and its
// Request to requests_, and takes its answers from response_, which the tests here fill by hand
// through answer(). All of these live in doc_, while the style belongs to the outer pkg and
// outlives the document.
class ApproxWindowTest : public qttest::WidgetTest {
 protected:
  void SetUp() override {
    style_ = qt::UseState<ui::Style>(uitest::TestStyle(pkg), {}, pkg);
    doc_ = qt::CreateSubpkg(pkg);
    approxList_ = qt::UseMultiState<Approx>(doc_.pkg);
    requests_ = qt::UseMultiState<ui::RequestP>(doc_.pkg);
    response_ = qt::UseState<ui::ResponseP>(nullptr, {}, doc_.pkg);
  }
  void TearDown() override {
    // Asked before the document goes, while a question that a test forgot can still be found.
    EXPECT_EQ(vt::activeModalWidget(), nullptr) << "a question was left open";
    doc_.dispose();
    qttest::WidgetTest::TearDown();
  }

  // Opens a window; its widgets are those of the window shown last.
  WindowP Open(const Approx& stored, bool blank) {
    // Each call replaces window_, and child() and its shorthands search only there. With two
    // windows open, the earlier one is reached through the WindowP returned for it.
    WindowP w =
        ui::addApproxWindow(stored, blank, approxList_, requests_, response_, style_, doc_.pkg);
    window_ = w->window;
    EXPECT_TRUE(window_.Visible());
    return w;
  }
  template <class K>
  K child(const char* name) const {
    // A name that is not found gives a wrapper around an empty Object; nothing is reported here.
    return K(window_.findChild(name).value_or(qt::Object{}));
  }
  qt::RadioButton radio(const char* name) const { return child<qt::RadioButton>(name); }
  qt::SpinBox order() const { return child<qt::SpinBox>("order"); }
  qt::CheckBox pole() const { return child<qt::CheckBox>("pole"); }
  qt::ComboBox condition() const { return child<qt::ComboBox>("condition"); }

  // The parameters of the window's Element now.
  ui::ApproxP params() const {
    // Needs an open window. It reads the Request added last, so with several windows these are the
    // parameters of the newest. std::get throws if the Element carries parameters of another kind.
    const std::vector<ui::RequestP> r = requests_.Val();
    EXPECT_FALSE(r.empty());
    const ui::ElementP e = r.back()->List.at(0);
    return *std::get<std::shared_ptr<const ui::ApproxP>>(e->ExtraParams);
  }
  ui::ElementP element(std::size_t window = 0) const {
    // Counts in the order of requests_; at() throws for a window that is not there.
    return requests_.Val().at(window)->List.at(0);
  }
  void answer(const ui::ElementP& e, ui::ElementResponse r) {
    ui::Response map;
    // The stored map is const and shared, so the answer goes into a copy that keeps the answers of
    // other Elements. Setting a new pointer is what tells the watchers, and the events run
    // afterwards let the window react before the test looks.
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
  // Expressions are compared by their text, so two that were built separately but read the same
  // count as equal.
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
  // The box shows 3 although linear is chosen: it holds the order that Custom would start from,
  // not the one in use.
  EXPECT_EQ(order().Value(), 3);
  EXPECT_FALSE(pole().getPropBool("enabled"));
  EXPECT_FALSE(pole().Checked());
  EXPECT_FALSE(child<qt::Label>("orderLabel").getPropBool("enabled"));
  EXPECT_EQ(child<qt::Widget>("input").BuddyText(), "入力：");
  EXPECT_EQ(child<qt::Widget>("output").BuddyText(), "出力：");
  EXPECT_EQ(child<qt::Widget>("variable").BuddyText(), "変数：");
  EXPECT_FALSE(child<qt::Widget>("panes").getPropBool("childrenCollapsible"));
  EXPECT_EQ(child<qt::Widget>("variable").getPropString("accessibleName"), "変数： 変数エディター");
  EXPECT_EQ(child<qt::Widget>("input").getPropString("accessibleName"), "エディター");
  EXPECT_NE(child<qt::Widget>("output").getPropString("accessibleName").find("メッセージ"),
            std::string::npos);
  ASSERT_EQ(approxList_.Val().size(), 1u);
  EXPECT_TRUE(sameRecord(approxList_.Val()[0], ui::BlankApprox()));
  ASSERT_EQ(requests_.Val().size(), 1u);
  EXPECT_EQ(element()->MiscEval, ui::MiscEval::Approx);

  // Has to be made before the close request, as it watches an object that is about to be deleted.
  vt::ObjectWatch watch(window_.ptr);
  vt::sendClose(window_.ptr);
  EXPECT_EQ(vt::activeModalWidget(), nullptr);
  // The window's deletion is deferred, so it has to be carried out before the watch can report the
  // window gone.
  vt::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
  EXPECT_TRUE(approxList_.Val().empty());
  EXPECT_TRUE(requests_.Val().empty());
}

TEST_F(ApproxWindowTest, TheStoredOrderChoosesTheControls) {
  // Orders 1 and 2 have buttons of their own, but only without a pole: {1, true} needs Custom,
  // because the pole box counts only there. With a button of its own the spin box stays at 3;
  // otherwise it takes the stored order, bounded to 1..10, so 15 becomes 10 and 0 becomes 1.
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
    SCOPED_TRACE(::testing::Message() << r.order << (r.pole ? " pole" : ""));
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
    // The bounded order is written back on opening: a stored 15 reads 10 in the document's list
    // without any action of the user.
    EXPECT_EQ(approxList_.Val().back().Order, r.want.Order) << "the record carries it";
    // Hidden, not closed, because a restored window would ask first. Its record and Request stay
    // in the lists, which is why the checks above read the last entry.
    window_.Hide();
  }
}

TEST_F(ApproxWindowTest, ACheckedPoleCountsOnlyWithCustom) {
  Approx stored = ui::BlankApprox();
  stored.Order = 4;
  stored.Pole = true;
  Open(stored, false);
  EXPECT_TRUE(params().Pole);
  // Switching buttons leaves the order box at 4 and the pole checked, but the parameters become
  // order 1 without a pole. Going back to Custom brings 4 and the pole back from the controls.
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
  // "medium" matches no entry, so none is selected. The record keeps the unknown text until the
  // user chooses, and meanwhile the engine is asked for the small case.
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
  stored.Variable = approxExpr("x");
  stored.Input = approxExpr("(sin : x)");
  const WindowP first = Open(stored, false);
  Open(stored, false);
  ASSERT_EQ(requests_.Val().size(), 2u);
  // Answers are looked up by Element, so two windows with equal contents still need one each, or
  // they would share an answer. The input expression itself may be shared.
  EXPECT_NE(element(0), element(1));
  EXPECT_EQ(element(0)->Expr, element(1)->Expr);

  // Holding the Elements keeps them alive, so a later one cannot be given the address of an
  // earlier one and pass for it in the comparison below.
  std::vector<ui::ElementP> seen{element(0)};
  first->input->states.root.Set(approxExpr("(cos : x)"));
  seen.push_back(element(0));
  first->variable.Value.Set(approxExpr("y"));
  seen.push_back(element(0));
  // This is the second window; the changes were made to the first.
  window_.Hide();
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
  EXPECT_EQ(ui::exprS(seen.back()->Expr), "(cos : x)");
  ASSERT_EQ(seen.back()->ExtraVar.size(), 1u);
  EXPECT_EQ(ui::exprS(seen.back()->ExtraVar[0]), "y");
  EXPECT_EQ(ui::exprS(approxList_.Val()[0].Input), "(cos : x)");
}

TEST_F(ApproxWindowTest, ErrorsHighlightWhatTheyNameExceptAboutBlanks) {
  Approx stored = ui::BlankApprox();
  stored.Input = approxExpr("(+ x y)");
  const WindowP w = Open(stored, false);
  // Taken out of the stored input instead of parsed anew, since the highlight has to be found
  // under the very part that the editor shows.
  const ui::ExprP named = stored.Input->children.at(0);
  // Both errors name the same part and differ only in their flags, so the flag alone decides about
  // the highlight.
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

  // An incomplete input is no mistake of the named part: the earlier highlight goes too, and the
  // message view shows instead of an editor.
  answer(element(), error(ui::kErrorIncomplete));
  EXPECT_TRUE(w->highlights.Val().empty());
  EXPECT_EQ(*w->outputEditor, nullptr);
  EXPECT_NE(child<qt::Widget>("output").getPropString("accessibleName").find("メッセージ"),
            std::string::npos);
  window_.Hide();
}

TEST_F(ApproxWindowTest, AResultGoesToTheReadOnlyEditorOtherAnswersToTheMessageView) {
  const WindowP w = Open(ui::BlankApprox(), false);
  const auto results = resultsShown(w, doc_.pkg);
  const ui::ExprP series = approxExpr("(+ x (- (/ (# x : 3) 6)))");
  // Left at its defaults, the response serves as the loading answer: it has no expression, so no
  // read-only editor is made for it.
  ui::ElementResponse loading;
  answer(element(), loading);
  EXPECT_TRUE(results->empty());
  EXPECT_EQ(*w->outputEditor, nullptr);
  EXPECT_NE(w->window.Widgets->Output.getPropString("accessibleName").find("メッセージ"),
            std::string::npos);

  ui::ElementResponse done;
  done.Status = ui::ResponseStatus::Result;
  done.Expr = series;
  answer(element(), done);
  ASSERT_EQ(results->size(), 1u);
  EXPECT_EQ(results->at(0), series);
  ASSERT_NE(*w->outputEditor, nullptr);
  // The editor holds the answer's own expression, not a rewritten one.
  EXPECT_EQ((*w->outputEditor)->states.root.Val(), series);
  EXPECT_FALSE((*w->outputEditor)->editable());

  // An answer for another Element is none of this window's.
  w->input->states.root.Set(approxExpr("y"));
  vt::processPendingEvents();
  // The new input made a new Element, for which response_ has no entry. The old answer is still in
  // the map but is not shown a second time.
  EXPECT_EQ(results->size(), 1u);
  window_.Hide();
}

TEST_F(ApproxWindowTest, AChangeMakesANewWindowAsk) {
  const WindowP w = Open(ui::BlankApprox(), true);
  // Opened as new, the window would close without a question; this one change takes that away.
  w->input->states.root.Set(approxExpr("x"));
  vt::sendClose(window_.ptr);
  void* box = vt::waitForModalWidget();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_No));
  vt::processPendingEvents();
  EXPECT_EQ(approxList_.Val().size(), 1u);
  // Ctrl+Backspace asks the same, also while the input editor has the keys.
  ASSERT_TRUE(vt::focusWidget(w->window.Widgets->Input.ptr));
  // Sent to the input widget and not to the window, to show that the editor does not use up the
  // shortcut as a deletion.
  vt::pressKey(w->window.Widgets->Input.ptr, QtKey_Backspace, QtModifier_Ctrl, "");
  vt::releaseKey(w->window.Widgets->Input.ptr, QtKey_Backspace, QtModifier_Ctrl, "");
  box = vt::waitForModalWidget();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Yes));
  vt::processPendingEvents();
  EXPECT_TRUE(approxList_.Val().empty());
  EXPECT_TRUE(requests_.Val().empty());
  // The WindowP still holds the window's states after its removal, so the expression can be read
  // here.
  EXPECT_EQ(ui::exprS(w->input->states.root.Val()), "x") << "the keys edited nothing";
}

}  // namespace

// With the document's real evaluation service and the engine, the window
// filled in by keys as a keyboard gives them.
namespace {

// An exact coefficient, reduced, the denominator positive.
struct Coef {
  // The defaulted comparison looks at both numbers, so it is right only because the constructor
  // brings equal values to one form.
  std::int64_t num = 0, den = 1;
  Coef() = default;
  Coef(std::int64_t n, std::int64_t d = 1) : num(n), den(d) {
    // The gcd takes the sign of the denominator, so dividing by it moves a minus to the top: 2/-4
    // has g = -2 and becomes -1/2. Zero gets one form as well, as 0/5 has g = 5 and becomes 0/1.
    // Only 0/0 gives g = 0 and is left alone.
    const std::int64_t g = std::gcd(num, den) * (den < 0 ? -1 : 1);
    if (g != 0) num /= g, den /= g;
  }
  // The products are formed before they are reduced, so they have to fit 64 bits unreduced; the
  // coefficients in these tests are small.
  Coef operator*(const Coef& o) const { return {num * o.num, den * o.den}; }
  // A negative divisor ends up below and is turned round by the constructor: 1 / (-1/6) is 6/-1,
  // stored as -6/1.
  Coef operator/(const Coef& o) const { return {num * o.den, den * o.num}; }
  Coef operator+(const Coef& o) const { return {num * o.den + o.num * den, den * o.den}; }
  bool operator==(const Coef&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Coef& c) {
  // Lets a failed comparison of two Series print its coefficients readably.
  return out << c.num << "/" << c.den;
}
// Power of the variable to its coefficient.
using Series = std::map<int, Coef>;

std::optional<std::int64_t> integer(const ui::ExprP& e) {
  if (!e) return std::nullopt;
  if (e->type == ui::ExprType::Number) return std::stoll(e->content);
  if (e->type == ui::ExprType::Negation) {
    // Negative exponents are typeset as the negation of a number, so (- 3) reads as -3.
    if (const auto n = integer(e->children.at(0))) return -*n;
  }
  return std::nullopt;
}

// One monomial c·x^p of a typeset series, as (p, c); nothing for any other
// shape.
std::optional<std::pair<int, Coef>> monomial(const ui::ExprP& e, const std::string& x) {
  using T = ui::ExprType;
  switch (e->type) {
    case T::Number:
      return std::pair{0, Coef(std::stoll(e->content))};
    case T::Symbol:
      if (e->content == x) return std::pair{1, Coef(1)};
      return std::nullopt;
    case T::Scripts: {
      const auto& c = e->children;
      // A power is the variable with an upper script only. In (# x : 3) the children are x, an
      // empty slot and 3; a filled middle slot is some other notation and is refused.
      if (c.at(0)->type != T::Symbol || c.at(0)->content != x || c.at(1)) return std::nullopt;
      if (const auto p = integer(c.at(2))) return std::pair{static_cast<int>(*p), Coef(1)};
      return std::nullopt;
    }
    case T::Negation:
      // The -1 turns into Coef(-1), so only the coefficient changes sign and the power stays.
      if (auto m = monomial(e->children.at(0), x)) return std::pair{m->first, m->second * -1};
      return std::nullopt;
    case T::Product:
    case T::Fraction: {
      // Starts at 1·x^0 and multiplies the parts in: powers add up, and below the fraction bar
      // they are subtracted. For (/ (# x : 3) 6) the top gives (3, 1) and the bottom (0, 6),
      // together (3, 1/6).
      std::pair<int, Coef> out{0, Coef(1)};
      for (std::size_t i = 0; i < e->children.size(); ++i) {
        // A factor 1 is never shown.
        const ui::ExprP& f = e->children[i];
        // Refused in products only: as the top of a fraction, as in (/ 1 3), the 1 has to be
        // there.
        if (e->type == T::Product && f->type == T::Number && f->content == "1") return std::nullopt;
        const auto m = monomial(f, x);
        if (!m) return std::nullopt;
        const bool below = e->type == T::Fraction && i == 1;
        out.first += below ? -m->first : m->first;
        out.second = below ? out.second / m->second : out.second * m->second;
      }
      return out;
    }
    default:
      return std::nullopt;
  }
}

// The terms of a typeset series; fails the test on any other shape.
Series series(const ui::ExprP& e, const std::string& x) {
  Series out;
  // No expression gives an empty series, which equals none of the expected ones.
  if (!e) return out;
  // A series of a single term is not wrapped in a Sum, so it is treated as a list of one.
  const std::vector<ui::ExprP> terms =
      e->type == ui::ExprType::Sum ? e->children : std::vector<ui::ExprP>{e};
  for (const ui::ExprP& t : terms) {
    const auto m = monomial(t, x);
    if (!m) {
      ADD_FAILURE() << "not a monomial: " << ui::exprS(t);
      // Goes on after the failure, so that one run names every term that does not fit.
      continue;
    }
    // A new power starts at 0/1, so the first term is stored as it is: 0/1 + -1/6 = -1/6. A power
    // that occurs twice is summed.
    out[m->first] = out[m->first] + m->second;
  }
  return out;
}

// A key as a keyboard gives it, for one character ("\r" is Enter).
void typeChar(void* target, char c) {
  // Letter keys have the code of the capital while the text keeps the typed case: 'x' is sent as
  // key 'X' with the text "x". Other characters are their own code, and the cast keeps it from
  // being negative.
  int key = static_cast<unsigned char>(c);
  std::string text(1, c);
  if (c >= 'a' && c <= 'z') key = c - 'a' + 'A';
  if (c == '\r') key = QtKey_Enter1;
  vt::pressKey(target, key, 0, text);
  vt::releaseKey(target, key, 0, text);
  // Has to happen after each character: the popup may open or close on it, and typeInto asks about
  // that before the next one.
  vt::processPendingEvents();
}

// Each character to the popup while it is open, else to the widget.
void typeInto(const qt::Widget& widget, const ui::IMEP& popup, std::string_view keys) {
  ASSERT_TRUE(vt::focusWidget(widget.ptr));
  // The target is chosen anew for each character. In "1\r/x\r" the first \r ends the popup's text,
  // so the / goes to the editor itself. The keys have to end with the popup closed, as text still
  // in it has not reached the expression.
  for (char c : keys) typeChar(popup->Visible() ? popup->window.ptr : widget.ptr, c);
  EXPECT_FALSE(popup->Visible()) << keys;
}

void pressKeyTo(void* widget, int key, int modifiers = 0) {
  vt::pressKey(widget, key, modifiers, "");
  vt::releaseKey(widget, key, modifiers, "");
  vt::processPendingEvents();
}

// Puts the real service in place of answer(): it reads requests_, and its results are copied into
// response_, so the windows are wired as in the base fixture.
class ApproxWindowEvaluated : public ApproxWindowTest {
 protected:
  void SetUp() override {
    ApproxWindowTest::SetUp();
    // A scope of its own lets TearDown stop the service while the document's states still exist.
    service_ = qt::CreateSubpkg(doc_.pkg);
    const qt::Pkg& sp = service_.pkg;
    // A new document's options.
    const ui::Data d = ui::BlankData();
    const qt::State<ui::ResponseP> result = ui::Eval(
        requests_, sp,
        qt::UseState<ui::CompilerConfigP>(std::make_shared<const ui::CompilerConfig>(
                                              ui::LoadCompilerConfig(d.Mode, d.ImagUnit, d.Constants)),
                                          {}, sp),
        qt::UseState<ui::SymbolConfigP>(std::make_shared<const ng::SymbolConfig>(ui::Load(d.VarOpt)),
                                        {}, sp),
        qt::UseState<ui::OptionsP>(std::make_shared<const ng::Options>(ui::Load(d.AdvOpt)), {}, sp),
        std::make_shared<std::atomic<std::int32_t>>(-1), never_.Observe(), never_.Observe());
    // The windows read the service's answers.
    result.Watch(sp, [this, result] { response_.Set(result.Val()); });
  }
  void TearDown() override {
    // The order matters: the service is stopped, its tasks are joined and the events they left are
    // run, all before the base fixture disposes the states they use.
    service_.dispose();
    rx::JoinTasks();
    vt::processPendingEvents();
    ApproxWindowTest::TearDown();
  }

  // The statuses the window's answer goes through, from now on.
  std::shared_ptr<std::vector<ui::ResponseStatus>> statuses(const WindowP& w) {
    auto seen = std::make_shared<std::vector<ui::ResponseStatus>>();
    w->answer.Watch(doc_.pkg, [seen, answer = w->answer] {
      // The answer is null while the current Element has none yet; such moments are not recorded.
      if (answer.Val()) seen->push_back(answer.Val()->Status);
    });
    return seen;
  }
  // Runs the loop until the window shows a result or an error.
  bool settled(const WindowP& w) {
    // A missing or loading answer keeps the loop going until the time limit. An answer that is
    // already final ends it at once, so changes have to be made before the call.
    return vt::runLoopUntil(
        [w] {
          const ui::ElementResponseP r = w->answer.Val();
          return r && (r->Status == ui::ResponseStatus::Result ||
                       r->Status == ui::ResponseStatus::Error);
        },
        20000);
  }

  qt::CreatedPkg service_;
  // No test sends on it, so the two inputs of the service fed from it stay silent.
  rx::Subject<rx::EmptyValue> never_ = rx::CreateSubject<rx::EmptyValue>(0);
};

TEST_F(ApproxWindowEvaluated, TypedSeriesAgreeWithSympy) {
  // sympy: series(sin(x), x, 0, 6); series(cos(x), x, 0, 3); series(sin(x), x, 0, 2);
  // series(1/(x+1), x, oo, 4); series(1/sin(x), x, 0, 4).
  enum choice { kLinear, kQuadratic, kCustom };
  // sympy's last argument is the first power left out, one above the window's order: the box goes
  // from 3 by two Up presses to 5, which matches series(sin(x), x, 0, 6). At infinity the powers
  // count downwards, so order 3 of 1/(x+1) ends with x^-3.
  const struct {
    const char* typed;  // keys to the input editor
    bool large;
    choice order;
    int ups;  // Up presses on the order box, from 3
    bool pole;
    Series want;
  } rows[] = {
      {"sin x\r", false, kCustom, 2, false, {{1, 1}, {3, {-1, 6}}, {5, {1, 120}}}},
      {"cos x\r", false, kQuadratic, 0, false, {{0, 1}, {2, {-1, 2}}}},
      {"sin x\r", false, kLinear, 0, false, {{1, 1}}},
      {"1\r/x\r+1\r", true, kCustom, 0, false, {{-1, 1}, {-2, -1}, {-3, 1}}},
      {"1\r/sin x\r", false, kCustom, 0, true, {{-1, 1}, {1, {1, 6}}, {3, {7, 360}}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.typed);
    const WindowP w = Open(ui::BlankApprox(), true);
    const ui::ApproxWidgets& f = *w->window.Widgets;
    typeInto(f.Variable, w->variable.Popup, "x\r");
    EXPECT_EQ(ui::exprS(w->variable.Value.Val()), "x");
    typeInto(f.Input, w->input->ime, r.typed);
    if (r.large) {
      ASSERT_TRUE(vt::focusWidget(f.Condition.ptr));
      // A new window stands on the first entry, "small"; one step down is "large".
      pressKeyTo(f.Condition.ptr, QtKey_Down);
    }
    if (r.order == kQuadratic) vt::clickButton(f.Quadratic.ptr);
    // Has to come before the Up keys and the pole click, because both controls are disabled until
    // Custom is chosen. A linear row needs no click, as a new window starts with it.
    if (r.order == kCustom) vt::clickButton(f.Custom.ptr);
    if (r.ups > 0) {
      ASSERT_TRUE(vt::focusWidget(f.Order.ptr));
      for (int i = 0; i < r.ups; ++i) pressKeyTo(f.Order.ptr, QtKey_Up);
    }
    if (r.pole) vt::clickButton(f.Pole.ptr);
    // Watched only after the last change, so the list holds nothing from the Elements made while
    // typing.
    const auto seen = statuses(w);
    ASSERT_TRUE(settled(w));

    const ui::Approx record = approxList_.Val().back();
    EXPECT_EQ(record.Cond, ApproxCond{r.large ? "large" : "small"});
    EXPECT_EQ(record.Pole, r.pole);
    const ui::ElementResponseP answer = w->answer.Val();
    ASSERT_EQ(answer->Status, ui::ResponseStatus::Result)
        << (answer->Error ? answer->Error->Text() : "");
    ASSERT_NE(*w->outputEditor, nullptr);
    EXPECT_EQ((*w->outputEditor)->states.root.Val(), answer->Expr);
    EXPECT_EQ(series(answer->Expr, "x"), r.want) << ui::exprS(answer->Expr);
    // "Loading..." may be skipped when the result comes quickly.
    for (std::size_t i = 0; i + 1 < seen->size(); ++i) {
      EXPECT_EQ(seen->at(i), ui::ResponseStatus::Loading);
    }
    window_.Hide();
  }
}

// A restored window on a stored variable and input, evaluated by the
// service.
Approx storedSeries(const char* variable, const char* input, int order) {
  // Condition and pole stay those of a blank record, small and no pole, so the order alone decides
  // the button: 1 linear, 2 quadratic, 3 custom.
  Approx a = ui::BlankApprox();
  a.Variable = approxExpr(variable);
  a.Input = approxExpr(input);
  a.Order = order;
  return a;
}

TEST_F(ApproxWindowEvaluated, BlanksGiveAnErrorWithoutHighlightsADimensionErrorMarksItsParts) {
  const WindowP w = Open(storedSeries("x", "?", 3), false);
  ASSERT_TRUE(settled(w));
  ASSERT_EQ(w->answer.Val()->Status, ui::ResponseStatus::Error);
  // The unfilled "?" is reported as an error too, but it is not marked as a mistake.
  EXPECT_TRUE(w->highlights.Val().empty());
  EXPECT_EQ(*w->outputEditor, nullptr);
  EXPECT_NE(w->window.Widgets->Output.getPropString("accessibleName").find("メッセージ"),
            std::string::npos);

  // One metre and one second do not add up.
  typeInto(w->window.Widgets->Input, w->input->ime, "1.0 m+1.0 s\r");
  // Read back after typing, since the highlight is expected on the expression that the editor now
  // holds.
  const ui::ExprP sum = w->input->states.root.Val();
  ASSERT_EQ(ui::exprS(sum), "(+ $1.0$m,1,1 $1.0$s,1,1)");
  ASSERT_TRUE(settled(w));
  ASSERT_EQ(w->answer.Val()->Status, ui::ResponseStatus::Error);
  // Compares the whole map: the sum is marked as one part, and neither quantity is marked by
  // itself.
  EXPECT_EQ(w->highlights.Val(), (ui::HighlightMap{{sum, 100}}));
  window_.Hide();
}

TEST_F(ApproxWindowEvaluated, TwoWindowsOnOneInputAreEvaluatedApartAndOneOutlivesTheOther) {
  // sympy: series(sin(x), x, 0, 4) = x - x**3/6.
  const Series want{{1, 1}, {3, {-1, 6}}};
  const WindowP first = Open(storedSeries("x", "(sin : x)", 3), false);
  const WindowP second = Open(storedSeries("x", "(sin : x)", 3), false);
  ASSERT_TRUE(settled(first));
  ASSERT_TRUE(settled(second));
  // Equal contents still give separate Elements and separate answers, so closing one window cannot
  // take the other's result away.
  EXPECT_NE(first->element.Val(), second->element.Val());
  EXPECT_NE(first->answer.Val(), second->answer.Val());
  EXPECT_EQ(series(first->answer.Val()->Expr, "x"), want);
  EXPECT_EQ(series(second->answer.Val()->Expr, "x"), want);

  const ui::ElementResponseP kept = second->answer.Val();
  vt::sendClose(first->window.ptr);
  void* box = vt::waitForModalWidget();
  ASSERT_NE(box, nullptr) << "a restored window asks";
  EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Yes));
  // The service goes over the requests left.
  vt::runLoopFor(500);
  EXPECT_EQ(requests_.Val().size(), 1u);
  EXPECT_EQ(approxList_.Val().size(), 1u);
  // Only the first window's Request has gone; the second keeps its answer and its output editor
  // through the service's next pass.
  ASSERT_NE(second->answer.Val(), nullptr);
  EXPECT_EQ(second->answer.Val()->Status, ui::ResponseStatus::Result);
  EXPECT_EQ(series(second->answer.Val()->Expr, "x"), want);
  ASSERT_NE(*second->outputEditor, nullptr);
  EXPECT_EQ((*second->outputEditor)->states.root.Val(), second->answer.Val()->Expr);
  second->window.Hide();
}

TEST_F(ApproxWindowEvaluated, TheInputAndTheOutputEachHaveTheirOwnActions) {
  const WindowP w = Open(storedSeries("x", "(sin : x)", 3), false);
  ASSERT_TRUE(settled(w));
  const ui::ExprP result = w->answer.Val()->Expr;
  const qt::Widget input = w->window.Widgets->Input, output = w->window.Widgets->Output;
  // Replaces whatever an earlier test copied, so only the copy below can make the check pass.
  qt::ClipboardWriteText("");

  ASSERT_TRUE(vt::focusWidget(input.ptr));
  pressKeyTo(input.ptr, 'A', QtModifier_Ctrl);
  pressKeyTo(input.ptr, 'C', QtModifier_Ctrl);
  EXPECT_EQ(qt::ClipboardReadText(), "(sin : x)");

  // Nothing is selected in the output: its copy leaves the clipboard alone,
  // although everything is still selected in the input.
  ASSERT_TRUE(vt::focusWidget(output.ptr));
  pressKeyTo(output.ptr, 'C', QtModifier_Ctrl);
  EXPECT_EQ(qt::ClipboardReadText(), "(sin : x)");
  // Now the output has a selection of its own, and the same shortcut copies the result in place of
  // the input.
  pressKeyTo(output.ptr, 'A', QtModifier_Ctrl);
  pressKeyTo(output.ptr, 'C', QtModifier_Ctrl);
  EXPECT_EQ(qt::ClipboardReadText(), ui::exprS(result));

  // Esc ends the editing of the focused field only.
  pressKeyTo(output.ptr, QtKey_Escape);
  EXPECT_FALSE(output.HasFocus());
  ASSERT_TRUE(vt::focusWidget(input.ptr));
  pressKeyTo(input.ptr, QtKey_Escape);
  EXPECT_FALSE(input.HasFocus());
  EXPECT_EQ(ui::exprS(w->input->states.root.Val()), "(sin : x)") << "the input is as it was";
  window_.Hide();
}

TEST_F(ApproxWindowEvaluated, CoefficientsOneAndMinusOneShowNoFactor) {
  // sympy: series(tan(x), x, 0, 2) = x; series(tan(sin(x)), x, 0, 2) and
  // series(tan(sin(x)), x, 0, 3) = x; series(-tan(x), x, 0, 4) = -x - x**3/3.
  const struct {
    const char* input;
    int order;
    const char* shown;
  } rows[] = {
      {"(tan : x)", 1, "x"},
      {"(tan : (sin : x))", 1, "x"},
      {"(tan : (sin : x))", 2, "x"},
      {"(- (tan : x))", 3, "(+ (- x) (- (* (/ 1 3) (# x : 3))))"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.input << " order " << r.order);
    const WindowP w = Open(storedSeries("x", r.input, r.order), false);
    ASSERT_TRUE(settled(w));
    const ui::ElementResponseP answer = w->answer.Val();
    ASSERT_EQ(answer->Status, ui::ResponseStatus::Result)
        << (answer->Error ? answer->Error->Text() : "");
    ASSERT_NE(*w->outputEditor, nullptr);
    // Compared as text because series() is less strict: it reads (* (- 1) x) and (- x) both as -1
    // times x, while only the second may be shown. In the last row 1/3 stays as a factor, but the
    // -1 before x is just a sign.
    EXPECT_EQ(ui::exprS((*w->outputEditor)->states.root.Val()), r.shown);
    window_.Hide();
  }
}

}  // namespace
