/*
 * Tests ui::optSetup on a small window with a spin box and three buttons. An edit changes only
 * what the window shows; OK and Apply carry it to the committed state, while Cancel and the other
 * ways of closing set the field back. The tests compare snapshots of the window and its values,
 * and count the transactions that the committed state finishes. The fixture can drop its window
 * and bind another within a test, since each way out needs a fresh start.
 */
#include "ui/optsetup/optsetup.h"

#include <gtest/gtest.h>

#include <optional>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/input_state.h"

namespace {

namespace vt = varnel_testing;

// The fields pair with the object names in the form below, where Value is "value" and Ok is "ok",
// so a field and its widget are renamed together.
struct ToyWidgets {
  qt::SpinBox Value;
  qt::PushButton Ok, Cancel, Apply;
};
ZENTRIVO_WIDGET_RECORD(ToyWidgets, Value, Ok, Cancel, Apply)

constexpr const char* kToyForm = R"(<ui version="4.0"><class>toyWindow</class>
<widget class="QWidget" name="toyWindow">
 <property name="windowTitle"><string>トイ</string></property>
 <layout class="QVBoxLayout" name="layout">
  <item><widget class="QSpinBox" name="value"><property name="maximum"><number>99</number></property></widget></item>
  <item><widget class="QPushButton" name="apply"><property name="text"><string>適用</string></property></widget></item>
  <item><widget class="QPushButton" name="cancel"><property name="text"><string>キャンセル</string></property></widget></item>
  <item><widget class="QPushButton" name="ok"><property name="text"><string>ＯＫ</string></property></widget></item>
 </layout>
</widget></ui>)";

// The setup of the toy window: the spin box shows the value.
qt::State<int> toySetup(qt::SpinBox box, int value, const qt::Pkg& pkg) {
  // The box is set before the input state begins to listen, so that showing the value does not
  // count as an edit.
  box.SetValue(value);
  // bind_front fixes only the box and leaves the other arguments of OnChange open, so the input
  // state can make the connection itself. The last argument is how it reads the current value.
  return qt::UseInputState1(std::bind_front(&qt::SpinBox::OnChange, box), {}, pkg,
                            [box] { return box.Value(); });
}

class OptSetup : public ::testing::Test {
 public:
  void SetUp() override { bind(); }
  void TearDown() override { unbind(); }

  // A new window, bound with the committed value 1.
  void bind() {
    commits_ = 0;
    auto [p, d] = qt::CreatePkg();
    pkg_ = p;
    window_ = ui::CreateOptionWindow<ToyWidgets>(kToyForm, pkg_);
    box_ = window_.Window.Widgets->Value;
    committed_ = ui::optSetup<int>(1, pkg_, window_.opt(), [box = box_](const int& v, const qt::Pkg& s) {
      return toySetup(box, v, s);
    });
    // The title is taken at the moment of the commit, which tells whether the dirty mark was still
    // there when the observers ran.
    committed_.OnTxnFinish(pkg_, [this] {
      ++commits_;
      titleSeenByObserver_ = window_.Window.Title();
    });
  }
  void unbind() {
    window_.Window.Hide();
    pkg_.dispose();
    vt::flushDeferredDeletions();
  }

  // A snapshot compared as a whole, so one wrong property fails the check. While an edit is
  // pending, committed and shown can differ, as 1 and 5 do in the table of exits.
  struct Look {
    std::string title;
    bool apply, dirty, visible;
    int committed, shown;
    friend bool operator==(const Look&, const Look&) = default;
  };
  Look look() const {
    const qt::WindowBase& w = window_.Window;
    return {w.Title(), window_.Window.Widgets->Apply.getPropBool("enabled"), w.IsDirty(),
            w.Visible(), committed_.Val(), box_.Value()};
  }
  void show() {
    window_.Window.Display();
    vt::processPendingEvents();
  }
  // A failed ASSERT in here leaves only this function; the calling test goes on.
  void key(int code, int modifiers, const char* text) {
    // The offscreen platform activates a window at its first showing only.
    ASSERT_TRUE(vt::focusWidget(window_.Window.Widgets->Ok.ptr));
    vt::pressKey(window_.Window.ptr, code, modifiers, text);
    vt::releaseKey(window_.Window.ptr, code, modifiers, text);
    vt::processPendingEvents();
  }

