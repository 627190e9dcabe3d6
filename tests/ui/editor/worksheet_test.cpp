// The worksheet's chain of States with a Response set by the test: which
// lines get new Elements, which answer each line shows while the service has
// not answered yet, the shape of the merged root, and the spoken texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "df/text.h"
#include "qt/multi_state.h"
#include "qt/state.h"
#include "qt/widget_fixture.h"
#include "ui/compile/compile_quantity.h"
#include "ui/editor/editor_worksheet.h"
#include "ui/eval/message.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/expr_nodemap.h"
#include "ui/typeset/fontpalette.h"

namespace ui {
namespace {

ExprP sheetExpr(const char* text) {
  // A parse failure is recorded but does not stop the test, so the null expression is still
  // returned to the caller.
  ExprP e = ParseExpr(text).value;
  EXPECT_NE(e, nullptr) << text;
  return e;
}

ElementResponseP resultOf(const char* exact) {
  ElementResponse r;
  r.Status = ResponseStatus::Result;
  r.Expr = sheetExpr(exact);
  return std::make_shared<const ElementResponse>(std::move(r));
}

// The test plays both the document and the evaluation service: setUp starts the chain, elements
// reads what it asks for, answer sets a Response for those Elements, and shown reads back what
// each line displays. No event loop is run between these steps, so the States must be up to date
// as soon as Set returns.
class WorksheetTest : public qttest::WidgetTest {
 protected:
  WorksheetTest() {
    Style s;
    s.FontPalette = LoadFontPalette(20, 1, qt::Font{"IPAGothic", 15, 0, 400}, pkg);
    s.ColorPalette = DefaultColorPalette();
    style = qt::UseState<Style>(s, {}, pkg);
    requests = qt::UseMultiState<RequestP>(pkg);
    response = qt::UseState<ResponseP>(std::make_shared<const Response>(), {}, pkg);
    dataMap = qt::UseState<DataMap>(EmptyDataMap(), {}, pkg);
    config = qt::UseState<CompilerConfigP>(std::make_shared<const CompilerConfig>(), {}, pkg);
  }

  void setUp(const char* text) {
    root = qt::UseState<ExprP>(sheetExpr(text), {}, pkg);
    // The inputs live in the fixture's pkg but the worksheet in sheetScope, so a test can end the
    // worksheet alone and still read the inputs.
    ws = setupWorksheet(root, requests, response, dataMap, config, style, {}, sheetScope.pkg);
  }

  std::vector<ElementP> elements() const {
    const std::vector<RequestP> all = requests.Val();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? std::vector<ElementP>{} : all.front()->List;
  }

  // Answers each Element of the request in order with the exact results.
  void answer(const std::vector<const char*>& results) {
    // The Elements are read afresh on each call, because an edited line has a new Element and an
    // answer stored under the old one would not count as its own.
    const std::vector<ElementP> list = elements();
    Response r;
    // A nullptr leaves its line unanswered, and so does a list shorter than the request. The
    // Response is built from empty, so answers of an earlier call are not kept in it.
    for (std::size_t i = 0; i < results.size() && i < list.size(); ++i)
      if (results[i]) r = r.Inserted(list[i], resultOf(results[i]));
    response.Set(std::make_shared<const Response>(std::move(r)));
  }

  // The spoken answer of each line, "" for none.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    const RespNodesMap m = ws.respNodes.Val();
    // The lines are the root's children, so this helper fits only a root that is a sheet; for a
    // bare (+ 1 1) it would walk the operands.
    for (const ExprP& line : root.Val()->children) {
      const respNodes* r = m.Lookup(line);
      out.push_back(r ? r->altText() : "");
    }
    return out;
  }

  // Replaces line i of the sheet by the text.
  void editLine(std::size_t i, const char* text) {
    // The other lines keep their expression pointers under the new sheet root, which lets a test
    // tell the edited line from the untouched ones.
    std::vector<ExprP> lines = root.Val()->children;
    lines[i] = sheetExpr(text);
    root.Set(ExprL(ExprType::Sheet, lines));
  }

  void TearDown() override {
    // The worksheet goes before the base fixture is torn down. A test may have disposed the scope
    // already, so dispose has to bear a second call.
    sheetScope.dispose();
    WidgetTest::TearDown();
  }

