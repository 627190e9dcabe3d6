#pragma once
// What the shell's tests share: a private folder per test, whole-file reads
// and writes, a ShellUi that records what it was asked and answers from a
// script, and per-document States kept in plain members.

#include <sys/types.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/forms/shell_ui.h"
#include "ui/shell/document_commands.h"
#include "util/system_calls.h"

namespace shelltest {

namespace fs = std::filesystem;

// The refusal of a file that another copy holds.
inline constexpr const char* kInUse = "File is already open in this or another program";

// A new folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // The names in the folder, sorted.
  std::vector<std::string> names() const;

 private:
  fs::path path_;
};

// Points XDG_CONFIG_HOME and XDG_CACHE_HOME at "config" and "cache" in the
// folder while the object lives.
class UserFolderEnv {
 public:
  explicit UserFolderEnv(const fs::path& base);
  ~UserFolderEnv();
  UserFolderEnv(const UserFolderEnv&) = delete;
  UserFolderEnv& operator=(const UserFolderEnv&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
unsigned permissions(const std::string& path);

// Records every request; answers dialogs from the queues (a dialog with no
// answer queued is cancelled) and runs Later functions when asked.
class RecordingShellUi : public ui::ShellUi {
 public:
  RecordingShellUi() { ui::SetShellUi(this); }
  ~RecordingShellUi() override {
    // Closing a box may open the next one that waited for it.
    while (!openBoxes_.empty()) closeBoxes();
    ui::SetShellUi(nullptr);
  }

  void ShowError(const std::string& text, std::function<void()> closed) override;
  void ShowInfo(const std::string& text, std::function<void()> closed) override;
  void AskToSave(const std::string& text, std::function<void(ui::SaveAnswer)> answered) override;
  void AskYesNo(const std::string& text, std::function<void(bool yes)> answered) override;
  void ChooseFile(ui::FileDialogMode mode,
                  std::function<void(std::optional<std::string>)> chosen) override;
  void ChooseFont(const qt::Font& font,
                  std::function<void(std::optional<qt::Font>)> chosen) override;
  util::Err RunSelf(const std::vector<std::string>& arguments) override;
  void Exit(int code) override { exits.push_back(code); }
  void Later(std::function<void()> f) override { later.push_back(std::move(f)); }

  // Runs the Later functions, also those they add.
  void runLater();

  std::vector<std::string> errors, infos, questions;
  std::vector<ui::FileDialogMode> dialogs;
  std::vector<std::vector<std::string>> started;
  std::vector<int> exits;
  std::deque<std::optional<std::string>> fileAnswers;
  std::deque<ui::SaveAnswer> saveAnswers;
  // Answers of the yes/no questions (none queued answers No).
  std::deque<bool> yesNoAnswers;
  // The fonts the font dialog was preset with; its answers (none cancels).
  std::vector<qt::Font> fontDialogs;
  std::deque<std::optional<qt::Font>> fontAnswers;
  util::Err runSelfFailure;
  std::deque<std::function<void()>> later;
  // Whether message boxes stay open until closeBoxes().
  bool holdBoxes = false;
  void closeBoxes();

 private:
  std::vector<std::function<void()>> openBoxes_;
};

// The per-document States as members; counts what the commands did.
class FakeStates : public ui::DocumentStates {
 public:
  ui::File Document() const override { return document; }
  bool Modified() const override { return modified; }
  ui::Data CurrentData() const override { return data; }
  void Saved(ui::File file) override {
    document = std::move(file);
    modified = false;
    ++savedCount;
  }
  void OpenInPlace(ui::File file) override {
    document = std::move(file);
    modified = false;
    ++openedInPlace;
  }

  ui::File document = ui::BlankFile();
  bool modified = false;
  ui::Data data = ui::BlankData();
  int savedCount = 0;
  int openedInPlace = 0;
};

// Subscribes the command without a scope: it runs to its end as far as
// the ShellUi's answers take it.
void runCommand(const ui::Command& command);

// A document record whose file is about `bytes` long: graph descriptions
// filled with the letter.
ui::Data BulkyData(std::size_t bytes, char letter);

// The path of a helper program built beside the test.
std::string HelperPath(const std::string& name);

// Fails the nth call (from 1) of one kind with the error number.
class FailingCalls : public util::SystemCalls {
 public:
  FailingCalls(util::SysCall call, int nth, int code) : call_(call), nth_(nth), code_(code) {}

 protected:
  int Before(util::SysCall call) override {
    return call == call_ && ++seen_ == nth_ ? code_ : 0;
  }

 private:
  util::SysCall call_;
  int nth_, code_, seen_ = 0;
};

// A file system as a test wants it: every call of one kind from the nth on
// fails with the error number (a full disk stays full), and without hard
// links (link fails with EPERM) when asked. Counts the calls of that kind.
class FaultyCalls : public util::SystemCalls {
 public:
  FaultyCalls(util::SysCall call, int fromNth, int code, bool hardLinks = true)
      : call_(call), fromNth_(fromNth), code_(code), hardLinks_(hardLinks) {}
  int seen() const { return seen_; }

 protected:
  int Before(util::SysCall call) override {
    if (call == util::SysCall::Link && !hardLinks_) return EPERM;
    return call == call_ && ++seen_ >= fromNth_ ? code_ : 0;
  }

 private:
  util::SysCall call_;
  int fromNth_, code_;
  bool hardLinks_;
  int seen_ = 0;
};

// A running helper program with its standard input and output on pipes.
class Child {
 public:
  // With mergeErrors, its standard error goes to the same pipe.
  explicit Child(std::vector<std::string> args, bool mergeErrors = false);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // The next line of its output without the line end; empty at its end.
  std::string readLine();
  // A line to its standard input.
  void writeLine(const std::string& line);
  // Everything it writes until it ends.
  std::string readRest();
  // Waits for it to end; its exit code, or 128 + the signal.
  int wait();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int in_ = -1;
  std::string buffer_;
  bool waited_ = false;
};

}  // namespace shelltest
