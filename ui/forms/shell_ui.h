#pragma once
// What the application shell asks of the user and of the system: message
// boxes, file and font dialogs, starting a further copy, ending the event loop and
// running something on the next turn of it. Everything goes through one
// ShellUi, which start-up points at the toolkit and tests at a recorder;
// every answer comes back through a callback, never by blocking.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qt/font.h"
#include "util/error.h"

namespace ui {

enum class SaveAnswer { Save, Discard, Cancel };
enum class FileDialogMode { Open, Save };

class ShellUi {
 public:
  virtual ~ShellUi() = default;

  // A critical box titled "エラー" with OK; `closed` runs once it is closed.
  virtual void ShowError(const std::string& text, std::function<void()> closed) = 0;
  // An information box titled "メッセージ" with OK.
  virtual void ShowInfo(const std::string& text, std::function<void()> closed) = 0;
  // The question "確認メッセージ" with Save (the default), Discard and
  // Cancel; closing it otherwise answers Cancel.
  virtual void AskToSave(const std::string& text, std::function<void(SaveAnswer)> answered) = 0;
  // The question "確認メッセージ" with Yes and No (the default); closing
  // it otherwise answers No. The default answers No without asking, for
  // the shells that never ask.
  virtual void AskYesNo(const std::string& text, std::function<void(bool yes)> answered) {
    (void)text;
    answered(false);
  }
  // The file dialog with the one filter "Vexil File (*.vexil)"; nothing when
  // cancelled.
  virtual void ChooseFile(FileDialogMode mode,
                          std::function<void(std::optional<std::string>)> chosen) = 0;
  // The font dialog preset with the font; nothing when cancelled.
  virtual void ChooseFont(const qt::Font& font,
                          std::function<void(std::optional<qt::Font>)> chosen) = 0;
  // A further copy of the program with these arguments.
  virtual util::Err RunSelf(const std::vector<std::string>& arguments) = 0;
  // Ends the event loop with the code.
  virtual void Exit(int code) = 0;
  // Runs f on the next turn of the event loop.
  virtual void Later(std::function<void()> f) = 0;
};

// The shell's ShellUi; using it before one is set is a programming error.
ShellUi& GetShellUi();
// Sets it (null to unset); the caller keeps it alive while it is set.
void SetShellUi(ShellUi* shellUi);

// The error box with the failure's message; nothing for no failure.
void ShowError(const util::Err& err);
void ShowInfo(const std::string& text);

}  // namespace ui