  qt::Pkg pkg_;
  ui::OptionWindow<ToyWidgets> window_;
  qt::SpinBox box_;
  qt::State<int> committed_;
  int commits_ = 0;
  std::string titleSeenByObserver_;
};

TEST_F(OptSetup, OpensCleanWithTheCommittedValue) {
  EXPECT_EQ(window_.RawTitle, "トイ");
  show();
  EXPECT_EQ(look(), (Look{"トイ", false, false, true, 1, 1}));
}

TEST_F(OptSetup, EveryWayOutOfAModifiedWindow) {
  // In the order of Look's fields: marked title, Apply enabled, dirty, visible, 1 committed and 5
  // shown.
  const Look modified{"* トイ", true, true, true, 1, 5};
  const Look applied{"トイ", false, false, true, 5, 5};
  const Look committedAndHidden{"トイ", false, false, false, 5, 5};
  const Look discarded{"トイ", false, false, false, 1, 1};
  // Escape shares its expected look with doing nothing: it neither closes the window nor drops the
  // edit.
  struct Case {
    const char* name;
    std::function<void(OptSetup&)> act;
    Look want;
    int commits;
  } cases[] = {
      {"nothing", [](OptSetup&) {}, modified, 0},
      {"OK", [](OptSetup& t) { t.window_.Window.Widgets->Ok.Click(); }, committedAndHidden, 1},
      {"Apply", [](OptSetup& t) { t.window_.Window.Widgets->Apply.Click(); }, applied, 1},
      {"Cancel", [](OptSetup& t) { t.window_.Window.Widgets->Cancel.Click(); }, discarded, 0},
      {"Ctrl+W", [](OptSetup& t) { t.key('W', QtModifier_Ctrl, "\x17"); }, discarded, 0},
      {"close request", [](OptSetup& t) { vt::sendClose(t.window_.Window.ptr); }, discarded, 0},
      {"Return", [](OptSetup& t) { t.key(QtKey_Enter1, 0, "\r"); }, committedAndHidden, 1},
      {"Enter", [](OptSetup& t) { t.key(QtKey_Enter2, 0, "\r"); }, committedAndHidden, 1},
      {"Escape", [](OptSetup& t) { t.key(QtKey_Escape, 0, "\x1b"); }, modified, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already bound a window, so each row, the first included, has to drop the old one
    // before it starts again from the committed value 1.
    unbind();
    bind();
    show();
    box_.SetValue(5);
    c.act(*this);
    EXPECT_EQ(look(), c.want) << look().title << " " << look().committed << " " << look().shown;
    EXPECT_EQ(commits_, c.commits);
    // bind() does not reset the recorded title, so after a row without a commit it may still be
    // that of an earlier row.
    if (c.commits > 0) {
      EXPECT_EQ(titleSeenByObserver_, "* トイ") << "observers run before the mark goes";
    }
  }
}

TEST_F(OptSetup, DirtyFollowsTransactionsNotEquality) {
  show();
  // The second call brings the box back to the committed 1, yet the window stays marked and Apply
  // enabled.
  box_.SetValue(7);
  box_.SetValue(1);
  EXPECT_EQ(look(), (Look{"* トイ", true, true, true, 1, 1}));

  // OK on a clean window only hides: no committed transaction.
  window_.Window.Hide();
  // Hiding has dropped the pending edit, so this opening is clean and OK finds nothing to commit.
  show();
  window_.Window.Widgets->Ok.Click();
  EXPECT_EQ(commits_, 0);
  EXPECT_FALSE(window_.Window.Visible());
}

// Apply has made 9 the committed value, so the Hide that follows has nothing to discard, although
// the window was bound with 1.
TEST_F(OptSetup, AppliedValueShowsAtTheNextOpening) {
  show();
  box_.SetValue(9);
  window_.Window.Widgets->Apply.Click();
  window_.Window.Hide();
  show();
  EXPECT_EQ(look(), (Look{"トイ", false, false, true, 9, 9}));
}

}  // namespace
