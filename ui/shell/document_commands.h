#pragma once
// The File menu's commands on the current document: New, Open, Save,
// Save As and the quit step with its save question. Only a pristine,
// never-saved document is replaced in place; otherwise a further copy of
// the program opens the file.
//
// Each command is a stream that does its work when subscribed and
// completes when the work has ended (a dialog cancelled, a file saved or
// not). The per-document context subscribes them in its own scope, so an
// answer that arrives after that scope was disposed (the document was
// replaced meanwhile) is dropped instead of reaching States that are gone:
//
//   ui::DocumentCommands commands(ui::UseDocumentStates(handles));
//   ui::ConnectDocumentCommands(commands, {actions.New, actions.Open,
//                               actions.Save, actions.SaveAs}, pkg);
//   ui::RunQuitSteps(quit.Observe(), commands, pkg);

#include <memory>
#include <string>

#include "qt/action.h"
#include "qt/pkg.h"
#include "rx/empty_value.h"
#include "rx/observable.h"
#include "ui/forms/shell_ui.h"
#include "ui/shell/document_file.h"

namespace ui {

// What the commands read and change of the per-document States.
class DocumentStates {
 public:
  virtual ~DocumentStates() = default;
  // The document State's value.
  virtual File Document() const = 0;
  // The modified mark.
  virtual bool Modified() const = 0;
  // The data State's value: what a save writes.
  virtual ui::Data CurrentData() const = 0;
  // In one transaction: the document State takes the file, the mark is
  // cleared. The per-document context stays.
  virtual void Saved(File file) = 0;
  // The switching State takes the file: the per-document context is built
  // anew for it.
  virtual void OpenInPlace(File file) = 0;
};

using Command = rx::Observable<rx::EmptyValue>;

// A value: copies share the States. Asks and tells through GetShellUi().
class DocumentCommands {
 public:
  explicit DocumentCommands(std::shared_ptr<DocumentStates> states,
                            DocumentIo io = RealDocumentIo())
      : states_(std::move(states)), io_(std::move(io)) {}

  // Starts a further copy with no document.
  Command New() const;
  // The open dialog, then OpenStep.
  Command Open() const;
  void OpenStep(const std::string& path) const;
  // The save step; a success shows only as the cleared mark.
  Command Save() const;
  // The save dialog, then SaveAsStep.
  Command SaveAs() const;
  void SaveAsStep(const std::string& path) const;
  // One quit request: ends the event loop when nothing is unsaved or the
  // user discards or saves; keeps running when a save fails or is
  // cancelled.
  Command Quit() const;

 private:
  std::shared_ptr<DocumentStates> states_;
  DocumentIo io_;
};

// The actions of the File menu that run the commands.
struct DocumentActions {
  qt::Action New, Open, Save, SaveAs;
};

// Every trigger of an action subscribes its command in the scope.
void ConnectDocumentCommands(const DocumentCommands& commands, const DocumentActions& actions,
                             const qt::Pkg& pkg);

// Every quit request runs the quit step, subscribed in the scope.
void RunQuitSteps(const rx::Observable<rx::EmptyValue>& quits, const DocumentCommands& commands,
                  const qt::Pkg& pkg);

}  // namespace ui
