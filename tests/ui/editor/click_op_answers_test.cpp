// Click operations over the answers of a real worksheet: the document's
// evaluation service answers the lines, and the mouse and the keys open
// what the answers offer.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/menus.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/multi_state.h"
#include "rx/spawn.h"
#include "rx/subject.h"
#include "ui/document/data.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_var.h"
#include "ui/editor/answered_worksheet_fixture.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/expr/expr_text.h"
#include "ui/windows/click_popups.h"

namespace {

namespace vt = varnel_testing;
using vt::MouseAction;

class ClickOnAnswers : public uitest::AnsweredWorksheetTest {
 protected:
  // A worksheet answered by the document's evaluation service.
  std::shared_ptr<const ui::editorParts> answeredSheet(const char* text) {
    startService();
    parts = sheet(text);
    return parts;
  }

  // The answer of a line once it shows what `ready` asks for.
  std::optional<ui::respNodes> answer(const ui::ExprP& line,
                                      const std::function<bool(const ui::respNodes&)>& ready) const {
    std::optional<ui::respNodes> out;
    vt::runLoopUntil(
        [&] {
          const ui::RespNodesMap m = parts->respNodes.Val();
          if (const ui::respNodes* r = m.Lookup(line); r && ready(*r)) out = *r;
          return out.has_value();
        },
        20000);
    return out;
  }

  // The widget point at the centre of a laid-out node.
  qt::Point centre(const ui::NodeP& n) const {
    const ui::NodeGeometry& g = parts->nodeMap.peekValue().at(n->exprInfo.expr);
    const ui::Pad& p = parts->pad.peekValue();
    const ui::Scroll& s = parts->scroll.peekValue();
    return {g.x + 0.5 * n->width + p.left - s.x, g.y + 0.5 * n->height + p.top - s.y};
  }
  void mouse(MouseAction a, const qt::Point& p) const {
    const int button = a == MouseAction::Move ? 0 : QtMouseButton_Left;
    vt::sendMouse(parts->widget.ptr, a, button, int(p.x), int(p.y), 0,
                  a == MouseAction::Press ? button : 0);
    vt::processPendingEvents();
  }
  // A move away first, as the toolkit drops a move to where the pointer
  // is; a pause, as a press soon after the last one is a double click.
  void hover(const qt::Point& p) const {
    vt::runLoopFor(450);
    mouse(MouseAction::Move, {1, 1});
    mouse(MouseAction::Move, p);
  }
  void click(const qt::Point& p) const {
    hover(p);
    mouse(MouseAction::Press, p);
    mouse(MouseAction::Release, p);
  }
  bool resultWindowShown() const { return vt::visibleWindowTitled("計算結果") != nullptr; }
  bool menuShown() const { return vt::activePopup() == parts->clicks->numericMenu.menu.ptr; }
  void closeAll() const {
    parts->clicks->resultWindow.Window.Hide();
    parts->clicks->numericMenu.menu.Hide();
    vt::processPendingEvents();
    EXPECT_FALSE(resultWindowShown());
    EXPECT_EQ(vt::activePopup(), nullptr);
    ASSERT_TRUE(vt::focusWidget(parts->widget.ptr));
  }

  void TearDown() override {
    if (parts && parts->clicks) {
      parts->clicks->resultWindow.Window.Hide();
      parts->clicks->numericMenu.menu.Hide();
    }
    parts.reset();
    AnsweredWorksheetTest::TearDown();
  }

