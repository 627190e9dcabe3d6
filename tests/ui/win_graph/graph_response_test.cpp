// Curves and item data of a graph window built from fixture answers.

#include "ui/win_graph/graph_response.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "df/text.h"
#include "ng/units/unit.h"
#include "ui/document/data_graph.h"

namespace ui {
namespace {

ng::ComplexList values(const std::vector<const char*>& texts) {
  std::vector<df::Complex> v;
  for (const char* t : texts) {
    const std::string s(t);
    if (s == "nan") {
      v.push_back(df::Complex{df::NaN(), df::Zero});
    } else if (s.find('i') != std::string::npos) {
      // "re,im": a complex value
      const auto comma = s.find(',');
      v.push_back(df::Complex{df::MustLoad(s.substr(0, comma)),
                              df::MustLoad(s.substr(comma + 1, s.size() - comma - 2))});
    } else {
      v.push_back(df::Complex{df::MustLoad(s), df::Zero});
    }
  }
  return ng::ComplexList::Copy(v);
}

using polylines = std::vector<std::vector<qt::Point>>;

struct linesCase {
  const char* name;
  std::vector<const char*> values;
  polylines expected;
};

// Step 0 on the function axis: 0.02 units per pixel; the view is 100 high,
// so row 50 is the value 0 and rows 0 and 100 are ±1.
TEST(GraphLines, GapsBranchesAndRealParts) {
  const std::vector<linesCase> cases = {
      {"on screen", {"0", "0.5", "-1"}, {{{0, 50}, {1, 25}, {2, 100}}}},
      {"a pole: two branches, no joining segment",
       {"-0.5", "-100", "100", "0.5"},
       {{{0, 75}, {1, 5050}}, {{2, -4950}, {3, 25}}}},
      {"a NaN stretch is a gap", {"0", "nan", "nan", "0.2"}, {{{0, 50}}, {{3, 40}}}},
      {"one finite sample between NaNs", {"nan", "0.4", "nan"}, {{{1, 30}}}},
      {"complex values: the real part", {"0.5,3i", "-0.5,-1i"}, {{{0, 25}, {1, 75}}}},
      {"leaving and entering the view is drawn", {"0", "2", "0"}, {{{0, 50}, {1, -50}, {2, 50}}}},
      {"off screen runs break at every step",
       {"5", "6", "7", "0"},
       {{{0, -200}}, {{1, -250}}, {{2, -300}, {3, 50}}}},
      {"nothing finite", {"nan", "nan"}, {}},
  };
  for (const linesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const polylines got = graphLines(values(c.values), df::Zero, GraphUnitPerPixel(GraphScale{0}), 100);
    EXPECT_EQ(got, c.expected);
  }
  // The offset moves the curve: 0.3 units up the axis puts 0.3 on row 50.
  EXPECT_EQ(graphLines(values({"0.3"}), df::MustLoad("0.3"), GraphUnitPerPixel(GraphScale{0}), 100),
            (polylines{{{0, 50}}}));
}

// --- Item data from a Response.

struct fixture {
  ExprP f = Expr0(ExprType::Symbol, "x");
  ExprP g = Expr0(ExprType::Symbol, "y");
  GraphPP p = makeGraphP(values({"0", "1"}), ng::EmptyUnit(), ng::Dimension(), ng::Dimension());
  ElementP ef = std::make_shared<const Element>(Element{f, MiscEval::Graph, {}, p});
  ElementP eg = std::make_shared<const Element>(Element{g, MiscEval::Graph, {}, p});
  Response response;

  reqDataT key(const ExprP& e) const { return reqDataT{e, ExprBlank(), p}; }

  graphRespInputs inputs(ng::Unit functionUnit = ng::EmptyUnit()) const {
    graphRespInputs in;
    in.response = &response;
    in.elementOf = [this](const reqDataT& r) { return r.f == f ? ef : r.f == g ? eg : nullptr; };
    in.functionUnit = std::move(functionUnit);
    in.viewHeight = 100;
    in.nodes = [](const ElementResponseP& answer, const ElementP&) {
      const ElementResponse& a = *answer;
      graphRespNodes n;
      if (a.Status == ResponseStatus::Loading) n.list.push_back(TextN("Loading..."));
      if (a.Status == ResponseStatus::Error) {
        n.list.push_back(MessageSpanN("error"));
        n.list.push_back(MessageSpanN("note"));
      }
      if (a.Status == ResponseStatus::Result) n.list.push_back(TextN("exact"));
      n.altText = [] { return std::string("spoken"); };
      return n;
    };
    return in;
  }

  void answer(const ElementP& e, ElementResponse r) {
    response = response.Inserted(e, std::make_shared<const ElementResponse>(std::move(r)));
  }
};

ElementResponse result(ng::ComplexList v, ng::Unit unit, ExprP exact = nullptr) {
  ElementResponse r;
  r.Status = ResponseStatus::Result;
  r.Expr = std::move(exact);
  r.Data = ng::Numeric::Scalar(std::move(unit), std::move(v));
  return r;
}

ElementResponse failure(ErrorFlags flags, std::vector<ExprP> named) {
  ElementResponse r;
  r.Status = ResponseStatus::Error;
  auto e = std::make_shared<Error>();
  e->Highlight = std::move(named);
  e->Flags = flags;
  r.Error = e;
  return r;
}

TEST(GraphRespData, AnswersToCurvesNodesAndHighlights) {
  fixture fx;
  // A result without an exact form: no node, the curve.
  fx.answer(fx.ef, result(values({"0", "0.5"}), ng::EmptyUnit()));
  respDataP d = makeRespData(fx.key(fx.f), fx.inputs());
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->loading);
  EXPECT_EQ(d->node, nullptr);
  EXPECT_EQ(d->altText(), "");
  EXPECT_EQ(d->lines, (polylines{{{0, 50}, {1, 25}}}));
  EXPECT_EQ(d->valueY.size(), 2);

