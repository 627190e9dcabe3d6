/*
 * Exercises the context menu of a result through the real toolkit: a test lays out a quantity,
 * opens the menu on it with Popup, triggers actions and then looks at the entries, the clipboard
 * and the recorded unit changes. One menu is created per test and opened again for other nodes, so
 * what an opening prepares has to take the place of what the previous one left. The conversions
 * need the shared style state, which is created in the fixture's constructor before the menu is
 * ever opened.
 */
#include "ui/unitconv/numericmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/loop.h"
#include "bridge/testing/menus.h"
#include "bridge/testing/objects.h"
#include "qt/main_window.h"
#include "qt/round.h"
#include "qt/text_services.h"
#include "ui/expr/expr_text.h"
#include "ui/response/resp_nodes.h"
#include "support/expect_panic.h"
#include "qt/glyph_run.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/typeset_fixture.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

// Holds one menu over the central widget of a shown window. The menu's callback captures this
// object, so nothing may trigger an option once the fixture is being torn down.
class NumericMenuTest : public uitest::TypesetTest {
 protected:
  NumericMenuTest() {
    window_ = qt::CreateMainWindow(0, "", "t", 600, 500, {}, created.pkg);
    // The window is moved, shown and its events are processed before a test maps widget
    // coordinates to the screen; the position test compares such mapped points exactly.
    window_.Move(0, 0);
    window_.Show();
    vt::processPendingEvents();
    widget_ = window_.Widgets->CentralWidget;
    // The custom unit popup draws its text with the input font.
    style.ImeInputFont =
        qt::CreateRawFont(EmbeddedFontBytes(EmbeddedFont::InputPopup), 24, created.pkg);
    // The state is given the style here, so the input font has to be in the style by now.
    styleState_ = qt::UseState<Style>(style, {}, created.pkg);
    // Records the change instead of applying it, so a test can tell both how many changes arrived
    // and for which element.
    menu_ = CreateNumericMenu(created.pkg, [this](const ElementP& e, const ng::UnitMap& u) {
      changes_.push_back({e, u});
    });
  }
  // The body of the destructor runs before the members and the base's package go away, so the menu
  // is hidden and deferred deletions are carried out while the window still exists.
  ~NumericMenuTest() override {
    menu_.menu.Hide();
    vt::flushDeferredDeletions();
  }

  // A laid-out result node of the quantity text at (50, 100) of the content.
  NodeGeometry resultNode(const char* text) {
    // The expression is parsed separately and attached to the laid-out node by hand; it is what
    // the copy test expects to find on the clipboard.
    const ExprP e = parse(text);
    NodeP n = laidOut(text);
    n->exprInfo.expr = e;
    return {n, 50, 100};
  }
  // The default element is evaluated anew at each call, so two results made without one never
  // share an element.
  numericResult result(const ng::UnitMap& unit, ElementP element = std::make_shared<Element>()) {
    return {ng::Numeric::Scalar(unit, {}), std::move(element)};
  }
  // Scroll and padding differ on both axes, so a swapped or dropped term would move the menu: x
  // shifts by 35 - 5 = 30 and y by 25 - 20 = 5. Pending events are processed before returning, so
  // callers can check visibility and geometry at once.
  bool popup(const NodeGeometry& g, const numericResult& r) {
    const bool opened = menu_.Popup(g, r, styleState_, Scroll{5, 20}, Pad{35, 25, 0, 0}, widget_);
    vt::processPendingEvents();
    return opened;
  }
  // The flags come in the order of the conversion entries: basic, partial, dimensionless, split or
  // merge, custom.
  std::vector<bool> conversionsEnabled() const {
    std::vector<bool> out;
    for (const qt::Action& a : menu_.unitConv.list()) out.push_back(a.getPropBool("enabled"));
    return out;
  }

  qt::Window<qt::MainWindowWidgets> window_;
  qt::Widget widget_;
  qt::State<Style> styleState_;
  NumericMenu menu_;
  std::vector<std::pair<ElementP, ng::UnitMap>> changes_;
};

