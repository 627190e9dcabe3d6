#include "ui/shell/document_context.h"

#include "qt/application.h"
#include "qt/derived_state.h"
#include "qt/toolkit.h"
#include "ui/shell/document_states.h"
#include "ui/shell/window_title.h"

namespace ui {

void ReloadSettings(const ProgramContext& program) {
  if (std::optional<Settings> read = program.Sync->Activated()) {
    program.SettingsContext.Set(std::move(*read));
  }
}

DocumentContext BuildDocumentContext(const ProgramContext& program, const qt::Pkg& scope) {
  const File file = program.Switching.Val();
  const qt::State<File> document = qt::UseState<File>(file, {}, scope);

  // The time limit of the evaluation passes follows the preferences.
  program.SettingsOutput.Watch(
      scope, [program] { program.TimeLimit->store(program.SettingsOutput.Val().Timeout.Load()); });

  // The worksheet, the tool windows of the document, the option bindings
  // and the evaluation service join here as they arrive; the data State is
  // then computed from their States. Until then it holds what was read.
  const qt::State<ui::Data> data = qt::UseState<ui::Data>(file.Data, {}, scope);

  const qt::State<bool> modified = qt::UseState<bool>(false, {}, scope);
  data.OnTxnFinish(scope, [modified] { modified.Set(true); });
  const qt::State<std::string> title = qt::UseState2(
      document, modified, {}, scope,
      [document, modified] { return WindowTitle(document.Val().Path, modified.Val()); });
  const qt::WindowBase window = program.MainWindow;
  title.Watch(scope, [window, title] { window.setPropString("windowTitle", title.Val()); });

  qt::OnAppStateChange(scope, [program] {
    if (qt::AppIsActive()) ReloadSettings(program);
  });

  const DocumentCommands commands(UseDocumentStates({program.Switching, document, modified, data}));
  RunQuitSteps(program.Quit.Observe(), commands, scope);
  return {document, data, modified, title, commands};
}

}  // namespace ui
