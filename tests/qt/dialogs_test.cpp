// Dialogs that never block, answered through the event driver, and the
// one-shot streams over them. Every dialog a test opens is closed in it: an
// open application-modal dialog would swallow the input of later tests.

#include "qt/dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "qt/gui_event_loop.h"
#include "qt/one_shot_streams.h"
#include "rx/sources.h"
#include "support/expect_panic.h"
#include "support/temp_home.h"
#include "widget_fixture.h"

namespace {

using Paths = std::vector<std::string>;
namespace vt = varnel_testing;

// File dialogs open in a home folder of the test's own.
class DialogTest : public qttest::WidgetTest {
 protected:
  void TearDown() override {
    // Checked before the base class tears down, so the failure is reported against the test that
    // left the dialog open.
    EXPECT_EQ(vt::activeModalWidget(), nullptr) << "a dialog was left open";
    WidgetTest::TearDown();
  }
  // The dialog that the program has just shown.
  static void* Shown() {
    // Waits because showing a dialog returns at once. The result is the active modal widget, so
    // with several dialogs open call this right after each one is shown.
    void* dialog = vt::waitForModalWidget();
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // Lets the finished dialog go (it is deleted on the loop).
  static void Settle() {
    // Events go first: handling them finishes the dialog and asks for its deletion, which the
    // flush then carries out.
    vt::processPendingEvents();
    vt::flushDeferredDeletions();
  }

  const TempHome home;
  // Initialised from home, so it must stay declared below it: members are set up in declaration
  // order.
  const std::string& home_ = home.path();
};

TEST_F(DialogTest, MessageBoxAnswersOnceLater) {
  std::vector<qt::MsgBoxBtn> answers;
  qt::ShowMsgBox(qt::QuestionMB, qt::YES | qt::NO, qt::NO, "確認", "削除しますか?",
                 [&](qt::MsgBoxBtn b) { answers.push_back(b); });
  EXPECT_TRUE(answers.empty());  // returned before the answer
  void* box = Shown();
  EXPECT_EQ(qt::Object{box}.getPropString("windowTitle"), "確認");
  // Enter goes to the box itself and no button is named, so the NO expected below shows that the
  // default argument was honoured.
  vt::pressKey(box, QtKey_Enter1, 0, "\r");  // the default button
  Settle();
  EXPECT_EQ(answers, std::vector<qt::MsgBoxBtn>{qt::NO});
}

TEST_F(DialogTest, EscapeIsCancel) {
  // The first set has no CANCEL button, yet Escape must still report CANCEL. YES is the default in
  // both, so a mix-up of Escape with the default button would show.
  for (const qt::MsgBoxBtn buttons : {qt::YES | qt::NO, qt::SAVE | qt::DISCARD | qt::CANCEL}) {
    std::vector<qt::MsgBoxBtn> answers;
    qt::ShowMsgBox(qt::QuestionMB, buttons, qt::YES, "", "?",
                   [&](qt::MsgBoxBtn b) { answers.push_back(b); });
    vt::pressKey(Shown(), QtKey_Escape, 0, "\x1b");
    Settle();
    EXPECT_EQ(answers, std::vector<qt::MsgBoxBtn>{qt::CANCEL}) << buttons;
  }
}

TEST_F(DialogTest, ButtonValuesAreTheBridges) {
  EXPECT_EQ(qt::InfoMB, QtMsgBox_Information);
  EXPECT_EQ(qt::ErrorMB, QtMsgBox_Critical);
  EXPECT_EQ(qt::QuestionMB, QtMsgBox_Question);
  const std::pair<qt::MsgBoxBtn, int> buttons[] = {
      {qt::OK, QtMsgBox_OK}, {qt::SAVE, QtMsgBox_Save},     {qt::YES, QtMsgBox_Yes},
      {qt::NO, QtMsgBox_No}, {qt::CANCEL, QtMsgBox_Cancel}, {qt::DISCARD, QtMsgBox_Discard}};
  // Compared one by one because the values are handed over as plain numbers; a renumbered constant
  // would select another button.
  for (const auto& [ours, bridge] : buttons) EXPECT_EQ(ours, bridge);
}

TEST(FileDialogFilter, Text) {
  const std::pair<qt::FileDialogFilter, std::string> cases[] = {
      {{"SVG", {"svg"}}, "SVG (*.svg)"},
      {{"All", {"*"}}, "All (*)"},
      {{"Images", {"png", "svg"}}, "Images (*.png *.svg)"},
      {{"Vexil File", {"vexil"}}, "Vexil File (*.vexil)"},
  };
  for (const auto& [filter, text] : cases) EXPECT_EQ(filter.String(), text);
  // A filter without extensions has no pattern to print, so asking for its text panics instead of
  // giving "None ()".
  EXPECT_PANIC((qt::FileDialogFilter{"None", {}}.String()), "");
}

TEST_F(DialogTest, MisusedFileDialogsStop) {
  auto ignore = [](const Paths&, bool) {};
  // The cases are a mode on either side of the valid ones, an empty filter list, and a filter
  // without extensions standing behind a good one.
  EXPECT_PANIC(qt::ShowFileDialog(2, {{"SVG", {"svg"}}}, ignore), "");
  EXPECT_PANIC(qt::ShowFileDialog(-1, {{"SVG", {"svg"}}}, ignore), "");
  EXPECT_PANIC(qt::ShowFileDialog(qt::OpenFileDialog, {}, ignore), "");
  EXPECT_PANIC(qt::ShowFileDialog(qt::SaveFileDialog, {{"SVG", {"svg"}}, {"None", {}}}, ignore),
               "");
  // The checks must come before anything is shown: a panic that left a dialog open would block
  // later tests.
  EXPECT_EQ(vt::activeModalWidget(), nullptr);
}

TEST_F(DialogTest, SaveDialogAddsTheFirstExtension) {
  struct Case {
    std::vector<qt::FileDialogFilter> filters;
    std::string typed, path;
  };
  const Case cases[] = {
      {{{"PNG", {"png"}}, {"SVG", {"svg"}}}, "out", "out.png"},
      {{{"PNG", {"png"}}}, "out.svg", "out.svg"},
      // "*" is no extension to add.
      {{{"All", {"*"}}}, "out", "out"},
  };
  // The first filter decides: "out" becomes "out.png" although SVG is offered too. A typed
  // extension is kept even when no filter lists it, as "out.svg" under PNG shows.
  for (const Case& c : cases) {
    std::vector<std::pair<Paths, bool>> results;
    qt::ShowFileDialog(qt::SaveFileDialog, c.filters,
                       [&](const Paths& paths, bool ok) { results.emplace_back(paths, ok); });
    // The file need not exist, since this is the save mode. The name typed is relative to the
    // test's home folder, which the result then carries in full.
    ASSERT_TRUE(vt::enterFileName(Shown(), c.typed));
    Settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].second);
    EXPECT_EQ(results[0].first, Paths{home_ + "/" + c.path});
  }
}

