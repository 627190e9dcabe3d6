// The graph window for real, offscreen: its request, the curves the
// evaluator's answers give on the view, loading, hidden items, undo and
// redo of the entry, and closing.

#include "ui/win_graph/win_graph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "ng/text/sexpr.h"
#include "ng/units/known_dimension.h"
#include "ng/units/unit.h"
#include "qt/glyph_run.h"
#include "qt/multi_state.h"
#include "ui/document/unitfield.h"
#include "ui/document/var_dim.h"
#include "ui/eval/eval_pass.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/win_graph/graph_window_fixture.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

const util::Color kSinColour{120, 1000, 500, 0};      // red
const util::Color kPoleColour{2600, 1000, 500, 0};    // blue
const util::Color kHiddenColour{1300, 1000, 500, 0};  // green

GraphItem item(const char* text, util::Color c, bool hidden = false) {
  GraphItem i;
  i.Function = ParseExpr(text).value;
  i.LineStyle.V = "solid_line";
  i.Color = c;
  i.Hidden = hidden;
  return i;
}

enum class hue { none, red, blue, green };

hue hueOf(const vt::Pixel& p) {
  if (p.red > p.green + 60 && p.red > p.blue + 60) return hue::red;
  if (p.blue > p.red + 60 && p.blue > p.green + 60) return hue::blue;
  if (p.green > p.red + 60 && p.green > p.blue + 60) return hue::green;
  return hue::none;
}

class GraphWindowTest : public uitest::GraphWindowFixture {
 protected:
  Graph stored() const {
    Graph g = BlankGraph();
    g.Variable = ParseExpr("x").value;
    g.Items = {item("(sin : x)", kSinColour), item("(/ 1 x)", kPoleColour),
               item("(* x x)", kHiddenColour, true)};
    return g;
  }

  graphWindowP open(const Graph& g) {
    graphWindowP w = GraphWindowFixture::open(g);
    // An even view width puts the origin on a whole pixel.
    for (int tries = 0; tries < 4; ++tries) {
      if (static_cast<int>(w->window.Widgets->View.Size().width) % 2 == 0) break;
      const qt::Extent win = w->window.Size();
      w->window.Resize(win.width + 1, win.height);
      vt::processPendingEvents();
    }
    return w;
  }

  vt::Image grab(const graphWindowP& w) {
    vt::processPendingEvents();
    return vt::grabWidget(w->window.Widgets->View.ptr);
  }

  static int count(const vt::Image& img, int grey) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.at(x, y) == vt::Pixel{grey, grey, grey, 255}) ++n;
    return n;
  }
  static int count(const vt::Image& img, hue h) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (hueOf(img.at(x, y)) == h) ++n;
    return n;
  }

  static bool enabled(const qt::Action& a) { return a.getPropBool("enabled"); }
};

TEST_F(GraphWindowTest, OpeningRequestsEveryItemAndCommitsNothing) {
  int commits = 0;
  const graphWindowP w = open(stored());
  graphs.OnTxnFinish(created.pkg, [&] { ++commits; });
  EXPECT_EQ(w->window.Title(), "函数グラフ");
  EXPECT_EQ(vt::actionTexts(w->window.Widgets->ToolBar.ptr),
            (std::vector<std::string>{"移動",
                                      "調べる",
                                      "-",
                                      "拡大",
                                      "縮小",
                                      "-",
                                      "原点を中央に表示",
                                      "原点を左に表示",
                                      "原点を左下に表示",
                                      "-",
                                      "オプション...",
                                      "",
                                      "新規",
                                      "削除",
                                      "上へ",
                                      "下へ",
                                      "編集",
                                      "-",
                                      "取り消し",
                                      "やり直し"}));
  ASSERT_EQ(graphs.Val().size(), 1u);
  const std::vector<ElementP> list = elements();
  ASSERT_EQ(list.size(), 3u);  // the hidden item too
  const double width = w->window.Widgets->View.Size().width;
  for (const ElementP& e : list) {
    EXPECT_EQ(e->MiscEval, MiscEval::Graph);
    ASSERT_EQ(e->ExtraVar.size(), 1u);
    const auto& p = std::get<std::shared_ptr<const GraphP>>(e->ExtraParams);
    EXPECT_EQ(p->VariableSamples.size(), static_cast<int>(width) + 1);
  }
  EXPECT_EQ(list[0]->Expr, graphs.Val()[0].Items[0].Function);
  EXPECT_FALSE(enabled(w->actions.undo));
  EXPECT_FALSE(enabled(w->actions.redo));
  EXPECT_EQ(text(w->actions.undo), "取り消し");
  answer();
  EXPECT_EQ(commits, 0);
  EXPECT_FALSE(w->states.undoStacks.Val().check());
  w->close();
}