// Each row spoils a result in one way only, so every flag has to be enough by itself to keep the
// menu closed, and so does an absent value.
TEST_F(NumericMenuTest, FlaggedOrMissingValuesOpenNothing) {
  const NodeGeometry g = resultNode("$1.5$m,1,1");
  // The parameter is generic because each row passes a lambda of its own type. The result starts
  // as a plain metre, which makes the flag the only possible reason for a refusal.
  const auto flagged = [&](auto set) {
    numericResult r = result(ng::unit1("m", 1));
    set(r.value->Exception);
    return r;
  };
  const struct {
    const char* name;
    numericResult r;
  } rows[] = {
      {"not available", flagged([](ng::NumericException& e) { e.NotAvailable = true; })},
      {"conversion failed", flagged([](ng::NumericException& e) { e.UnitConversionFailed = true; })},
      {"unit invalid", flagged([](ng::NumericException& e) { e.UnitInvalid = true; })},
      {"integration failed", flagged([](ng::NumericException& e) { e.IntegrationFailed = true; })},
      {"no numeric value", numericResult{std::nullopt, std::make_shared<Element>()}},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(popup(g, row.r)) << row.name;
    EXPECT_FALSE(menu_.menu.Visible()) << row.name;
  }
  // The counter-check: the same node and unit without a flag do open the menu.
  EXPECT_TRUE(popup(g, result(ng::unit1("m", 1))));
  EXPECT_TRUE(menu_.menu.Visible());
}

// The entries are read before any opening, so they have to exist from creation on; opening only
// decides which are enabled and where the menu stands.
TEST_F(NumericMenuTest, MenuHoldsCopyThenTheConversionsAndOpensBelowTheNode) {
  EXPECT_EQ(vt::actionTexts(menu_.menu.ptr),
            (std::vector<std::string>{"コピー", "-", "単位変換...", "単位変換（部分）...",
                                      "単位変換（無次元）...", "単位変換（分割・結合）...",
                                      "単位変換（カスタム）"}));
  const NodeGeometry g = resultNode("$1.5$m,1,1");
  ASSERT_TRUE(popup(g, result(ng::unit1("m", 1))));
  // The position is taken from the copy entry, not from the menu's frame: the first entry's corner
  // has to meet the computed point, x = 50 + 30 = 80 in the widget.
  const vt::EntryRect copy = vt::menuEntryGeometry(menu_.menu.ptr, menu_.copy.ptr);
  // dx = 35 - 5, dy = 25 - 20.
  const qt::Point at = widget_.MapToGlobal(
      qt::Round(50 + 30), qt::Round(100 + g.node->height + style.ContextMenuSpacing + 5));
  EXPECT_EQ(copy.x, at.x);
  EXPECT_EQ(copy.y, at.y);
}

// Two openings on different nodes show that copying reads the node of the latest one.
TEST_F(NumericMenuTest, CopyWritesTheClickedNodesTextForm) {
  const NodeGeometry first = resultNode("$1.5$m,1,1");
  const NodeGeometry second = resultNode("$2.25$s,-1,1");
  ASSERT_TRUE(popup(first, result(ng::unit1("m", 1))));
  menu_.menu.Hide();
  ASSERT_TRUE(popup(second, result(ng::unit1("s", -1))));
  menu_.copy.Trigger();
  EXPECT_EQ(qt::ClipboardReadText(), exprS(second.node->exprInfo.expr));
  // The literal pins the text form itself; the comparison with exprS alone would also pass if both
  // sides were wrong in the same way.
  EXPECT_EQ(qt::ClipboardReadText(), "$2.25$s,-1,1");
}

// A pure number has no named unit to exchange and no base form to split into. The joule afterwards
// shows that the flags are worked out again at each opening: it is a single named unit with
// exponent 1, so only the partial conversion is off.
TEST_F(NumericMenuTest, PureNumberOffersOnlyDimensionlessAndCustom) {
  ASSERT_TRUE(popup(resultNode("$3.0"), result(ng::EmptyUnit())));
  EXPECT_EQ(conversionsEnabled(), (std::vector<bool>{false, false, true, false, true}));
  ASSERT_TRUE(popup(resultNode("$3.0$J,1,1"), result(ng::unit1("J", 1))));
  EXPECT_EQ(conversionsEnabled(), (std::vector<bool>{true, false, true, true, true}));
}

