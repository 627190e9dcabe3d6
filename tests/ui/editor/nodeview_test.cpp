#include "ui/editor/nodeview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/varnel.h"
#include "qt/fake_gui_loop.h"
#include "qt/text_services.h"
#include "support/expect_panic.h"
#include "ui/editor/scroll.h"
#include "ui/editor/view_fixture.h"

namespace {

namespace vt = varnel_testing;
using viewtest::blackOver;
using vt::MouseAction;

// A 400 × 300 node view, field margins 35, 25, 35, 25.
class NodeView : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    shown = qt::UseState<ui::NodeAlt>(ui::EmptyNodeAlt(), {}, pkg);
    styleState = qt::UseState<ui::Style>(style, {}, pkg);
    ui::SetupNodeView(view, pkg, "メッセージ", shown, styleState);
  }

  void show(ui::NodeP node, std::string text = "") {
    shown.Set({std::move(node), [text] { return text; }});
  }
  // The scroll offset, read from where the recording node was painted.
  ui::Scroll scrolled() {
    grab(view);
    return {35 - painted->x, 25 - painted->y};
  }
  void press(int x, int y) {
    vt::sendMouse(view.ptr, MouseAction::Press, QtMouseButton_Left, x, y);
    vt::sendMouse(view.ptr, MouseAction::Release, QtMouseButton_Left, x, y);
  }

  qttest::FakeGuiLoop loop;  // the doubled-modifier timing
  qt::Widget view = focusableView(400, 300);
  qt::State<ui::NodeAlt> shown;
  qt::State<ui::Style> styleState;
};

TEST_F(NodeView, ThumbsArePaintedWhereTheirGeometrySays) {
  // Content 1070 × 850 in 400 × 300.
  show(recordingNode(1000, 800));
  const vt::Image image = grab(view);
  ASSERT_EQ(image.width, 400);
  const vt::Pixel background = image.at(200, 150);

  // Where the bars go, by their rule.
  ui::scrollbarGeometry g;
  const ui::ScrollRatios r =
      ui::scrollRatioInfo({}, shown.Val().Node.get(), style.FieldPad, {400, 300});
  ASSERT_TRUE(r.xActive && r.yActive);
  const double track = 400 - 1.7 * 15;  // the corner is left out
  g.horizontal = {true, 0, 285, r.xSize * track, 15, track, 300};
  g.vertical = {true, 385, 0, 15, r.ySize * 300, 400, 300};

  // Fill: black at 0.1 (alpha 26) inside each thumb; nothing beyond them.
  const int hEnd = static_cast<int>(g.horizontal.w), vEnd = static_cast<int>(g.vertical.h);
  EXPECT_TRUE(blackOver(image.at(hEnd / 2, 292), background, 26));
  EXPECT_TRUE(blackOver(image.at(392, vEnd / 2), background, 26));
  EXPECT_EQ(image.at(hEnd + 3, 292), background);
  EXPECT_EQ(image.at(392, vEnd + 3), background);
  EXPECT_EQ(image.at(392, 292), background) << "the corner holds no thumb";
  // Pen: black at 0.12 (alpha 31), one pixel wide on the thumbs' edges,
  // which lie on whole pixels: half of it on each side, antialiased.
  const vt::Pixel fill = image.at(hEnd / 2, 292);
  EXPECT_TRUE(blackOver(image.at(hEnd / 2, 284), background, 31 / 2.0));
  EXPECT_TRUE(blackOver(image.at(hEnd / 2, 285), fill, 31 / 2.0));
  EXPECT_TRUE(blackOver(image.at(384, vEnd / 2), background, 31 / 2.0));
  EXPECT_TRUE(blackOver(image.at(385, vEnd / 2), fill, 31 / 2.0));
}

TEST_F(NodeView, PressesBesideAThumbPageAndOnItDoNothing) {
  show(recordingNode(1000, 800));
  EXPECT_EQ(scrolled(), (ui::Scroll{0, 0}));
  // Below the vertical thumb (about 106 px long): one view height down.
  press(392, 250);
  EXPECT_EQ(scrolled(), (ui::Scroll{0, 300}));
  // The bottom-right corner square pages vertically only.
  press(395, 295);
  EXPECT_EQ(scrolled(), (ui::Scroll{0, 550}));
  // Right of the horizontal thumb: one view width.
  press(300, 292);
  EXPECT_EQ(scrolled(), (ui::Scroll{400, 550}));
  // On a thumb, and in the content: nothing.
  const ui::Scroll before = scrolled();
  press(392, 200);
  press(200, 150);
  EXPECT_EQ(scrolled(), before);
  // Above the vertical thumb.
  press(392, 10);
  EXPECT_EQ(scrolled(), (ui::Scroll{400, 250}));
}

