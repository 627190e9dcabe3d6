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
#include "ui/shell/shared_style.h"

namespace {

// Nothing is asked while the contexts are built; a message box would be a
// failure of the set-up.
class QuietUi : public ui::ShellUi {
 public:
  void ShowError(const std::string& text, std::function<void()>) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
  void ShowInfo(const std::string&, std::function<void()>) override {}
  void AskToSave(const std::string&, std::function<void(ui::SaveAnswer)>) override {}
  void ChooseFile(ui::FileDialogMode, std::function<void(std::optional<std::string>)>) override {}
  void ChooseFont(const qt::Font&, std::function<void(std::optional<qt::Font>)>) override {}
  util::Err RunSelf(const std::vector<std::string>&) override { return nullptr; }
  void Exit(int) override {}
  void Later(std::function<void()>) override {}
};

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
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static const bool started = (qt::Init(), true);
  (void)started;
  QuietUi quiet;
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
    program.Switching.SwitchContext(
        pkg, [program](const qt::Pkg& scope) { ui::BuildDocumentContext(program, scope); });
    const ui::File documents[] = {bigDocument("b.vexil"), bigDocument("a.vexil")};
    int next = 0;
    for (auto _ : state) {
      program.Switching.Set(documents[next]);
      next = 1 - next;
      // The old windows go with the next turn of the loop.
      varnel_testing::processPendingEvents();
      varnel_testing::flushDeferredDeletions();
    }
    dispose();
    varnel_testing::flushDeferredDeletions();
  }
  ui::SetShellUi(nullptr);
}
BENCHMARK(BM_OpenInPlace)->Unit(benchmark::kMillisecond);

}  // namespace
