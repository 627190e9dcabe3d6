/*
 * Exercises the five conversion actions that are created once and then prepared again for each
 * unit. Preparing enables or disables them, builds the menus they open and ties the chosen unit to
 * a callback, all within a scope that ends when the next unit is prepared. The tests trigger
 * actions and compare the menus' screen positions with a node of fixed size, then check which
 * units reach the callback. The rules for a typed custom unit are tested last, on their own and
 * without a window.
 */
#include "ui/unitconv/unitconv_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/menus.h"
#include "bridge/testing/objects.h"
#include "ng/units/unit_table.h"
#include "qt/main_window.h"
#include "qt/round.h"
#include "ui/eval/message.h"
#include "ui/expr/expr.h"
#include "ui/typeset/typesetting1.h"
#include "qt/glyph_run.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/typeset_fixture.h"
#include "ui/typeset/displayname.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

// Builds the quantity expression directly from its text, without the fixture's parser, so that the
// validation test, which has no fixture, can use it too.
ExprP unitOnly(const char* text) {
  return Expr0(ExprType::Quantity, text);
}

// Passes the text through the message preset and renders it, so expected and actual messages are
// compared in the same rendered form.
std::string errorText(const char* text) {
  return ErrorMessagePreset().Msg(text)->String();
}

// The actions prepared for units on a shown window, the target node 40 × 30
// at (100, 260) of the window's central widget (or lower, for menus that
// open upwards).
class UnitConvActionsTest : public uitest::TypesetTest {
 protected:
  UnitConvActionsTest() {
    window_ = qt::CreateMainWindow(0, "", "t", 600, 500, {}, created.pkg);
    window_.Move(0, 0);
    window_.Show();
    vt::processPendingEvents();
    widget_ = window_.Widgets->CentralWidget;
    // The custom unit popup draws its text with the input font.
    style.ImeInputFont =
        qt::CreateRawFont(EmbeddedFontBytes(EmbeddedFont::InputPopup), 24, created.pkg);
    styleState_ = qt::UseState<Style>(style, {}, created.pkg);
    // The actions belong to the fixture's package and outlive every preparation; only what prepare
    // builds hangs on the shorter scope.
    actions_ = createUnitConvActions(created.pkg);
    node_ = EmptyN();
    // The size is set by hand instead of by a layout, which keeps the expected positions free of
    // font metrics.
    node_->width = 40;
    node_->height = 30;
  }
  ~UnitConvActionsTest() override { vt::flushDeferredDeletions(); }

  // The node's place is the sum of its own position and the offset: (90 + 10, 250 + 10) = (100,
  // 260), so its right edge is at 140 and its bottom at 290. Another y moves the target down for
  // menus that need room above it.
  preparedUnitConv prepare(const ng::UnitMap& u, double y = 250) {
    // The previous scope is disposed before the new one is made, so entries of an earlier menu no
    // longer reach the callback even if a test still holds them.
    if (scope_) scope_->dispose();
    scope_ = qt::CreateSubpkg(created.pkg);
    return setupUnitConvActions(u, actions_, NodeGeometry{node_, 90, y}, 10, 10, widget_,
                                styleState_, scope_->pkg,
                                [this](const ng::UnitMap& c) { chosen_.push_back(c); });
  }
  std::vector<bool> enabled() const {
    std::vector<bool> out;
    for (const qt::Action& a : actions_.list()) out.push_back(a.getPropBool("enabled"));
    return out;
  }
  // The target's corners on the screen.
  qt::Point screen(double x, double y) const { return widget_.MapToGlobal(x, y); }
  // The gap between node and menu, read from the style so that the expectations follow it.
  double s() const { return style.ContextMenuSpacing; }

  qt::Window<qt::MainWindowWidgets> window_;
  qt::Widget widget_;
  qt::State<Style> styleState_;
  unitConvActions actions_;
  NodeP node_;
  std::optional<qt::CreatedPkg> scope_;
  std::vector<ng::UnitMap> chosen_;
};

// The basic conversion needs a single named unit with exponent 1, the partial one something more
// than that. The joule can be split into kg·m²·s⁻², while the metre is its own base form.
// Dimensionless and custom conversions are offered to every row.
TEST_F(UnitConvActionsTest, ActionsEnabledByTheUnitsOptions) {
  const ng::UnitMap metre = ng::unit1("m", 1);
  const ng::UnitMap perSecond = ng::unit2("m", 1, "s", -1);
  const struct {
    const char* name;
    ng::UnitMap unit;
    std::vector<bool> enabled;  // basic, partial, dimensionless, split or merge, custom
  } rows[] = {
      // The metre is its dimension's base unit and no product form of it.
      {"metre", metre, {true, false, true, false, true}},
      {"joule", ng::unit1("J", 1), {true, false, true, true, true}},
      {"metre per second", perSecond, {false, true, true, true, true}},
      {"pure number", ng::EmptyUnit(), {false, false, true, false, true}},
  };
  for (const auto& row : rows) {
    // The returned menus are not needed here: enabling is an effect on the shared actions.
    prepare(row.unit);
    EXPECT_EQ(enabled(), row.enabled) << row.name;
  }
  // The menu has one entry per option. An empty callback will do because nothing is triggered.
  EXPECT_EQ(vt::actionTexts(createUnitConvMenu(ui::getConvOpts(metre), created.pkg, {}).menu.ptr)
                .size(),
            ui::getConvOpts(metre)->list.size());
}

