// The closing rules of tool windows, on real windows of the toolkit: the
// close request and Ctrl+Backspace, answered through the event driver as a
// user would. Every question a test opens is answered in it.

#include "ui/toolwindow/toolwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/multi_state.h"
#include "qt/object.h"

namespace {

namespace vt = varnel_testing;

struct NoteWidgets {
  qt::LineEdit Note;
};
ZENTRIVO_WIDGET_RECORD(NoteWidgets, Note)

constexpr const char* kForm =
    "<ui version=\"4.0\"><class>toolForm</class>"
    "<widget class=\"QWidget\" name=\"toolForm\">"
    "<widget class=\"QLineEdit\" name=\"note\"/></widget></ui>";

// One open tool window of a document: its entry in the document's list
// (an int here) and the scope that holds both.
struct ToolWindow {
  qt::Window<NoteWidgets> window;
  qt::State<int> entry;
  qt::CreatedPkg scope;
  std::shared_ptr<vt::ObjectWatch> watch;
};

class ToolWindowClosing : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ = qt::UseMultiState<int>(doc_.pkg);
    list_.OnTxnFinish(doc_.pkg, [this] { modified_ = true; });
  }
  void TearDown() override {
    EXPECT_EQ(vt::activeModalWidget(), nullptr) << "a question was left open";
    doc_.dispose();
    vt::flushDeferredDeletions();
  }

  // A window as its creator builds one: scope, entry, (build), rules.
  ToolWindow Open(bool blank, const std::function<void(const ToolWindow&)>& build = {}) {
    ToolWindow w;
    w.scope = qt::CreateSubpkg(doc_.pkg);
    w.window = qt::LoadWindow<NoteWidgets>(kForm, 0, {}, w.scope.pkg);
    w.entry = qt::UsePartialState<int>(list_, 0, w.scope.pkg);
    w.watch = std::make_shared<vt::ObjectWatch>(w.window.ptr);
    if (build) build(w);
    ui::configureToolWindow(w.window, w.entry, ui::BlankFlagT(blank), w.scope.pkg,
                            [this, dispose = w.scope.dispose] {
                              ++removed_;
                              dispose();
                            });
    w.window.Show();
    modified_ = false;
    return w;
  }

  static void settle() {
    vt::processPendingEvents();
    vt::flushDeferredDeletions();
    vt::processPendingEvents();
  }
  static void* question() {
    void* box = vt::waitForModalWidget();
    EXPECT_NE(box, nullptr);
    return box;
  }
  static void change(const ToolWindow& w) { w.entry.Set(w.entry.Val() + 1); }
  bool gone(const ToolWindow& w) const { return !w.watch->alive() && list_.Val().empty(); }

  qt::CreatedPkg doc_ = qt::CreatePkg();
  qt::MultiState<int> list_;
  bool modified_ = false;
  int removed_ = 0;
};

// How the user asks for a window's removal.
enum class Ask { CloseButton, CtrlBackspace };

void askToClose(const ToolWindow& w, Ask how) {
  if (how == Ask::CloseButton) {
    vt::sendClose(w.window.ptr);
  } else {
    ASSERT_TRUE(vt::focusWidget(w.window.Widgets->Note.ptr));
    vt::pressKey(w.window.ptr, QtKey_Backspace, QtModifier_Ctrl, "\b");
  }
}

TEST_F(ToolWindowClosing, AnUntouchedNewWindowGoesAtOnce) {
  for (Ask how : {Ask::CloseButton, Ask::CtrlBackspace}) {
    SCOPED_TRACE(static_cast<int>(how));
    removed_ = 0;
    ToolWindow w = Open(true);
    ASSERT_EQ(list_.Val().size(), 1u);
    askToClose(w, how);
    EXPECT_EQ(vt::activeModalWidget(), nullptr) << "no question";
    EXPECT_EQ(removed_, 1);
    settle();
    EXPECT_TRUE(gone(w));
  }
}

TEST_F(ToolWindowClosing, AChangedOrRestoredWindowAsksAndNoKeepsEverything) {
  const struct {
    const char* name;
    bool blank;
    bool changed;
    Ask how;
  } cases[] = {
      {"new, changed once, close button", true, true, Ask::CloseButton},
      {"new, changed once, Ctrl+Backspace", true, true, Ask::CtrlBackspace},
      {"restored, untouched, close button", false, false, Ask::CloseButton},
      {"restored, untouched, Ctrl+Backspace", false, false, Ask::CtrlBackspace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removed_ = 0;
    ToolWindow w = Open(c.blank);
    if (c.changed) change(w);
    const bool modifiedBefore = modified_;

    // No: the window, its entry and the modified mark stay.
    askToClose(w, c.how);
    void* box = question();
    EXPECT_EQ(qt::Object{box}.getPropString("windowTitle"), "確認メッセージ");
    EXPECT_EQ(qt::Object{box}.getPropString("text"), "ウィンドウを削除しますか？");
    EXPECT_EQ(qt::Object{box}.getPropInt("icon"), QtMsgBox_Question);
    std::vector<int> buttons;
    for (const vt::BoxButton& b : vt::messageBoxButtons(box)) {
      if (b.visible) buttons.push_back(b.button);
    }
    EXPECT_EQ(buttons, (std::vector<int>{QtMsgBox_Yes, QtMsgBox_No}));
    EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_No));
    settle();
    EXPECT_EQ(removed_, 0);
    EXPECT_TRUE(w.watch->alive());
    EXPECT_TRUE(w.window.Visible());
    EXPECT_EQ(list_.Val().size(), 1u);
    EXPECT_EQ(modified_, modifiedBefore);

    // Closing the box is No too.
    askToClose(w, c.how);
    vt::pressKey(question(), QtKey_Escape, 0, "\x1b");
    settle();
    EXPECT_EQ(removed_, 0);

    // Return takes the default, Yes.
    askToClose(w, c.how);
    vt::pressKey(question(), QtKey_Enter1, 0, "\r");
    settle();
    EXPECT_EQ(removed_, 1);
    EXPECT_TRUE(gone(w));
  }
}

TEST_F(ToolWindowClosing, TheBuildDoesNotCountAsAChange) {
  // Transactions of the data made before the rules are installed are the
  // window's own build.
  ToolWindow w = Open(true, [](const ToolWindow& b) {
    change(b);
    change(b);
  });
  vt::sendClose(w.window.ptr);
  EXPECT_EQ(vt::activeModalWidget(), nullptr);
  EXPECT_EQ(removed_, 1);
  settle();
}

TEST_F(ToolWindowClosing, HeldCtrlBackspaceDoesNotRepeat) {
  ToolWindow w = Open(false);
  ASSERT_TRUE(vt::focusWidget(w.window.Widgets->Note.ptr));
  vt::pressKey(w.window.ptr, QtKey_Backspace, QtModifier_Ctrl, "\b", true);
  vt::processPendingEvents();
  EXPECT_EQ(vt::activeModalWidget(), nullptr);
  EXPECT_TRUE(w.watch->alive());
}

TEST_F(ToolWindowClosing, AnAnswerAfterTheDocumentWentDoesNothing) {
  ToolWindow w = Open(false);
  vt::sendClose(w.window.ptr);
  void* box = question();
  // The document is replaced while the question is open.
  doc_.dispose();
  settle();
  EXPECT_FALSE(w.watch->alive());
  EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Yes));
  settle();
  EXPECT_EQ(removed_, 0);
}

}  // namespace
