/*
 * Runs the commands for new, open, save, save as and quit on real files in a temporary folder,
 * with a recording user interface and fake program states around them. A test sets the current
 * document, its modified flag and the data to be saved, queues the answers for the dialogs, runs a
 * command and then compares files, states and recorded messages. Answers must be queued before the
 * command runs, and a file dialog without one counts as cancelled. Work that a command puts off
 * runs only when the test calls runLater. Failing disk calls are injected through the DocumentIo
 * given to a separate command object.
 */
#include "ui/shell/document_commands.h"

#include <gtest/gtest.h>

#include "ui/document/data_json.h"
#include "ui/shell/shell_testing.h"

namespace {

using namespace shelltest;
using ui::FileDialogMode;
using ui::SaveAnswer;

constexpr const char* kQuestion = "ファイルを保存しますか？";

class DocumentCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    edited_ = ui::BlankData();
    // The edited data differs from a blank document in this value, so a file that received the
    // edits can be told from one that did not.
    edited_.RoundNumDigits = 12;
    states_.data = edited_;
  }

  // The current document becomes the file at `name` holding a new document.
  void openDocument(const std::string& name) {
    writeFile(dir_ / name, encoded(ui::BlankData()));
    std::optional<ui::File> f = ui::Open(dir_ / name);
    ASSERT_TRUE(f);
    // The document keeps hold of its file from here on, which is why a later save as onto the same
    // path is refused as in use.
    states_.document = *f;
  }

  static std::string encoded(const ui::Data& d) { return ui::EncodeData(d).value; }

  TempFolder dir_;
  RecordingShellUi ui_;
  std::shared_ptr<FakeStates> statesPtr_ = std::make_shared<FakeStates>();
  FakeStates& states_ = *statesPtr_;
  // Built from statesPtr_, as is the reference above, so both have to stay declared after it.
  ui::DocumentCommands commands_{statesPtr_};
  ui::Data edited_;
};