TEST_F(DialogTest, OpenDialogPicksAnExistingFile) {
  const std::string file = home_ + "/例.vexil";
  // An empty file is enough, as only its path is reported and its content is never read here.
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  std::vector<std::pair<Paths, bool>> results;
  qt::ShowFileDialog1(qt::OpenFileDialog, "Vexil File", "vexil",
                      [&](const Paths& paths, bool ok) { results.emplace_back(paths, ok); });
  ASSERT_TRUE(vt::enterFileName(Shown(), "例.vexil"));
  Settle();
  // Removed ahead of the ASSERT_EQ below, which would leave the test early on a failure.
  unlink(file.c_str());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], (std::pair<Paths, bool>{{file}, true}));

  // Cleared so that the comparison below sees the second dialog's answer alone. Rejecting still
  // calls back once, with no paths and false.
  results.clear();
  qt::ShowFileDialog1(qt::OpenFileDialog, "Vexil File", "vexil",
                      [&](const Paths& paths, bool ok) { results.emplace_back(paths, ok); });
  vt::rejectDialog(Shown());
  Settle();
  EXPECT_EQ(results, (std::vector<std::pair<Paths, bool>>{{{}, false}}));
}

TEST_F(DialogTest, FontDialogReportsTheFontOrNothing) {
  std::vector<std::pair<qt::Font, bool>> results;
  // One recorder serves both dialogs, so the final comparison also proves that each of them
  // answered exactly once and in order.
  auto record = [&](const qt::Font& f, bool ok) { results.emplace_back(f, ok); };
  const qt::Font preset{"DejaVu Sans", 14, qt::NormalS(), 400};
  qt::ShowFontDialog(preset, record);
  vt::acceptDialog(Shown());
  Settle();
  qt::ShowFontDialog(preset, record);
  // A rejected dialog reports an empty qt::Font, not the preset it was opened with; callers have
  // to look at the flag before using the font.
  vt::rejectDialog(Shown());
  Settle();
  EXPECT_EQ(results, (std::vector<std::pair<qt::Font, bool>>{{preset, true}, {qt::Font{}, false}}));
}

// What a root subscription to a one-shot stream received.
template <class T>
struct Received {
  std::vector<T> values;
  // A count and not a flag, so that a stream completing twice is caught.
  int completions = 0;
};

template <class T>
std::shared_ptr<Received<T>> Collect(const rx::Observable<T>& stream) {
  // The callbacks share ownership of the record, since an answer can arrive after this function
  // has returned and a caller may drop the result, as ProcStreams does.
  auto r = std::make_shared<Received<T>>();
  rx::Subscribe(
      stream, qt::GuiEventLoop(),
      rx::Callback2<T>([r](const T& v) { r->values.push_back(v); }, [r] { ++r->completions; }));
  return r;
}