  // With an exact form its node is shown.
  fx.answer(fx.ef, result(values({"0", "0.5"}), ng::EmptyUnit(), ExprBlank()));
  d = makeRespData(fx.key(fx.f), fx.inputs());
  ASSERT_TRUE(d->node);
  EXPECT_EQ(d->node->content, "exact");
  EXPECT_EQ(d->altText(), "spoken");

  // An error: its nodes stacked in one column, the named parts marked 100.
  const ExprP part = ExprBlank();
  fx.answer(fx.ef, failure(0, {part}));
  d = makeRespData(fx.key(fx.f), fx.inputs());
  ASSERT_TRUE(d->node);
  EXPECT_EQ(d->node->type, nodeType::Grid);
  EXPECT_EQ(d->node->rowSize, 1);
  EXPECT_EQ(d->node->children.size(), 2u);
  ASSERT_TRUE(d->hMap);
  EXPECT_EQ(d->hMap->at(part), 100);
  EXPECT_TRUE(d->lines.empty());
  // An error about blanks marks nothing.
  fx.answer(fx.ef, failure(kErrorIncomplete, {part}));
  EXPECT_FALSE(makeRespData(fx.key(fx.f), fx.inputs())->hMap);

  // Loading and cancelled: no curves; only loading is loading.
  ElementResponse loading;
  fx.answer(fx.ef, loading);
  d = makeRespData(fx.key(fx.f), fx.inputs());
  EXPECT_TRUE(d->loading);
  EXPECT_TRUE(d->lines.empty());
  ElementResponse cancelled;
  cancelled.Status = ResponseStatus::Cancelled;
  fx.answer(fx.ef, cancelled);
  EXPECT_FALSE(makeRespData(fx.key(fx.f), fx.inputs())->loading);

  // No answer yet: no data.
  EXPECT_FALSE(makeRespData(fx.key(fx.g), fx.inputs()));
}

TEST(GraphRespData, FunctionUnitConvertsOrFailsForThatItemOnly) {
  fixture fx;
  const ng::Unit km = ng::unit1("km", 1);
  const ng::Unit metre = ng::unit1("m", 1);
  fx.answer(fx.ef, result(values({"0.001", "0"}), km));
  fx.answer(fx.eg, result(values({"0.001", "0"}), ng::unit1("s", 1)));
  const graphRespInputs in = fx.inputs(metre);
  const respDataP d = makeRespData(fx.key(fx.f), in);
  // 0.001 km = 1 m = 50 pixels above the centre.
  EXPECT_EQ(d->lines, (polylines{{{0, 0}, {1, 50}}}));
  EXPECT_TRUE(df::ExactlyEqual(d->valueY[0].X, df::One()));
  const respDataP bad = makeRespData(fx.key(fx.g), in);
  ASSERT_TRUE(bad->node);
  EXPECT_EQ(bad->node->type, nodeType::NativeText);
  EXPECT_EQ(bad->node->content, "単位変換が実行できません");
  EXPECT_TRUE(bad->lines.empty());
  EXPECT_FALSE(bad->valueY.Present());
  EXPECT_FALSE(bad->loading);
}

TEST(GraphRespContent, MissingAnswerKeepsTheLastCurvesAndGeometry) {
  fixture fx;
  graphRespKeeper keeper;
  const auxInfoP first = std::make_shared<auxInfoT>();
  const auxInfoP second = std::make_shared<auxInfoT>();

  // Nothing answered right after a build: no data, no geometry.
  respContentP c = keeper.update({fx.key(fx.f)}, fx.inputs(), first);
  EXPECT_TRUE(c->dataList.empty());
  EXPECT_EQ(c->auxInfo, nullptr);

  fx.answer(fx.ef, result(values({"0"}), ng::EmptyUnit()));
  c = keeper.update({fx.key(fx.f)}, fx.inputs(), first);
  ASSERT_EQ(c->dataList.size(), 1u);
  EXPECT_EQ(c->auxInfo, first);
  const respDataP shown = c->dataList[0];

  // A new request for f (a pan) and a new item g, both unanswered: f keeps
  // its curve, g has none, and the earlier geometry stays with the curves.
  graphRespInputs in = fx.inputs();
  in.elementOf = [](const reqDataT&) { return nullptr; };
  c = keeper.update({fx.key(fx.f), fx.key(fx.g)}, in, second);
  ASSERT_EQ(c->dataList.size(), 1u);
  EXPECT_EQ(c->dataList[0], shown);
  EXPECT_EQ(c->auxInfo, first);

  // Answered: the current geometry.
  fx.answer(fx.eg, result(values({"0"}), ng::EmptyUnit()));
  c = keeper.update({fx.key(fx.f), fx.key(fx.g)}, fx.inputs(), second);
  EXPECT_EQ(c->dataList.size(), 2u);
  EXPECT_EQ(c->auxInfo, second);

  // A graph without items always has the current geometry.
  graphRespKeeper empty;
  EXPECT_EQ(empty.update({}, fx.inputs(), second)->auxInfo, second);

  // The feedback of each item by its function.
  const feedbackMapP fb = makeFeedback(*c);
  ASSERT_EQ(fb->size(), 2u);
  EXPECT_TRUE(fb->at(fx.g).valueY.Present());
}

}  // namespace
}  // namespace ui