  qt::CreatedPkg sheetScope = qt::CreatePkg();
  qt::State<Style> style;
  qt::MultiState<RequestP> requests;
  qt::State<ResponseP> response;
  qt::State<DataMap> dataMap;
  qt::State<CompilerConfigP> config;
  // Both root and ws are filled by setUp, not by the constructor, so a test must call setUp before
  // any helper.
  qt::State<ExprP> root;
  worksheetStates ws;
};

TEST_F(WorksheetTest, EachResultStandsBelowItsLineAfterAMarker) {
  setUp("(sheet (+ 1 1) (* 2 3))");
  answer({"2", "6"});
  const NodeP merged = ws.root.Val();
  ASSERT_EQ(merged->type, nodeType::Grid);
  EXPECT_EQ(merged->class_, nodeClass::GridLeftAligned);
  // One column: each child of the merged root is a whole line together with its answer.
  EXPECT_EQ(merged->rowSize, 1);
  EXPECT_EQ(merged->spacing, style.Val().LineSpacing);
  EXPECT_EQ(merged->exprInfo.expr, root.Val()) << "the node map finds the sheet at the root";
  ASSERT_EQ(merged->children.size(), 2u);
  const std::vector<ElementP> list = elements();
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const NodeP& row = merged->children[i];
    ASSERT_EQ(row->type, nodeType::Grid);
    EXPECT_EQ(row->class_, nodeClass::GridLeftAligned);
    EXPECT_EQ(row->rowSize, 2);
    EXPECT_EQ(row->spacing, 12);
    // Two columns and three rows: marker and line at 0 and 1, an empty spacer row at 2 and 3, then
    // an empty cell at 4 and the result at 5, under the line.
    ASSERT_EQ(row->children.size(), 6u);
    EXPECT_EQ(row->children[0]->type, nodeType::Glyphs);
    EXPECT_EQ(row->children[0]->content, "▷");
    EXPECT_EQ(row->children[0]->color, ColorKey::ResultArrow);
    EXPECT_EQ(row->children[1]->exprInfo.expr, root.Val()->children[i]);
    for (int c : {2, 3, 4}) EXPECT_EQ(row->children[c]->type, nodeType::Empty);
    const NodeP& result = row->children[5];
    ASSERT_NE(result->respInfo, nullptr);
    EXPECT_EQ(result->respInfo->element, list[i]);
    // Below its line, left-aligned with it, the markers in one column.
    EXPECT_EQ(result->left, row->children[1]->left);
    EXPECT_GT(result->top, row->children[1]->top + row->children[1]->height);
    EXPECT_EQ(row->left, merged->children[0]->left);
  }
  EXPECT_GT(merged->children[1]->top, merged->children[0]->top + merged->children[0]->height);
  EXPECT_EQ(shown(), (std::vector<std::string>{"2", "6"}));
}