  std::shared_ptr<const ui::editorParts> parts;
};

// The first node of the subtree showing a quantity.
ui::NodeP quantityIn(const ui::NodeP& n) {
  if (n->exprInfo.expr && n->exprInfo.expr->type == ui::ExprType::Quantity) return n;
  for (const ui::NodeP& c : n->children) {
    if (ui::NodeP q = quantityIn(c)) return q;
  }
  return nullptr;
}

TEST_F(ClickOnAnswers, MouseAndKeysOpenTheAnswersOfTheCaretLine) {
  // 1/3 + 1/3 answers 2/3 exactly and 0.666… numerically.
  const auto e = answeredSheet("(sheet (+ (/ 1 3) (/ 1 3)) (* 2 $1.5))");
  const ui::ExprP first = e->states.root.Val()->children[0];
  const std::optional<ui::respNodes> r =
      answer(first, [](const ui::respNodes& a) { return a.symNode && a.numNode; });
  ASSERT_TRUE(r) << "no exact and numeric answer";
  ASSERT_EQ(ui::exprS(r->symNode->exprInfo.expr), "(/ 2 3)");
  // 2/3 to 34 significant digits, rounded half-even.
  ASSERT_EQ(ui::exprS(r->numNode->exprInfo.expr), "$0.6666666666666666666666666666666667");
  const ui::NodeP exact = r->symNode, numeric = r->numNode;

  struct row {
    const char* what;
    ui::NodeP node;
    int kind;
    std::function<bool()> opened;
  };
  const std::vector<row> rows = {
      {"exact", exact, ui::kClickExactResult, [&] { return resultWindowShown(); }},
      {"numeric", numeric, ui::kClickNumericResult, [&] { return menuShown(); }},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.what);
    mouse(MouseAction::Move, {1, 1});
    const vt::Image plain = grab(e->widget);
    hover(centre(w.node));
    // The frame: pixels change, and only close around the node.
    const vt::Image framed = grab(e->widget);
    const qt::Point c = centre(w.node);
    const double halfW = 0.5 * w.node->width + 8, halfH = 0.5 * w.node->height + 8;
    int near = 0, far = 0;
    for (int py = 0; py < plain.height; ++py)
      for (int px = 0; px < plain.width; ++px) {
        const std::size_t k = static_cast<std::size_t>(py * plain.width + px);
        if (plain.argb[k] == framed.argb[k]) continue;
        const bool inside = std::abs(px + 0.5 - c.x) <= halfW && std::abs(py + 0.5 - c.y) <= halfH;
        ++(inside ? near : far);
      }
    EXPECT_GT(near, 0);
    EXPECT_EQ(far, 0);
    EXPECT_EQ(e->hover.Val().kind, w.kind);
    EXPECT_EQ(e->hover.Val().node.node, w.node);
    EXPECT_EQ(QtWidgetGetCursor(e->widget.ptr), QtCursor_Link);
    click(centre(w.node));
    EXPECT_TRUE(w.opened());
    EXPECT_EQ(e->hover.Val().kind, ui::kClickNone) << "running clears the hover";
    closeAll();
  }

  // The same from the caret on the answered line; the line keeps its text.
  const std::string before = shown(*e);
  key(*e, "C-r");
  vt::processPendingEvents();
  EXPECT_TRUE(resultWindowShown());
  closeAll();
  key(*e, "C-S-r");
  vt::processPendingEvents();
  EXPECT_TRUE(menuShown());
  closeAll();
  EXPECT_EQ(shown(*e), before);

  // The second line answers only numerically, a quantity: the mouse over
  // it offers the numeric result, never the quantity as an own one, and
  // Ctrl+E at that line opens no quantity popup.
  const std::optional<ui::respNodes> second = answer(
      e->states.root.Val()->children[1], [](const ui::respNodes& a) { return a.numNode != nullptr; });
  ASSERT_TRUE(second);
  EXPECT_EQ(second->symNode, nullptr);
  const ui::NodeP q = quantityIn(second->numNode);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(ui::exprS(q->exprInfo.expr), "$3.0");
  hover(centre(q));
  EXPECT_EQ(e->hover.Val().kind, ui::kClickNumericResult);
  EXPECT_EQ(e->hover.Val().node.node, second->numNode);
  placeCursors(*e, "(sheet (+ (/ 1 3) (/ 1 3)) (* 2 $1.5)|)");
  key(*e, "C-e");
  key(*e, "C-r");
  vt::processPendingEvents();
  EXPECT_FALSE(vt::isVisible(e->clicks->qtyEdit.window.ptr));
  EXPECT_FALSE(resultWindowShown()) << "no exact answer on that line";
}

}  // namespace
