/*
 * Checks the window that shows a calculation result in an editor that selects and copies but does
 * not edit. The window is created once and then opened by Popup, which takes the result, its
 * laid-out size, the style state, a scope for that opening and a callback for the hide. Most tests
 * pass the scope's own dispose as that callback, so hiding the window ends the opening. What was
 * copied is checked through the clipboard, which the tests first fill with a known text where an
 * unchanged clipboard matters.
 */
#include "ui/windows/resultwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/derived_state.h"
#include "qt/text_services.h"
#include "support/expect_panic.h"
#include "ui/expr/expr_text.h"
#include "ui/response/resp_nodes.h"
#include "qt/glyph_run.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/typeset_fixture.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

// The expected sizes are the content plus 150 in width and 250 in height, kept within 500 x 300
// and 1000 x 1000. For 400.5 x 60.5 the halves round up to 401 and 61, giving 551 x 311; rounding
// halves to even would give 550 x 310. For 700 x 10 the width is 850, while the height of 260 is
// raised to 300.
TEST(ResultWindowSize, ClampedAndRoundedHalfAwayFromZero) {
  const struct {
    double w, h;
    qt::Extent size;
  } rows[] = {
      {0, 0, {500, 300}},          {10, 20, {500, 300}},        {349.5, 49.5, {500, 300}},
      {400.5, 60.5, {551, 311}},   {400.4, 60.4, {550, 310}},   {849.5, 749.5, {1000, 1000}},
      {850.5, 750.5, {1000, 1000}}, {3000, 2000, {1000, 1000}}, {700, 10, {850, 300}},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(resultWindowSize(r.w, r.h), r.size) << r.w << " x " << r.h;
  }
}

class ResultWindowTest : public uitest::TypesetTest {
 protected:
  ResultWindowTest() {
    // The editor's input popup measures with its own font.
    style.ImeInputFont =
        qt::CreateRawFont(EmbeddedFontBytes(EmbeddedFont::InputPopup), 24, created.pkg);
    // The state takes the style as its initial value, so the input font has to be set before this
    // line.
    styleState = qt::UseState<Style>(style, {}, created.pkg);
  }
  ~ResultWindowTest() override { vt::flushDeferredDeletions(); }

  // Opens the window on the result in a fresh popup scope that the hide
  // disposes.
  qt::CreatedPkg open(const ResultWindow& w, const ExprP& result, double width = 10,
                      double height = 10) {
    const qt::CreatedPkg popup = qt::CreateSubpkg(created.pkg);
    // The caller gets the same scope back and can end the opening either by hiding the window or
    // by disposing the scope itself.
    w.Popup(result, width, height, styleState, popup.pkg, popup.dispose);
    vt::processPendingEvents();
    return popup;
  }
  // Clicks the tool bar's button at that index (0 Select All, 1 Copy).
  static void clickToolButton(const ResultWindow& w, int index) {
    void* button = vt::toolBarItem(w.Window.Widgets->ToolBar.ptr, index);
    // A fatal assertion returns from this helper only; the calling test goes on after it, with the
    // failure recorded.
    ASSERT_NE(button, nullptr);
    vt::clickButton(button);
    vt::processPendingEvents();
  }
  static void typeKey(void* widget, int key, int modifiers, const std::string& text) {
    vt::pressKey(widget, key, modifiers, text);
    vt::releaseKey(widget, key, modifiers, text);
    vt::processPendingEvents();
  }

  qt::State<Style> styleState;
};

TEST_F(ResultWindowTest, ModalWithSelectAllAndCopyBesideTheirIcons) {
  const ResultWindow w = CreateResultWindow(created.pkg);
  EXPECT_EQ(w.Window.Title(), "計算結果");
  EXPECT_TRUE(w.Window.getPropBool("modal"));
  EXPECT_FALSE(w.Window.Widgets->MenuBar.ptr);
  EXPECT_FALSE(w.Window.Widgets->StatusBar.ptr);
  EXPECT_EQ(vt::actionTexts(w.Window.Widgets->ToolBar.ptr),
            (std::vector<std::string>{"すべて選択", "コピー"}));
  EXPECT_EQ(w.Window.Widgets->ToolBar.getPropInt("toolButtonStyle"), 2)  // Qt::ToolButtonTextBesideIcon
      << "text beside the icons";
  // This is the size before any opening. Popup replaces it with one computed from the result,
  // which is at least 500 x 300.
  EXPECT_EQ(w.Window.Size(), (qt::Extent{300, 150}));
  EXPECT_FALSE(w.Window.Visible());
  EXPECT_EQ(w.actions->SelectAll.getPropString("text"), "すべて選択");
  EXPECT_EQ(w.actions->Copy.getPropString("text"), "コピー");
}

