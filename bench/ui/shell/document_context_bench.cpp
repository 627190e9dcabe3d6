// Open in place: the previous document's context disposed (its worksheet,
// graph windows, bindings and evaluation service) and the context of a
// document of 2,000 lines and 5 graph windows built in its place, offscreen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bridge/testing/loop.h"
#include "qt/derived_state.h"
#include "qt/pkg.h"
#include "qt/switch_context_states.h"
#include "qt/toolkit.h"
#include "ui/editor/editor_actions.h"
#include "ui/expr/expr_text.h"
#include "ui/forms/shell_ui.h"
#include "ui/shell/document_context.h"
#include "quiet_shell_ui.h"
#include "ui/shell/shared_style.h"

namespace {

using QuietUi = bench_ui::QuietShellUi;

// Line i reads "(= xi (+ a i))", so i = 3 gives x3 = a + 3. Lines and graphs do not depend on the
// name, so two files built here differ in nothing but their path.
ui::File bigDocument(const std::string& name) {
  ui::File f = ui::BlankFile();
  f.Path = "/nowhere/" + name;
  for (int i = 0; i < 2000; ++i) {
    f.Data.Lines.push_back(
        {ui::ParseExpr("(= x" + std::to_string(i) + " (+ a " + std::to_string(i) + "))").value,
         nullptr});
  }
  f.Data.GraphList.assign(5, ui::BlankGraph());
  return f;
}

void BM_OpenInPlace(benchmark::State& state) {
  // The last argument 0 keeps a platform already named in the environment. It has to come before
  // qt::Init, since the platform is chosen when the toolkit starts.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The library may call this function several times while it settles the number of iterations;
  // the static keeps the toolkit's start to one per process.
  static const bool started = (qt::Init(), true);
  (void)started;
  QuietUi quiet;
  // Registered by address: quiet is declared outside the block below, so it outlives the windows
  // made there, and the pointer is cleared before quiet goes.
  ui::SetShellUi(&quiet);
  {
    auto [pkg, dispose] = qt::CreatePkg();
    const auto settings = qt::UseSwitchContextStates<ui::Settings>(
        ui::DefaultSettings(), {}, pkg, [](const ui::Settings& s, const qt::Pkg& scope) {
          return qt::UseState<ui::Settings>(s, {}, scope);
        });
    const qt::State<ui::Settings> output = settings.output;
    const ui::EditorActionsP actions = ui::CreateEditorActions(pkg);
    const ui::MainWindow shell = ui::CreateMainWindow(ui::EmptyWorksheetMenus(), pkg);
    const qt::Pkg root = pkg;
    // The state starts with a.vexil, which decides the order of the documents further down. The
    // handles are tied to pkg and are good until dispose().
    const ui::ProgramContext program{
        .Switching = qt::UseState<ui::File>(bigDocument("a.vexil"), {}, pkg),
        .MainWindow = shell.Window,
        .SettingsOutput = settings.output,
        .SettingsContext = settings.context,
        .Sync = std::make_shared<ui::SettingsSync>(),
        .SharedStyle = qt::UseState1(
            output, {}, pkg, [output, root] { return ui::LoadSharedStyle(output.Val(), root); }),
        .Constants = ui::CreateConstantsWindow(ui::DefaultSettings().UiFont, pkg),
        .Round = ui::CreateRoundOptWindow(pkg),
        .Adv = ui::CreateAdvOptWindow(pkg),
        .VarOpt = std::nullopt,
        .VarFields = {},
        .TimeLimit = std::make_shared<std::atomic<int>>(-1),
        .Cancel = rx::CreateSubject<rx::EmptyValue>(0),
        .Refresh = rx::CreateSubject<rx::EmptyValue>(0),
        .Quit = rx::CreateSubject<rx::EmptyValue>(0),
        .FileActions = std::nullopt,
        .Worksheet = shell.Window.Widgets->CentralWidget,
        .EditorActions = actions,
        .ModeChoice = shell.Actions.Mode,
        .ImagUnitChoice = shell.Actions.ImagUnit,
        .ApproxAction = shell.Actions.Approx,
        .GraphAction = shell.Actions.Graph,
    };
    // The builder captures program by value, so it keeps its own copy of the handles for as long
    // as it may be called.
    program.Switching.SwitchContext(
        pkg, [program](const qt::Pkg& scope) { ui::BuildDocumentContext(program, scope); });
    // Both files are parsed ahead of the loop, so their making is not timed. b.vexil comes first
    // because a.vexil is already open: the turns go b, a, b, and each Set brings a different
    // document.
    const ui::File documents[] = {bigDocument("b.vexil"), bigDocument("a.vexil")};
    int next = 0;
    for (auto _ : state) {
      program.Switching.Set(documents[next]);
      next = 1 - next;
      // The old windows go with the next turn of the loop.
      varnel_testing::processPendingEvents();
      // Inside the timed loop, so the removal of the old windows counts as part of an open and
      // they do not pile up from turn to turn.
      varnel_testing::flushDeferredDeletions();
    }
    dispose();
    // Deletions put off by dispose() are carried out here, while the quiet dialogs are still
    // registered.
    varnel_testing::flushDeferredDeletions();
  }
  ui::SetShellUi(nullptr);
}
BENCHMARK(BM_OpenInPlace)->Unit(benchmark::kMillisecond);

}  // namespace
