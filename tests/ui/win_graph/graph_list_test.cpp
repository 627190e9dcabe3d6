// The graph window's function list, item dialog and options dialog for
// real, offscreen: new items, the rows (value at the inspected column,
// "N/A", rounding, the kept function cell, spoken texts), one undo step
// per dialog opening, hiding an item, unknown line styles, and the keys
// that close the dialogs.

#include "ui/win_graph/graph_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "df/text.h"
#include "ng/units/unit.h"
#include "ui/expr/expr_text.h"
#include "ui/win_graph/graph_item_dialog.h"
#include "ui/win_graph/graph_window_fixture.h"
#include "util/color_seq.h"

namespace ui {
namespace {

namespace vt = varnel_testing;
using vt::MouseAction;

constexpr int kSpace = 0x20;

// Every text of the node tree, in order.
std::string textOf(const NodeP& n) {
  if (!n) return "";
  // Preorder: a node's own content comes before that of its children, so the pieces join up in the
  // order they sit in the tree. A null node adds nothing.
  std::string s = n->content;
  for (const NodeP& c : n->children) s += textOf(c);
  return s;
}

// Searches depth-first and stops at the first node whose own colour equals the key. A node that
// merely sits under a coloured parent does not count, because only the colour stored on each node
// is compared.
bool hasColour(const NodeP& n, ColorKey key) {
  if (!n) return false;
  if (n->color == key) return true;
  for (const NodeP& c : n->children)
    if (hasColour(c, key)) return true;
  return false;
}

// Red must lead both other channels by more than 60. White, black and every grey have equal
// channels and fail, so the background, grid, axes and plain text do not count as part of a curve
// or swatch.
bool reddish(const vt::Pixel& p) { return p.red > p.green + 60 && p.red > p.blue + 60; }

// Counts over the whole grab. The tests compare the total with zero or a loose minimum, so they do
// not depend on where exactly a curve or swatch is painted.
int redPixels(const vt::Image& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += reddish(img.at(x, y)) ? 1 : 0;
  return n;
}

// Drives the real dialogs through their widgets. A test normally opens a window, calls editFirst
// for the item dialog, reaches the dialog's controls by object name through child, and goes on to
// openColourPicker if it needs the colour. Both openers return nullopt after recording a failure,
// so a caller has to check the result before using it.
class GraphListTest : public uitest::GraphWindowFixture {
 protected:
  // Selects the first row with a click and opens its dialog, or fails.
  // The pointer first moves through two points far apart: a move farther
  // than the double-click distance from the last press makes the press a
  // fresh click, never the second half of a double click with an earlier
  // test's press (which would open the dialog by itself).
  std::optional<qt::WindowBase> editFirst(const graphWindowP& w) {
    const qt::Widget list = w->window.Widgets->List;
    if (!vt::focusWidget(list.ptr)) {
      // ADD_FAILURE with an explicit return is used because the ASSERT macros return void and
      // cannot stand in a function that returns a value.
      ADD_FAILURE() << "the list does not take the focus";
      return std::nullopt;
    }
    vt::sendMouse(list.ptr, MouseAction::Move, QtMouseButton_Left, 1, 1, 0, 0);
    vt::sendMouse(list.ptr, MouseAction::Move, QtMouseButton_Left, 60, 60, 0, 0);
    vt::sendMouse(list.ptr, MouseAction::Press, QtMouseButton_Left, 30, 20);
    vt::sendMouse(list.ptr, MouseAction::Release, QtMouseButton_Left, 30, 20);
    vt::processPendingEvents();
    // The edit action is triggered only if the click has not already brought up the dialog, so the
    // dialog is not asked for twice.
    if (vt::visibleWindowTitled("グラフの項目") == nullptr) w->actions.edit.Trigger();
    void* dialog = nullptr;
    // The predicate stores the window it finds as well as testing for it. After the wait, a null
    // `dialog` therefore means that no window with this title appeared.
    vt::runLoopUntil(
        [&dialog] { return (dialog = vt::visibleWindowTitled("グラフの項目")) != nullptr; });
    if (dialog == nullptr) {
      ADD_FAILURE() << "the item dialog does not open";
      return std::nullopt;
    }
    return qt::WindowBase(qt::Widget(qt::Object{dialog}));
  }
  // The colour picker of the item dialog, opened by Space on its colour
  // button.
  static std::optional<qt::WindowBase> openColourPicker(const qt::WindowBase& dialog) {
    const qt::Widget colour = child<qt::Widget>(dialog, "color");
    if (!vt::focusWidget(colour.ptr)) {
      ADD_FAILURE() << "the colour button does not take the focus";
      return std::nullopt;
    }
    // Space on a focused button works as a click, so the picker opens by the keyboard path. The
    // focus check above matters: a button without the focus could miss the key, and the failure
    // would then look like a picker problem.
    vt::pressKey(colour.ptr, kSpace, 0, " ");
    vt::processPendingEvents();
    // Looked up once, after the pending events have run, with no waiting loop as in editFirst: the
    // picker is expected to be up by then.
    void* picker = vt::visibleWindowTitled("カラースライダー");
    if (picker == nullptr) {
      ADD_FAILURE() << "the colour picker does not open";
      return std::nullopt;
    }
    return qt::WindowBase(qt::Widget(qt::Object{picker}));
  }
  // Finds a control by object name and wraps it as W. A missing name is recorded as a failure, but
  // the test goes on with a wrapper around a default Object, so the name in the failure message is
  // the thing to look at first, not what follows it.
  template <class W>
  static W child(const qt::WindowBase& win, const char* name) {
    const std::optional<qt::Object> o = win.findChild(name);
    EXPECT_TRUE(o.has_value()) << name;
    return W(o.value_or(qt::Object{}));
  }
};

// Each add goes to the front of the list. After two of them the second is item 0, the first is
// item 1, and the stored function has moved from index 0 to index 2.
TEST_F(GraphListTest, AddPutsABlankSolidVisibleItemOnTopInTheNextColour) {
  const graphWindowP w = open(graphOf({"(* x x)"}));
  // A copy, taken before the first add. Calling Next on it predicts the two colours without
  // advancing the window's own sequence; taken after an add, the prediction would be off by one.
  util::ColorSeq expected = *w->states.colors;
  const util::Color first = expected.Next();
  const util::Color second = expected.Next();

  w->actions.add.Trigger();
  vt::processPendingEvents();
  w->actions.add.Trigger();
  vt::processPendingEvents();
  const std::vector<GraphItem> items = graphs.Val()[0].Items;
  ASSERT_EQ(items.size(), 3u);
  for (int i : {0, 1}) {
    EXPECT_EQ(items[i].Function->type, ExprType::Blank);
    EXPECT_EQ(items[i].LineStyle.V, "solid_line");
    EXPECT_FALSE(items[i].Hidden);
    EXPECT_EQ(items[i].Description, "");
  }
  EXPECT_TRUE(items[1].Color == first);
  EXPECT_TRUE(items[0].Color == second);
  EXPECT_FALSE(items[0].Color == items[1].Color);
  EXPECT_EQ(items[2].Function, w->states.graph.Val().Items[2].Function);
  EXPECT_EQ(text(w->actions.undo), "取り消し [変更：函数リスト]");
  // Two adds directly after one another still make two steps; they are not merged like changes
  // made within one dialog opening.
  EXPECT_EQ(undoSteps(w), 2);
  w->close();
}

// Calls the row renderer directly with hand-made samples, so no window or evaluation is involved.
// The column is an index into the three samples: 0 to 2 give a value, while no column, −1 and 3
// give an unpadded empty cell. With 4 digits 1.23456 becomes 1.235, with 2 digits 1.2.
TEST_F(GraphListTest, RowsShowTheValueAtTheInspectedColumn) {
  // The values: 1.23456, NaN, −2.5 + 3i (only the real part counts).
  const df::Complex v0{df::MustLoad("1.23456"), df::Zero};
  const df::Complex v1{df::NaN(), df::Zero};
  const df::Complex v2{df::MustLoad("-2.5"), df::MustLoad("3")};
  GraphItem item;
  item.Function = ParseExpr("(* x x)").value;
  item.LineStyle.V = "solid_line";
  feedbackMapT feedback;
  // The feedback is keyed by the item's own function expression, which is how the renderer finds
  // the samples for this row. The null first field means that there is no message to show in place
  // of the function.
  feedback[item.Function] = respFeedbackT{nullptr, {}, nullptr, ng::ComplexList{v0, v1, v2}, ng::EmptyUnit()};
  const struct {
    std::optional<int> column;
    std::optional<int> digits;
    const char* shown;  // nullptr: an empty cell
  } cases[] = {
      {std::nullopt, std::nullopt, nullptr},
      {0, std::nullopt, "1.23456"},
      {0, 4, "1.235"},  // halves away from zero
      {0, 2, "1.2"},
      {1, std::nullopt, "N/A"},
      {2, 3, "-2.5"},  // short texts stay as they are
      {3, std::nullopt, nullptr},  // beyond the samples
      {-1, std::nullopt, nullptr},  // left of the view
  };
  const CompilerConfig config = compilerConfig.Val();
  for (const auto& c : cases) {
    // −99 stands for "not set" in the trace only. It is none of the real columns, whereas −1 is
    // one of the cases.
    SCOPED_TRACE(c.column.value_or(-99));
    SCOPED_TRACE(c.digits.value_or(-99));
    Style s = style;
    s.NumDigits = c.digits;
    const ListEditRendered r = renderGraphItem(item, {}, feedback, c.column, config, s);
    ASSERT_EQ(r.Rows.size(), 1u);
    ASSERT_EQ(r.Rows[0].size(), 4u);
    // The cells of a row are, in order, the colour swatch, the description, the value at the
    // inspected column and the function.
    const NodeP& value = r.Rows[0][2];
    if (c.shown == nullptr) {
      EXPECT_EQ(value->type, nodeType::Empty) << c.column.value_or(-99);
      continue;
    }
    EXPECT_EQ(value->type, nodeType::Pad) << c.shown;
    std::string shown = textOf(value);
    // Values are displayed with the typographic minus sign U+2212, which takes three bytes in
    // UTF-8. Replacing those three bytes by an ASCII hyphen lets the table above use plain text.
    // One replacement is enough, since no expected text has a second minus.
    for (const char* minus : {"−"}) {
      if (const auto at = shown.find(minus); at != std::string::npos) shown.replace(at, 3, "-");
    }
    EXPECT_EQ(shown, c.shown);
    // Checked in both directions: "N/A" must carry the secondary text colour, and an ordinary
    // number must not.
    EXPECT_EQ(hasColour(value, ColorKey::SecondaryText), std::string(c.shown) == "N/A");
  }
}

// Follows one row through its states: no answer yet, an answer with a message, and an answer
// without one. The std::any argument carries the function cell of an earlier rendering, so that a
// row can keep showing it until a new answer arrives.
TEST_F(GraphListTest, TheFunctionCellAndTheSpokenText) {
  GraphItem item;
  item.Function = ParseExpr("(* x x)").value;
  item.LineStyle.V = "solid_line";
  const CompilerConfig config = compilerConfig.Val();
  const NodeP kept = MessageSpanN("kept");

  // No answer yet: the kept cell, else an empty one.
  ListEditRendered r = renderGraphItem(item, std::any(kept), {}, std::nullopt, config, style);
  // The cell itself is the padding, so the content is its first child. The comparison is by
  // pointer: the very same node has to be reused, not an equal one.
  EXPECT_EQ(r.Rows[0][3]->children.at(0), kept);
  // Data is what a later rendering can be given as its kept cell. It has to be the bare node: if
  // the padded cell were handed on, each further rendering would wrap it in another layer of
  // padding.
  EXPECT_EQ(std::any_cast<NodeP>(r.Data), kept) << "kept again, unpadded";
  r = renderGraphItem(item, {}, {}, std::nullopt, config, style);
  EXPECT_EQ(r.Rows[0][3]->children.at(0)->type, nodeType::Empty);
  EXPECT_EQ(r.Rows[0][1]->type, nodeType::Empty) << "no description";
  // The spoken text of a visible row without description or message, remembered for the comparison
  // after the message has gone.
  const std::string plain = r.AltText();

  // An answer with a message replaces the function, in the text too.
  feedbackMapT feedback;
  const NodeP message = MessageSpanN("Cancelled");
  // The node is what the cell shows and the callback is what is spoken. They differ here on
  // purpose ("Cancelled" and "中止"), so the check of AltText shows which of the two it takes.
  feedback[item.Function] = respFeedbackT{message, [] { return "中止"; }, nullptr, {}, {}};
  item.Hidden = true;
  item.Description = "放物線";
  r = renderGraphItem(item, std::any(kept), feedback, std::nullopt, config, style);
  EXPECT_EQ(r.Rows[0][3]->children.at(0), message);
  EXPECT_EQ(textOf(r.Rows[0][1]), "放物線");
  // The parts are joined by commas: the hidden mark, the description, then the callback's text in
  // place of the function.
  EXPECT_EQ(r.AltText(), "非表示,放物線,中止");

  // An answer without a message shows the function itself.
  feedback[item.Function].node = nullptr;
  item.Hidden = false;
  item.Description.clear();
  r = renderGraphItem(item, std::any(kept), feedback, std::nullopt, config, style);
  EXPECT_NE(r.Rows[0][3]->children.at(0), kept);
  // The callback returning "中止" is still set in the feedback; only the node was cleared. The
  // spoken text must nevertheless be that of the function again, so the node alone decides whether
  // there is a message.
  EXPECT_EQ(r.AltText(), plain);
  EXPECT_FALSE(plain.empty());

  // Every cell but an empty description or value is padded 10/15/10/15.
  EXPECT_EQ(r.Rows[0][0]->type, nodeType::Pad);
  EXPECT_TRUE(std::any_cast<Pad>(r.Rows[0][0]->contentI) == (Pad{10, 15, 10, 15}));
  EXPECT_EQ(r.Rows[0][0]->children.at(0)->width, 50);
  EXPECT_EQ(r.Rows[0][0]->children.at(0)->height, 25);
}

// Escape in a field of the item dialog (its formula field and its コメント
// field) and of the colour picker the dialog opens ends that field's
// editing and leaves the popup open; a second Escape closes the popup.
TEST_F(GraphListTest, EscapeInAPopupsFieldEndsItsEditingASecondEscapeClosesThePopup) {
  const graphWindowP w = open(graphOf({"(* x x)"}));
  // Sends the key straight to the given widget, whether or not it still has the focus. That is why
  // the same field can receive the second Escape after the first has taken its focus away.
  const auto escape = [](const qt::Widget& at) {
    vt::pressKey(at.ptr, QtKey_Escape, 0, "\x1b");
    vt::releaseKey(at.ptr, QtKey_Escape, 0, "\x1b");
    vt::processPendingEvents();
  };
  // An ASSERT in here leaves only this lambda, not the test that called it.
  const auto endsThenCloses = [&](const qt::WindowBase& popup, const qt::Widget& field) {
    ASSERT_TRUE(vt::focusWidget(field.ptr));
    escape(field);
    EXPECT_FALSE(field.HasFocus());
    EXPECT_TRUE(popup.Visible()) << "the first Escape ends the editing";
    escape(field);
    EXPECT_FALSE(popup.Visible());
  };
  // Each round ends with the dialog closed, so editFirst has to open it anew for the next field,
  // and once more below for the picker.
  for (const char* name : {"function", "description"}) {
    SCOPED_TRACE(name);
    const std::optional<qt::WindowBase> dialog = editFirst(w);
    ASSERT_TRUE(dialog.has_value());
    endsThenCloses(*dialog, child<qt::Widget>(*dialog, name));
  }
  const std::optional<qt::WindowBase> dialog = editFirst(w);
  ASSERT_TRUE(dialog.has_value());
  const std::optional<qt::WindowBase> picker = openColourPicker(*dialog);
  ASSERT_TRUE(picker.has_value());
  endsThenCloses(*picker, child<qt::Widget>(*picker, "hue"));
  EXPECT_TRUE(dialog->Visible()) << "the dialog under the picker stays";
  // Only the picker was closed by Escape, so the item dialog is still open and is closed here by
  // its button.
  child<qt::PushButton>(*dialog, "close").Click();
  vt::processPendingEvents();
}

// Changes the line style, the description and, through the picker, the colour within one opening
// of the dialog. All three must reach the stored graph, yet leave a single undo step.
TEST_F(GraphListTest, OneDialogOpeningIsOneUndoStep) {
  const graphWindowP w = open(graphOf({"(* x x)"}));
  const std::optional<qt::WindowBase> opened = editFirst(w);
  ASSERT_TRUE(opened.has_value());
  const qt::WindowBase& dialog = *opened;
  child<qt::ComboBox>(dialog, "lineStyle").SetCurrentIndex(1);
  child<qt::LineEdit>(dialog, "description").SetText("放物線");
  const std::optional<qt::WindowBase> picker = openColourPicker(dialog);
  ASSERT_TRUE(picker.has_value());
  child<qt::SpinBox>(*picker, "hue").SetValue(2000);
  child<qt::PushButton>(*picker, "close").Click();
  vt::processPendingEvents();
  child<qt::PushButton>(dialog, "close").Click();
  vt::processPendingEvents();

  const GraphItem item = graphs.Val()[0].Items.at(0);
  EXPECT_EQ(item.LineStyle.V, "dashed_list");
  EXPECT_EQ(item.Description, "放物線");
  EXPECT_EQ(item.Color.H, 2000);
  EXPECT_EQ(undoSteps(w), 1);
  EXPECT_EQ(text(w->actions.undo), "取り消し [変更：函数リスト]");
  // The tag is expected to be null once the dialog is closed; the Return test below checks the
  // same for closing by key.
  EXPECT_EQ(build(w).itemTag, nullptr) << "the edit has ended";
  EXPECT_FALSE(dialog.Visible());
  w->close();
}

TEST_F(GraphListTest, UncheckingTheSwitchHidesTheCurveAndEmptiesTheSwatch) {
  const graphWindowP w = open(graphOf({"(* x x)"}));
  answer();
  const qt::Widget list = w->window.Widgets->List;
  const qt::Widget view = w->window.Widgets->View;
  // Both grabs must contain red before the item is hidden. Otherwise the zero counts at the end
  // would also pass if the curve and the swatch had never been drawn.
  EXPECT_GT(redPixels(vt::grabWidget(view.ptr)), 50);
  EXPECT_GT(redPixels(vt::grabWidget(list.ptr)), 50);  // the swatch

  const std::optional<qt::WindowBase> opened = editFirst(w);
  ASSERT_TRUE(opened.has_value());
  const qt::WindowBase& dialog = *opened;
  child<qt::CheckBox>(dialog, "visible").SetChecked(false);
  vt::processPendingEvents();
  // The item is already hidden in the stored graph while the dialog is still open; closing it is
  // not what commits the change.
  EXPECT_TRUE(graphs.Val()[0].Items.at(0).Hidden);
  child<qt::PushButton>(dialog, "close").Click();
  vt::processPendingEvents();
  EXPECT_EQ(redPixels(vt::grabWidget(view.ptr)), 0);
  EXPECT_EQ(redPixels(vt::grabWidget(list.ptr)), 0);
  w->close();
}

TEST_F(GraphListTest, AnUnknownLineStyleSelectsSolidAndStaysUntilChosen) {
  const struct {
    const char* stored;
    int index;
  } cases[] = {{"solid_line", 0}, {"dashed_list", 1}, {"dotted_line", 2}, {"wavy", 0}, {"", 0}};
  for (const auto& c : cases) {
    LineStyle s;
    s.V = c.stored;
    EXPECT_EQ(lineStyleIndex(s), c.index) << c.stored;
    // The way back from index to name is checked only where it can give the stored name. "wavy"
    // and the empty string both select index 0, whose name is "solid_line", so their original text
    // cannot be recovered from the index.
    if (c.index != 0 || std::string(c.stored) == "solid_line") {
      EXPECT_EQ(lineStyleOfIndex(c.index).V, c.stored);
    }
  }
  Graph g = graphOf({"(* x x)"});
  g.Items[0].LineStyle.V = "wavy";
  const graphWindowP w = open(g);
  const std::optional<qt::WindowBase> opened = editFirst(w);
  ASSERT_TRUE(opened.has_value());
  const qt::WindowBase& dialog = *opened;
  const qt::ComboBox box = child<qt::ComboBox>(dialog, "lineStyle");
  EXPECT_EQ(box.CurrentIndex(), 0);
  child<qt::LineEdit>(dialog, "description").SetText("a");
  vt::processPendingEvents();
  // The box shows solid for "wavy", but editing another field must not write that shown index
  // back, or opening the dialog and changing the description would silently replace the stored
  // style.
  EXPECT_EQ(graphs.Val()[0].Items.at(0).LineStyle.V, "wavy");
  // The detour over 2 is needed. The box already stands at 0, and Qt signals a change of index
  // only when the index really changes, so setting 0 directly would choose nothing.
  box.SetCurrentIndex(2);
  box.SetCurrentIndex(0);
  vt::processPendingEvents();
  EXPECT_EQ(graphs.Val()[0].Items.at(0).LineStyle.V, "solid_line");
  w->close();
}

// One Return is enough to close the dialog from its formula field, unlike Escape, which first ends
// the editing and closes the dialog only on the second press.
TEST_F(GraphListTest, ReturnHidesTheDialogWhileItsEditorHasTheFocus) {
  const graphWindowP w = open(graphOf({"(* x x)"}));
  const std::optional<qt::WindowBase> opened = editFirst(w);
  ASSERT_TRUE(opened.has_value());
  const qt::WindowBase& dialog = *opened;
  const qt::Widget function = child<qt::Widget>(dialog, "function");
  ASSERT_TRUE(vt::focusWidget(function.ptr));
  vt::pressKey(function.ptr, QtKey_Enter1, 0, "\r");
  vt::processPendingEvents();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(build(w).itemTag, nullptr);
  w->close();
}

// Unlike the item dialog, where one opening is one step, each change here is a step of its own:
// width 2 to 4, then the grid off. The two undos further down take them back one at a time, the
// grid first.
TEST_F(GraphListTest, TheOptionsDialogCommitsEveryChangeAsItsOwnStep) {
  const graphWindowP w = open(graphOf({}));
  w->actions.config.Trigger();
  vt::processPendingEvents();
  void* found = vt::visibleWindowTitled("グラフのオプション");
  ASSERT_NE(found, nullptr);
  const qt::WindowBase dialog(qt::Widget(qt::Object{found}));
  const qt::SpinBox width = child<qt::SpinBox>(dialog, "lineWidth");
  EXPECT_EQ(width.Value(), 2);
  EXPECT_TRUE(child<qt::CheckBox>(dialog, "showAxis").Checked());
  width.SetValue(4);
  child<qt::CheckBox>(dialog, "showGrid").SetChecked(false);
  vt::processPendingEvents();
  EXPECT_EQ(graphs.Val()[0].Config.LineWidth, 4);
  EXPECT_FALSE(graphs.Val()[0].Config.ShowGrid);
  EXPECT_TRUE(graphs.Val()[0].Config.ShowAxis);
  EXPECT_EQ(undoSteps(w), 2);
  EXPECT_EQ(text(w->actions.undo), "取り消し [変更：オプション]");

  // Escape closes the modal dialog; undo rebuilds it from the restored entry.
  ASSERT_TRUE(vt::focusWidget(width.ptr));
  // A single Escape closes this dialog even though the spin box has the focus.
  vt::pressKey(width.ptr, QtKey_Escape, 0, "\x1b");
  vt::processPendingEvents();
  EXPECT_FALSE(dialog.Visible());
  w->actions.undo.Trigger();
  vt::processPendingEvents();
  w->actions.config.Trigger();
  vt::processPendingEvents();
  void* reopened = vt::visibleWindowTitled("グラフのオプション");
  ASSERT_NE(reopened, nullptr);
  // A new wrapper is needed: `dialog` still refers to the window of the earlier build, which the
  // undo has replaced.
  const qt::WindowBase again(qt::Widget(qt::Object{reopened}));
  // Only the last change, the grid, has been undone, so the width is still 4.
  EXPECT_EQ(child<qt::SpinBox>(again, "lineWidth").Value(), 4);
  EXPECT_TRUE(child<qt::CheckBox>(again, "showGrid").Checked());
  // A rebuild closes the open dialog of the build before.
  w->actions.undo.Trigger();
  vt::processPendingEvents();
  EXPECT_EQ(vt::visibleWindowTitled("グラフのオプション"), nullptr);
  EXPECT_EQ(graphs.Val()[0].Config.LineWidth, 2);
  w->close();
}

}  // namespace
}  // namespace ui