TEST_F(NodeView, DraggingAThumbMovesTheScrollInProportion) {
  show(recordingNode(1000, 800));
  grab(view);
  // Vertical thumb 300 × 300 / 850 long on a 300 track; content 850, view 300.
  const double thumb = 300.0 * 300 / 850;
  vt::sendMouse(view.ptr, MouseAction::Press, QtMouseButton_Left, 392, 50);
  vt::sendMouse(view.ptr, MouseAction::Move, QtMouseButton_Left, 390, 80);
  EXPECT_NEAR(scrolled().y, 30 * (850.0 - 300) / (300 - thumb), 1e-6);
  vt::sendMouse(view.ptr, MouseAction::Move, QtMouseButton_Left, 390, 1000);
  EXPECT_EQ(scrolled().y, 550);
  vt::sendMouse(view.ptr, MouseAction::Release, QtMouseButton_Left, 390, 1000);
  // Later moves without the button change nothing.
  vt::sendMouse(view.ptr, MouseAction::Move, 0, 390, 40, 0, 0);
  EXPECT_EQ(scrolled().y, 550);

  // The horizontal thumb: track 400 − 25.5, content 1070, view 400.
  const double track = 400 - 1.7 * 15, hThumb = track * 400 / 1070;
  vt::sendMouse(view.ptr, MouseAction::Press, QtMouseButton_Left, 20, 292);
  vt::sendMouse(view.ptr, MouseAction::Move, QtMouseButton_Left, 60, 250);
  EXPECT_NEAR(scrolled().x, 40 * (1070.0 - 400) / (track - hThumb), 1e-6);
  vt::sendMouse(view.ptr, MouseAction::Release, QtMouseButton_Left, 60, 250);

  // A drag begun in the content scrolls nothing.
  const ui::Scroll before = scrolled();
  vt::sendMouse(view.ptr, MouseAction::Press, QtMouseButton_Left, 200, 100);
  vt::sendMouse(view.ptr, MouseAction::Move, QtMouseButton_Left, 300, 200);
  vt::sendMouse(view.ptr, MouseAction::Release, QtMouseButton_Left, 300, 200);
  EXPECT_EQ(scrolled(), before);
}

TEST_F(NodeView, AMessageTallerThanTheViewScrollsAndAShorterOneClampsBack) {
  // The recording node runs down the left side, so that it stays in view.
  std::vector<ui::NodeP> lines{recordingNode(1, 400)};
  for (int i = 0; i < 30; ++i) lines.push_back(ui::MessageSpanN("行 " + std::to_string(i)));
  show(ui::LeftAlignedColumnN(0, lines), "長いメッセージ");
  const ui::NodeP& laid = shown.Val().Node;
  ASSERT_GT(laid->height, 700);
  ASSERT_LT(laid->width, 330);

  const vt::Image image = grab(view);
  const vt::Pixel background = image.at(200, 150);
  EXPECT_TRUE(blackOver(image.at(392, 20), background, 26)) << "a vertical thumb";
  EXPECT_EQ(image.at(100, 292), background) << "no horizontal one";
  const ui::Scroll top = scrolled();
  EXPECT_EQ(top, (ui::Scroll{0, 0}));

  // Turned towards the user by one notch of three lines: 60 px down.
  vt::sendWheel(view.ptr, 200, 150, 0, -120);
  EXPECT_EQ(scrolled().y, 60);
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  vt::pressKey(view.ptr, QtKey_PageDown, 0, "");
  EXPECT_EQ(scrolled().y, 360);

  show(ui::LeftAlignedColumnN(0, {recordingNode(1, 1), ui::MessageSpanN("短い")}), "短い");
  EXPECT_EQ(scrolled(), (ui::Scroll{0, 0}));
  EXPECT_EQ(grab(view).at(392, 20), background) << "no thumb";
}

TEST_F(NodeView, DoubleShiftAnnouncesTheTextButNeverAnEmptyOne) {
  std::vector<std::string> said;
  const qt::AnnouncerOverride announcer(
      [&](std::string_view text, int) { said.emplace_back(text); });
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  const auto doubleShift = [&] {
    vt::pressKey(view.ptr, QtKey_Shift, 0, "");
    loop.Advance(100);
    vt::pressKey(view.ptr, QtKey_Shift, 0, "");
    loop.Advance(1000);
  };
  doubleShift();
  EXPECT_TRUE(said.empty()) << "the empty view";
  show(ui::MessageSpanN("空欄があります"), "空欄があります");
  doubleShift();
  EXPECT_EQ(said, std::vector<std::string>{"空欄があります"});
  shown.Set({ui::MessageSpanN("x"), nullptr});
  doubleShift();
  EXPECT_EQ(said.size(), 1u);
  EXPECT_EQ(view.getPropString("accessibleName"), "メッセージ");
}

TEST_F(NodeView, TheWidgetMustTakeTheFocus) {
  const qt::Widget plain = Make("QWidget");
  EXPECT_PANIC(ui::SetupNodeView(plain, pkg, "メッセージ", shown, styleState), "invalid argument");
}

}  // namespace
