#include "ui/shell/document_context.h"

#include "qt/application.h"
#include "qt/derived_state.h"
#include "qt/on.h"
#include "qt/toolkit.h"
#include "ui/shell/shell_ui.h"
#include "ui/shell/window_title.h"

namespace ui {

void ReloadSettings(const ProgramContext& program) {
  if (std::optional<Settings> read = program.Sync->Activated()) {
    program.SettingsContext.Set(std::move(*read));
  }
}

DocumentContext BuildDocumentContext(const ProgramContext& program, const File& file,
                                     const qt::Pkg& scope) {
  DocumentContext doc;
  doc.Document = qt::UseState<File>(file, {}, scope);

  // The time limit of the evaluation passes follows the preferences.
  program.SettingsOutput.Watch(
      scope, [program] { program.TimeLimit->store(program.SettingsOutput.Val().Timeout.Load()); });

  // The worksheet, the tool windows of the document, the option bindings
  // and the evaluation service join here as they arrive; the data State
  // over them then sets the modified mark after each of its transactions.

  doc.Modified = qt::UseState<bool>(false, {}, scope);
  const qt::State<File> document = doc.Document;
  const qt::State<bool> modified = doc.Modified;
  doc.Title = qt::UseState2(document, modified, {}, scope, [document, modified] {
    return WindowTitle(document.Val().Path, modified.Val());
  });
  const qt::State<std::string> title = doc.Title;
  const qt::WindowBase window = program.MainWindow;
  title.Watch(scope, [window, title] { window.setPropString("windowTitle", title.Val()); });

  qt::OnAppStateChange(scope, [program] {
    if (qt::AppIsActive()) ReloadSettings(program);
  });

  // The quit step. Nothing can be modified until the data State exists, so
  // a quit request ends the event loop; the document commands' save
  // question takes over here with it.
  qt::On<rx::EmptyValue>(program.Quit.Observe(), scope,
                         [](const rx::EmptyValue&) { GetShellUi().Exit(0); });
  return doc;
}

}  // namespace ui
