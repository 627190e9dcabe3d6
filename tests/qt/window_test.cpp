// Windows loaded from forms and built in code, and what every window does.

#include "qt/window.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "form_fixture.h"
#include "qt/main_window.h"
#include "support/expect_panic.h"

namespace qttest {
// Pairs of form name and form text, searched by EmbeddedForm below. A span owns nothing, so the
// table behind it has to outlive its users.
std::span<const std::pair<std::string_view, std::string_view>> TestForms();
}

namespace {

using qttest::FormXml;
using qttest::W;
namespace vt = varnel_testing;

// Qt::WindowType bits.
constexpr int kPopupFlags = 0x9;
// The minimize and maximize button hints. They are read together with kCustomize, which turns off
// Qt's default frame hints.
constexpr int kMinMax = 0x4000 | 0x8000;
constexpr int kCustomize = 0x02000000;

// The field is Note while the form calls the widget "note"; the tests below rely on the loader
// matching the two.
struct NoteWidgets {
  qt::LineEdit Note;
};
ZENTRIVO_WIDGET_RECORD(NoteWidgets, Note)

class WindowTest : public qttest::WidgetTest {
 protected:
  // Windows made here belong to the fixture's pkg, so a test that needs another lifetime calls
  // LoadWindow itself.
  qt::Window<NoteWidgets> LoadNote(qt::WindowFlags flags, const std::string& topClass = "QWidget") {
    return qt::LoadWindow<NoteWidgets>(FormXml(W("QLineEdit", "note"), topClass), flags, {}, pkg);
  }
};

TEST_F(WindowTest, LoadWindowTakesOnlyItsFlags) {
  // Bars and modality belong to main windows: ignored here.
  auto plain = LoadNote(qt::WinStatusBar | qt::WinToolBar | qt::WinMenuBar | qt::WinModal);
  // Masked down to 1, only the plain window bit is left: 0x8, which would make it a popup, and
  // kCustomize are both clear.
  EXPECT_EQ(vt::windowFlags(plain.ptr) & (kPopupFlags | kCustomize), 1);
  EXPECT_FALSE(plain.getPropBool("modal"));
  // Counts cannot be negative, so a sum of 0 means that none of the three bars exists.
  EXPECT_EQ(vt::descendantsOfClass(plain.ptr, "QStatusBar") +
                vt::descendantsOfClass(plain.ptr, "QToolBar") +
                vt::descendantsOfClass(plain.ptr, "QMenuBar"),
            0);

  auto popup = LoadNote(qt::WinPopup);
  EXPECT_EQ(vt::windowFlags(popup.ptr) & kPopupFlags, kPopupFlags);
  auto fixed = LoadNote(qt::WinNoMinMax);
  // Customize is on while 0x4000 and 0x8000 are both off, which is how the frame loses its two
  // buttons.
  EXPECT_EQ(vt::windowFlags(fixed.ptr) & (kCustomize | kMinMax), kCustomize);

  // The top widget of any class becomes a window.
  for (const char* top : {"QDialog", "QMainWindow"}) {
    auto w = LoadNote(0, top);
    EXPECT_EQ(w.className(), top);
    // A top widget is its own window, and the field inside it must lead to the same one.
    EXPECT_EQ(qt::Widget(w).Window().ptr, w.ptr);
    EXPECT_EQ(w.Widgets->Note.Window().ptr, w.ptr);
  }
}

TEST_F(WindowTest, MainWindowParts) {
  // Without flags the bar fields of the record stay null, but the central widget is made all the
  // same, and the window starts hidden.
  auto bare = qt::CreateMainWindow(0, "", "", 200, 100, {}, pkg);
  EXPECT_EQ(bare.Widgets->MenuBar.ptr, nullptr);
  EXPECT_EQ(bare.Widgets->ToolBar.ptr, nullptr);
  EXPECT_EQ(bare.Widgets->StatusBar.ptr, nullptr);
  EXPECT_EQ(bare.Widgets->CentralWidget.getPropString("objectName"), "centralWidget");
  EXPECT_EQ(bare.Size(), (qt::Extent{200, 100}));
  EXPECT_FALSE(bare.Visible());

  auto result =
      qt::CreateMainWindow(qt::WinModal | qt::WinToolBar, "", "計算結果", 300, 150, {}, pkg);
  EXPECT_TRUE(result.getPropBool("modal"));
  EXPECT_EQ(result.Title(), "計算結果");
  EXPECT_EQ(result.Widgets->ToolBar.className(), "QToolBar");
  EXPECT_EQ(result.Widgets->ToolBar.Window().ptr, result.ptr);
  EXPECT_EQ(result.Widgets->MenuBar.ptr, nullptr);
  EXPECT_EQ(result.Widgets->StatusBar.ptr, nullptr);

  auto full = qt::CreateMainWindow(qt::WinMenuBar | qt::WinStatusBar, "document-save", "Zentrivo",
                                   840, 480, {}, pkg);
  EXPECT_EQ(full.Widgets->MenuBar.className(), "QMenuBar");
  EXPECT_EQ(full.Widgets->StatusBar.className(), "QStatusBar");
  EXPECT_EQ(full.Widgets->ToolBar.ptr, nullptr);
  EXPECT_FALSE(full.getPropBool("modal"));

  // Popup and frame buttons belong to loaded windows: ignored here.
  auto other = qt::CreateMainWindow(qt::WinPopup | qt::WinNoMinMax, "", "", 100, 100, {}, pkg);
  EXPECT_EQ(vt::windowFlags(other.ptr) & (kPopupFlags | kCustomize), 1);
}

TEST_F(WindowTest, PopupWindowHasNoRecord) {
  auto popup = qt::CreatePopupWindow(120.4, 40.5, {}, pkg);
  EXPECT_EQ(popup.Widgets, nullptr);
  // Fractional sizes go to the nearest whole number: 120.4 becomes 120, and the half in 40.5 goes
  // up to 41, not to the even 40.
  EXPECT_EQ(popup.Size(), (qt::Extent{120, 41}));
  EXPECT_EQ(vt::windowFlags(popup.ptr) & kPopupFlags, kPopupFlags);
  EXPECT_FALSE(popup.Visible());
}

TEST_F(WindowTest, WindowsGoWithTheirScope) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  // Owned by pkg and not by scope: the control that must survive the disposal below.
  auto loaded = LoadNote(0);
  auto own = qt::LoadWindow<NoteWidgets>(FormXml(W("QLineEdit", "note")), 0, {}, scope);
  auto main = qt::CreateMainWindow(qt::WinMenuBar, "", "", 100, 100, {}, scope);
  auto popup = qt::CreatePopupWindow(10, 10, {}, scope);
  // The watches have to be set while the windows still exist; after dispose the raw pointers may
  // dangle.
  const vt::ObjectWatch a(own.ptr), b(main.ptr), c(popup.ptr), kept(loaded.ptr);
  dispose();
  // Deletion may be deferred to the event loop, so it is flushed before the watches are read.
  vt::flushDeferredDeletions();
  EXPECT_FALSE(a.alive() || b.alive() || c.alive());
  EXPECT_TRUE(kept.alive());
}

