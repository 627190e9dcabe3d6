// The shell's questions on the toolkit's own dialogs, and the File menu's
// commands run from their actions over real States, answered as a user
// would through the event driver. Every dialog a test opens is closed in
// it: an open application-modal dialog would swallow later tests' input.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "qt/action.h"
#include "qt/gui_tasks.h"
#include "qt/object.h"
#include "qt/toolkit.h"
#include "rx/subject.h"
#include "support/temp_home.h"
#include "ui/document/data_json.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/document_states.h"
#include "ui/shell/shell_testing.h"
#include "ui/shell/toolkit_shell_ui.h"

namespace {

namespace vt = varnel_testing;
using shelltest::readFile;
using shelltest::writeFile;

// Expected texts for a document whose version is above the program's: the first on opening it, the
// second on Save, before the Save As dialog.
constexpr const char* kNewerOnOpen =
    "このファイルは新しいバージョンで作成されています。再現できない部分があるかもしれませんので、"
    "ご注意ください。";
constexpr const char* kKeptOnSave =
    "新しいバージョンで作成されたファイルは上書きできません。名前をつけて保存します。";

// Keeps in the test process what would leave it: further copies and the
// end of the event loop are recorded.
class TestShellUi : public ui::ToolkitShellUi {
 public:
  // Returning nullptr reports success, so a command carries on as if the copy had started.
  util::Err RunSelf(const std::vector<std::string>& arguments) override {
    started.push_back(arguments);
    return nullptr;
  }
  // Returns to its caller and leaves the loop running, so a test can quit several times and count
  // the codes.
  void Exit(int code) override { exits.push_back(code); }

  std::vector<std::vector<std::string>> started;
  std::vector<int> exits;
};

class ShellOnToolkit : public ::testing::Test {
 protected:
  void SetUp() override { ui::SetShellUi(&ui_); }
  // The pointer to ui_ is withdrawn before the scope is disposed, and the deferred deletions run
  // last, because disposing the scope may queue some. A dialog left open fails the test that
  // opened it and not a later one.
  void TearDown() override {
    EXPECT_EQ(vt::activeModalWidget(), nullptr) << "a dialog was left open";
    ui::SetShellUi(nullptr);
    root_.dispose();
    vt::flushDeferredDeletions();
  }

