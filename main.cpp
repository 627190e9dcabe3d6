// orvane: start-up and shut-down of the program. Start-up brings up the
// toolkit, the preferences and the shared display style, the windows that
// live for the whole run, the application-wide shortcuts and the one quit
// stream, then opens the first document in a per-document context that
// every Open in place builds anew.

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qt/application.h"
#include "qt/derived_state.h"
#include "qt/main_window.h"
#include "qt/pkg.h"
#include "qt/shortcut.h"
#include "qt/state.h"
#include "qt/switch_context_states.h"
#include "qt/text_services.h"
#include "qt/toolkit.h"
#include "rx/empty_value.h"
#include "rx/subject.h"
#include "ui/about/help_page.h"
#include "ui/about/win_about.h"
#include "ui/about/win_attr.h"
#include "ui/compile/compile_const.h"
#include "ui/document/data.h"
#include "ui/editor/editor.h"
#include "ui/editor/editor_actions.h"
#include "ui/expr/expr_lang.h"
#include "ui/fields/varopt_fields.h"
#include "ui/optsetup/optsetup.h"
#include "ui/shell/command_line.h"
#include "ui/shell/crash_records.h"
#include "ui/shell/document_context.h"
#include "ui/shell/document_file.h"
#include "ui/shell/first_start.h"
#include "ui/shell/global_style_sheet.h"
#include "ui/shell/settings_sync.h"
#include "ui/shell/shared_style.h"
#include "ui/shell/shell_ui.h"
#include "ui/shell/toolkit_shell_ui.h"
#include "ui/shell/win_settings.h"
#include "ui/windows/mainwindow.h"
#include "ui/windows/win_matrix_size.h"

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
  // The toolkit never sees these: it is started with the program's path
  // alone, so no argument ("-style", "-platform", ...) changes the program.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
  // Tables read by every later step, then the crash records.
  ui::InitEditorTables();
  ui::InitConstantTables();
  ui::SetupCrashRecords();

  // This thread is the GUI thread for the whole run.
  qt::Init();
  qt::SetGlobalStyleSheet(ui::GlobalStyleSheet());
  ui::ToolkitShellUi shellUi;
  ui::SetShellUi(&shellUi);

  const qt::CreatedPkg root = qt::CreatePkg();
  const qt::Pkg& pkg = root.pkg;

  // The preferences, and their window's binding: the window binds to
  // every value of the context State (a reload rebuilds it) and every
  // commit is written to settings.json.
  const ui::SettingsWindow settingsWindow = ui::CreateSettingsWindow(pkg);
  auto sync = std::make_shared<ui::SettingsSync>();
  const ui::Settings loaded = sync->Start();
  if (const auto font = loaded.UiFont.TryLoad()) qt::SetGlobalFont(*font);
  const auto settings = qt::UseSwitchContextStates<ui::Settings>(
      loaded, {}, pkg, [settingsWindow, sync](const ui::Settings& value, const qt::Pkg& scope) {
        const qt::State<ui::Settings> committed = ui::optSetup<ui::Settings>(
            value, scope, settingsWindow.opt(),
            [settingsWindow](const ui::Settings& v, const qt::Pkg& sub) {
              return ui::rawSetup(settingsWindow, v, sub);
            });
        committed.OnTxnFinish(scope, [sync, committed] { sync->Committed(committed.Val()); });
        return committed;
      });

  // The display style every window shares.
  const qt::State<ui::Settings> settingsOutput = settings.output;
  const qt::State<ui::Style> style = qt::UseState1(settingsOutput, {}, pkg, [settingsOutput, pkg] {
    return ui::LoadSharedStyle(settingsOutput.Val(), pkg);
  });

  ui::ShowDisclaimerOnFirstStart(pkg);

  // The editors' Matrix action asks its size in this window.
  ui::SetMatrixSizeWindow(ui::ShowMatrixSizeWindow);

  // The worksheet's actions, and the main window whose "編集" and "数式"
  // menus hold them.
  const ui::EditorActionsP editorActions = ui::CreateEditorActions(pkg);
  const ui::WorksheetMenus worksheetMenus{
      .Edit = [editorActions](const qt::Pkg& scope) {
        return ui::createEditMenu(*editorActions, ui::kEditorWorksheet, scope);
      },
      .Expression = [editorActions](const qt::Pkg& scope) {
        return ui::createExprMenu(*editorActions, scope);
      },
  };
  const ui::MainWindow shell = ui::CreateMainWindow(worksheetMenus, pkg);
  const qt::WindowBase mainWindow = shell.Window;
  const qt::State<ui::File> switching = qt::UseState<ui::File>(ui::BlankFile(), {}, pkg);
  const ui::ProgramContext program{
      .Switching = switching,
      .MainWindow = mainWindow,
      .SettingsOutput = settings.output,
      .SettingsContext = settings.context,
      .Sync = sync,
      .SharedStyle = style,
      .Constants = ui::CreateConstantsWindow(loaded.UiFont, pkg),
      .Round = ui::CreateRoundOptWindow(pkg),
      .Adv = ui::CreateAdvOptWindow(pkg),
      // The typeset name and dimension fields bind the variable-options
      // window to each document.
      .VarOpt = ui::CreateVarOptWindow(pkg),
      .VarFields = ui::TypesetVarOptFields(),
      .TimeLimit = std::make_shared<std::atomic<int>>(-1),
      .Cancel = rx::CreateSubject<rx::EmptyValue>(0),
      .Refresh = rx::CreateSubject<rx::EmptyValue>(0),
      .Quit = rx::CreateSubject<rx::EmptyValue>(0),
      .FileActions = ui::DocumentActions{shell.Actions.New, shell.Actions.Open,
                                         shell.Actions.Save, shell.Actions.SaveAs},
      .Worksheet = shell.Window.Widgets->CentralWidget,
      .EditorActions = editorActions,
      .ModeChoice = shell.Actions.Mode,
      .ImagUnitChoice = shell.Actions.ImagUnit,
      .ApproxAction = shell.Actions.Approx,
      .GraphAction = shell.Actions.Graph,
  };

  // The option windows of the Options menu.
  shell.Actions.Const.OnTrigger(pkg, [w = program.Constants] { ui::Display(w); });
  shell.Actions.Round.OnTrigger(pkg, [w = program.Round.Window] { w.Display(); });
  shell.Actions.AdvOpt.OnTrigger(pkg, [w = program.Adv.Window] { w.Display(); });
  shell.Actions.VarOpt.OnTrigger(pkg, [w = program.VarOpt->Window] { w.Display(); });
  shell.Actions.Settings.OnTrigger(pkg, [w = settingsWindow.Window] { w.Display(); });

  // Application-wide: cancel the running evaluation, evaluate all again.
  mainWindow.OnShortcut("Ctrl+End", qt::AppWide, pkg, [c = program.Cancel] { c.Null(); });
  mainWindow.OnShortcut("Ctrl+Home", qt::AppWide, pkg, [r = program.Refresh] { r.Null(); });

  // Help: our own help page in the system browser, the attributions'
  // index page, the About window.
  const ui::AboutWindow about = ui::CreateAboutWindow(ui::kProgramVersion, pkg);
  shell.Actions.About.OnTrigger(pkg, [about] { about.Display(); });
  shell.Actions.Attr.OnTrigger(pkg, [pkg] {
    ui::OpenAttrWindow("index", ui::AttrContent::Html, ui::attrPage("index"), "", pkg);
  });
  shell.Actions.Doc.OnTrigger(pkg, [] { ui::OpenHelpPage(); });

  // One quit stream: the Quit action (also Ctrl+W in the main window), a
  // close of the main window (which stays until the quit step ends the
  // loop) and the desktop's request.
  shell.Actions.Quit.OnTrigger(pkg, [q = program.Quit] { q.Null(); });
  mainWindow.OnClose(pkg, [q = program.Quit] { q.Null(); });
  qt::OnQuitRequest(pkg, [q = program.Quit] { q.Null(); });

  // The first document: the one argument, or a new one (a failed open has
  // been shown).
  if (const auto path = ui::DocumentArgument(arguments(argc, argv))) {
    if (std::optional<ui::File> opened = ui::Open(*path)) switching.storeValue(std::move(*opened));
  }
  switching.SwitchContext(
      pkg, [program](const qt::Pkg& scope) { ui::BuildDocumentContext(program, scope); });

  mainWindow.Show();
  qt::Main();

  root.dispose();
  ui::SetShellUi(nullptr);
  qt::Dispose();
  return 0;
}