TEST_F(GraphWindowTest, ViewShowsGridAxesAndVisibleCurves) {
  const graphWindowP w = open(stored());
  answer();
  const vt::Image img = grab(w);
  ASSERT_FALSE(img.empty());
  ASSERT_EQ(img.width % 2, 0);
  EXPECT_GT(count(img, 242), 100);  // grid: black at alpha 13 over white
  EXPECT_GT(count(img, 191), 100);  // axes: alpha 64
  EXPECT_GT(count(img, hue::red), 50);
  EXPECT_GT(count(img, hue::blue), 50);
  EXPECT_EQ(count(img, hue::green), 0);  // hidden, though requested

  // 1/x: no column near the pole has curve pixels in both the top and the
  // bottom fifth of the view.
  const int pole = img.width / 2;
  for (int x = pole - 3; x <= pole + 3; ++x) {
    bool top = false, bottom = false;
    for (int y = 0; y < img.height / 5; ++y) top |= hueOf(img.at(x, y)) == hue::blue;
    for (int y = img.height - img.height / 5; y < img.height; ++y)
      bottom |= hueOf(img.at(x, y)) == hue::blue;
    EXPECT_FALSE(top && bottom) << x;
  }
  vt::Image(img).save(std::string(UI_SCREENSHOT_DIR) + "/graph_window_view.png");
  w->close();
}

TEST_F(GraphWindowTest, HeldBackAnswerShowsOnlyLoading) {
  const graphWindowP w = open(stored());
  answer();
  // One item still loading: nothing but the text.
  const std::vector<ElementP> list = elements();
  ResponseP r =
      std::make_shared<const Response>(response.Val()->Inserted(list[1], LoadingResponse()));
  response.Set(r);
  const vt::Image img = grab(w);
  // No grid or axis lines (each would give hundreds of such pixels; the
  // text's antialiasing may hit the same greys a few times).
  EXPECT_LT(count(img, 242), 20);
  EXPECT_LT(count(img, 191), 20);
  EXPECT_EQ(count(img, hue::red), 0);
  int dark = 0;
  for (int y = img.height / 2 - 20; y < img.height / 2 + 20; ++y)
    for (int x = img.width / 2 - 60; x < img.width / 2 + 60; ++x)
      if (img.at(x, y).red < 128) ++dark;
  EXPECT_GT(dark, 20);
  w->close();
}

TEST_F(GraphWindowTest, UnitsUndoRedoAndClosing) {
  const graphWindowP w = open(stored());
  answer();
  const std::vector<ElementP> before = elements();

  // The function unit only redraws: the same Elements.
  (*w->current)->functionUnit.Set(ng::unit1("m", 1));
  EXPECT_EQ(elements(), before);
  EXPECT_TRUE(enabled(w->actions.undo));
  EXPECT_EQ(text(w->actions.undo), "取り消し [変更：函数の単位]");
  EXPECT_EQ(text(w->actions.redo), "やり直し");
  // The kept answers are read again in the new unit, without a request.
  EXPECT_FALSE((*w->current)->content.Val()->dataList.empty());

  // Undo restores the entry and rebuilds: new Elements, no curves until
  // they are answered.
  w->actions.undo.Trigger();
  vt::processPendingEvents();
  EXPECT_TRUE(graphs.Val()[0].FunctionUnit != nullptr);
  EXPECT_TRUE(LoadUnit(graphs.Val()[0].FunctionUnit).Empty());
  EXPECT_TRUE(enabled(w->actions.redo));
  EXPECT_EQ(text(w->actions.redo), "やり直し [変更：函数の単位]");
  EXPECT_FALSE(enabled(w->actions.undo));
  EXPECT_TRUE((*w->current)->content.Val()->dataList.empty());
  EXPECT_EQ((*w->current)->content.Val()->auxInfo, nullptr);
  const std::vector<ElementP> rebuilt = elements();
  ASSERT_EQ(rebuilt.size(), 3u);
  EXPECT_NE(rebuilt[0], before[0]);

  // Redo, then a new edit clears the redo step.
  w->actions.redo.Trigger();
  vt::processPendingEvents();
  EXPECT_FALSE(LoadUnit(graphs.Val()[0].FunctionUnit).Empty());
  w->actions.undo.Trigger();
  vt::processPendingEvents();
  EXPECT_TRUE(enabled(w->actions.redo));
  const std::vector<ElementP> beforeUnit = elements();
  (*w->current)->variableUnit.Set(ng::unit1("s", 1));
  EXPECT_FALSE(enabled(w->actions.redo));
  EXPECT_EQ(text(w->actions.redo), "やり直し");
  EXPECT_EQ(text(w->actions.undo), "取り消し [変更：変数の単位]");
  // The variable unit gives every item a new Element.
  const std::vector<ElementP> after = elements();
  ASSERT_EQ(after.size(), 3u);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_NE(after[i], beforeUnit[i]);

  // Closing removes the entry and the request.
  w->close();
  EXPECT_TRUE(graphs.Val().empty());
  EXPECT_TRUE(requests.Val().empty());
}