  // The dialog the program has just shown.
  static void* shown() {
    // A function that returns a value cannot use ASSERT, so a dialog that never comes is reported
    // here and the caller receives null.
    void* dialog = vt::waitForModalWidget();
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // Lets the answered dialog go and runs what its answer started.
  static void settle() {
    // The first pass handles the answer, the flush deletes the closed dialog, and the second pass
    // runs events that either of them has posted.
    vt::processPendingEvents();
    vt::flushDeferredDeletions();
    vt::processPendingEvents();
  }
  // Wraps the raw pointer just to read a Qt property by name, so it serves for any dialog that has
  // one.
  static std::string text(void* box) { return qt::Object{box}.getPropString("text"); }
  static std::string title(void* box) { return qt::Object{box}.getPropString("windowTitle"); }

  std::string home(const std::string& name) const { return home_.path() + "/" + name; }

  // Declared first, so the folder exists before the other members are built and is removed after
  // they are gone.
  const TempHome home_;
  TestShellUi ui_;
  qt::CreatedPkg root_ = qt::CreatePkg();
};

// Each row opens one box, checks its title, text, icon and visible buttons, then answers it in one
// way. Return shows which button is the default and Escape which answer a dismissal gives: Return
// means save for the save question but no for the yes-or-no question.
TEST_F(ShellOnToolkit, MessageBoxesHaveTheirTitlesButtonsAndDefaults) {
  // Answers are kept as words in a list, so a callback that never runs or runs twice fails the
  // same comparison as a wrong answer.
  std::vector<std::string> answers;
  auto closed = [&] { answers.push_back("closed"); };
  auto answered = [&](ui::SaveAnswer a) {
    answers.push_back(a == ui::SaveAnswer::Save      ? "save"
                      : a == ui::SaveAnswer::Discard ? "discard"
                                                     : "cancel");
  };
  const std::vector<int> ok{QtMsgBox_OK};
  auto yesNo = [&](bool yes) { answers.push_back(yes ? "yes" : "no"); };
  const std::vector<int> question{QtMsgBox_Save, QtMsgBox_Cancel, QtMsgBox_Discard};
  const std::vector<int> yesNoButtons{QtMsgBox_Yes, QtMsgBox_No};
  enum Press { Return, Escape, Discard, Cancel, Yes };
  struct Case {
    const char* name;
    // These functions refer to locals of the test by reference, so they may run only while the
    // test body does.
    std::function<void()> show;
    std::string title;
    int icon;
    std::vector<int> buttons;
    Press press;
    std::string answer;
  } cases[] = {
      {"error", [&] { ui_.ShowError("壊れています", closed); }, "エラー", QtMsgBox_Critical, ok,
       Return, "closed"},
      {"information", [&] { ui_.ShowInfo("壊れています", closed); }, "メッセージ",
       QtMsgBox_Information, ok, Escape, "closed"},
      {"question, default", [&] { ui_.AskToSave("壊れています", answered); }, "確認メッセージ",
       QtMsgBox_Question, question, Return, "save"},
      {"question, discard", [&] { ui_.AskToSave("壊れています", answered); }, "確認メッセージ",
       QtMsgBox_Question, question, Discard, "discard"},
      {"question, cancel", [&] { ui_.AskToSave("壊れています", answered); }, "確認メッセージ",
       QtMsgBox_Question, question, Cancel, "cancel"},
      {"question, escape", [&] { ui_.AskToSave("壊れています", answered); }, "確認メッセージ",
       QtMsgBox_Question, question, Escape, "cancel"},
      {"yes or no, default", [&] { ui_.AskYesNo("壊れています", yesNo); }, "確認メッセージ",
       QtMsgBox_Question, yesNoButtons, Return, "no"},
      {"yes or no, yes", [&] { ui_.AskYesNo("壊れています", yesNo); }, "確認メッセージ",
       QtMsgBox_Question, yesNoButtons, Yes, "yes"},
      {"yes or no, escape", [&] { ui_.AskYesNo("壊れています", yesNo); }, "確認メッセージ",
       QtMsgBox_Question, yesNoButtons, Escape, "no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    c.show();
    EXPECT_TRUE(answers.empty()) << "the box does not block";
    void* box = shown();
    EXPECT_EQ(title(box), c.title);
    EXPECT_EQ(text(box), "壊れています");
    EXPECT_EQ(qt::Object{box}.getPropInt("icon"), c.icon);
    std::vector<int> buttons;
    // The box may also list buttons it does not show; only visible ones count as offered.
    for (const vt::BoxButton& b : vt::messageBoxButtons(box)) {
      if (b.visible) buttons.push_back(b.button);
    }
    std::vector<int> want = c.buttons;
    // Only the expected list is sorted, so the comparison relies on messageBoxButtons giving its
    // buttons in ascending order of value.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(buttons, want);
    // Keys go to the box as a whole, leaving it to pick the button; the other answers press a
    // named button.
    switch (c.press) {
      case Return:
        vt::pressKey(box, QtKey_Enter1, 0, "\r");
        break;
      case Escape:
        vt::pressKey(box, QtKey_Escape, 0, "\x1b");
        break;
      case Discard:
        EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Discard));
        break;
      case Cancel:
        EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Cancel));
        break;
      case Yes:
        EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Yes));
        break;
    }
    settle();
    EXPECT_EQ(answers, std::vector<std::string>{c.answer});
  }
}

TEST_F(ShellOnToolkit, FileDialogsChooseVexilFiles) {
  // A cancelled dialog is recorded as nullopt, which keeps it apart from a callback that never
  // ran.
  std::vector<std::optional<std::string>> chosen;
  auto record = [&](std::optional<std::string> path) { chosen.push_back(std::move(path)); };

  // A typed name gets the extension.
  ui_.ChooseFile(ui::FileDialogMode::Save, record);
  // The bare name comes back as a full path in the home folder: 新規 becomes home("新規.vexil").
  ASSERT_TRUE(vt::enterFileName(shown(), "新規"));
  settle();
  // Opening needs a file that exists, and an empty one will do because the dialog only returns its
  // path.
  writeFile(home("例.vexil"), "");
  ui_.ChooseFile(ui::FileDialogMode::Open, record);
  ASSERT_TRUE(vt::enterFileName(shown(), "例.vexil"));
  settle();
  ui_.ChooseFile(ui::FileDialogMode::Open, record);
  vt::rejectDialog(shown());
  settle();
  EXPECT_EQ(chosen, (std::vector<std::optional<std::string>>{home("新規.vexil"),
                                                              home("例.vexil"), std::nullopt}));
}

TEST_F(ShellOnToolkit, LaterWaitsForTheNextTurnAndExitEndsTheLoop) {
  // Uses the plain ToolkitShellUi, since the fixture's ui_ records Exit and would leave the loop
  // running.
  ui::ToolkitShellUi real;
  std::vector<std::string> log;
  // Queued before the loop starts. If Later ran its function at once, the log would read later,
  // callback.
  qt::Schedule([&] {
    real.Later([&] {
      log.push_back("later");
      real.Exit(3);
    });
    log.push_back("callback");
  });
  // If Exit failed to end the loop, this timer would end it with -77, so the test fails on the
  // code instead of hanging.
  const std::uint64_t watchdog = qt::StartTimer(10000, [] { qt::Exit(-77); });
  EXPECT_EQ(qt::Main(), 3);
  // A timer left running could end the loop of a later test.
  qt::StopTimer(watchdog);
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "later"}));
}