TEST_F(DocumentCommands, SaveChoosesWhatToRun) {
  // Unchanged: nothing, also for a new document.
  runCommand(commands_.Save());
  EXPECT_TRUE(ui_.dialogs.empty());

  // A new document goes through Save As; a cancelled dialog changes nothing.
  states_.modified = true;
  runCommand(commands_.Save());
  EXPECT_EQ(ui_.dialogs, std::vector{FileDialogMode::Save});
  EXPECT_TRUE(states_.modified);

  ui_.fileAnswers.push_back(dir_ / "new.vexil");
  runCommand(commands_.Save());
  EXPECT_FALSE(states_.modified);
  EXPECT_EQ(states_.document.Path, dir_ / "new.vexil");
  EXPECT_EQ(readFile(dir_ / "new.vexil"), encoded(edited_));

  // With a path: written in place, no dialog.
  states_.modified = true;
  // Changed from 12 to 20, so the file matches only if this save really wrote it again.
  states_.data.RoundNumDigits = 20;
  runCommand(commands_.Save());
  // The two dialogs are the cancelled one and the one that gave the path. The third save added
  // none.
  EXPECT_EQ(ui_.dialogs.size(), 2u);
  EXPECT_FALSE(states_.modified);
  EXPECT_EQ(readFile(dir_ / "new.vexil"), encoded(states_.data));
  EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(DocumentCommands, ANewerDocumentIsSavedUnderAnotherName) {
  ui::Data newer = ui::BlankData();
  newer.Version.v = 20000;
  writeFile(dir_ / "newer.vexil", encoded(newer));
  std::optional<ui::File> f = ui::Open(dir_ / "newer.vexil");
  ASSERT_TRUE(f);
  states_.document = *f;
  states_.modified = true;
  // Cleared so that the comparison below sees only what the save reports.
  ui_.infos.clear();
  ui_.fileAnswers.push_back(dir_ / "copy.vexil");
  runCommand(commands_.Save());
  EXPECT_EQ(ui_.infos, std::vector<std::string>{"新しいバージョンで作成されたファイルは上書きで"
                                                "きません。名前をつけて保存します。"});
  EXPECT_EQ(readFile(dir_ / "newer.vexil"), encoded(newer)) << "never overwritten";
  EXPECT_EQ(readFile(dir_ / "copy.vexil"), encoded(edited_));
  EXPECT_EQ(states_.document.Path, dir_ / "copy.vexil");
  // An exclusive open succeeds only if the document released the old file when it moved to the
  // copy.
  EXPECT_EQ(util::ExclusiveOpen(dir_ / "newer.vexil").err, nullptr) << "the old file is let go";
}

TEST_F(DocumentCommands, ADocumentWithAnUnreadableLineIsSavedUnderAnotherName) {
  // The version is not a newer one, so the unreadable expression alone forces the other name. The
  // file still opens, and its text is kept here to compare it unchanged afterwards.
  const std::string held = R"j({"version": 10010, "lines": [{"expr": "(frob x)"}]})j";
  writeFile(dir_ / "unreadable.vexil", held);
  std::optional<ui::File> f = ui::Open(dir_ / "unreadable.vexil");
  ASSERT_TRUE(f);
  states_.document = *f;
  states_.modified = true;
  ui_.infos.clear();
  ui_.fileAnswers.push_back(dir_ / "copy.vexil");
  runCommand(commands_.Save());
  EXPECT_EQ(ui_.infos, std::vector<std::string>{"このファイルには読み込めない式があるため、"
                                                "上書きできません。名前をつけて保存します。"});
  EXPECT_EQ(readFile(dir_ / "unreadable.vexil"), held) << "never overwritten";
  EXPECT_EQ(states_.document.Path, dir_ / "copy.vexil");
}

TEST_F(DocumentCommands, SaveAsRefusesWhatItMustNotOverwrite) {
  openDocument("open.vexil");
  ui::Data newer = ui::BlankData();
  // One above the 10010 that the test before this one opens without the notice about newer
  // versions, so the smallest step already counts as newer.
  newer.Version.v = 10011;
  writeFile(dir_ / "newer.vexil", encoded(newer));
  writeFile(dir_ / "notes.txt", "shopping list");
  struct Case {
    std::string path;
    std::string error, info;
  } cases[] = {
      {dir_ / "notes.txt", "syntax error while parsing value", ""},
      {dir_ / "newer.vexil", "", "新しいバージョンで作成されたファイルは上書きできません。"},
      {dir_ / "open.vexil", kInUse, ""},
      {dir_ / "missing/new.vexil", "No such file or directory", ""},
  };
  states_.modified = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string before = readFile(c.path);
    ui_.errors.clear();
    ui_.infos.clear();
    // Takes the path directly, as if the dialog had returned it, so no answer has to be queued.
    commands_.SaveAsStep(c.path);
    EXPECT_EQ(readFile(c.path), before);
    EXPECT_TRUE(states_.modified);
    EXPECT_EQ(states_.document.Path, dir_ / "open.vexil");
    if (!c.error.empty()) {
      ASSERT_EQ(ui_.errors.size(), 1u);
      EXPECT_NE(ui_.errors[0].find(c.error), std::string::npos) << ui_.errors[0];
    }
    if (!c.info.empty()) {
      EXPECT_EQ(ui_.infos, std::vector<std::string>{c.info});
    }
  }
  // No refused save may leave a temporary file behind or create the missing folder.
  EXPECT_EQ(dir_.names(), (std::vector<std::string>{"newer.vexil", "notes.txt", "open.vexil"}));
}

TEST_F(DocumentCommands, AFailedSaveAsLeavesNoNewFile) {
  FailingCalls calls(util::SysCall::Rename, 1, EIO);
  ui::DocumentIo io = ui::RealDocumentIo();
  // io holds only a pointer, so calls must outlive the commands that use it. Declaring it first
  // ensures this.
  io.calls = &calls;
  ui::DocumentCommands commands(statesPtr_, io);
  states_.modified = true;
  commands.SaveAsStep(dir_ / "new.vexil");
  EXPECT_EQ(ui_.errors.size(), 1u);
  EXPECT_TRUE(states_.modified);
  EXPECT_TRUE(states_.document.Path.empty());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(dir_.names().empty()) << dir_.names().front();
}

