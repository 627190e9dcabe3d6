/*
 * Carries the shell's questions to the toolkit and translates what comes back. A message, question
 * or dialog returns to its caller at once, and the outcome arrives later through the callback,
 * which is moved into the closure given to the toolkit. The object keeps no state of its own, so
 * several questions can be open without sharing anything here.
 */
#include "ui/shell/toolkit_shell_ui.h"

#include <utility>

#include "qt/dialogs.h"
#include "qt/gui_tasks.h"
#include "qt/toolkit.h"
#include "util/run_self.h"

namespace ui {

namespace {

void showBox(qt::MsgBoxKind kind, const char* title, const std::string& text,
             std::function<void()> closed) {
  // The caller may pass an empty function when it does not care about the closing, hence the test
  // before the call.
  qt::ShowMsgBox(kind, qt::OK, qt::OK, title, text, [closed = std::move(closed)](qt::MsgBoxBtn) {
    if (closed) closed();
  });
}

}  // namespace

void ToolkitShellUi::ShowError(const std::string& text, std::function<void()> closed) {
  showBox(qt::ErrorMB, "エラー", text, std::move(closed));
}

void ToolkitShellUi::ShowInfo(const std::string& text, std::function<void()> closed) {
  showBox(qt::InfoMB, "メッセージ", text, std::move(closed));
}

void ToolkitShellUi::AskToSave(const std::string& text, std::function<void(SaveAnswer)> answered) {
  qt::ShowMsgBox(qt::QuestionMB, qt::SAVE | qt::DISCARD | qt::CANCEL, qt::SAVE, "確認メッセージ",
                 text, [answered = std::move(answered)](qt::MsgBoxBtn pressed) {
                   // Whatever is neither SAVE nor DISCARD counts as Cancel, so an unexpected
                   // button never discards the document.
                   answered(pressed == qt::SAVE      ? SaveAnswer::Save
                            : pressed == qt::DISCARD ? SaveAnswer::Discard
                                                     : SaveAnswer::Cancel);
                 });
}

void ToolkitShellUi::AskYesNo(const std::string& text, std::function<void(bool yes)> answered) {
  // NO is the preset button here, while AskToSave presets SAVE.
  qt::ShowMsgBox(qt::QuestionMB, qt::YES | qt::NO, qt::NO, "確認メッセージ", text,
                 [answered = std::move(answered)](qt::MsgBoxBtn pressed) {
                   answered(pressed == qt::YES);
                 });
}

void ToolkitShellUi::ChooseFile(FileDialogMode mode,
                                std::function<void(std::optional<std::string>)> chosen) {
  const qt::FileDialogKind kind =
      mode == FileDialogMode::Open ? qt::OpenFileDialog : qt::SaveFileDialog;
  qt::ShowFileDialog1(
      kind, "Vexil File", "vexil",
      [chosen = std::move(chosen)](const std::vector<std::string>& paths, bool accepted) {
        // An accepted dialog with an empty list is treated like a cancelled one, so the caller
        // gets either one path or nullopt. Further paths are ignored.
        if (accepted && !paths.empty()) {
          chosen(paths.front());
        } else {
          chosen(std::nullopt);
        }
      });
}

void ToolkitShellUi::ChooseFont(const qt::Font& font,
                                std::function<void(std::optional<qt::Font>)> chosen) {
  qt::ShowFontDialog(font, [chosen = std::move(chosen)](const qt::Font& f, bool accepted) {
    chosen(accepted ? std::optional<qt::Font>(f) : std::nullopt);
  });
}

util::Err ToolkitShellUi::RunSelf(const std::vector<std::string>& arguments) {
  return util::RunSelf(arguments);
}

void ToolkitShellUi::Exit(int code) {
  qt::Exit(code);
}

void ToolkitShellUi::Later(std::function<void()> f) {
  qt::Schedule(std::move(f));
}

}  // namespace ui
