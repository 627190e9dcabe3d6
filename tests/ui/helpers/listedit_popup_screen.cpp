// The list editor with a popup item editor, on a real X display (run under
// xvfb-run) and clicked by xdotool as a user would: a press on another row
// closes the popup, whose closing ends the edit before the press can move
// the selection, so the program goes on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/toolkit_constants.h"
#include "rx/subject.h"
#include "ui/editor/listedit.h"
#include "ui/editor/view_fixture.h"

namespace {

namespace vt = varnel_testing;

constexpr int kRow = 20;

struct Item {
  int key = 0;
};

class ListEditPopup : public viewtest::ViewTest {
 protected:
  ui::NodeP cell() const {
    return ui::CustomN([](const qt::Painter&, const ui::Node&, double, double) {}, 40, kRow);
  }

  // A real click at a point of the list widget.
  void click(int x, int y) const {
    const vt::ScreenRect at = vt::globalGeometry(list.ptr);
    const std::string command = "xdotool mousemove " + std::to_string(at.x + x) + " " +
                                std::to_string(at.y + y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  qt::Widget list = focusableView(300, 200);
  rx::Subject<ui::ListEditOp> ops = rx::CreateSubject<ui::ListEditOp>(0);
  qt::Widget popup;
  int closes = 0;
};

TEST_F(ListEditPopup, APressOnAnotherRowClosesThePopupEditor) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed";
  ui::ListEdit<Item> s;
  s.Initial = {{1}, {2}, {3}, {4}};
  s.Modify = [this](const Item& item, const qt::State<ui::ListEditItemContent>& row, double originY,
                    const qt::Pkg& scope, std::function<void()> close) {
    // Under the row, as the callers place their editors.
    popup = Make("QWidget");
    vt::setWindowFlags(popup.ptr, 0x9);  // a popup window
    const qt::Point at = list.MapToGlobal(0, originY + row.Val().Top + row.Val().Height);
    popup.Move(at.x, at.y);
    popup.Resize(150, 30);
    popup.singletonListen(qt::hideEvent(), scope, [this, close](qt::Event) {
      ++closes;
      close();
    });
    popup.Show();
    return qt::UseState<Item>(item, {}, scope);
  };
  s.EditOps = ops.Observe();
  s.Config = ui::ListEditFocusGuard;
  s.Style = qt::UseState<ui::Style>(style, {}, pkg);
  s.RowSize = 2;
  s.Content = qt::UseState<ui::ListEditRenderer<Item>>(
      [this](const Item& item, const std::any&) {
        return ui::ListEditRendered{
            {{cell(), cell()}}, [k = item.key] { return std::to_string(k); }, {}};
      },
      {}, pkg);
  const auto [items, enabled] = ui::SetupListEdit(list, pkg, s);

  list.Move(100, 100);
  ASSERT_TRUE(vt::runLoopUntil([&] { return vt::isVisible(list.ptr); }));
  vt::runLoopFor(200);
  click(50, kRow / 2);  // the first row, which also takes the focus
  ASSERT_TRUE(vt::runLoopUntil([&] { return enabled.Val().Has(ui::ListEditModify); }));

  ops.Next(ui::ListEditModify);
  ASSERT_TRUE(vt::runLoopUntil([&] { return vt::isVisible(popup.ptr); }));
  vt::runLoopFor(200);
  vt::grabScreen().save(SCREENSHOT_DIR "/listedit_popup_open.png");

  click(60, 3 * kRow + kRow / 2);  // the fourth row, outside the popup
  ASSERT_TRUE(vt::runLoopUntil([&] { return closes == 1; }));
  vt::runLoopFor(200);
  vt::grabScreen().save(SCREENSHOT_DIR "/listedit_popup_closed.png");
  EXPECT_FALSE(vt::isVisible(popup.ptr));
  // Still running, the edit over and its row no longer selected.
  const vt::Pixel first = grab(list).at(270, kRow / 2);
  const util::ColorRGB band = style.ColorPalette.at(ui::ColorKey::ListSelectedRow);
  EXPECT_FALSE(first.red == band.R && first.green == band.G && first.blue == band.B);
  EXPECT_EQ(items.Val().size(), 4u);
}

}  // namespace
