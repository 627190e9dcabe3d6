/*
 * Drives the dimension window through its seven numerator and denominator box pairs and compares
 * them with the dimension the window holds. Setting a box commits a new dimension with that pair's
 * power in reduced form, while the boxes keep the typed numbers. Opening must fill the boxes
 * without a commit, and closing only hides the window, so it can be displayed again.
 */
#include "ui/fields/win_dimension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "ng/store/frac64.h"
#include "qt/widget_fixture.h"

namespace {

namespace vt = varnel_testing;
using ng::Dimension;

struct shownPair {
  int num, den;
  bool operator==(const shownPair&) const = default;
};

// What the seven pairs of boxes show, in base order.
std::vector<shownPair> shown(const ui::DimWidgets& w) {
  std::vector<shownPair> v;
  for (const auto& [n, d] : {std::pair{w.LengthN, w.LengthD}, {w.MassN, w.MassD},
                             {w.TimeN, w.TimeD}, {w.CurrentN, w.CurrentD}, {w.TempN, w.TempD},
                             {w.AmountN, w.AmountD}, {w.FluxN, w.FluxD}})
    v.push_back({n.Value(), d.Value()});
  return v;
}

class DimWindow : public qttest::WidgetTest {
 protected:
  // The window over d; counts the transactions of its dimension.
  ui::DimWindow open(const Dimension& d) {
    ui::DimWindow w = ui::CreateDimWindow(d, pkg);
    w.Dimension.OnTxnFinish(pkg, [this] { ++commits; });
    return w;
  }
  int commits = 0;
};

TEST_F(DimWindow, TheFormAsItIsDrawn) {
  const ui::DimWindow w = open(Dimension());
  EXPECT_EQ(w.Window.Title(), "次元");
  EXPECT_FALSE(w.Window.Visible());
  EXPECT_EQ(w.Window.Widgets->Close.getPropString("text"), "閉じる");
  EXPECT_EQ(w.Window.Widgets->LengthN.BuddyText(), "長さ");
  EXPECT_EQ(w.Window.Widgets->FluxN.BuddyText(), "光束");
  EXPECT_EQ(w.Window.Widgets->FluxD.BuddyText(), " / ");
  const ui::DimWidgets& b = *w.Window.Widgets;
  // The lower limit is one above the smallest int, so every allowed numerator can be negated
  // without overflow. A denominator starts at 1, which rules out division by zero and leaves the
  // sign to the numerator.
  EXPECT_EQ(b.MassN.getPropInt("minimum"), -2147483647);
  EXPECT_EQ(b.MassN.getPropInt("maximum"), 2147483647);
  EXPECT_EQ(b.MassD.getPropInt("minimum"), 1);
  EXPECT_EQ(b.MassD.getPropInt("maximum"), 2147483647);
}

TEST_F(DimWindow, OpensOnTheDimensionWithoutCommitting) {
  const struct {
    Dimension d;
    std::vector<shownPair> boxes;
  } rows[] = {
      {ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -1),
       {{1, 1}, {0, 1}, {-1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {Dimension(), {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
      {Dimension()
           .WithNewPower(ng::kBaseMass, ng::ReduceF(-3, 2))
           .WithNewPower(ng::kBaseLuminousFlux, ng::ReduceF(2147483647, 5)),
       {{0, 1}, {-3, 2}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {2147483647, 5}}},
  };
  for (const auto& row : rows) {
    const ui::DimWindow w = open(row.d);
    EXPECT_EQ(shown(*w.Window.Widgets), row.boxes);
    EXPECT_EQ(w.Dimension.Val(), row.d);
  }
  EXPECT_EQ(commits, 0);
}

TEST_F(DimWindow, EachEditedPairIsReducedWhileTheBoxesKeepWhatWasTyped) {
  const ui::DimWindow w = open(ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -1));
  const ui::DimWidgets& b = *w.Window.Widgets;

  b.LengthD.SetValue(2);  // 1 / 2
  EXPECT_EQ(w.Dimension.Val().PowerOf(ng::kBaseLength), ng::ReduceF(1, 2));
  b.LengthN.SetValue(2);  // 2 / 2
  EXPECT_EQ(w.Dimension.Val().PowerOf(ng::kBaseLength), ng::OneF());
  EXPECT_EQ(b.LengthN.Value(), 2);
  EXPECT_EQ(b.LengthD.Value(), 2);

  b.TimeN.SetValue(0);  // 0 / 1
  b.TimeD.SetValue(5);  // 0 / 5
  // The length is back at 2 / 2, which is 1, and a time power of 0 / 5 equals having no time at
  // all, so the dimension is plain length.
  EXPECT_EQ(w.Dimension.Val(), ng::dim1(ng::kBaseLength, 1));

  b.AmountN.SetValue(-4);
  // The amount goes from -4 / 1 to -4 / 6, which reduces to -2 / 3 with the sign in the numerator.
  b.AmountD.SetValue(6);
  EXPECT_EQ(w.Dimension.Val().PowerOf(ng::kBaseAmount), ng::ReduceF(-2, 3));
  // Six box edits give six commits. The change from 0 / 1 to 0 / 5 counts too, although the power
  // stays zero.
  EXPECT_EQ(commits, 6);
}

TEST_F(DimWindow, CloseHidesIt) {
  const ui::DimWindow w = open(Dimension());
  w.Window.Display();
  ASSERT_TRUE(vt::runLoopUntil([&] { return w.Window.Visible(); }));
  vt::clickButton(w.Window.Widgets->Close.ptr);
  EXPECT_FALSE(w.Window.Visible());

  w.Window.Display();
  ASSERT_TRUE(vt::focusWidget(w.Window.Widgets->MassN.ptr));
  // Enter is sent to the window while a number box has the focus, and must close it just as the
  // button does.
  vt::pressKey(w.Window.ptr, QtKey_Enter1, 0, "\r");
  vt::processPendingEvents();
  EXPECT_FALSE(w.Window.Visible());
}

}  // namespace