TEST_F(WindowTest, DisposedScopeMakesNoWindow) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  dispose();
  // Counted after the disposal, so that the last check shows the three panicking calls left no
  // half-made window behind.
  const int before = vt::topLevelWidgetCount();
  EXPECT_PANIC(qt::LoadWindow<NoteWidgets>(FormXml(W("QLineEdit", "note")), 0, {}, scope),
               "use of disposed pkg");
  EXPECT_PANIC(qt::CreateMainWindow(0, "", "", 10, 10, {}, scope), "use of disposed pkg");
  EXPECT_PANIC(qt::CreatePopupWindow(10, 10, {}, scope), "use of disposed pkg");
  EXPECT_EQ(vt::topLevelWidgetCount(), before);
}

TEST_F(WindowTest, TitleAndDirtyMark) {
  auto w = LoadNote(0);
  EXPECT_FALSE(w.IsDirty());
  w.SetDirty(true);
  EXPECT_TRUE(w.IsDirty());
  w.SetDirty(false);
  EXPECT_FALSE(w.IsDirty());
  // The asterisk is ordinary title text here. It must come back unchanged after showing and
  // hiding, and has nothing to do with SetDirty.
  w.SetTitle("Zentrivo - * 例.vexil");
  w.Show();
  w.Hide();
  EXPECT_EQ(w.Title(), "Zentrivo - * 例.vexil");
}