// The File menu over a per-document context as start-up builds it, reduced
// to what the commands use: every value of the switching State gets fresh
// States and connections in a scope of its own.
class FileMenu : public ShellOnToolkit {
 protected:
  // The base class comes first: it installs ui_ before any command is connected.
  void SetUp() override {
    ShellOnToolkit::SetUp();
    const qt::Pkg& pkg = root_.pkg;
    actions_ = {qt::CreateAction("", "新規", "", 0, pkg), qt::CreateAction("", "開く", "", 0, pkg),
                qt::CreateAction("", "保存", "", 0, pkg),
                qt::CreateAction("", "名前を付けて保存", "", 0, pkg)};
    quit_ = rx::CreateSubject<rx::EmptyValue>(0);
    // Each context starts from data_, not from the contents of the file it is given, so a saved
    // file is expected to equal encoded(data_).
    data_.RoundNumDigits = 12;
    switching_ = qt::UseState(ui::BlankFile(), {}, pkg);
    // Runs once here, so builds_ starts at 1, and again on each Set, even when the new value
    // equals the old one.
    switching_.SwitchContext(pkg, [this](const qt::Pkg& doc) {
      ++builds_;
      // Replaces the handles of the previous context. Tests should go through states_ after a
      // switch, because a handle kept from before belongs to a disposed scope.
      states_ = {switching_, qt::UseState(switching_.Val(), {}, doc), qt::UseState(false, {}, doc),
                 qt::UseState(data_, {}, doc)};
      const ui::DocumentCommands commands(ui::UseDocumentStates(states_));
      // The actions live in the root scope and outlast the context; their connections belong to
      // doc and go with it, so one trigger reaches only the current document's commands.
      ui::ConnectDocumentCommands(commands, actions_, doc);
      ui::RunQuitSteps(quit_.Observe(), commands, doc);
    });
  }

  std::string encoded(const ui::Data& d) const { return ui::EncodeData(d).value; }
  // A document file in the home folder, of that version.
  std::string document(const std::string& name, std::uint32_t version = 10010) {
    // The default version, 10010, opens without a notice; 10011 is treated as newer.
    ui::Data d = ui::BlankData();
    d.Version.v = version;
    writeFile(home(name), encoded(d));
    return home(name);
  }
  // The current document becomes the file, as at start with one argument.
  void openInPlace(const std::string& path) {
    // Reads the file directly, with no dialog or notice. A failed ASSERT_TRUE leaves only this
    // helper, and the calling test goes on with the old document.
    std::optional<ui::File> f = ui::Open(path);
    ASSERT_TRUE(f);
    switching_.Set(*f);
  }
  // Reads the context's own Document, not switching_: Save As changes the path there without
  // building a new context.
  ui::File current() const { return states_.Document.Val(); }

  ui::DocumentActions actions_;
  rx::Subject<rx::EmptyValue> quit_;
  ui::Data data_ = ui::BlankData();
  qt::State<ui::File> switching_;
  ui::DocumentStateHandles states_;
  int builds_ = 0;
};

TEST_F(FileMenu, SaveRunsAfterAnEditAndNamesANewDocument) {
  actions_.Save.Trigger();
  settle();
  EXPECT_EQ(vt::activeModalWidget(), nullptr) << "nothing to save";

  // Stands in for an edit, since Save does nothing while the document is unmodified.
  states_.Modified.Set(true);
  actions_.Save.Trigger();
  ASSERT_TRUE(vt::enterFileName(shown(), "新規"));
  settle();
  EXPECT_EQ(readFile(home("新規.vexil")), encoded(data_));
  EXPECT_EQ(current().Path, home("新規.vexil"));
  EXPECT_FALSE(states_.Modified.Val());
  EXPECT_EQ(builds_, 1) << "Save As keeps the context";

  // New starts another copy without a document.
  actions_.New.Trigger();
  // The outer list has one entry and that entry is empty: one copy started, with no arguments.
  EXPECT_EQ(ui_.started, std::vector<std::vector<std::string>>{{}});
}

