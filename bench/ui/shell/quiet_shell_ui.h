#pragma once
// The shell's dialogs for a benchmark: nothing is asked, and an error box
// would be a failure of the set-up, so it stops the program.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/shell_ui.h"

namespace bench_ui {

class QuietShellUi : public ui::ShellUi {
 public:
  void ShowError(const std::string& text, std::function<void()>) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
  void ShowInfo(const std::string&, std::function<void()>) override {}
  void AskToSave(const std::string&, std::function<void(ui::SaveAnswer)>) override {}
  void ChooseFile(ui::FileDialogMode, std::function<void(std::optional<std::string>)>) override {}
  void ChooseFont(const qt::Font&, std::function<void(std::optional<qt::Font>)>) override {}
  util::Err RunSelf(const std::vector<std::string>&) override { return nullptr; }
  void Exit(int) override {}
  void Later(std::function<void()>) override {}
};

}  // namespace bench_ui
