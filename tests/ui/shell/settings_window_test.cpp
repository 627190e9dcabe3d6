// The preferences window on the offscreen platform: its widgets follow the
// settings it is bound with, every way out of it, the font choosers with
// the font dialog answered by the recording ShellUi, and stored values the
// controls cannot show.

#include "ui/shell/win_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"
#include "qt/text_services.h"
#include "ui/shell/shell_testing.h"

namespace {

namespace vt = varnel_testing;

// One window bound to a value, in a scope of its own; counts the committed
// transactions and the title an observer of them reads.
struct Bound {
  // The window has to exist before the State, since optSetup takes window.opt() and a setup
  // function holding its own handle to the window.
  explicit Bound(ui::Settings value) {
    window = ui::CreateSettingsWindow(scope.pkg);
    committed = ui::optSetup<ui::Settings>(
        std::move(value), scope.pkg, window.opt(),
        [w = window](const ui::Settings& v, const qt::Pkg& pkg) { return ui::rawSetup(w, v, pkg); });
    // The observer holds this and writes to the members below, so a copy of a Bound would leave it
    // counting into the original; copying is deleted.
    committed.OnTxnFinish(scope.pkg, [this] {
      ++commits;
      titleSeenByObserver = window.Window.Title();
    });
  }
  // Runs deferred deletions here, while the case that caused them is still current, so that a
  // later Bound in the same process does not run them in its own event processing.
  ~Bound() {
    window.Window.Hide();
    scope.dispose();
    vt::flushDeferredDeletions();
  }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

  const ui::SettingsWidgets& w() const { return *window.Window.Widgets; }
  // Handles the events the showing posts before returning, so callers can click and read widgets
  // at once.
  void show() const {
    window.Window.Display();
    vt::processPendingEvents();
  }
  // Sends the key to the window itself, with the focus first put on the math size box. ASSERT_TRUE
  // returns from this helper only, so after a failed focus the calling test still goes on to its
  // expectations.
  void key(int code, int modifiers, const char* text) const {
    // The offscreen platform activates a window at its first showing only.
    ASSERT_TRUE(vt::focusWidget(w().MathSize.ptr));
    vt::pressKey(window.Window.ptr, code, modifiers, text);
    vt::releaseKey(window.Window.ptr, code, modifiers, text);
    vt::processPendingEvents();
  }
  bool dirty() const { return window.Window.IsDirty(); }