// Follows one document through three steps: opening in place with a notice, a Save that is
// diverted to Save As and cancelled, and a second Open that goes to another copy.
TEST_F(FileMenu, OpenReplacesAPristineDocumentAndANewerOneIsNeverOverwritten) {
  const std::string newer = document("newer.vexil", 10011);
  const std::string before = readFile(newer);
  actions_.Open.Trigger();
  ASSERT_TRUE(vt::enterFileName(shown(), "newer.vexil"));
  settle();
  // The notice is a second dialog, shown only after the file dialog has been answered and settled.
  void* info = shown();
  EXPECT_EQ(text(info), kNewerOnOpen);
  vt::pressKey(info, QtKey_Enter1, 0, "\r");
  settle();
  EXPECT_EQ(builds_, 2) << "the context is built anew for the opened document";
  EXPECT_EQ(current().Path, newer);
  EXPECT_FALSE(states_.Modified.Val());

  // Makes Save act; the document has a path, so without the version check it would be written
  // straight to that file.
  states_.Modified.Set(true);
  actions_.Save.Trigger();
  info = shown();
  EXPECT_EQ(title(info), "メッセージ");
  EXPECT_EQ(text(info), kKeptOnSave);
  vt::pressKey(info, QtKey_Enter1, 0, "\r");
  settle();
  vt::rejectDialog(shown());  // the Save As dialog, once the box is closed
  settle();
  EXPECT_EQ(readFile(newer), before);
  EXPECT_TRUE(states_.Modified.Val());

  // With a path (or with changes) another copy opens the file.
  const std::string other = document("other.vexil");
  actions_.Open.Trigger();
  ASSERT_TRUE(vt::enterFileName(shown(), "other.vexil"));
  settle();
  EXPECT_EQ(ui_.started, std::vector<std::vector<std::string>>{{other}});
  // Still 2, as this copy keeps its own document when another copy is started.
  EXPECT_EQ(builds_, 2);
}

// The question adds the file name on a second line only when the document has a path. Discard
// exits with the modified mark still set, Escape cancels the exit, and the default answer saves,
// clears the mark and then exits.
TEST_F(FileMenu, QuitRequestsAskAboutUnsavedChanges) {
  // None marks a row in which no box may appear; the modal check at the end of the loop confirms
  // it.
  enum Press { None, Return, Escape, Discard };
  struct Case {
    const char* name;
    bool withPath, modified;
    Press press;
    std::string question;
    bool exits, stillModified;
  } cases[] = {
      {"unchanged", true, false, None, "", true, false},
      {"discard", false, true, Discard, "ファイルを保存しますか？", true, true},
      {"escape", true, true, Escape, "ファイルを保存しますか？\ndoc.vexil", false, true},
      {"save, the default", true, true, Return, "ファイルを保存しますか？\ndoc.vexil", true,
       false},
  };
  const std::string path = document("doc.vexil");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    switching_.Set(ui::BlankFile());  // lets the last row's file go
    if (c.withPath) openInPlace(path);
    // Has to follow the switches above, since each new context starts with a fresh Modified State
    // set to false.
    states_.Modified.Set(c.modified);
    ui_.exits.clear();
    // The subject outlives the contexts. Exactly one exit code in later rows shows that the quit
    // steps of replaced contexts no longer answer.
    quit_.Next({});
    if (c.press != None) {
      void* box = shown();
      EXPECT_EQ(text(box), c.question);
      if (c.press == Return) {
        vt::pressKey(box, QtKey_Enter1, 0, "\r");
      } else if (c.press == Escape) {
        vt::pressKey(box, QtKey_Escape, 0, "\x1b");
      } else {
        EXPECT_TRUE(vt::pressMessageBoxButton(box, QtMsgBox_Discard));
      }
    }
    settle();
    EXPECT_EQ(vt::activeModalWidget(), nullptr);
    EXPECT_EQ(ui_.exits, c.exits ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(states_.Modified.Val(), c.stillModified);
  }
  // The last row answers with Return, so the file on disk must now hold the States' data.
  EXPECT_EQ(readFile(path), encoded(data_)) << "saved before the end";
}

// The Save As dialog outlives the context that opened it, so its answer arrives when the command
// waiting for it is gone. No file may appear, and the new blank document must not take the path.
TEST_F(FileMenu, AnAnswerAfterTheDocumentWasReplacedIsDropped) {
  states_.Modified.Set(true);
  actions_.SaveAs.Trigger();
  void* dialog = shown();
  switching_.Set(ui::BlankFile());  // the old context and its commands go
  ASSERT_TRUE(vt::enterFileName(dialog, "遅い"));
  settle();
  EXPECT_FALSE(std::filesystem::exists(home("遅い.vexil")));
  EXPECT_TRUE(current().Path.empty());
  // One build from SetUp and one from the Set above.
  EXPECT_EQ(builds_, 2);
}

}  // namespace