TEST_F(ResultWindowTest, PopupSizesTheWindowFromTheResult) {
  const ResultWindow w = CreateResultWindow(created.pkg);
  const struct {
    const char* text;
    qt::Extent size;
  } rows[] = {
      {"x", {500, 300}},
      // Forty terms are far wider than the screen allows.
      {"(+ a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n)",
       {1000, 300}},
  };
  for (const auto& row : rows) {
    const NodeP node = laidOut(row.text);
    int hides = 0;
    const qt::CreatedPkg popup = qt::CreateSubpkg(created.pkg);
    // The callback keeps its own copy of popup but refers to the local hides, so it must not run
    // after this row ends. It counts as well as disposes, which lets the test tell one hide from
    // two.
    w.Popup(parse(row.text), node->width, node->height, styleState, popup.pkg, [&hides, popup] {
      ++hides;
      popup.dispose();
    });
    vt::processPendingEvents();
    EXPECT_TRUE(w.Window.Visible()) << row.text;
    // A window wider than the screen opens as wide as the screen (less its
    // frame) allows.
    int screenWidth = 0, screenHeight = 0;
    // The 1000 pixel row may not fit the screen the test runs on. The exact width is required only
    // where it fits; otherwise it may fall short of the screen by at most 10 pixels. The height is
    // exact in both cases.
    QtGetScreenSize(&screenWidth, &screenHeight);
    if (row.size.width <= screenWidth) {
      EXPECT_EQ(w.Window.Size(), row.size) << row.text;
    } else {
      EXPECT_EQ(w.Window.Size().height, row.size.height) << row.text;
      EXPECT_LE(w.Window.Size().width, screenWidth) << row.text;
      EXPECT_GE(w.Window.Size().width, screenWidth - 10) << row.text;
    }
    EXPECT_EQ(w.Window.Widgets->CentralWidget.getPropString("accessibleName"), "エディター")
        << "the result is shown in an editor";
    w.Window.Hide();
    vt::processPendingEvents();
    EXPECT_EQ(hides, 1) << "the hide releases the opening";
    EXPECT_TRUE(popup.pkg.isDisposed());
    // A later hide belongs to no opening.
    w.Window.Display();
    w.Window.Hide();
    vt::processPendingEvents();
    EXPECT_EQ(hides, 1);
  }
}

TEST_F(ResultWindowTest, SelectAllThenCopyPutsTheResultsTextOnTheClipboard) {
  const ResultWindow w = CreateResultWindow(created.pkg);
  const ExprP result = parse("(/ (+ a 1) (# b : 2))");
  const qt::CreatedPkg popup = open(w, result);
  void* view = w.Window.Widgets->CentralWidget.ptr;
  EXPECT_EQ(vt::focusedWidget(), view) << "the editor has the focus";
  EXPECT_FALSE(w.actions->Copy.getPropBool("enabled")) << "nothing is selected yet";
  EXPECT_TRUE(w.actions->SelectAll.getPropBool("enabled"));
  EXPECT_FALSE(w.actions->Paste.getPropBool("enabled"));
  EXPECT_FALSE(w.actions->Sqrt.getPropBool("enabled"));

  // With a known text on the clipboard, the reads below can only succeed if Copy really wrote to
  // it.
  qt::ClipboardWriteText("none");
  clickToolButton(w, 0);
  EXPECT_TRUE(w.actions->Copy.getPropBool("enabled"));
  EXPECT_FALSE(w.actions->SelectAll.getPropBool("enabled")) << "everything is selected";
  clickToolButton(w, 1);
  EXPECT_EQ(qt::ClipboardReadText(), exprS(result));
  // The literal fixes the expected text independently of exprS, which the line above relies on.
  EXPECT_EQ(qt::ClipboardReadText(), "(/ (+ a 1) (# b : 2))");
  popup.dispose();
}

