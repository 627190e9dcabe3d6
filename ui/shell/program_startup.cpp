#include "ui/shell/program_startup.h"

#include <atomic>
#include <optional>
#include <utility>

#include "qt/application.h"
#include "qt/derived_state.h"
#include "qt/main_window.h"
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
#include "ui/compile/constants.h"
#include "ui/document/data.h"
#include "ui/editor/editor.h"
#include "ui/editor/editor_actions.h"
#include "ui/expr/expr_lang.h"
#include "ui/fields/varopt_fields.h"
#include "ui/optsetup/optsetup.h"
#include "ui/shell/command_line.h"
#include "ui/shell/crash_records.h"
#include "ui/shell/document_file.h"
#include "ui/shell/first_start.h"
#include "ui/shell/global_style_sheet.h"
#include "ui/shell/settings_sync.h"
#include "ui/shell/shared_style.h"
#include "ui/shell/toolkit_shell_ui.h"
#include "ui/shell/win_settings.h"
#include "ui/typeset/a11y.h"
#include "ui/windows/mainwindow.h"
#include "ui/windows/win_matrix_size.h"

namespace ui {

void PrepareProgram() {
  // Tables read by every later step, each stage's own, then the crash
  // records.
  InitEditorTables();
  functionReadings();
  InitConstantTables();
  InitStoredConstants();
  SetupCrashRecords();
}

StartedProgram StartProgram() {
  // This thread is the GUI thread for the whole run.
  qt::Init();
  qt::SetGlobalStyleSheet(GlobalStyleSheet());
  auto questions = std::make_unique<ToolkitShellUi>();
  SetShellUi(questions.get());

  qt::CreatedPkg root = qt::CreatePkg();
  const qt::Pkg pkg = root.pkg;

  // The preferences, and their window's binding: the window binds to
  // every value of the context State (a reload rebuilds it) and every
  // commit is written to settings.json.
  const SettingsWindow settingsWindow = CreateSettingsWindow(pkg);
  auto sync = std::make_shared<SettingsSync>();
  const Settings loaded = sync->Start();
  if (const auto font = loaded.UiFont.TryLoad()) qt::SetGlobalFont(*font);
  const auto settings = qt::UseSwitchContextStates<Settings>(
      loaded, {}, pkg, [settingsWindow, sync](const Settings& value, const qt::Pkg& scope) {
        const qt::State<Settings> committed = optSetup<Settings>(
            value, scope, settingsWindow.opt(),
            [settingsWindow](const Settings& v, const qt::Pkg& sub) {
              return rawSetup(settingsWindow, v, sub);
            });
        committed.OnTxnFinish(scope, [sync, committed] { sync->Committed(committed.Val()); });
        return committed;
      });

  // The display style every window shares.
  const qt::State<Settings> settingsOutput = settings.output;
  const qt::State<Style> style = qt::UseState1(settingsOutput, {}, pkg, [settingsOutput, pkg] {
    return LoadSharedStyle(settingsOutput.Val(), pkg);
  });

  ShowDisclaimerOnFirstStart(pkg);

  // The editors' Matrix action asks its size in this window.
  SetMatrixSizeWindow(ShowMatrixSizeWindow);

  // The worksheet's actions, and the main window whose "編集" and "数式"
  // menus hold them.
  const EditorActionsP editorActions = CreateEditorActions(pkg);
  const WorksheetMenus worksheetMenus{
      .Edit = [editorActions](const qt::Pkg& scope) {
        return createEditMenu(*editorActions, kEditorWorksheet, scope);
      },
      .Expression = [editorActions](const qt::Pkg& scope) {
        return createExprMenu(*editorActions, scope);
      },
  };
  const MainWindow shell = CreateMainWindow(worksheetMenus, pkg);
  const qt::WindowBase mainWindow = shell.Window;
  const qt::State<File> switching = qt::UseState<File>(BlankFile(), {}, pkg);
  ProgramContext program{
      .Switching = switching,
      .MainWindow = mainWindow,
      .SettingsOutput = settings.output,
      .SettingsContext = settings.context,
      .Sync = sync,
      .SharedStyle = style,
      .Constants = CreateConstantsWindow(loaded.UiFont, pkg),
      .Round = CreateRoundOptWindow(pkg),
      .Adv = CreateAdvOptWindow(pkg),
      // The typeset name and dimension fields bind the variable-options
      // window to each document.
      .VarOpt = CreateVarOptWindow(pkg),
      .VarFields = TypesetVarOptFields(),
      .TimeLimit = std::make_shared<std::atomic<int>>(-1),
      .Cancel = rx::CreateSubject<rx::EmptyValue>(0),
      .Refresh = rx::CreateSubject<rx::EmptyValue>(0),
      .Quit = rx::CreateSubject<rx::EmptyValue>(0),
      .FileActions = DocumentActions{shell.Actions.New, shell.Actions.Open, shell.Actions.Save,
                                     shell.Actions.SaveAs},
      .Worksheet = shell.Window.Widgets->CentralWidget,
      .EditorActions = editorActions,
      .ModeChoice = shell.Actions.Mode,
      .ImagUnitChoice = shell.Actions.ImagUnit,
      .ApproxAction = shell.Actions.Approx,
      .GraphAction = shell.Actions.Graph,
  };

  // The option windows of the Options menu.
  shell.Actions.Const.OnTrigger(pkg, [w = program.Constants] { Display(w); });
  shell.Actions.Round.OnTrigger(pkg, [w = program.Round.Window] { w.Display(); });
  shell.Actions.AdvOpt.OnTrigger(pkg, [w = program.Adv.Window] { w.Display(); });
  shell.Actions.VarOpt.OnTrigger(pkg, [w = program.VarOpt->Window] { w.Display(); });
  shell.Actions.Settings.OnTrigger(pkg, [w = settingsWindow.Window] { w.Display(); });

  // Application-wide: cancel the running evaluation, evaluate all again.
  mainWindow.OnShortcut("Ctrl+End", qt::AppWide, pkg, [c = program.Cancel] { c.Null(); });
  mainWindow.OnShortcut("Ctrl+Home", qt::AppWide, pkg, [r = program.Refresh] { r.Null(); });

  // Help: our own help page in the system browser, the attributions'
  // index page, the About window.
  const AboutWindow about = CreateAboutWindow(kProgramVersion, pkg);
  shell.Actions.About.OnTrigger(pkg, [about] { about.Display(); });
  shell.Actions.Attr.OnTrigger(pkg, [pkg] {
    OpenAttrWindow("index", AttrContent::Html, attrPage("index"), "", pkg);
  });
  shell.Actions.Doc.OnTrigger(pkg, [] { OpenHelpPage(); });

  // One quit stream: the Quit action (also Ctrl+W in the main window), a
  // close of the main window (which stays until the quit step ends the
  // loop) and the desktop's request.
  shell.Actions.Quit.OnTrigger(pkg, [q = program.Quit] { q.Null(); });
  mainWindow.OnClose(pkg, [q = program.Quit] { q.Null(); });
  qt::OnQuitRequest(pkg, [q = program.Quit] { q.Null(); });

  return StartedProgram{.Root = std::move(root),
                        .Questions = std::move(questions),
                        .Program = std::move(program),
                        .Actions = shell.Actions};
}

void OpenFirstDocument(const StartedProgram& started, std::span<const std::string> arguments) {
  const ProgramContext& program = started.Program;
  // A failed open has been shown; the document is then a new one.
  if (const auto path = DocumentArgument(arguments)) {
    if (std::optional<File> opened = Open(*path)) program.Switching.storeValue(std::move(*opened));
  }
  program.Switching.SwitchContext(started.Root.pkg, [program](const qt::Pkg& scope) {
    BuildDocumentContext(program, scope);
  });
}

void ShowMainWindow(const StartedProgram& started) { started.Program.MainWindow.Show(); }

void EndProgram(StartedProgram& started) {
  started.Root.dispose();
  SetShellUi(nullptr);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

int RunProgram(std::span<const std::string> arguments) {
  PrepareProgram();
  StartedProgram started = StartProgram();
  OpenFirstDocument(started, arguments);
  ShowMainWindow(started);
  qt::Main();
  EndProgram(started);
  qt::Dispose();
  return 0;
}

}  // namespace ui
