#pragma once
// The File menu's commands on the current document: New, Open, Save,
// Save As and the quit step with its save question. Only a pristine,
// never-saved document is replaced in place; otherwise a further copy of
// the program opens the file.

#include <functional>
#include <string>

#include "ui/shell/document_file.h"
#include "ui/shell/shell_ui.h"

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

class DocumentCommands {
 public:
  // Asks and tells through GetShellUi().
  explicit DocumentCommands(DocumentStates& states, DocumentIo io = RealDocumentIo())
      : states_(states), io_(std::move(io)) {}

  void New();
  // The open dialog, then OpenStep.
  void Open();
  void OpenStep(const std::string& path);
  // The save step; `done` runs once it has ended, whatever happened (a
  // success shows only as the cleared mark).
  void Save(std::function<void()> done = {});
  // The save dialog, then SaveAsStep; `done` as for Save.
  void SaveAs(std::function<void()> done = {});
  void SaveAsStep(const std::string& path);
  // One quit request.
  void Quit();

 private:
  DocumentStates& states_;
  DocumentIo io_;
};

}  // namespace ui
