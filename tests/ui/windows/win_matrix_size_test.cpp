/*
 * Exercises the small modal window that asks for a matrix size and hands it to a callback.
 * Accepting a size or closing the window destroys it, as does disposing the scope it was created
 * in, and only OK calls back. The fixture collects the delivered sizes, and an ObjectWatch reports
 * on the window's lifetime.
 */
#include "ui/windows/win_matrix_size.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/widget_fixture.h"
#include "support/expect_panic.h"

namespace {

namespace vt = varnel_testing;

class MatrixSize : public qttest::WidgetTest {
 protected:
  qt::Window<ui::MatrixSizeWidgets> open() {
    // The callback writes into the fixture, so a test sees every delivery and can tell a missing
    // one from a repeated one.
    auto w = ui::CreateMatrixSizeWindow(pkg, [this](int r, int c) { delivered.emplace_back(r, c); });
    w.Display();
    return w;
  }
  // Whether the window was destroyed, once deferred deletions ran.
  static bool gone(const vt::ObjectWatch& watch) {
    vt::flushDeferredDeletions();
    return !watch.alive();
  }
  std::vector<std::pair<int, int>> delivered;
};

TEST_F(MatrixSize, TheFormAsItIsDrawn) {
  const auto w = open();
  EXPECT_EQ(w.Title(), "行列のサイズ");
  EXPECT_TRUE(w.getPropBool("modal"));
  EXPECT_EQ(w.Widgets->Row.Value(), 3);
  EXPECT_EQ(w.Widgets->Col.Value(), 3);
  EXPECT_EQ(w.Widgets->Row.BuddyText(), "行：");
  EXPECT_EQ(w.Widgets->Col.BuddyText(), "列：");
  EXPECT_EQ(w.Widgets->Ok.getPropString("text"), "ＯＫ");
  for (const qt::SpinBox box : {w.Widgets->Row, w.Widgets->Col}) {
    EXPECT_EQ(box.getPropInt("minimum"), 1);
    EXPECT_EQ(box.getPropInt("maximum"), 10);
  }
}

TEST_F(MatrixSize, OkIsDisabledExactlyAtOneByOne) {
  const auto w = open();
  const ui::MatrixSizeWidgets& b = *w.Widgets;
  const struct {
    int rows, cols;
    bool enabled;
  } steps[] = {{3, 3, true}, {1, 3, true}, {1, 1, false}, {2, 1, true},
               {1, 1, false}, {1, 2, true}, {10, 10, true}};
  for (const auto& s : steps) {
    // The steps build on each other. From 1 x 1, the step to 2 x 1 changes only the rows and the
    // one to 1 x 2 only the columns, so each box has to enable the button again by itself.
    b.Row.SetValue(s.rows);
    b.Col.SetValue(s.cols);
    EXPECT_EQ(b.Ok.getPropBool("enabled"), s.enabled) << s.rows << " x " << s.cols;
  }
  // The boxes keep every size within 1 to 10.
  b.Row.SetValue(0);
  b.Col.SetValue(11);
  EXPECT_EQ(b.Row.Value(), 1);
  EXPECT_EQ(b.Col.Value(), 10);
}

TEST_F(MatrixSize, OkDeliversTheSizeOnceAndDestroysTheWindow) {
  const auto w = open();
  // The watch is made while the window still exists; after OK, w refers to a destroyed window and
  // must not be used.
  const vt::ObjectWatch watch(w.ptr);
  w.Widgets->Row.SetValue(3);
  w.Widgets->Col.SetValue(1);
  vt::clickButton(w.Widgets->Ok.ptr);
  EXPECT_EQ(delivered, (std::vector<std::pair<int, int>>{{3, 1}}));
  EXPECT_TRUE(gone(watch));
}

TEST_F(MatrixSize, ADisabledOkDeliversNothing) {
  const auto w = open();
  w.Widgets->Row.SetValue(1);
  w.Widgets->Col.SetValue(1);
  w.Widgets->Ok.Click();
  EXPECT_TRUE(delivered.empty());
  EXPECT_TRUE(w.Visible());
}

TEST_F(MatrixSize, ACloseRequestDestroysItWithoutCallingBack) {
  const auto w = open();
  const vt::ObjectWatch watch(w.ptr);
  vt::sendClose(w.ptr);
  EXPECT_TRUE(delivered.empty());
  EXPECT_TRUE(gone(watch));
}

TEST_F(MatrixSize, TheWindowGoesWithTheCallersScope) {
  auto [sub, dispose] = qt::CreateSubpkg(pkg);
  // The window is created directly because open() would put it in the fixture's scope, which
  // dispose() here does not end.
  const auto w = ui::CreateMatrixSizeWindow(sub, [this](int r, int c) { delivered.emplace_back(r, c); });
  const vt::ObjectWatch watch(w.ptr);
  dispose();
  EXPECT_TRUE(gone(watch));
  // The scope is already disposed, so showing another window in it must panic instead of creating
  // one that nothing would clean up.
  EXPECT_PANIC(ui::ShowMatrixSizeWindow(sub, {}, [](int, int) {}), "use of disposed pkg");
}

}  // namespace