TEST_F(WorksheetTest, AnEditedLineGetsOneNewElementAndKeepsItsAnswerUntilAnswered) {
  setUp("(sheet (+ 1 1) (* 2 3) (+ 3 1))");
  answer({"2", "6", "4"});
  const std::vector<ElementP> before = elements();
  editLine(1, "(* 2 4)");
  const std::vector<ElementP> after = elements();
  ASSERT_EQ(after.size(), 3u);
  // Elements are compared by pointer: an untouched line must keep the very same one, or its answer
  // in the Response would no longer be found.
  EXPECT_EQ(after[0], before[0]);
  EXPECT_NE(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(after[1]->Expr, root.Val()->children[1]);
  EXPECT_EQ(shown(), (std::vector<std::string>{"2", "6", "4"}));
  answer({"2", "8", "4"});
  EXPECT_EQ(shown(), (std::vector<std::string>{"2", "8", "4"}));
}

TEST_F(WorksheetTest, ANewFirstLineShowsTheOldFirstAnswerUntilAnswered) {
  setUp("(sheet (+ 1 1) (* 2 3))");
  answer({"2", "6"});
  std::vector<ExprP> lines = root.Val()->children;
  lines.insert(lines.begin(), sheetExpr("(+ 3 4)"));
  // The old lines move to indices 1 and 2 and find their own answers by Element. The new line at
  // index 0 has none and takes over what index 0 showed before, which gives 2, 2, 6.
  root.Set(ExprL(ExprType::Sheet, lines));
  // The Response still answers the two old lines only.
  EXPECT_EQ(shown(), (std::vector<std::string>{"2", "2", "6"}));
  const NodeP merged = ws.root.Val();
  ASSERT_EQ(merged->children.size(), 3u);
  // Every node sits at one place in the tree.
  EXPECT_NE(merged->children[0]->children[5], merged->children[1]->children[5]);
  answer({"7", "2", "6"});
  EXPECT_EQ(shown(), (std::vector<std::string>{"7", "2", "6"}));
}

TEST_F(WorksheetTest, AnErrorFramesTheExpressionsItNamesUnlessIncomplete) {
  setUp("(sheet (+ 1 x) (+ 2 y))");
  const std::vector<ElementP> list = elements();
  const ExprP x = root.Val()->children[0]->children[1];
  const ExprP y = root.Val()->children[1]->children[1];
  // Both errors are alike except for the expression and the flags, so only kErrorIncomplete can
  // account for y being left out of the highlight map.
  auto errorNaming = [](ExprP e, ErrorFlags flags) {
    Error err;
    err.Highlight = {std::move(e)};
    err.Flags = flags;
    err.Msg = ErrorMessagePreset().Msg("未定義の変数です");
    ElementResponse r;
    r.Status = ResponseStatus::Error;
    r.Error = std::make_shared<const Error>(std::move(err));
    return std::make_shared<const ElementResponse>(std::move(r));
  };
  response.Set(std::make_shared<const Response>(Response()
                                                    .Inserted(list[0], errorNaming(x, 0))
                                                    .Inserted(list[1], errorNaming(y, kErrorIncomplete))));
  const HighlightMap h = ws.highlight.Val();
  EXPECT_EQ(h.size(), 1u);
  ASSERT_TRUE(h.contains(x));
  EXPECT_EQ(h.at(x), 100);
}

TEST_F(WorksheetTest, SignificantDigitsRoundEveryShownAnswer) {
  setUp("(sheet (+ 1 1) (+ 2 2))");
  const std::vector<ElementP> list = elements();
  auto numeric = [](const char* value) {
    ElementResponse r;
    r.Status = ResponseStatus::Result;
    r.Expr = sheetExpr("x");
    ng::Numeric n = ng::Numeric::Scalar(
        ng::UnitMap(), {df::Complex{df::MustLoad(value), df::MustLoad("0")}});
    r.ExprN = decompileNumeric(n, CompilerConfig{});
    r.Data = std::move(n);
    return std::make_shared<const ElementResponse>(std::move(r));
  };
  const ElementResponseP a = numeric("0.123456"), b = numeric("2.718281");
  response.Set(std::make_shared<const Response>(Response().Inserted(list[0], a).Inserted(list[1], b)));
  EXPECT_EQ(shown(), (std::vector<std::string>{respAltText(*a), respAltText(*b)}));
  Style s = style.Val();
  // Only the style changes here. The Response stays as it was, so the shown texts must follow from
  // the style State alone.
  s.NumDigits = 2;
  style.Set(s);
  EXPECT_EQ(shown(), (std::vector<std::string>{respAltText(*rounded(a, 2)), respAltText(*rounded(b, 2))}));
  // Guards the check above: if rounding 0.123456 to two digits left the text as it was, that check
  // would pass without any rounding.
  EXPECT_NE(respAltText(*rounded(a, 2)), respAltText(*a));
}

TEST_F(WorksheetTest, OneLineMakesItsRowTheRoot) {
  // The root is a sum and not a sheet, so it counts as a single line, and the merged root is the
  // two-column row itself with no one-column grid around it.
  setUp("(+ 1 1)");
  EXPECT_EQ(elements().size(), 1u);
  EXPECT_EQ(ws.root.Val()->rowSize, 2);
  // Only the marker and the line; the spacer row and the result row add four more cells once the
  // answer is there.
  EXPECT_EQ(ws.root.Val()->children.size(), 2u) << "no result yet";
  answer({"2"});
  EXPECT_EQ(ws.root.Val()->rowSize, 2);
  EXPECT_EQ(ws.root.Val()->children.size(), 6u);
}

TEST_F(WorksheetTest, TheRequestLeavesWithTheScope) {
  setUp("(sheet (+ 1 1) (* 2 3))");
  EXPECT_EQ(requests.Val().size(), 1u);
  // The requests State belongs to the fixture's pkg and outlives this scope, so it can still be
  // read to see that the worksheet took its request back.
  sheetScope.dispose();
  EXPECT_TRUE(requests.Val().empty());
}

TEST_F(WorksheetTest, SpokenTextsNameTheCaretLine) {
  setUp("(sheet (+ 1 1) (* 2 3) x)");
  answer({"2", "6", nullptr});
  // The map is a snapshot of the merged root, so it is generated after the answers are set; a
  // later change of the root would need a new map.
  const NodeMap map = GenNodeMap(ws.root.Val());
  const ExprP third = root.Val()->children[2];
  Cursors c;
  c.pos.expr = third;
  c.anchor = c.pos;
  EXPECT_EQ(worksheetAltText(root.Val(), c, map).rfind("3行目 ", 0), 0u)
      << worksheetAltText(root.Val(), c, map);
  EXPECT_EQ(worksheetRespAltText(root.Val(), c, map, ws.respNodes.Val()), "");
  // The caret now sits on the 2 inside (* 2 3), not on the line itself, so the enclosing line has
  // to be found before its answer can be read.
  c.pos.expr = root.Val()->children[1]->children[0];
  c.anchor = c.pos;
  EXPECT_EQ(worksheetRespAltText(root.Val(), c, map, ws.respNodes.Val()), "計算結果 6");
}

// genRespMap alone, with a transform that counts its calls.
TEST(GenRespMap, TransformsEachAnswerOnceAndCarriesAnswersByIndex) {
  auto e1 = std::make_shared<const Element>(Element{sheetExpr("a"), MiscEval::Plain, {}, {}});
  auto e2 = std::make_shared<const Element>(Element{sheetExpr("b"), MiscEval::Plain, {}, {}});
  auto e3 = std::make_shared<const Element>(Element{sheetExpr("c"), MiscEval::Plain, {}, {}});
  const ElementResponseP r1 = resultOf("1"), r2 = resultOf("2");
  const ElementResponseP t1 = resultOf("10");
  int calls = 0;
  respTransform tr{[&](const ElementResponseP& r, const ElementP&) {
                     ++calls;
                     return r == r1 ? t1 : r;  // only r1 changes
                   },
                   {}};
  // Both input and output: each call reads the answers shown last time by index and leaves the new
  // ones for the next call, so the order of the calls below matters.
  std::vector<ElementResponseP> shown;
  const Response resp = Response().Inserted(e1, r1).Inserted(e2, r2);
  ElementAnswers a = genRespMap(resp, Request{{e1, e2}}, tr, shown);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(*a.Lookup(e1), t1);
  EXPECT_EQ(*a.Lookup(e2), r2);
  // The one entry is for r1, the only answer the transform changed; r2 came back as the same
  // pointer.
  EXPECT_EQ(tr.cache.size(), 1u) << "an unchanged answer is not kept";
  EXPECT_EQ(shown, (std::vector<ElementResponseP>{t1, r2}));

  // Again: r1 from the cache, r2 transformed again.
  a = genRespMap(resp, Request{{e1, e2}}, tr, shown);
  // Two calls before and one more for r2 make 3; a fourth would mean that r1 missed the cache.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(*a.Lookup(e1), t1);

  // e3 replaces e1 at index 0 and has no answer: e1's transformed one shows.
  a = genRespMap(resp, Request{{e3, e2}}, tr, shown);
  // The carried answer is t1 as it was shown, not the untransformed r1.
  EXPECT_EQ(*a.Lookup(e3), t1);
  EXPECT_FALSE(a.Has(e1));
  EXPECT_TRUE(tr.cache.empty()) << "answers not met are forgotten";

  // A longer list: the new index has nothing to carry.
  a = genRespMap(Response(), Request{{e1, e2, e3}}, tr, shown);
  // The Response is empty, so indices 0 and 1 carry t1 and r2 over from the last call.
  EXPECT_EQ(*a.Lookup(e1), t1);
  EXPECT_EQ(*a.Lookup(e2), r2);
  // Carrying goes by index and not by Element: e3 showed t1 at index 0 a call ago, but at index 2
  // there is no earlier answer.
  EXPECT_FALSE(a.Has(e3));
  EXPECT_EQ(shown.size(), 3u);
}

}  // namespace
}  // namespace ui