// The variable, dimension and unit controls are the real fields: the
// stored values come back through them, and a new dimension brings its
// default unit to the axis and a new evaluation.
TEST_F(GraphWindowTest, FieldsCarryTheStoredValuesAndADimensionItsUnit) {
  const ng::Dimension length = dimension(ng::unit1("m", 1)).first;
  const ng::Dimension time = dimension(ng::unit1("s", 1)).first;
  Graph g = stored();
  g.VariableDimension = StoreDimension(length);
  g.VariableUnit = StoreUnit(ng::unit1("km", 1));
  const graphWindowP w = open(g);
  const graphBuild& b = **w->current;
  EXPECT_TRUE(ng::UnitIdentical(b.variableUnit.Val(), ng::unit1("km", 1)));
  EXPECT_EQ(b.variableDimension.Val(), length);
  const auto& p = std::get<std::shared_ptr<const GraphP>>(elements().at(0)->ExtraParams);
  EXPECT_TRUE(ng::UnitIdentical(p->VariableUnit, ng::unit1("km", 1)));
  EXPECT_EQ(p->VariableDimension, length);
  // Typeset controls: each takes at least its box.
  for (const qt::Widget& f : {w->window.Widgets->Variable, w->window.Widgets->VariableUnit,
                              w->window.Widgets->FunctionUnit}) {
    EXPECT_GE(f.Size().width, 50);
    EXPECT_GE(f.Size().height, 50);
  }
  EXPECT_GE(w->window.Widgets->VariableDimension.Size().width, 150);

  const std::vector<ElementP> before = elements();
  b.variableDimension.Set(time);
  vt::processPendingEvents();
  EXPECT_TRUE(ng::UnitIdentical(b.variableUnit.Val(), ng::DimensionDefaultUnit(time)));
  EXPECT_EQ(LoadDimension(graphs.Val()[0].VariableDimension), time);
  EXPECT_TRUE(
      ng::UnitIdentical(LoadUnit(graphs.Val()[0].VariableUnit), ng::DimensionDefaultUnit(time)));
  EXPECT_EQ(text(w->actions.undo), "取り消し [変更：変数の単位]");
  EXPECT_NE(elements().at(0), before.at(0));

  // A new variable is a new request too.
  const std::vector<ElementP> beforeVar = elements();
  b.variable.Set(ParseExpr("t").value);
  EXPECT_EQ(text(w->actions.undo), "取り消し [変更：変数]");
  EXPECT_EQ(elements().at(0)->ExtraVar.at(0), graphs.Val()[0].Variable);
  EXPECT_NE(elements().at(0), beforeVar.at(0));
  w->close();
}

TEST_F(GraphWindowTest, ScaleStepsWithOneTagAreOneUndoStep) {
  const graphWindowP w = open(stored());
  w->window.Widgets->VariableScale.SetValue(3);
  w->window.Widgets->VariableScale.SetValue(5);
  vt::processPendingEvents();
  EXPECT_EQ(graphs.Val()[0].VariableScale.V, 5);
  EXPECT_EQ(text(w->actions.undo), "取り消し [変更：変数のスケール]");
  w->actions.undo.Trigger();
  vt::processPendingEvents();
  EXPECT_EQ(graphs.Val()[0].VariableScale.V, 0);
  EXPECT_EQ(w->window.Widgets->VariableScale.Value(), 0);
  EXPECT_FALSE(enabled(w->actions.undo));
  w->close();
}

TEST_F(GraphWindowTest, StoredStepOutsideTheSliderIsClamped) {
  Graph g = stored();
  g.FunctionScale.V = 400;
  const graphWindowP w = open(g);
  EXPECT_EQ((*w->current)->functionScale.Val().V, 150);
  w->close();
}

}  // namespace
}  // namespace ui
