#pragma once
// The shell's questions put to the user through the toolkit's non-blocking
// message boxes and file dialogs, further copies started from the
// program's own executable, and the toolkit's event loop. Start-up makes
// one once the toolkit runs and hands it to SetShellUi:
//
//   qt::Init();
//   ui::ToolkitShellUi shellUi;
//   ui::SetShellUi(&shellUi);

#include "ui/forms/shell_ui.h"

namespace ui {

class ToolkitShellUi : public ShellUi {
 public:
  void ShowError(const std::string& text, std::function<void()> closed) override;
  void ShowInfo(const std::string& text, std::function<void()> closed) override;
  void AskToSave(const std::string& text, std::function<void(SaveAnswer)> answered) override;
  void AskYesNo(const std::string& text, std::function<void(bool yes)> answered) override;
  void ChooseFile(FileDialogMode mode,
                  std::function<void(std::optional<std::string>)> chosen) override;
  void ChooseFont(const qt::Font& font,
                  std::function<void(std::optional<qt::Font>)> chosen) override;
  util::Err RunSelf(const std::vector<std::string>& arguments) override;
  void Exit(int code) override;
  void Later(std::function<void()> f) override;
};

}  // namespace ui
