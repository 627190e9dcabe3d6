// Click operations: which node the mouse offers, what the keyboard makes
// from the caret, and running them with real mouse and key events.

#include "ui/editor/click_op.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/menus.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "ng/values/numeric.h"
#include "support/expect_panic.h"
#include "ui/editor/editor_fixture.h"
#include "ui/editor/editor_widget_fixture.h"
#include "ui/expr/expr_text.h"
#include "ui/response/resp_nodes.h"
#include "ui/typeset/typesetting3.h"
#include "ui/windows/click_popups.h"

namespace {

namespace vt = varnel_testing;
using vt::MouseAction;

// Builds a node with geometry and children but no expression. The left and top are relative to the
// parent, so a child at 5 inside a box at 10 lies at 15.
ui::NodeP box(double left, double top, double width, double height,
              std::vector<ui::NodeP> children = {}) {
  auto n = std::make_shared<ui::Node>();
  n->left = left;
  n->top = top;
  n->width = width;
  n->height = height;
  n->children = std::move(children);
  return n;
}

// A text that does not parse fails the test but still returns null, so the caller runs on with it.
ui::ExprP parsed(const char* text) {
  const ui::ExprP e = ui::ParseExpr(text).value;
  EXPECT_NE(e, nullptr) << text;
  return e;
}

// The first node of the subtree showing an expression of that kind.
ui::NodeP findKind(const ui::NodeP& n, ui::ExprType type) {
  // Checks the node itself before its children, depth first. Nodes without an expression are
  // passed over, but their children are still searched.
  if (n->exprInfo.expr && n->exprInfo.expr->type == type) return n;
  for (const ui::NodeP& c : n->children) {
    if (ui::NodeP f = findKind(c, type)) return f;
  }
  return nullptr;
}

// Changes the given node in place and returns the same pointer. The type held in the payload
// decides the offer: an expression makes the node an exact result, an ng::Numeric a numeric one.
ui::NodeP withResp(ui::NodeP n, std::any data) {
  n->respInfo = std::make_shared<ui::nodeRespInfo>(ui::nodeRespInfo{std::move(data), nullptr});
  return n;
}

// Gives the search a tree of plain boxes and a callback that accepts chosen nodes, so the walk is
// tested apart from the rules on what can be clicked. The callback gets the absolute corner the
// walk has summed up, which the rows compare.
TEST(ClickHoverNode, FirstContainingNodePerLevelOutermostCandidateWins) {
  // root (0,0 100×50): a at (10,10 20×20) holding a1 at (5,5 5×5), b
  // overlapping a at (25,10 20×20), c far right.
  const ui::NodeP a1 = box(5, 5, 5, 5);
  const ui::NodeP a = box(10, 10, 20, 20, {a1});
  const ui::NodeP b = box(25, 10, 20, 20);
  const ui::NodeP c = box(80, 0, 20, 50, {box(0, 0, 20, 50)});
  const ui::NodeP root = box(0, 0, 100, 50, {a, b, c});
  struct row {
    const char* what;
    double x, y;
    std::vector<ui::Node*> candidates;
    ui::Node* found;
    double left, top;
  };
  // The child a1 spans 15 to 20 on both axes, so the point 20, 20 still hits it and 20.5 does not.
  // At 27, 15 both a (10 to 30) and b (25 to 45) contain the point and the first child wins. At 40
  // only b is left.
  const std::vector<row> rows = {
      {"a child at its absolute place", 16, 16, {a1.get()}, a1.get(), 15, 15},
      {"bounds included", 20, 20, {a1.get()}, a1.get(), 15, 15},
      {"just outside the child", 20.5, 20, {a1.get()}, nullptr, 0, 0},
      {"the first of two overlapping", 27, 15, {a.get(), b.get()}, a.get(), 10, 10},
      {"the outermost of two on the path", 16, 16, {a.get(), a1.get()}, a.get(), 10, 10},
      {"the second where the first does not reach", 40, 15, {b.get()}, b.get(), 25, 10},
      {"outside the root", 101, 10, {a.get(), b.get(), c.get()}, nullptr, 0, 0},
      {"the root's own edge", 100, 50, {c.get()}, c.get(), 80, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const ui::clickOp op = ui::mapHoverNode(
        r.x, r.y, root, [&](const ui::NodeP& n, double l, double t) -> std::optional<ui::clickOp> {
          // Candidates are compared by address, so two boxes of equal size stay distinct.
          for (ui::Node* cand : r.candidates) {
            if (cand == n.get()) return ui::clickOp{ui::kClickQuantity, {n, l, t}};
          }
          return std::nullopt;
        });
    // When nothing is found the operation is the default one, with a null node, no kind and its
    // place at 0, 0.
    EXPECT_EQ(op.node.node.get(), r.found);
    EXPECT_EQ(op.kind, r.found ? ui::kClickQuantity : ui::kClickNone);
    EXPECT_EQ(op.node.x, r.left);
    EXPECT_EQ(op.node.y, r.top);
  }
}

// Asks for the offer of one node at a time, without any mouse. The same node is tried in several
// editor types, since the kind of node alone does not decide.
TEST(ClickCandidate, ByKindOfNodeAndEditor) {
  // The editor's own tree and a result whose tree holds a quantity, both in
  // one node map as the worksheet lays them out.
  const ui::ExprP root = parsed("(+ $1.5 x)");
  const ui::NodeP rootNode = ui::ExprToNode(root);
  const ui::ExprP result = parsed("(* $2.0 y)");
  const ui::NodeP resultNode = withResp(ui::ExprToNode(result), result);
  ui::NodeMap map = ui::GenNodeMap(rootNode);
  // Adds the result to the map that already holds the editor's own tree. A quantity found in the
  // map is therefore not enough to be offered: it must also belong to the root, which the rows on
  // quantities inside a result check.
  ui::genNodeMap(resultNode, 0, 0, map);
  const ui::NodeP ownQuantity = findKind(rootNode, ui::ExprType::Quantity);
  const ui::NodeP resultQuantity = findKind(resultNode, ui::ExprType::Quantity);
  ASSERT_TRUE(ownQuantity && resultQuantity);

  // Three numeric payloads: one without flags, one whose unit conversion failed and one marked not
  // available. Only the first is offered as a numeric result.
  ng::Numeric clear;
  ng::Numeric failed;
  failed.Exception.UnitConversionFailed = true;
  ng::Numeric unavailable;
  unavailable.Exception.NotAvailable = true;
  const ui::NodeP numeric = withResp(ui::EmptyN(), clear);
  const ui::NodeP flagged = withResp(ui::EmptyN(), failed);
  const ui::NodeP notAvailable = withResp(ui::EmptyN(), unavailable);
  const ui::NodeP link = ui::EmptyN();
  // The link reference in the content is all that makes this node a link, as it has neither an
  // expression nor a response payload.
  link->contentI = ui::LinkRef{1};

  // Editor types combine as bits. The last one is a field that is also read-only, and there the
  // read-only bit wins, so its own quantity is not offered.
  const ui::EditorType ws = ui::kEditorWorksheet, field = ui::kEditorField,
                       view = ui::kEditorReadOnly,
                       resultView = ui::kEditorField | ui::kEditorReadOnly;
  struct row {
    const char* what;
    ui::NodeP node;
    ui::EditorType type;
    int kind;
  };
  const std::vector<row> rows = {
      {"link in a worksheet", link, ws, ui::kClickMessageLink},
      {"link in a field", link, field, ui::kClickNone},
      {"numeric result", numeric, ws, ui::kClickNumericResult},
      {"numeric result in a field", numeric, field, ui::kClickNone},
      {"failed conversion", flagged, ws, ui::kClickNone},
      {"not available", notAvailable, ws, ui::kClickNone},
      {"exact result", resultNode, ws, ui::kClickExactResult},
      {"exact result in a field", resultNode, field, ui::kClickNone},
      {"own quantity in a worksheet", ownQuantity, ws, ui::kClickQuantity},
      {"own quantity in a field", ownQuantity, field, ui::kClickQuantity},
      {"own quantity in a read-only view", ownQuantity, view, ui::kClickNone},
      {"own quantity in a read-only field", ownQuantity, resultView, ui::kClickNone},
      {"quantity inside a result", resultQuantity, ws, ui::kClickNone},
      {"quantity inside a result, field", resultQuantity, field, ui::kClickNone},
      {"the sum around the quantity", rootNode, field, ui::kClickNone},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // The place 3, 4 is arbitrary and must come back unchanged, as the candidate takes its
    // position from the caller and does not look it up.
    const std::optional<ui::clickOp> op = ui::clickCandidate(r.node, 3, 4, r.type, root, map);
    EXPECT_EQ(op ? op->kind : ui::kClickNone, r.kind);
    if (op) {
      EXPECT_EQ(op->node.node, r.node);
      EXPECT_EQ(op->node.x, 3);
      EXPECT_EQ(op->node.y, 4);
    }
  }
}

// The answers of worksheet lines as the worksheet keeps them.
struct answers {
  ui::RespNodesMap map;
  // Inserted returns a new map and leaves the old one as it was, so the result must be assigned
  // back.
  void add(const ui::ExprP& line, ui::respNodes r) { map = map.Inserted(line, std::move(r)); }
};

// A laid-out sheet of three lines for making operations from a caret, without a widget. The first
// line holds a quantity and gets no answers in these tests, while the second has no quantity and
// is the one that is answered.
class ClickSynthesis : public ::testing::Test {
 protected:
  ClickSynthesis() {
    sheet = parsed("(sheet (+ $1.5 x) (* 2 3) y)");
    sheetNode = ui::ExprToNode(sheet);
    map = ui::GenNodeMap(sheetNode);
    line1 = sheet->children[0];
    line2 = sheet->children[1];
    quantity = line1->children[0];
  }
  // A caret without a selection at the given expression.
  ui::Cursors at(const ui::ExprP& e) const { return ui::CollapsedCursors({true, e}); }

  ui::ExprP sheet, line1, line2, quantity;
  ui::NodeP sheetNode;
  ui::NodeMap map;
};

// Asks for one kind of operation at a caret and checks the kind and node that come back. A result
// is found through the line around the caret, a quantity at the caret itself.
TEST_F(ClickSynthesis, ResultsOfTheCaretLineAndTheQuantityAtTheCaret) {
  // Line 2 answers 6 exactly and numerically; the numeric value's flags do
  // not matter here.
  const ui::ExprP six = parsed("6");
  const ui::ExprP sixN = parsed("$6.0");
  ng::Numeric flagged;
  // The flag that keeps the mouse from offering a numeric result does not stop this one from being
  // made; running it is where the flag counts.
  flagged.Exception.NotAvailable = true;
  ui::respNodes r;
  r.symNode = withResp(ui::ExprToNode(six), six);
  r.numNode = withResp(ui::ExprToNode(sixN), flagged);
  // The answers must be in the node map as well, because the operation takes its place from there:
  // x is 10 for the exact result and 50 for the numeric one.
  ui::genNodeMap(r.symNode, 10, 100, map);
  ui::genNodeMap(r.numNode, 50, 100, map);
  answers a;
  a.add(line2, r);
  // A caret on this factor lies inside the second line, so it must find the same answers as a
  // caret on the line itself.
  const ui::ExprP three = line2->children[1];

  const ui::EditorType ws = ui::kEditorWorksheet;
  struct row {
    const char* what;
    int kind;
    ui::EditorType type;
    ui::ExprP caret;
    int expect;
    ui::NodeP node;
  };
  const std::vector<row> rows = {
      {"numeric of the caret's line", ui::kClickNumericResult, ws, three, ui::kClickNumericResult,
       r.numNode},
      {"exact of the caret's line", ui::kClickExactResult, ws, line2, ui::kClickExactResult,
       r.symNode},
      {"a line without answers", ui::kClickExactResult, ws, quantity, ui::kClickNone, nullptr},
      {"quantity at the caret", ui::kClickQuantity, ws, quantity, ui::kClickQuantity, nullptr},
      {"no quantity at the caret", ui::kClickQuantity, ws, three, ui::kClickNone, nullptr},
      {"quantity in a field", ui::kClickQuantity, ui::kEditorField, quantity, ui::kClickQuantity,
       nullptr},
      {"results only in worksheets", ui::kClickExactResult, ui::kEditorField, line2, ui::kClickNone,
       nullptr},
      {"read-only view", ui::kClickQuantity, ui::kEditorReadOnly, quantity, ui::kClickNone,
       nullptr},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.what);
    const ui::clickOp op = ui::synthesizeClickOp(w.kind, w.type, at(w.caret), map, a.map);
    EXPECT_EQ(op.kind, w.expect);
    // Rows that expect a quantity leave the node null and are checked below, since that node comes
    // from the map and not from the answers.
    if (w.node) {
      EXPECT_EQ(op.node.node, w.node);
      EXPECT_EQ(op.node.x, map.at(w.node->exprInfo.expr).x);
    }
    if (w.expect == ui::kClickQuantity) {
      EXPECT_EQ(op.node.node, map.at(quantity).node);
      EXPECT_EQ(op.node.x, map.at(quantity).x);
    }
  }
}

// The number counts from 0, so 1 gives "second" and 2 is past the end of the two links. A line
// without answers gives no operation for link 0 either.
TEST_F(ClickSynthesis, LinksOfTheCaretLineByNumber) {
  ui::respNodes r;
  r.refList = {ui::LinkRef{std::string("first")}, ui::LinkRef{std::string("second")}};
  answers a;
  a.add(line2, r);
  const ui::clickOp second =
      ui::synthesizeLinkClickOp(1, sheet, at(line2->children[0]), map, a.map);
  ASSERT_EQ(second.kind, ui::kClickMessageLink);
  // The link travels in the content of the operation's node. The pointer form of the cast gives
  // null on another type instead of throwing, so a wrong payload shows up as a failed check.
  const auto* link = std::any_cast<ui::LinkRef>(&second.node.node->contentI);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(std::any_cast<std::string>(link->Data), "second");
  EXPECT_EQ(second.node.x, 0);
  EXPECT_EQ(ui::synthesizeLinkClickOp(2, sheet, at(line2), map, a.map).kind, ui::kClickNone);
  EXPECT_EQ(ui::synthesizeLinkClickOp(0, sheet, at(quantity), map, a.map).kind, ui::kClickNone);

  // Without a sheet the root is the line.
  const ui::ExprP alone = parsed("(+ a b)");
  // The key of the answers is the root expression itself here, so a caret on one of its children
  // must be led up to that root.
  const ui::NodeMap aloneMap = ui::GenNodeMap(ui::ExprToNode(alone));
  answers b;
  b.add(alone, r);
  EXPECT_EQ(ui::synthesizeLinkClickOp(0, alone, at(alone->children[1]), aloneMap, b.map).kind,
            ui::kClickMessageLink);

  // A caret in a sheet that is not the root.
  EXPECT_PANIC(ui::synthesizeLinkClickOp(0, line1, at(quantity), map, a.map), "");
}

// Real editors with real mouse events.
class ClickOps : public uitest::EditorWidgetTest {
 protected:
  // Popups are hidden and their events processed before the base fixture is torn down. A read-only
  // view has no click state, so the pointer is checked first.
  void TearDown() override {
    for (const auto& e : editors) {
      if (e->clicks) {
        e->clicks->qtyEdit.window.Hide();
        e->clicks->resultWindow.Window.Hide();
      }
    }
    vt::processPendingEvents();
    EditorWidgetTest::TearDown();
  }