// For m/s there are two entries, and partialEntries[i] belongs to partialMenus[i]; the loop below
// relies on that pairing.
TEST_F(UnitConvActionsTest, PartialMenuHasAnEntryPerNamedUnitEachWithItsOwnMenu) {
  const preparedUnitConv p = prepare(ng::unit2("m", 1, "s", -1));
  ASSERT_TRUE(p.partial.has_value());
  EXPECT_EQ(vt::actionTexts(p.partial->ptr), (std::vector<std::string>{"m...", "s..."}));
  ASSERT_EQ(p.partialMenus.size(), 2u);
  EXPECT_NE(vt::actionTexts(p.partialMenus[0].menu.ptr), vt::actionTexts(p.partialMenus[1].menu.ptr));
  // The ordered units run from the smallest up, so the last of the group is the largest and has to
  // head the menu.
  EXPECT_EQ(vt::actionTexts(p.partialMenus[0].menu.ptr)[0],
            DisplayNamedUnit(*ng::OrderedNamedUnits(ng::LookupNamedUnit("m")->Dimension).back()));

  // The partial menu opens below the node's bottom-left corner.
  actions_.partial.Trigger();
  vt::processPendingEvents();
  ASSERT_TRUE(p.partial->Visible());
  // Left edge 100 and bottom 250 + 10 + 30 = 290, plus the spacing.
  const qt::Point below = screen(100, 290 + s());
  const vt::ScreenRect r = vt::globalGeometry(p.partial->ptr);
  EXPECT_EQ(r.x, below.x);
  EXPECT_EQ(r.y, below.y);
  p.partial->Hide();

  // Each entry opens its own options; choosing one calls back with it.
  for (std::size_t i = 0; i < 2; ++i) {
    // Triggered directly; the partial menu itself is closed by now. Each submenu is hidden again
    // before the next one opens.
    p.partialEntries[i].Trigger();
    vt::processPendingEvents();
    EXPECT_TRUE(p.partialMenus[i].menu.Visible()) << i;
    p.partialMenus[i].menu.Hide();
  }
  // The options for exchanging the second alone, with its exponent -1, inside m/s; the second
  // submenu must have as many entries.
  const auto secondOptions = ui::getKeyConvOpts(ng::unit2("m", 1, "s", -1),
                                                ng::LookupNamedUnit("s"), ng::IntF(-1));
  const std::vector<std::string> texts = vt::actionTexts(p.partialMenus[1].menu.ptr);
  ASSERT_EQ(texts.size(), secondOptions->list.size());
}

// The menu is shifted so that its anchor entry, the first unit smaller than the metre, starts at
// the node's bottom right: x = 90 + 10 + 40 = 140 plus the spacing, y = 290. Larger units
// therefore lie above that point and smaller ones below.
TEST_F(UnitConvActionsTest, AnchoredMenuPutsTheCurrentPlaceAtTheNodesBottomRight) {
  const preparedUnitConv p = prepare(ng::unit1("m", 1));
  ASSERT_TRUE(p.basic && p.basic->anchor);
  actions_.basic.Trigger();
  vt::processPendingEvents();
  ASSERT_TRUE(p.basic->menu.Visible());
  const vt::EntryRect anchor = vt::menuEntryGeometry(p.basic->menu.ptr, p.basic->anchor->ptr);
  const qt::Point at = screen(qt::Round(140 + s()), 290);
  EXPECT_EQ(anchor.x, at.x);
  EXPECT_EQ(anchor.y, at.y);
  p.basic->menu.Hide();
}

// Every option is larger than the smallest unit of time, so there is no entry to anchor at and the
// whole menu lies above the point. With y = 400 the node's bottom is 400 + 10 + 30 = 440, and the
// menu's lower edge ends one spacing below it.
TEST_F(UnitConvActionsTest, SmallestUnitsMenuEndsSpacingBelowTheNode) {
  const auto group = ng::OrderedNamedUnits(ng::LookupNamedUnit("s")->Dimension);
  const preparedUnitConv p = prepare(ng::unit1(group.front()->Name, 1), 400);
  ASSERT_TRUE(p.basic.has_value());
  EXPECT_FALSE(p.basic->anchor.has_value());
  actions_.basic.Trigger();
  vt::processPendingEvents();
  ASSERT_TRUE(p.basic->menu.Visible());
  const vt::ScreenRect r = vt::globalGeometry(p.basic->menu.ptr);
  const qt::Point bottomRight = screen(qt::Round(140 + s()), 440 + s());
  EXPECT_EQ(r.x, bottomRight.x);
  EXPECT_EQ(r.y + r.height, bottomRight.y);
  p.basic->menu.Hide();
}