  qt::CreatedPkg scope = qt::CreatePkg();
  ui::SettingsWindow window;
  qt::State<ui::Settings> committed;
  int commits = 0;
  // Holds the title read at the latest commit and stays empty until there is one.
  std::string titleSeenByObserver;
};

// What a user sees of the binding, with the committed and shown math size.
struct Look {
  // Initialisers rely on this field order. {"* 環境設定", true, true, true, 32, 40} means a marked
  // title, Apply enabled, dirty, visible, 32 still committed and 40 in the box.
  std::string title;
  bool apply, dirty, visible;
  int committed, shown;
  friend bool operator==(const Look&, const Look&) = default;
};

// GoogleTest builds a new fixture for each test, so queued font answers and recorded dialogs do
// not carry over.
class SettingsWindow : public ::testing::Test {
 protected:
  shelltest::RecordingShellUi shellUi_;
};

// Qt's enabled property is the effective state: it is also false when a parent widget is disabled.
bool enabled(const qt::Widget& w) {
  return w.getPropBool("enabled");
}

TEST_F(SettingsWindow, ShowsTheDefaultsWithTheDefaultFontsChosen) {
  Bound b(ui::DefaultSettings());
  b.show();
  const ui::SettingsWidgets& w = b.w();
  EXPECT_EQ(b.window.RawTitle, "環境設定");
  EXPECT_EQ(b.window.Window.Title(), "環境設定");
  EXPECT_FALSE(enabled(w.Apply));
  EXPECT_FALSE(b.dirty());
  EXPECT_EQ(w.MathSize.Value(), 32);
  EXPECT_DOUBLE_EQ(w.MathSpacing.Value(), 1.0);
  EXPECT_EQ(w.InputSize.Value(), 24);
  EXPECT_EQ(w.Brackets.CurrentIndex(), 0);
  EXPECT_TRUE(w.TimeoutEnabled.Checked());
  EXPECT_EQ(w.TimeoutSeconds.Value(), 10);
  EXPECT_TRUE(enabled(w.TimeoutSeconds));
  // Holds both font choosers to the same expectations: default chosen, empty label, and label and
  // select button disabled.
  for (const auto& [def, custom, label, select] :
       {std::tuple{w.UiFontDefault, w.UiFontCustom, w.UiFont, w.UiFontSelect},
        std::tuple{w.MsgFontDefault, w.MsgFontCustom, w.MsgFont, w.MsgFontSelect}}) {
    EXPECT_TRUE(def.Checked());
    EXPECT_FALSE(custom.Checked());
    EXPECT_EQ(label.Text(), "");
    EXPECT_FALSE(enabled(label));
    EXPECT_FALSE(enabled(select));
  }
}

// Each case edits the math size from 32 to 40, leaves the window in one way and compares the whole
// Look. Escape stands in the table as a key that must not be a way out: the edit and the window
// both stay.
TEST_F(SettingsWindow, EveryWayOutOfAModifiedWindow) {
  const Look modified{"* 環境設定", true, true, true, 32, 40};
  const Look applied{"環境設定", false, false, true, 40, 40};
  const Look committedAndHidden{"環境設定", false, false, false, 40, 40};
  // The box must be back at 32 while the window is still hidden, so dropping the edit cannot wait
  // for the next showing.
  const Look discarded{"環境設定", false, false, false, 32, 32};
  struct Case {
    const char* name;
    std::function<void(const Bound&)> act;
    Look want;
    // The exact count also catches a way out that commits twice, which the values alone would not
    // show.
    int commits;
  } cases[] = {
      {"nothing", [](const Bound&) {}, modified, 0},
      {"OK", [](const Bound& b) { vt::clickButton(b.w().Ok.ptr); }, committedAndHidden, 1},
      {"Apply", [](const Bound& b) { vt::clickButton(b.w().Apply.ptr); }, applied, 1},
      {"Cancel", [](const Bound& b) { vt::clickButton(b.w().Cancel.ptr); }, discarded, 0},
      {"Ctrl+W", [](const Bound& b) { b.key('W', QtModifier_Ctrl, "\x17"); }, discarded, 0},
      {"close request", [](const Bound& b) { vt::sendClose(b.window.Window.ptr); }, discarded, 0},
      {"Return", [](const Bound& b) { b.key(QtKey_Enter1, 0, "\r"); }, committedAndHidden, 1},
      {"Enter", [](const Bound& b) { b.key(QtKey_Enter2, 0, "\r"); }, committedAndHidden, 1},
      {"Escape", [](const Bound& b) { b.key(QtKey_Escape, 0, "\x1b"); }, modified, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh window per case, since a commit or a hide would change where the next case starts.
    Bound b(ui::DefaultSettings());
    b.show();
    b.w().MathSize.SetValue(40);
    c.act(b);
    const qt::WindowBase& win = b.window.Window;
    const Look got{win.Title(),    enabled(b.w().Apply),
                   win.IsDirty(),  win.Visible(),
                   b.committed.Val().Editor.MathSize, b.w().MathSize.Value()};
    // GoogleTest has no printer for Look, so the most telling fields are streamed by hand.
    EXPECT_EQ(got, c.want) << got.title << " " << got.committed << " " << got.shown;
    EXPECT_EQ(b.commits, c.commits);
    // Without a commit the observer has not run and its title is still empty, so there is nothing
    // to compare.
    if (c.commits > 0) {
      EXPECT_EQ(b.titleSeenByObserver, "* 環境設定") << "observers run before the mark goes";
    }
  }
}

// The mark records that an edit happened and does not compare values: 32 to 40 and back to 32 is
// still modified.
TEST_F(SettingsWindow, AChangeUndoneByHandStaysModifiedAndOkOnACleanWindowCommitsNothing) {
  Bound b(ui::DefaultSettings());
  b.show();
  b.w().MathSize.SetValue(40);
  b.w().MathSize.SetValue(32);
  EXPECT_TRUE(b.dirty());
  // Hiding drops the mark, so the OK below meets a clean window: it hides the window without a
  // transaction.
  b.window.Window.Hide();
  b.show();
  EXPECT_FALSE(b.dirty());
  vt::clickButton(b.w().Ok.ptr);
  EXPECT_EQ(b.commits, 0);
  EXPECT_FALSE(b.window.Window.Visible());
}

TEST_F(SettingsWindow, ChoosingACustomFontOverTheDefaultOffersTheDefaultSizedSans) {
  Bound b(ui::DefaultSettings());
  b.show();
  const ui::SettingsWidgets& w = b.w();
  vt::clickButton(w.UiFontCustom.ptr);
  // The expected size comes from the toolkit, so the test does not depend on the platform's
  // default font.
  const int size = qt::DefaultFont().Size;
  EXPECT_TRUE(w.UiFontCustom.Checked());
  EXPECT_FALSE(w.UiFontDefault.Checked());
  EXPECT_EQ(w.UiFont.Text(), "Sans " + std::to_string(size) + "pt");
  EXPECT_TRUE(enabled(w.UiFont));
  EXPECT_TRUE(enabled(w.UiFontSelect));
  // Reads the font of the label itself, which has to show the chosen font and not just name it.
  const vt::FontInfo drawn = vt::widgetFont(w.UiFont.ptr);
  EXPECT_EQ(drawn.family, "Sans");
  EXPECT_EQ(drawn.pointSize, size);
  EXPECT_EQ(drawn.weight, 50) << "normal on the toolkit's scale";
  EXPECT_TRUE(b.dirty());
  // The message font is a chooser of its own.
  EXPECT_TRUE(w.MsgFontDefault.Checked());

  vt::clickButton(w.Apply.ptr);
  // The leading flag is true for the default font. The weight is stored as 400 here, while the
  // label's font reports the same normal weight as 50.
  const ui::FontSetting want{false, {"Sans", size, 0, 400}};
  EXPECT_EQ(b.committed.Val().UiFont, want);

  // Back to the default: the label empties, the custom font is kept.
  vt::clickButton(w.UiFontDefault.ptr);
  EXPECT_EQ(w.UiFont.Text(), "");
  EXPECT_FALSE(enabled(w.UiFontSelect));
  vt::clickButton(w.Ok.ptr);
  // Only the flag changes; the custom font stays stored beside it, ready for a return to the
  // custom choice.
  EXPECT_EQ(b.committed.Val().UiFont, (ui::FontSetting{true, want.Custom}));
}

TEST_F(SettingsWindow, TheFontDialogMarksTheWindowOnlyWhenAccepted) {
  const qt::Font serif{"DejaVu Serif", 14, 0, 700};
  ui::Settings s = ui::DefaultSettings();
  s.Editor.MsgFont = {false, serif};
  Bound b(s);
  b.show();
  const ui::SettingsWidgets& w = b.w();
  EXPECT_TRUE(w.MsgFontCustom.Checked());
  EXPECT_EQ(w.MsgFont.Text(), "DejaVu Serif 14pt");
  EXPECT_EQ(vt::widgetFont(w.MsgFont.ptr).pointSize, 14);

  vt::clickButton(w.MsgFontSelect.ptr);  // no answer queued: cancelled
  ASSERT_EQ(shellUi_.fontDialogs.size(), 1u);
  EXPECT_EQ(shellUi_.fontDialogs[0], serif) << "preset with the custom font";
  EXPECT_FALSE(b.dirty());

  // Accepting is what marks the window: the answer equals the font already set, and the window
  // still becomes dirty.
  shellUi_.fontAnswers.push_back(serif);
  vt::clickButton(w.MsgFontSelect.ptr);
  EXPECT_TRUE(b.dirty()) << "the same font accepted still counts";

  const qt::Font sans{"DejaVu Sans", 20, 1, 400};
  // RecordingShellUi answers inside ChooseFont, so the label can be checked straight after the
  // click, without waiting for a dialog.
  shellUi_.fontAnswers.push_back(sans);
  vt::clickButton(w.MsgFontSelect.ptr);
  EXPECT_EQ(w.MsgFont.Text(), "DejaVu Sans 20pt");
  EXPECT_EQ(b.committed.Val().Editor.MsgFont.Custom, serif) << "nothing reaches it before Apply";
  vt::clickButton(w.Apply.ptr);
  EXPECT_EQ(b.committed.Val().Editor.MsgFont, (ui::FontSetting{false, sans}));
}

TEST_F(SettingsWindow, UncheckingTheTimeLimitDisablesTheSecondsAndKeepsThem) {
  ui::Settings s = ui::DefaultSettings();
  s.Timeout.Seconds = 30;
  Bound b(s);
  b.show();
  vt::clickButton(b.w().TimeoutEnabled.ptr);
  EXPECT_FALSE(enabled(b.w().TimeoutSeconds));
  vt::clickButton(b.w().Apply.ptr);
  EXPECT_EQ(b.committed.Val().Timeout, (ui::Timeout{false, 30}));
  // Load gives -1 while the limit is off, although 30 is still stored for the next time it is
  // switched on.
  EXPECT_EQ(b.committed.Val().Timeout.Load(), -1);
  vt::clickButton(b.w().TimeoutEnabled.ptr);
  EXPECT_TRUE(enabled(b.w().TimeoutSeconds));
}

// A zero value lies below each numeric control's minimum and is shown as that minimum: the sizes
// as 5, the spacing as 0.25, the seconds as 1.
TEST_F(SettingsWindow, StoredValuesEnterWithinTheControlsRangesAndUnknownMembersPassThrough) {
  // As read from "{}" with one member the program does not know.
  ui::Settings zero;
  zero.Unknown = {{"future", "[1,2]"}};
  Bound b(zero);
  b.show();
  const ui::SettingsWidgets& w = b.w();
  EXPECT_EQ(w.MathSize.Value(), 5);
  EXPECT_DOUBLE_EQ(w.MathSpacing.Value(), 0.25);
  EXPECT_EQ(w.InputSize.Value(), 5);
  EXPECT_EQ(w.Brackets.CurrentIndex(), -1) << "an empty text matches no option";
  EXPECT_FALSE(w.TimeoutEnabled.Checked());
  EXPECT_EQ(w.TimeoutSeconds.Value(), 1);
  // Raising values to fit the controls while binding does not count as an edit.
  EXPECT_FALSE(b.dirty());

  vt::clickButton(w.TimeoutEnabled.ptr);
  vt::clickButton(w.Apply.ptr);
  // Apply commits what the controls show, so changing the time limit alone also stores the raised
  // sizes and spacing. The brackets have no chosen option and keep their stored text.
  const ui::Settings got = b.committed.Val();
  EXPECT_EQ(got.Editor.MathSize, 5);
  EXPECT_DOUBLE_EQ(got.Editor.MathSpacing, 0.25);
  EXPECT_EQ(got.Editor.InputSize, 5);
  EXPECT_EQ(got.Editor.Brackets.V, "") << "kept until an option is chosen";
  EXPECT_EQ(got.Timeout, (ui::Timeout{true, 1}));
  EXPECT_EQ(got.Unknown, zero.Unknown);

  w.Brackets.SetCurrentIndex(1);
  vt::clickButton(w.Ok.ptr);
  EXPECT_EQ(b.committed.Val().Editor.Brackets.V, "japanese");
  // OK has hidden the window, so this is a second opening of the same window and not a new one.
  b.show();
  EXPECT_EQ(w.Brackets.CurrentIndex(), 1) << "the next opening shows the committed choice";
}

}  // namespace
