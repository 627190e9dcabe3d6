/*
 * Turns File menu triggers and quit requests into streams that do nothing until qt::Run subscribes
 * them. Shell dialogs become streams of at most one value; rx::Await builds the next step from
 * that value, and rx::After puts one stream behind another. The commands share one DocumentStates
 * and read it when a step runs, not when the command is built. Its modified mark links the steps:
 * a successful save clears it, and the quit step reads it afterwards to decide whether to exit.
 */
#include "ui/shell/document_commands.h"

#include <optional>
#include <utility>

#include "qt/on.h"
#include "qt/one_shot_streams.h"
#include "rx/sequence.h"
#include "rx/sources.h"
#include "ui/shell/kept_file_notice.h"
#include "util/file_replace.h"

namespace ui {

namespace {

using rx::EmptyValue;

constexpr const char* kSaveQuestion = "ファイルを保存しますか？";

// The shell's dialogs as one-shot streams. The callbacks hold only the
// subscription, whose guard drops an answer once its scope is gone.

rx::Observable<std::string> chooseFile(FileDialogMode mode) {
  return rx::Observable<std::string>([mode](const rx::DataPublisher<std::string>& p) {
    GetShellUi().ChooseFile(mode, [p](std::optional<std::string> path) {
      // A cancelled dialog completes without a value, so no path reaches the step behind
      // rx::Await.
      if (path) p.Next(*path);
      p.Complete();
    });
  });
}

// Emits once the box is closed.
Command info(std::string text) {
  return Command([text = std::move(text)](const rx::DataPublisher<EmptyValue>& p) {
    GetShellUi().ShowInfo(text, [p] {
      p.Next({});
      p.Complete();
    });
  });
}

rx::Observable<SaveAnswer> askToSave(std::string text) {
  return rx::Observable<SaveAnswer>(
      [text = std::move(text)](const rx::DataPublisher<SaveAnswer>& p) {
        GetShellUi().AskToSave(text, [p](SaveAnswer answer) {
          p.Next(answer);
          p.Complete();
        });
      });
}

// Emits on the next turn of the event loop.
Command nextTurn() {
  return Command([](const rx::DataPublisher<EmptyValue>& p) {
    GetShellUi().Later([p] {
      p.Next({});
      p.Complete();
    });
  });
}

Command exitLoop() {
  return qt::Proc([] { GetShellUi().Exit(0); });
}

}  // namespace

Command DocumentCommands::New() const {
  return qt::Proc([] {
    if (util::Err err = GetShellUi().RunSelf({})) ShowError(err);
  });
}

Command DocumentCommands::Open() const {
  return rx::Await(chooseFile(FileDialogMode::Open), [self = *this](const std::string& path) {
    return qt::Proc([self, path] { self.OpenStep(path); });
  });
}

void DocumentCommands::OpenStep(const std::string& path) const {
  // An untitled document without edits is replaced in place; one with a path, or an untitled one
  // with edits, stays open and RunSelf gets the new path instead.
  if (!states_->Document().Path.empty() || states_->Modified()) {
    if (util::Err err = GetShellUi().RunSelf({path})) ShowError(err);
    return;
  }
  if (std::optional<File> file = ui::Open(path)) states_->OpenInPlace(std::move(*file));
}

Command DocumentCommands::Save() const {
  return qt::Proc1<EmptyValue>([self = *this]() -> std::optional<Command> {
    // Without edits nothing happens, so an untouched untitled document gets no save dialog.
    if (!self.states_->Modified()) return std::nullopt;
    File file = self.states_->Document();
    if (file.Path.empty()) return self.SaveAs();
    if (file.KeepFile) return rx::After(info(KeptOnSaveNotice(file.Data.Version)), self.SaveAs());
    // The mark is cleared only after the write succeeded. The ui:: prefix is needed because the
    // member Save hides the free function.
    if (ui::Save(file, self.states_->CurrentData(), self.io_)) self.states_->Saved(std::move(file));
    return std::nullopt;
  });
}

Command DocumentCommands::SaveAs() const {
  return rx::Await(chooseFile(FileDialogMode::Save), [self = *this](const std::string& path) {
    return qt::Proc([self, path] { self.SaveAsStep(path); });
  });
}

void DocumentCommands::SaveAsStep(const std::string& path) const {
  bool created = false;
  std::optional<File> next = CreateOpen(path, OpenPurpose::Overwrite, &created);
  if (!next) return;
  if (!ui::Save(*next, states_->CurrentData(), io_)) {
    // Only a file that CreateOpen made for this save is removed; one that was there before stays.
    if (created) RemoveIfCreatedEmpty(*next);
    return;
  }
  // The document State changes only from here on, after the write; both early returns leave its
  // path and the mark as they were.
  File current = states_->Document();
  Replace(current, *next);
  states_->Saved(std::move(current));
}

Command DocumentCommands::Quit() const {
  return qt::Proc1<EmptyValue>([self = *this]() -> std::optional<Command> {
    if (!self.states_->Modified()) return exitLoop();
    std::string text = kSaveQuestion;
    const std::string path = self.states_->Document().Path;
    if (!path.empty()) {
      text += '\n';
      text += util::BaseName(path);
    }
    return rx::Await(askToSave(std::move(text)), [self](const SaveAnswer& answer) -> Command {
      switch (answer) {
        case SaveAnswer::Discard:
          return exitLoop();
        case SaveAnswer::Save: {
          // A save that failed or was cancelled leaves the mark set: the
          // program keeps running rather than lose the edits.
          Command exitWhenSaved = qt::Proc1<EmptyValue>([self]() -> std::optional<Command> {
            // Save completes whether it succeeded, failed or was cancelled, so the mark, read only
            // at this point, tells the outcomes apart.
            if (self.states_->Modified()) return std::nullopt;
            return exitLoop();
          });
          // The extra turn lets the answer's callback return before the save and its possible
          // dialogs start.
          return rx::After(nextTurn(), rx::After(self.Save(), std::move(exitWhenSaved)));
        }
        case SaveAnswer::Cancel:
          break;
      }
      return rx::Empty<EmptyValue>();
    });
  });
}

void ConnectDocumentCommands(const DocumentCommands& commands, const DocumentActions& actions,
                             const qt::Pkg& pkg) {
  auto connect = [&pkg](const qt::Action& action, Command command) {
    // The handler outlives this call, so it owns copies of the command and the scope; each trigger
    // subscribes the same command again.
    action.OnTrigger(pkg, [command = std::move(command), pkg] { qt::Run(command, pkg); });
  };
  connect(actions.New, commands.New());
  connect(actions.Open, commands.Open());
  connect(actions.Save, commands.Save());
  connect(actions.SaveAs, commands.SaveAs());
}

void RunQuitSteps(const rx::Observable<rx::EmptyValue>& quits, const DocumentCommands& commands,
                  const qt::Pkg& pkg) {
  qt::On<EmptyValue>(quits, pkg,
                     [commands, pkg](const EmptyValue&) { qt::Run(commands.Quit(), pkg); });
}

}  // namespace ui
