#include "ui/windows/resultwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/derived_state.h"
#include "ui/typeset/typeset_fixture.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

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
  ~ResultWindowTest() override { vt::flushDeferredDeletions(); }
  // Records each read-only editor set up, with the actions it was given.
  ResultViewEditor recording() {
    ResultViewEditor e = PaintOnlyResultViewEditor();
    auto inner = e.SetupReadOnly;
    e.SetupReadOnly = [this, inner](const qt::Widget& w, const ExprP& r,
                                    const qt::State<Style>& s, const ResultViewActions& a,
                                    const qt::Pkg& p) {
      shown.push_back(r);
      inner(w, r, s, a, p);
    };
    return e;
  }
  std::vector<ExprP> shown;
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
  EXPECT_EQ(w.Window.Size(), (qt::Extent{300, 150}));
  EXPECT_FALSE(w.Window.Visible());
}

TEST_F(ResultWindowTest, PopupSizesTheWindowFromTheResult) {
  const qt::State<Style> styleState = qt::UseState<Style>(style, {}, created.pkg);
  const ResultWindow w = CreateResultWindow(created.pkg, recording());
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
    const ExprP e = parse(row.text);
    const NodeP node = laidOut(row.text);
    const qt::CreatedPkg popup = qt::CreateSubpkg(created.pkg);
    int hides = 0;
    w.Popup(e, node->width, node->height, styleState, popup.pkg, [&hides, popup] {
      ++hides;
      popup.dispose();
    });
    vt::processPendingEvents();
    EXPECT_TRUE(w.Window.Visible()) << row.text;
    EXPECT_EQ(w.Window.Size(), row.size) << row.text;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), e);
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
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ResultWindowTest, EscapeAndCtrlWHideIt) {
  const qt::State<Style> styleState = qt::UseState<Style>(style, {}, created.pkg);
  for (const auto& [key, modifiers] : {std::pair{QtKey_Escape, 0}, std::pair<int, int>{'W', QtModifier_Ctrl}}) {
    // A new window each time: offscreen, a window is activated at its first
    // showing only.
    const ResultWindow w = CreateResultWindow(created.pkg);
    const qt::CreatedPkg popup = qt::CreateSubpkg(created.pkg);
    w.Popup(parse("x"), 10, 10, styleState, popup.pkg, popup.dispose);
    vt::focusWidget(w.Window.ptr);
    vt::processPendingEvents();
    ASSERT_TRUE(w.Window.Visible());
    vt::pressKey(w.Window.ptr, key, modifiers, "");
    vt::releaseKey(w.Window.ptr, key, modifiers, "");
    vt::processPendingEvents();
    EXPECT_FALSE(w.Window.Visible()) << key;
    EXPECT_TRUE(popup.pkg.isDisposed());
  }
}

}  // namespace
}  // namespace ui