TEST_F(UnitConvActionsTest, ChoosingAnOptionCallsBackWithItsUnit) {
  const preparedUnitConv p = prepare(ng::unit1("m", 1));
  // The same options built apart from the menu; the unit handed over has to be the one at their
  // anchor index.
  const auto opts = getConvOpts(ng::unit1("m", 1));
  // The first entry of the basic menu: the largest length unit.
  const unitConvMenu& m = *p.basic;
  ASSERT_TRUE(m.anchor.has_value());
  m.anchor->Trigger();
  ASSERT_EQ(chosen_.size(), 1u);
  EXPECT_TRUE(ng::UnitIdentical(chosen_[0], opts->list[opts->anchor].unit));
  // After preparing again, the old menu's entries call nobody.
  prepare(ng::unit1("s", 1));
  // The metre's scope was disposed by the second prepare, so the count stays at 1 although the old
  // action is still triggered.
  m.anchor->Trigger();
  EXPECT_EQ(chosen_.size(), 1u);
}

// Two openings are needed: the text left behind by the first one shows that the second starts from
// an empty buffer.
TEST_F(UnitConvActionsTest, CustomUnitPopupOpensEmptyAndHandsOverTheUnit) {
  const preparedUnitConv p = prepare(ng::EmptyUnit());
  ASSERT_TRUE(p.custom);
  for (int opening = 0; opening < 2; ++opening) {
    actions_.custom.Trigger();
    vt::processPendingEvents();
    // Read inside the loop and after the trigger, so each round looks at the popup as that opening
    // left it.
    const IMEP& ime = *p.custom;
    ASSERT_TRUE(ime);
    EXPECT_TRUE(ime->Visible());
    EXPECT_EQ(ime->buffer.Val(), "") << "each opening starts empty";
    ime->buffer.Set("junk");
    ime->window.Hide();
  }
  // Where it opens is checked on an X display: offscreen windows get frames.
  (*p.custom)->submit.Next(unitOnly("$1.0$percent,1,1"));
  vt::processPendingEvents();
  ASSERT_EQ(chosen_.size(), 1u);
  EXPECT_TRUE(ng::UnitIdentical(chosen_[0], ng::unit1("percent", 1)));
}

// A replacement must have the same dimension and still be a different unit. The metre is refused
// for itself as the same unit, and the square metre for its dimension, though it uses the same
// named unit.
TEST(CustomUnitValidation, RefusesWhatCannotReplaceTheUnit) {
  const ng::UnitMap metre = ng::unit1("m", 1);
  const struct {
    const char* name;
    ng::UnitMap unit;
    const char* typed;
    const char* refusal;  // null: accepted
  } rows[] = {
      {"metre for a pure number", ng::EmptyUnit(), "$1.0$m,1,1", "次元が異なる単位"},
      {"a pure number for itself", ng::EmptyUnit(), "$1.0", "同じ単位"},
      {"percent for a pure number", ng::EmptyUnit(), "$1.0$percent,1,1", nullptr},
      {"metre for itself", metre, "$1.0$m,1,1", "同じ単位"},
      {"kilometre for metre", metre, "$1.0$km,1,1", nullptr},
      {"light year for metre", metre, "$1.0$ly,1,1", nullptr},
      {"second for metre", metre, "$1.0$s,1,1", "次元が異なる単位"},
      {"square metre for metre", metre, "$1.0$m,2,1", "次元が異なる単位"},
  };
  for (const auto& row : rows) {
    const validationResult v = customUnitValidation(row.unit, unitOnly(row.typed));
    // Acceptance and message are checked apart: a refused row must also carry a message, which is
    // asserted before it is dereferenced.
    EXPECT_EQ(v.ok, row.refusal == nullptr) << row.name;
    if (row.refusal) {
      ASSERT_TRUE(v.msg) << row.name;
      EXPECT_EQ(v.msg->String(), errorText(row.refusal)) << row.name;
    }
  }
  // A unit that does not compile is refused with its compile error.
  const validationResult zero = customUnitValidation(metre, unitOnly("$1.0$m,1,0"));
  EXPECT_FALSE(zero.ok);
  ASSERT_TRUE(zero.msg);
  // Only rules out the message about dimensions, which leaves the wording of the compile error
  // free.
  EXPECT_NE(zero.msg->String(), errorText("次元が異なる単位"));
}

}  // namespace
}  // namespace ui