// Both results are metres, so the unit alone could not tell which opening answered; the two
// elements can.
TEST_F(NumericMenuTest, AnOptionOfTheSecondOpeningChangesTheSecondResultOnly) {
  const ElementP a = std::make_shared<Element>(), b = std::make_shared<Element>();
  ASSERT_TRUE(popup(resultNode("$1.5$m,1,1"), result(ng::unit1("m", 1), a)));
  // Copied out because the second opening fills the prepared menus anew; the copy keeps a handle
  // to the old action.
  const std::optional<unitConvMenu> firstMenu = menu_.prepared->basic;
  ASSERT_TRUE(firstMenu && firstMenu->anchor);
  menu_.menu.Hide();
  ASSERT_TRUE(popup(resultNode("$2.5$m,1,1"), result(ng::unit1("m", 1), b)));
  const std::optional<unitConvMenu> secondMenu = menu_.prepared->basic;
  ASSERT_TRUE(secondMenu && secondMenu->anchor);

  firstMenu->anchor->Trigger();  // left over from the first opening
  EXPECT_TRUE(changes_.empty());
  secondMenu->anchor->Trigger();
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].first, b);
  // For the metre the anchor option is the one just below it in size, so the expected unit is the
  // decimetre.
  const auto opts = getConvOpts(ng::unit1("m", 1));
  EXPECT_TRUE(ng::UnitIdentical(changes_[0].second, opts->list[opts->anchor].unit));
}

// Uses the Popup overload that takes no result: value and line have to come from the node that
// respToNodes built.
TEST_F(NumericMenuTest, OpensOnTheValueAndLineTheResultDisplayAttached) {
  const ElementP line = std::make_shared<Element>();
  auto answer = std::make_shared<ElementResponse>();
  answer->Status = ResponseStatus::Result;
  answer->ExprN = parse("$1.5$m,1,1");
  answer->Data = ng::Numeric::Scalar(ng::unit1("m", 1), {});
  const respNodes shown = respToNodes(answer, line, 0);
  ASSERT_TRUE(shown.numNode);
  // The menu is placed by the node's height, and this node does not come from resultNode, so it is
  // laid out here.
  layout(shown.numNode, style);
  const NodeGeometry g{shown.numNode, 50, 100};
  ASSERT_TRUE(menu_.Popup(g, styleState_, Scroll{5, 20}, Pad{35, 25, 0, 0}, widget_));
  vt::processPendingEvents();
  EXPECT_TRUE(menu_.menu.Visible());
  menu_.copy.Trigger();
  EXPECT_EQ(qt::ClipboardReadText(), "$1.5$m,1,1");
  ASSERT_TRUE(menu_.prepared->basic && menu_.prepared->basic->anchor);
  menu_.prepared->basic->anchor->Trigger();
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].first, line) << "the unit is changed for the clicked result's line";
  // Hidden first, or the visibility check after the refused opening would still see this one.
  menu_.menu.Hide();

  // A node that carries no numeric value opens nothing.
  EXPECT_FALSE(menu_.Popup(resultNode("$1.5$m,1,1"), styleState_, {}, {}, widget_));
  EXPECT_FALSE(menu_.menu.Visible());
}

// The menu lives in a subpackage, so it can be disposed while the window and the style state stay
// alive. The callback may be empty because the panic comes before any option can be chosen.
TEST_F(NumericMenuTest, OpeningInADisposedEditorIsAProgrammingError) {
  const qt::CreatedPkg editor = qt::CreateSubpkg(created.pkg);
  const NumericMenu m = CreateNumericMenu(editor.pkg, {});
  editor.dispose();
  EXPECT_PANIC(m.Popup(resultNode("$1.5$m,1,1"), result(ng::unit1("m", 1)), styleState_, {}, {},
                       widget_),
               "use of disposed pkg");
}

}  // namespace
}  // namespace ui