TEST_F(DocumentCommands, OpenReplacesOnlyAPristineDocument) {
  writeFile(dir_ / "other.vexil", encoded(edited_));
  ui_.fileAnswers.push_back(dir_ / "other.vexil");
  runCommand(commands_.Open());
  // The document was blank and unmodified, so the file is opened in place and no further process
  // is started.
  EXPECT_EQ(states_.openedInPlace, 1);
  EXPECT_EQ(states_.document.Data.RoundNumDigits, 12);
  EXPECT_TRUE(ui_.started.empty());

  // With a path, or modified: a further copy opens it.
  commands_.OpenStep(dir_ / "third.vexil");
  states_.document = ui::BlankFile();
  states_.modified = true;
  commands_.OpenStep(dir_ / "fourth.vexil");
  // Neither file exists, and still no error is recorded: the path is only handed to the new
  // process, which has to open it itself.
  EXPECT_EQ(ui_.started, (std::vector<std::vector<std::string>>{{dir_ / "third.vexil"},
                                                                {dir_ / "fourth.vexil"}}));
  EXPECT_EQ(states_.openedInPlace, 1);

  runCommand(commands_.New());
  // No arguments means that the further copy starts with a new document.
  EXPECT_EQ(ui_.started.back(), std::vector<std::string>{});
  ui_.runSelfFailure = util::MakeError("start orvane: Permission denied");
  runCommand(commands_.New());
  EXPECT_EQ(ui_.errors, std::vector<std::string>{"start orvane: Permission denied"});

  // A cancelled dialog, or a file that does not open, changes nothing.
  states_.document = ui::BlankFile();
  states_.modified = false;
  ui_.errors.clear();
  runCommand(commands_.Open());
  commands_.OpenStep(dir_ / "missing.vexil");
  // Exactly one error is expected. It comes from the missing file, as the cancelled dialog before
  // it stays silent.
  EXPECT_EQ(ui_.errors,
            std::vector<std::string>{dir_ / "missing.vexil" + ": No such file or directory"});
  EXPECT_EQ(states_.openedInPlace, 1);
}

TEST_F(DocumentCommands, QuitAsksOnlyForUnsavedChanges) {
  struct Case {
    const char* name;
    bool withPath, modified;
    std::optional<SaveAnswer> answer;
    std::optional<std::string> saveAsPath;
    std::string question;
    bool exits, stillModified;
  } cases[] = {
      {"unchanged", false, false, {}, {}, "", true, false},
      {"discard", false, true, SaveAnswer::Discard, {}, kQuestion, true, true},
      {"cancel", true, true, SaveAnswer::Cancel, {}, std::string(kQuestion) + "\ndoc.vexil",
       false, true},
      {"save", true, true, SaveAnswer::Save, {}, std::string(kQuestion) + "\ndoc.vexil", true,
       false},
      {"save as, cancelled", false, true, SaveAnswer::Save, {}, kQuestion, false, true},
      {"save as", false, true, SaveAnswer::Save, "saved.vexil", kQuestion, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's document and with it the hold on its file, so that doc.vexil can
    // be written and opened again.
    states_.document = ui::BlankFile();
    if (c.withPath) openDocument("doc.vexil");
    states_.modified = c.modified;
    ui_.questions.clear();
    ui_.exits.clear();
    if (c.answer) ui_.saveAnswers.push_back(*c.answer);
    if (c.saveAsPath) ui_.fileAnswers.push_back(dir_ / *c.saveAsPath);
    runCommand(commands_.Quit());
    // With the answer Save there must be no exit yet, while the other answers may already have
    // ended the program.
    EXPECT_TRUE(ui_.exits.empty() || c.answer != SaveAnswer::Save) << "the save waits a turn";
    // Runs the save that was put off and the exit that depends on it, so the results are complete
    // only after this.
    ui_.runLater();
    EXPECT_EQ(ui_.questions, c.question.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.question});
    EXPECT_EQ(ui_.exits, c.exits ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(states_.modified, c.stillModified);
    states_.document = ui::BlankFile();
  }
  EXPECT_EQ(readFile(dir_ / "saved.vexil"), encoded(edited_));
}

TEST_F(DocumentCommands, QuitKeepsRunningWhenTheSaveFails) {
  openDocument("doc.vexil");
  // The write fails as on a full disk. Quitting depends on the save, so the program must keep
  // running with its changes still marked and show one error.
  FailingCalls calls(util::SysCall::Write, 1, ENOSPC);
  ui::DocumentIo io = ui::RealDocumentIo();
  io.calls = &calls;
  ui::DocumentCommands commands(statesPtr_, io);
  states_.modified = true;
  ui_.saveAnswers.push_back(SaveAnswer::Save);
  // This is the local object with the failing calls, not the fixture's commands_, which writes
  // normally.
  runCommand(commands.Quit());
  ui_.runLater();
  EXPECT_TRUE(ui_.exits.empty());
  EXPECT_TRUE(states_.modified);
  ASSERT_EQ(ui_.errors.size(), 1u);
  EXPECT_NE(ui_.errors[0].find("No space left on device"), std::string::npos);
}

}  // namespace