TEST_F(ResultWindowTest, KeysSelectAndCopyButNeverEdit) {
  const ResultWindow w = CreateResultWindow(created.pkg);
  const qt::CreatedPkg popup = open(w, parse("(+ a b)"));
  void* view = w.Window.Widgets->CentralWidget.ptr;
  vt::focusWidget(view);
  // Typing, deleting and pasting change nothing.
  qt::ClipboardWriteText("z");
  typeKey(view, 'Y', 0, "y");
  typeKey(view, QtKey_Backspace, 0, "");
  typeKey(view, 'V', QtModifier_Ctrl, "");
  // Everything is selected before Delete and Ctrl+X, so that either key would have something to
  // remove if editing were possible. A cut would also replace the "z" on the clipboard.
  typeKey(view, 'A', QtModifier_Ctrl, "");
  typeKey(view, QtKey_Delete, 0, "");
  typeKey(view, 'X', QtModifier_Ctrl, "");
  EXPECT_EQ(qt::ClipboardReadText(), "z") << "cut is not offered";
  typeKey(view, 'C', QtModifier_Ctrl, "");
  // Copying the selection now also proves that the earlier keys changed nothing: a typed y, a
  // pasted z or a deletion would show up in this text.
  EXPECT_EQ(qt::ClipboardReadText(), "(+ a b)");
  popup.dispose();
}

TEST_F(ResultWindowTest, EachOpeningShowsItsOwnResult) {
  const ResultWindow w = CreateResultWindow(created.pkg);
  for (const char* text : {"(+ a b)", "(* 2 c)"}) {
    const qt::CreatedPkg popup = open(w, parse(text));
    clickToolButton(w, 0);
    clickToolButton(w, 1);
    EXPECT_EQ(qt::ClipboardReadText(), text);
    w.Window.Hide();
    vt::processPendingEvents();
    EXPECT_TRUE(popup.pkg.isDisposed());
    // The hidden opening's editor answers no action any more.
    qt::ClipboardWriteText("none");
    // The whole result was selected when the window was hidden, so a handler left over from that
    // opening would overwrite "none".
    w.actions->Copy.Trigger();
    EXPECT_EQ(qt::ClipboardReadText(), "none") << text;
  }
}

// This overload of Popup takes a node instead of an expression and a size: the result comes from
// what respToNodes attached to the node, and the size from the node itself.
TEST_F(ResultWindowTest, OpensOnTheExactResultAttachedToTheNode) {
  const ResultWindow w = CreateResultWindow(created.pkg);
  auto response = std::make_shared<ElementResponse>();
  response->Status = ResponseStatus::Result;
  response->Expr = parse("(# x : 2)");
  const respNodes nodes = respToNodes(response, nullptr, 0);
  ASSERT_TRUE(nodes.symNode);
  // The node needs its layout before the opening, because the window is sized from its width and
  // height.
  layout(nodes.symNode, style);
  const qt::CreatedPkg popup = qt::CreateSubpkg(created.pkg);
  w.Popup(nodes.symNode, styleState, popup.pkg, popup.dispose);
  vt::processPendingEvents();
  ASSERT_TRUE(w.Window.Visible());
  EXPECT_EQ(w.Window.Size(), resultWindowSize(nodes.symNode->width, nodes.symNode->height));
  clickToolButton(w, 0);
  clickToolButton(w, 1);
  EXPECT_EQ(qt::ClipboardReadText(), "(# x : 2)");
  w.Window.Hide();
  vt::processPendingEvents();

  // A node that carries no exact result is a programming error.
  const qt::CreatedPkg other = qt::CreateSubpkg(created.pkg);
  // The node made from plain text has been laid out like the one above but carries no result, so
  // the missing result is what sets off the panic.
  EXPECT_PANIC(w.Popup(laidOut("x"), styleState, other.pkg, other.dispose), "invalid argument");
  // No hide follows the failed opening, so its scope is disposed by hand.
  other.dispose();
}

TEST_F(ResultWindowTest, EscapeAndCtrlWHideIt) {
  // The second pair spells out its types because 'W' is a char: deduction would make it a pair of
  // another type, and the list needs one common type.
  for (const auto& [key, modifiers] : {std::pair{QtKey_Escape, 0}, std::pair<int, int>{'W', QtModifier_Ctrl}}) {
    // A new window each time: offscreen, a window is activated at its first
    // showing only.
    const ResultWindow w = CreateResultWindow(created.pkg);
    const qt::CreatedPkg popup = open(w, parse("x"));
    vt::focusWidget(w.Window.Widgets->CentralWidget.ptr);
    vt::processPendingEvents();
    ASSERT_TRUE(w.Window.Visible());
    // The focus is in the editor, but the key goes to the window, which has to handle it as its
    // own shortcut.
    vt::pressKey(w.Window.ptr, key, modifiers, "");
    vt::releaseKey(w.Window.ptr, key, modifiers, "");
    vt::processPendingEvents();
    EXPECT_FALSE(w.Window.Visible()) << key;
    EXPECT_TRUE(popup.pkg.isDisposed());
  }
}

}  // namespace
}  // namespace ui