  // The widget point at the centre of the expression's node.
  qt::Point centre(const ui::editorParts& e, const ui::ExprP& x) const {
    // Adds the padding but no scroll offset, so the point is right only while the editor is not
    // scrolled.
    const ui::NodeGeometry& g = e.nodeMap.peekValue().at(x);
    const ui::Pad& p = e.pad.peekValue();
    return {g.cx() + p.left, g.y + 0.5 * g.node->height + p.top};
  }
  void mouse(const ui::editorParts& e, MouseAction a, const qt::Point& p) const {
    // A move carries no button and only a press reports one as held, so this helper cannot make a
    // drag.
    const int button = a == MouseAction::Move ? 0 : QtMouseButton_Left;
    vt::sendMouse(e.widget.ptr, a, button, int(p.x), int(p.y), 0,
                  a == MouseAction::Press ? button : 0);
    // Hover and popups are read right after this call, so the queued events must have run by then.
    vt::processPendingEvents();
  }
  // A move away first, as the toolkit drops a move to where the pointer
  // is; and a pause, as a press soon after the last one is a double click.
  void click(const ui::editorParts& e, const qt::Point& p) const {
    pauseForClick();
    mouse(e, MouseAction::Move, {p.x + 40, p.y + 40});
    mouse(e, MouseAction::Move, p);
    mouse(e, MouseAction::Press, p);
    mouse(e, MouseAction::Release, p);
  }
  static void pauseForClick() { vt::runLoopFor(450); }
  // Needs an editor with click state. For a read-only view it would follow a null pointer.
  bool popupShown(const ui::editorParts& e) const {
    return vt::isVisible(e.clicks->qtyEdit.window.ptr);
  }
  std::size_t undoSteps(const ui::editorParts& e) const { return e.states.undo.Val().undo.size(); }
  ui::ExprP child(const ui::editorParts& e, int i) const {
    return e.states.root.Val()->children[i];
  }
};

// Runs the same moves over a field and a read-only view. The quantity gives the hand in the field
// only, and the plain symbol x gives the text cursor in both.
TEST_F(ClickOps, HoverFramesOwnQuantitiesWithTheHand) {
  const auto field = open(ui::kEditorField, "(+ $1.5 x|)");
  const auto view = open(ui::kEditorReadOnly, "(+ $1.5 x|)");
  for (const auto& e : {field, view}) {
    const bool offered = e == field;
    SCOPED_TRACE(offered ? "field" : "read-only view");
    mouse(*e, MouseAction::Move, {1, 1});
    mouse(*e, MouseAction::Move, centre(*e, child(*e, 0)));
    EXPECT_EQ(e->hover.Val().kind, offered ? ui::kClickQuantity : ui::kClickNone);
    if (offered) {
      EXPECT_EQ(e->hover.Val().node.node, e->nodeMap.peekValue().at(child(*e, 0)).node);
    }
    EXPECT_EQ(QtWidgetGetCursor(e->widget.ptr), offered ? QtCursor_Link : QtCursor_Text);
    mouse(*e, MouseAction::Move, centre(*e, child(*e, 1)));
    EXPECT_EQ(e->hover.Val().kind, ui::kClickNone);
    EXPECT_EQ(QtWidgetGetCursor(e->widget.ptr), QtCursor_Text);
  }
  EXPECT_EQ(view->clicks, nullptr);
}

TEST_F(ClickOps, PressAndReleaseOnDifferentNodesRunNothingAndPlaceNoCaret) {
  const auto e = open(ui::kEditorField, "(+ $1.5 $2.5 x|)");
  pauseForClick();
  mouse(*e, MouseAction::Move, {1, 1});
  mouse(*e, MouseAction::Move, centre(*e, child(*e, 0)));
  mouse(*e, MouseAction::Press, centre(*e, child(*e, 0)));
  // Sent directly because the left button must be held during the move, which the mouse helper
  // does not report.
  vt::sendMouse(e->widget.ptr, MouseAction::Move, QtMouseButton_Left,
                int(centre(*e, child(*e, 1)).x), int(centre(*e, child(*e, 1)).y));
  vt::processPendingEvents();
  // The operation under the press stays offered during the drag, although the pointer has left its
  // node.
  EXPECT_EQ(e->hover.Val().kind, ui::kClickQuantity);
  mouse(*e, MouseAction::Release, centre(*e, child(*e, 1)));
  EXPECT_FALSE(popupShown(*e));
  // The drag began on an operation: the caret stays.
  EXPECT_EQ(shown(*e), "(+ $1.5 $2.5 x|)");
}

TEST_F(ClickOps, QuantityPopupSuspendsHoverAndMakesOneUndoStepPerOpening) {
  const auto e = open(ui::kEditorField, "(+ $1.5 x|)");
  const std::size_t before = undoSteps(*e);
  click(*e, centre(*e, child(*e, 0)));
  ASSERT_TRUE(popupShown(*e));
  EXPECT_EQ(e->hover.Val().kind, ui::kClickNone);
  // The reference is used again after the popup has been closed and reopened, so it relies on both
  // openings sharing the same widgets.
  const ui::QtyEditWidgets& w = *e->clicks->qtyEdit.window.Widgets;
  // Two slider changes within one opening must merge: the undo list grows by one step, not two.
  w.Slider.SetValue(249);
  vt::processPendingEvents();
  w.Slider.SetValue(299);
  vt::processPendingEvents();
  EXPECT_EQ(shown(*e), "(+ $3.0| x)");
  EXPECT_EQ(undoSteps(*e), before + 1);
  // The tree changed under the mouse, yet nothing is offered while open.
  EXPECT_EQ(e->hover.Val().kind, ui::kClickNone);

  e->clicks->qtyEdit.window.Hide();
  vt::processPendingEvents();
  EXPECT_EQ(e->hover.Val().kind, ui::kClickNone);
  // Closing the popup does not bring the hover back by itself. The pointer has to move, here off
  // to x and back to the quantity.
  mouse(*e, MouseAction::Move, centre(*e, child(*e, 1)));
  mouse(*e, MouseAction::Move, centre(*e, child(*e, 0)));
  EXPECT_EQ(e->hover.Val().kind, ui::kClickQuantity);

  click(*e, centre(*e, child(*e, 0)));
  ASSERT_TRUE(popupShown(*e));
  // The reopened popup starts from the edited value 3, not from the 1.5 of the first opening.
  EXPECT_EQ(w.Significand.Text(), "3");
  w.Slider.SetValue(399);
  vt::processPendingEvents();
  EXPECT_EQ(undoSteps(*e), before + 2);
  e->clicks->qtyEdit.window.Hide();
  vt::processPendingEvents();

  // Undo takes back one opening at a time.
  ASSERT_TRUE(vt::focusWidget(e->widget.ptr));
  // The first undo goes from the second opening's value to $3.0, and the next goes straight to
  // $1.5 without stopping at the slider's value in between.
  key(*e, "C-z");
  vt::processPendingEvents();
  EXPECT_EQ(e->states.root.Val()->children[0]->content, "$3.0");
  key(*e, "C-z");
  vt::processPendingEvents();
  EXPECT_EQ(e->states.root.Val()->children[0]->content, "$1.5");
}

// The quantity must be at the caret: with the caret behind x the same key opens nothing, although
// the line contains a quantity.
TEST_F(ClickOps, CtrlEOpensTheQuantityAtTheCaretInEditableEditorsOnly) {
  const auto field = open(ui::kEditorField, "(+ $1.5| x)");
  key(*field, "C-e");
  vt::processPendingEvents();
  EXPECT_TRUE(popupShown(*field));
  field->clicks->qtyEdit.window.Hide();
  vt::processPendingEvents();

  const auto elsewhere = open(ui::kEditorField, "(+ $1.5 x|)");
  key(*elsewhere, "C-e");
  vt::processPendingEvents();
  EXPECT_FALSE(popupShown(*elsewhere));

  // A read-only view runs none of the three.
  const auto view = open(ui::kEditorReadOnly, "(+ $1.5| x)");
  for (const char* k : {"C-e", "C-r", "C-S-r"}) key(*view, k);
  vt::processPendingEvents();
  // The checks ask for any popup or result window on screen, because a read-only view has no
  // popups of its own to ask.
  EXPECT_EQ(vt::activePopup(), nullptr);
  EXPECT_EQ(vt::visibleWindowTitled("計算結果"), nullptr);
}

class ClickRuns : public ClickOps {
 protected:
  // A worksheet whose link quick fixes are recorded.
  std::shared_ptr<const ui::editorParts> openSheet(std::string_view marked) {
    // The marked text is used twice: its tree becomes the initial expression, and its caret mark
    // is placed once the editor exists.
    const uitest::markedTree t = uitest::parseMarked(marked);
    ui::Editor editor;
    editor.Type = ui::kEditorWorksheet;
    editor.InitExpr = t.root;
    editor.Style = styleState;
    editor.Actions = ui::CreateEditorActions(pkg);
    // Records just the arity of the key, so tests give each fix its own arity to tell which one
    // was applied.
    editor.FixDimCallback = [this](const ui::FixDim* fix) { fixed.push_back(fix->Key.Arity); };
    auto parts = ui::setupEditorParts(focusableView(500, 200), pkg, editor);
    // Adding the editor to the fixture's list lets the teardown hide its popups too.
    editors.push_back(parts);
    EXPECT_TRUE(vt::focusWidget(parts->widget.ptr));
    placeCursors(*parts, marked);
    vt::processPendingEvents();
    return parts;
  }
  std::vector<int> fixed;
};

// Runs operations directly on nodes built here, which are not in the sheet, so neither hover nor
// evaluation takes part.
TEST_F(ClickRuns, ExactResultOpensTheResultWindowNumericTheMenuUnlessFlagged) {
  const auto e = openSheet("(sheet (+ 1 1)| (* 2 3))");
  const ui::ExprP two = parsed("2");
  const ui::NodeP exact = withResp(ui::ExprToNode(two), two);
  EXPECT_TRUE(ui::runClickOp(*e, {ui::kClickExactResult, {exact, 0, 0}}));
  vt::processPendingEvents();
  EXPECT_NE(vt::visibleWindowTitled("計算結果"), nullptr);
  e->clicks->resultWindow.Window.Hide();
  vt::processPendingEvents();

  ng::Numeric failed;
  failed.Exception.UnitConversionFailed = true;
  const ui::NodeP flagged = withResp(ui::ExprToNode(parsed("$2.0")), failed);
  // Returns true although nothing opens: the operation counts as handled even when its value is
  // flagged.
  EXPECT_TRUE(ui::runClickOp(*e, {ui::kClickNumericResult, {flagged, 0, 0}}));
  vt::processPendingEvents();
  EXPECT_EQ(vt::activePopup(), nullptr);

  const ui::NodeP numeric = withResp(ui::ExprToNode(parsed("$2.0")), ng::Numeric{});
  EXPECT_TRUE(ui::runClickOp(*e, {ui::kClickNumericResult, {numeric, 0, 0}}));
  vt::processPendingEvents();
  EXPECT_EQ(vt::activePopup(), e->clicks->numericMenu.menu.ptr);
  e->clicks->numericMenu.menu.Hide();
  vt::processPendingEvents();

  // An empty operation has no kind and is the one case here that returns false. A link operation
  // whose node has no link breaks the contract and panics.
  EXPECT_FALSE(ui::runClickOp(*e, {}));
  const ui::NodeP noLink = ui::EmptyN();
  EXPECT_PANIC(ui::runClickOp(*e, {ui::kClickMessageLink, {noLink, 0, 0}}), "");
}

TEST_F(ClickRuns, LinkKeysApplyTheLinkOfTheirNumberOnce) {
  const auto e = openSheet("(sheet (+ 1 1) (* 2| 3))");
  ui::respNodes r;
  // The two fixes differ only in arity, 1 and 2, which is what the callback records.
  for (int arity : {1, 2})
    r.refList.push_back(ui::LinkRef{ui::FixDim{ui::VarKey{parsed("v"), arity}, {}}});
  // A link whose payload is no fix does nothing.
  ui::respNodes other;
  other.refList.push_back(ui::LinkRef{std::string("other")});
  const ui::ExprP root = e->states.root.Val();
  // The answers are set by hand, so no evaluation service is needed. They are keyed by the line
  // expressions of the current root.
  e->clicks->respNodes.Set(
      ui::RespNodesMap{}.Inserted(root->children[1], r).Inserted(root->children[0], other));

  // The keys count from 1, so Ctrl+Alt+2 applies the second link and records arity 2. Ctrl+Alt+3
  // finds no third link and leaves the record as it is.
  key(*e, "C-A-2");
  vt::processPendingEvents();
  EXPECT_EQ(fixed, std::vector<int>{2});
  key(*e, "C-A-3");
  vt::processPendingEvents();
  EXPECT_EQ(fixed, std::vector<int>{2});
  // Held down: the repeats do nothing.
  vt::pressKey(e->widget.ptr, '1', QtModifier_Ctrl | QtModifier_Alt, "");
  // The last argument marks a press as an automatic repeat. The one real press before the loop
  // adds a single 1, and the three repeats add nothing.
  for (int i = 0; i < 3; ++i)
    vt::pressKey(e->widget.ptr, '1', QtModifier_Ctrl | QtModifier_Alt, "", true);
  vt::releaseKey(e->widget.ptr, '1', QtModifier_Ctrl | QtModifier_Alt, "");
  vt::processPendingEvents();
  EXPECT_EQ(fixed, (std::vector<int>{2, 1}));

  // Moves the caret to the first line, whose only link holds a string. The key finds that link,
  // but the callback is not called.
  placeCursors(*e, "(sheet (+ 1| 1) (* 2 3))");
  key(*e, "C-A-1");
  vt::processPendingEvents();
  EXPECT_EQ(fixed, (std::vector<int>{2, 1}));
}

}  // namespace
