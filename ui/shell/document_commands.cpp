#include "ui/shell/document_commands.h"

#include <memory>
#include <optional>
#include <utility>

#include "util/file_replace.h"

namespace ui {

namespace {

constexpr const char* kKeptOnSave =
    "新しいバージョンで作成されたファイルは上書きできません。名前をつけて保存します。";
constexpr const char* kSaveQuestion = "ファイルを保存しますか？";

void run(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

void DocumentCommands::New() {
  if (util::Err err = GetShellUi().RunSelf({})) ShowError(err);
}

void DocumentCommands::Open() {
  GetShellUi().ChooseFile(FileDialogMode::Open, [this](std::optional<std::string> path) {
    if (path) OpenStep(*path);
  });
}

void DocumentCommands::OpenStep(const std::string& path) {
  if (!states_.Document().Path.empty() || states_.Modified()) {
    if (util::Err err = GetShellUi().RunSelf({path})) ShowError(err);
    return;
  }
  if (std::optional<File> file = ui::Open(path)) states_.OpenInPlace(std::move(*file));
}

void DocumentCommands::Save(std::function<void()> done) {
  if (!states_.Modified()) return run(done);
  File file = states_.Document();
  if (file.Path.empty()) return SaveAs(std::move(done));
  if (file.KeepFile) {
    GetShellUi().ShowInfo(kKeptOnSave, [this, done = std::move(done)] { SaveAs(done); });
    return;
  }
  if (ui::Save(file, states_.CurrentData(), io_)) states_.Saved(std::move(file));
  run(done);
}

void DocumentCommands::SaveAs(std::function<void()> done) {
  GetShellUi().ChooseFile(FileDialogMode::Save,
                 [this, done = std::move(done)](std::optional<std::string> path) {
                   if (path) SaveAsStep(*path);
                   run(done);
                 });
}

void DocumentCommands::SaveAsStep(const std::string& path) {
  bool created = false;
  std::optional<File> next = CreateOpen(path, OpenPurpose::Overwrite, &created);
  if (!next) return;
  if (!ui::Save(*next, states_.CurrentData(), io_)) {
    if (created) RemoveIfCreatedEmpty(*next);
    return;
  }
  File current = states_.Document();
  Replace(current, *next);
  states_.Saved(std::move(current));
}

void DocumentCommands::Quit() {
  if (!states_.Modified()) return GetShellUi().Exit(0);
  std::string text = kSaveQuestion;
  const std::string path = states_.Document().Path;
  if (!path.empty()) {
    text += '\n';
    text += util::BaseName(path);
  }
  GetShellUi().AskToSave(text, [this](SaveAnswer answer) {
    switch (answer) {
      case SaveAnswer::Discard:
        GetShellUi().Exit(0);
        break;
      case SaveAnswer::Save:
        // A failed save leaves the mark set: the program keeps running
        // rather than lose the edits.
        GetShellUi().Later([this] {
          Save([this] {
            if (!states_.Modified()) GetShellUi().Exit(0);
          });
        });
        break;
      case SaveAnswer::Cancel:
        break;
    }
  });
}

}  // namespace ui
