/*
 * Holds the one installed shell, not owned, and forwards error and info texts to it with an empty
 * callback; use before installation fails the assertion.
 */
#include "ui/forms/shell_ui.h"

#include "util/panic.h"

namespace ui {

namespace {

ShellUi* current = nullptr;

}  // namespace

ShellUi& GetShellUi() {
  util::Assert(current != nullptr, "invalid usage");
  return *current;
}

void SetShellUi(ShellUi* shellUi) {
  current = shellUi;
}

void ShowError(const util::Err& err) {
  if (err) GetShellUi().ShowError(err->Error(), {});
}

void ShowInfo(const std::string& text) {
  GetShellUi().ShowInfo(text, {});
}

}  // namespace ui