TEST_F(DialogTest, MsgBoxStreamShowsABoxPerSubscription) {
  const auto box = qt::MsgBox(qt::QuestionMB, qt::YES | qt::NO, qt::YES, "", "?");
  const auto first = Collect(box);
  // Taken before the second subscription, because afterwards the newer box is the active one.
  void* one = Shown();
  const auto second = Collect(box);
  void* two = Shown();
  EXPECT_NE(one, two);
  // Answered in the opposite order to their opening, with different buttons, so an answer
  // delivered to the wrong subscriber would show in the values.
  ASSERT_TRUE(vt::pressMessageBoxButton(two, QtMsgBox_No));
  ASSERT_TRUE(vt::pressMessageBoxButton(one, QtMsgBox_Yes));
  Settle();
  EXPECT_EQ(first->values, std::vector<qt::MsgBoxBtn>{qt::YES});
  EXPECT_EQ(second->values, std::vector<qt::MsgBoxBtn>{qt::NO});
  EXPECT_EQ(first->completions + second->completions, 2);
}

TEST_F(DialogTest, FileDialogStreamEmitsOnlyWhenAccepted) {
  // The stream only describes the dialog. Each Collect below opens a new one, so one value serves
  // for both the cancelled and the accepted run.
  const auto save = qt::FileDialog1(qt::SaveFileDialog, "Vexil File", "vexil");
  const auto cancelled = Collect(save);
  vt::rejectDialog(Shown());
  Settle();
  EXPECT_TRUE(cancelled->values.empty());
  // Cancelling shows as completion without a value; it is not an error.
  EXPECT_EQ(cancelled->completions, 1);

  const auto accepted = Collect(save);
  ASSERT_TRUE(vt::enterFileName(Shown(), "新規"));
  Settle();
  // The value is the list of paths, with the missing extension added as in the callback form.
  EXPECT_EQ(accepted->values, std::vector<Paths>{{home_ + "/新規.vexil"}});
  EXPECT_EQ(accepted->completions, 1);
}

TEST_F(DialogTest, AnswerAfterTheSubscriberLeftIsDropped) {
  std::vector<qt::MsgBoxBtn> answers;
  {
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    qt::On<qt::MsgBoxBtn>(qt::MsgBox(qt::InfoMB, qt::OK, qt::OK, "", "!"), scope,
                          [&](qt::MsgBoxBtn b) { answers.push_back(b); });
    // Disposed while the box is still open and unanswered. This ends the subscription, not the
    // dialog.
    dispose();
  }
  // The box stays until the user answers it.
  ASSERT_TRUE(vt::pressMessageBoxButton(Shown(), QtMsgBox_OK));
  Settle();
  // The callback captures answers by reference, so an answer reaching it after its scope has ended
  // would touch whatever the capture still names. None may arrive.
  EXPECT_TRUE(answers.empty());
}

TEST_F(DialogTest, ProcStreams) {
  int calls = 0;
  const auto proc = qt::Proc([&] { ++calls; });
  const auto once = Collect(proc);
  // The result is dropped; this subscription is there to show that the function runs again for
  // each one, which makes two calls.
  Collect(proc);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(once->values.size(), 1u);
  EXPECT_EQ(once->completions, 1);

  // A nullopt means there is nothing to go on with: the function has run, and the stream completes
  // empty.
  const auto none = Collect(qt::Proc1<int>([&]() -> std::optional<rx::Observable<int>> {
    ++calls;
    return std::nullopt;
  }));
  EXPECT_TRUE(none->values.empty());
  EXPECT_EQ(none->completions, 1);

  const auto chosen = Collect(qt::Proc1<int>([]() -> std::optional<rx::Observable<int>> {
    return rx::Values<int>({4, 5});
  }));
  EXPECT_EQ(chosen->values, (std::vector<int>{4, 5}));
  EXPECT_EQ(chosen->completions, 1);
  // Two from Proc and one from the Proc1 that declined; the last function does not count itself.
  EXPECT_EQ(calls, 3);
}

TEST_F(DialogTest, RunKeepsAStreamGoingForItsScope) {
  int calls = 0;
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  qt::Run(qt::Proc([&] { ++calls; }), scope);
  // The call has already happened when Run returns, without a turn of the event loop.
  EXPECT_EQ(calls, 1);
  // A dialog chain: the answer decides what runs next.
  std::vector<std::string> log;
  // The outer function runs first and its returned stream after it, so "asked" must precede
  // "saved".
  qt::Run(qt::Proc1<rx::EmptyValue>([&]() -> std::optional<rx::Observable<rx::EmptyValue>> {
            log.push_back("asked");
            return qt::Proc([&] { log.push_back("saved"); });
          }),
          scope);
  EXPECT_EQ(log, (std::vector<std::string>{"asked", "saved"}));
  dispose();
}

}  // namespace
