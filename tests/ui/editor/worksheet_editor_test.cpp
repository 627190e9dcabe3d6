// A worksheet editor on a real widget (offscreen) with its results merged
// in: answers from the document's real evaluation service below their
// lines, error frames painted, and the spoken texts of the caret's line and
// of its result.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "qt/multi_state.h"
#include "qt/text_services.h"
#include "rx/spawn.h"
#include "rx/subject.h"
#include "ui/document/data.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_var.h"
#include "ui/editor/answered_worksheet_fixture.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/eval/message.h"
#include "ui/expr/expr.h"
#include "ui/expr/expr_text.h"

namespace {

namespace vt = varnel_testing;

class WorksheetEditor : public uitest::AnsweredWorksheetTest {
 protected:
  std::vector<ui::ElementP> elements() const {
    const std::vector<ui::RequestP> all = requests.Val();
    return all.size() == 1 ? all.front()->List : std::vector<ui::ElementP>{};
  }

  // The spoken answer shown for each line, "" for none.
  static std::vector<std::string> answers(const ui::editorParts& e) {
    std::vector<std::string> out;
    const ui::RespNodesMap m = e.respNodes.Val();
    for (const ui::ExprP& line : e.states.root.Val()->children) {
      const ui::respNodes* r = m.Lookup(line);
      out.push_back(r && r->altText ? r->altText() : "");
    }
    return out;
  }
};

TEST_F(WorksheetEditor, TheServiceAnswersStandBelowTheirLinesWithTheMarkersInAColumn) {
  startService();
  const auto e = sheet("(sheet (+ 1 1) (* 2 3))");
  ASSERT_EQ(elements().size(), 2u) << "the lines joined the document's requests";
  ASSERT_TRUE(vt::runLoopUntil([&] { return answers(*e) == std::vector<std::string>{"2", "6"}; },
                               20000))
      << answers(*e)[0] << " / " << answers(*e)[1];

  const ui::NodeP merged = e->rootNode.Val();
  ASSERT_EQ(merged->type, ui::nodeType::Grid);
  EXPECT_EQ(merged->exprInfo.expr, e->states.root.Val());
  EXPECT_TRUE(e->nodeMap.Val().contains(e->states.root.Val())) << "the sheet sits at the root";
  ASSERT_EQ(merged->children.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const ui::NodeP& row = merged->children[i];
    ASSERT_EQ(row->children.size(), 6u) << "marker, line, spacer row, result";
    EXPECT_EQ(row->children[0]->content, "▷");
    const ui::NodeP& line = row->children[1];
    const ui::NodeP& result = row->children[5];
    EXPECT_EQ(line->exprInfo.expr, e->states.root.Val()->children[i]);
    EXPECT_EQ(result->left, line->left) << "left-aligned with its line";
    EXPECT_GT(result->top, line->top + line->height) << "below its line";
    EXPECT_EQ(row->left, merged->children[0]->left) << "the markers in one column";
  }
  EXPECT_TRUE(e->highlight.Val().empty());

  // The caret is still at the start of the first line: the edit keys act on
  // the sheet's own lines, never on a result.
  EXPECT_EQ(e->states.cursors.Val().pos.expr, e->states.root.Val()->children[0]);
}

TEST_F(WorksheetEditor, AnErrorIsFramedOnScreenUnlessItIsAboutABlank) {
  const auto e = sheet("(sheet (+ 1 x) y)");
  const std::vector<ui::ElementP> list = elements();
  ASSERT_EQ(list.size(), 2u);
  const ui::ExprP x = e->states.root.Val()->children[0]->children[1];
  // The caret on the second line, away from the first one's pixels.
  e->states.cursors.Set(ui::CollapsedCursors({true, e->states.root.Val()->children[1]}));
  const auto answerWith = [&](ui::ErrorFlags flags) {
    ui::Error err;
    err.Highlight = {x};
    err.Flags = flags;
    err.Msg = ui::ErrorMessagePreset().Msg("未定義の変数です");
    ui::ElementResponse r;
    r.Status = ui::ResponseStatus::Error;
    r.Error = std::make_shared<const ui::Error>(std::move(err));
    response.Set(std::make_shared<const ui::Response>(
        ui::Response().Inserted(list[0], std::make_shared<const ui::ElementResponse>(std::move(r)))));
    vt::processPendingEvents();
  };
  answerWith(ui::kErrorIncomplete);
  EXPECT_TRUE(e->highlight.Val().empty());
  const vt::Image plain = grab(e->widget);
  answerWith(0);
  ASSERT_EQ(e->highlight.Val().size(), 1u);
  EXPECT_EQ(e->highlight.Val().at(x), 100);
  const vt::Image framed = grab(e->widget);

  // The frame: a dashed outline a little outside x's box (the message
  // below changes too: a blank's error shows no text).
  const ui::NodeGeometry g = e->nodeMap.Val().at(x);
  const ui::Pad pad = e->pad.Val();
  const double m = 5 * styleState.Val().FontPalette.LineWidth;
  const double left = pad.left + g.lx() - m, right = pad.left + g.rx() + m;
  const double top = pad.top + g.y - m, bottom = pad.top + g.hy() + m;
  const auto onRing = [&](double px, double py) {
    const bool inX = px >= left - 1.5 && px <= right + 1.5, inY = py >= top - 1.5 && py <= bottom + 1.5;
    const bool nearX = std::abs(px - left) <= 1.5 || std::abs(px - right) <= 1.5;
    const bool nearY = std::abs(py - top) <= 1.5 || std::abs(py - bottom) <= 1.5;
    return (inY && nearX) || (inX && nearY);
  };
  int ring = 0, changed = 0;
  for (int py = 0; py < plain.height; ++py)
    for (int px = 0; px < plain.width; ++px) {
      if (!onRing(px + 0.5, py + 0.5)) continue;
      ++ring;
      const std::size_t k = static_cast<std::size_t>(py * plain.width + px);
      if (plain.argb[k] != framed.argb[k]) ++changed;
    }
  EXPECT_GT(changed, ring / 5) << changed << " of " << ring << " ring pixels";
}

TEST_F(WorksheetEditor, SpokenTextsNameTheCaretLineAndItsResult) {
  std::vector<std::string> said;
  const qt::AnnouncerOverride announcer([&](std::string_view t, int) { said.emplace_back(t); });
  const auto e = sheet("(sheet (+ 1 1) (* 2 3) z)");
  const std::vector<ui::ElementP> list = elements();
  ASSERT_EQ(list.size(), 3u);
  const auto result = [](const char* exact) {
    ui::ElementResponse r;
    r.Status = ui::ResponseStatus::Result;
    r.Expr = ui::ParseExpr(exact).value;
    return std::make_shared<const ui::ElementResponse>(std::move(r));
  };
  response.Set(std::make_shared<const ui::Response>(
      ui::Response().Inserted(list[0], result("2")).Inserted(list[1], result("6"))));
  vt::processPendingEvents();

  const ui::ExprP third = e->states.root.Val()->children[2];
  e->states.cursors.Set(ui::CollapsedCursors({true, third}));
  ASSERT_TRUE(vt::runLoopUntil([&] { return !said.empty(); }, 3000));
  EXPECT_EQ(said.back().rfind("3行目 ", 0), 0u) << said.back();

  const auto doubleShift = [&] {
    said.clear();
    vt::pressKey(e->widget.ptr, QtKey_Shift, 0, "");
    vt::runLoopFor(100);
    vt::pressKey(e->widget.ptr, QtKey_Shift, 0, "");
    vt::runLoopFor(600);
  };
  doubleShift();
  EXPECT_TRUE(said.empty()) << "a line without an answer says nothing: " << said.front();

  e->states.cursors.Set(ui::CollapsedCursors({true, e->states.root.Val()->children[1]}));
  vt::runLoopFor(700);  // the caret's own announcement passes
  doubleShift();
  EXPECT_EQ(said, std::vector<std::string>{"計算結果 6"});
}

// Below a line as large as the layout lets a line be (a thousand nested
// negations, the deepest a document holds), its answer and the lines after
// it stay inside the sheet: the keys bring each line into the view, and so
// does the wheel, turned from the top to the end.
TEST_F(WorksheetEditor, TheLinesBelowTheLargestLineCanBeScrolledTo) {
  startService();
  std::string deep;
  for (int i = 0; i < ui::kMaxExprDepth; ++i) deep += "(- ";
  deep += "x";
  for (int i = 0; i < ui::kMaxExprDepth; ++i) deep += ")";
  const auto e = sheet(("(sheet (= x 2) " + deep + " (+ x 1) (* x 3))").c_str());
  ASSERT_TRUE(vt::runLoopUntil(
      [&] {
        return answers(*e) == std::vector<std::string>{"", "2", "3", "6"};
      },
      60000))
      << answers(*e)[0] << " / " << answers(*e)[1] << " / " << answers(*e)[2] << " / "
      << answers(*e)[3];

  const ui::NodeP root = e->rootNode.Val();
  ASSERT_EQ(root->children.size(), 4u);
  ASSERT_GT(root->children[1]->height, 1e6) << "the deep line is as large as a line may be";
  std::vector<double> tops, bottoms;  // of each line and answer, in the sheet
  for (const ui::NodeP& row : root->children) {
    EXPECT_LE(row->top + row->height, root->height) << "inside the sheet";
    for (const ui::NodeP& cell : {row->children[1], row->children.back()}) {
      EXPECT_LE(cell->top + cell->height, row->height) << "inside its row";
      tops.push_back(row->top + cell->top);
      bottoms.push_back(row->top + cell->top + cell->height);
    }
  }
  const double padTop = e->pad.Val().top, view = e->widget.Size().height;
  // Seen: some part of it stands in the view.
  const auto seen = [&](std::size_t i) {
    const double y = e->scroll.Val().y;
    return bottoms[i] + padTop > y && tops[i] + padTop < y + view;
  };

  // The keys: line by line to the last, each shown.
  for (std::size_t line = 1; line < 4; ++line) {
    key(*e, "Down");
    vt::runLoopFor(20);
    EXPECT_TRUE(seen(2 * line)) << "line " << line + 1 << " at " << tops[2 * line] << ", view from "
                                << e->scroll.Val().y;
  }
  EXPECT_TRUE(seen(3)) << "the deep line's answer, just above the next line";

  // The wheel: from the top, a long turn at a time, to the end; on the way
  // every line and answer is seen.
  e->scroll.Set({});
  std::vector<bool> passed(tops.size(), false);
  for (int turn = 0; turn < 2000; ++turn) {
    for (std::size_t i = 0; i < tops.size(); ++i) passed[i] = passed[i] || seen(i);
    const double before = e->scroll.Val().y;
    vt::sendWheel(e->widget.ptr, 100, 100, 0, -120 * 50);
    vt::processPendingEvents();
    if (e->scroll.Val().y == before) break;
  }
  for (std::size_t i = 0; i < tops.size(); ++i) passed[i] = passed[i] || seen(i);
  EXPECT_EQ(passed, std::vector<bool>(tops.size(), true));
  EXPECT_TRUE(seen(tops.size() - 1)) << "the wheel ends at the last answer";
}

}  // namespace