TEST_F(WindowTest, DisplayShowsOrRaisesAndActivates) {
  auto first = LoadNote(0);
  auto second = LoadNote(0);
  // Only the explicit Hide at the end may count. A Display that hid and reshowed the visible
  // window would push this above 1.
  int hides = 0;
  first.OnHide(pkg, [&] { ++hides; });
  first.Display();
  EXPECT_TRUE(first.Visible());
  second.Display();
  second.Activate();
  // The second window must really be active first; otherwise the next Display could seem to
  // activate a window that already was.
  ASSERT_TRUE(vt::runLoopUntil([&] { return second.IsActive(); }));
  first.Display();
  EXPECT_TRUE(vt::runLoopUntil([&] { return first.IsActive(); }));
  EXPECT_FALSE(second.IsActive());
  first.Hide();
  EXPECT_EQ(hides, 1);
}

TEST_F(WindowTest, OnCloseKeepsTheWindowOpen) {
  auto w = LoadNote(0);
  w.Show();
  int closes = 0;
  {
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    // While this handler is registered it takes the place of closing: Close and a close event each
    // run it once, and the window stays up.
    w.OnClose(scope, [&] { ++closes; });
    w.Close();
    vt::sendClose(w.ptr);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(w.Visible());
    dispose();
  }
  w.Close();
  // With the handler's scope gone, closing hides the window again and the count stays at 2.
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(w.Visible());
}

TEST_F(WindowTest, WindowOfAWidget) {
  auto w = LoadNote(0);
  // The way back from a widget gives the same window but no record, since the widget's type says
  // nothing about the fields.
  const qt::Window<qt::NoWidgets> of = w.Widgets->Note.Window();
  EXPECT_EQ(of.ptr, w.ptr);
  EXPECT_EQ(of.Widgets, nullptr);
  EXPECT_PANIC(qt::Widget().Window(), "invalid operation");
}

struct ConfirmWidgets {
  qt::Label Question;
  qt::CheckBox Remember;
  qt::PushButton Ok;
  qt::PushButton Cancel;
};
ZENTRIVO_WIDGET_RECORD(ConfirmWidgets, Question, Remember, Ok, Cancel)

std::string_view EmbeddedForm(std::string_view name) {
  // An unknown name is reported without stopping the test, and the caller goes on with an empty
  // form. The result is a view into the table, not a copy.
  for (const auto& [key, bytes] : qttest::TestForms()) {
    if (key == name) return bytes;
  }
  ADD_FAILURE() << "no form " << name;
  return {};
}

TEST_F(WindowTest, EmbeddedFormWithLayoutsAndModality) {
  auto w = qt::LoadWindow<ConfirmWidgets>(EmbeddedForm("confirm"), qt::WinNoMinMax, {}, pkg);
  EXPECT_EQ(w.Title(), "確認");
  EXPECT_EQ(w.Widgets->Question.Text(), "変更を保存しますか？");
  EXPECT_EQ(w.Widgets->Cancel.getPropString("text"), "キャンセル");
  EXPECT_TRUE(w.getPropBool("modal"));  // from the form
  int closes = 0;
  w.OnCloseShortcut(pkg, [&] { ++closes; });
  int oks = 0;
  w.Widgets->Ok.OnClick(pkg, [&] { ++oks; });
  // The keys are sent to the window, so Ok needs the focus for the space to count as a click on
  // it.
  ASSERT_TRUE(vt::focusWidget(w.Widgets->Ok.ptr));
  vt::pressKey(w.ptr, ' ', 0, " ");
  // A Qt button clicks when the space key is released, so the press alone would leave oks at 0.
  vt::releaseKey(w.ptr, ' ', 0, " ");
  vt::pressKey(w.ptr, QtKey_Escape, 0, "\x1b");
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(closes, 1);
  w.Hide();
}

}  // namespace
