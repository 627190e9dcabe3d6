/*
 * Builds the graph of States behind one open document, bound to one scope. Stored values start the
 * States that the windows edit; derived States turn these into compiler, symbol and engine
 * configurations and a style. The evaluation takes the configurations and the requests of the
 * worksheet and tool windows, and its response goes back to those windows. In parallel, the edited
 * States are gathered into one Data value, which is what a save writes and whose changes set the
 * modified mark. Construction follows these dependencies: a State has to exist before anything
 * derived from it or any window that receives it.
 */
#include "ui/shell/document_context.h"

#include <array>
#include <tuple>

#include "qt/action_group_state.h"
#include "qt/application.h"
#include "qt/derived_state.h"
#include "qt/switch_context_states.h"
#include "qt/toolkit.h"
#include "ui/compile/compile_const.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_lines.h"
#include "ui/document/data_var.h"
#include "ui/editor/editor.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/optsetup/optsetup.h"
#include "ui/shell/dimension_fix.h"
#include "ui/shell/document_states.h"
#include "ui/shell/window_title.h"
#include "ui/toolwindow/win_approx.h"
#include "ui/win_graph/win_graph.h"

namespace ui {

void ReloadSettings(const ProgramContext& program) {
  // An empty result sets nothing, so the current settings stay in force and their watchers are not
  // woken.
  if (std::optional<Settings> read = program.Sync->Activated()) {
    program.SettingsContext.Set(std::move(*read));
  }
}

namespace {

// The choice of the group when the main window offers one; the stored
// value otherwise.
template <class T, std::size_t N>
qt::State<T> choice(const qt::Pkg& scope, const T& stored, bool offered,
                    const std::array<qt::ActionOption<T>, N>& options) {
  // Without the actions the stored value is still kept in a State, so the derived States and a
  // later save work the same with or without a menu.
  if (!offered) return qt::UseState<T>(stored, {}, scope);
  return qt::BindActionGroup<T>(scope, stored, {options.begin(), options.end()});
}

}  // namespace

DocumentContext BuildDocumentContext(const ProgramContext& program, const qt::Pkg& scope) {
  // The local d below refers into this copy and ends with the function. Callbacks that the scope
  // keeps must therefore capture States or values, never d.
  const File file = program.Switching.Val();
  const qt::State<File> document = qt::UseState<File>(file, {}, scope);
  const Data& d = file.Data;

  // The main window's exclusive choices, started with the stored values
  // (an unknown stored text checks none and stays).
  const ModeActions modeActs = program.ModeChoice.value_or(ModeActions{});
  // When the window offers no choice, the default-made actions only fill the option table;
  // choice() returns before it uses them.
  const qt::State<Mode> mode = choice<Mode, 2>(
      scope, d.Mode, program.ModeChoice.has_value(),
      {{{modeActs.Hybrid, Mode{"hybrid"}}, {modeActs.Numeric, Mode{"numeric"}}}});
  const ImagUnitActions unitActs = program.ImagUnitChoice.value_or(ImagUnitActions{});
  const qt::State<ImagUnit> imagUnit =
      choice<ImagUnit, 4>(scope, d.ImagUnit, program.ImagUnitChoice.has_value(),
                          {{{unitActs.SmallI, ImagUnit{"small_i"}},
                            {unitActs.SmallJ, ImagUnit{"small_j"}},
                            {unitActs.LargeI, ImagUnit{"large_i"}},
                            {unitActs.LargeJ, ImagUnit{"large_j"}}}});

  const ConstantsWindow constantsWindow = program.Constants;
  const qt::State<std::vector<Constant>> constants = optSetup<std::vector<Constant>>(
      d.Constants, scope, constantsWindow.opt(),
      [constantsWindow](const std::vector<Constant>& v, const qt::Pkg& s) {
        return rawSetup(constantsWindow, v, s);
      });
  // Recomputed when the mode, the imaginary unit or the constants change; the lambda reads the
  // values of just the three States it is derived from.
  const qt::State<ui::CompilerConfig> compilerConfig =
      qt::UseState3(mode, imagUnit, constants, {}, scope, [mode, imagUnit, constants] {
        return LoadCompilerConfig(mode.Val(), imagUnit.Val(), constants.Val());
      });

  const RoundOptWindow roundWindow = program.Round;
  const qt::State<std::int32_t> digits =
      optSetup<std::int32_t>(d.RoundNumDigits, scope, roundWindow.opt(),
                             [roundWindow](const std::int32_t& v, const qt::Pkg& s) {
                               return rawSetup(roundWindow, v, s);
                             });
  const qt::State<ui::Style> shared = program.SharedStyle;
  const qt::State<ui::Style> style =
      qt::UseState3(shared, digits, constants, {}, scope, [shared, digits, constants] {
        // Works on a copy: the shared style belongs to the program, and this document's digits and
        // constant symbols must not leak into it.
        ui::Style s = shared.Val();
        s.NumDigits = LoadRoundNumDigits(digits.Val());
        std::vector<std::string> names;
        for (const Constant& c : constants.Val()) names.push_back(c.V);
        s.ConstDoubleSymbols = CollectConstDoubleSymbols(names);
        return s;
      });

  // Every value set on the context State binds the window anew with the
  // document style; the output follows the committed value.
  const bool varOptBound =
      program.VarOpt && program.VarFields.Name && program.VarFields.Dimension;
  const std::optional<VarOptWindow> varOptWindow = program.VarOpt;
  const VarOptFields varFields = program.VarFields;
  // The two halves have different uses: output is the committed value that the rest of this
  // function reads, while context is set to replace the options from outside the window, as the
  // dimension fix does.
  const qt::SwitchedStates<ui::VarOpt> varOptStates = qt::UseSwitchContextStates<ui::VarOpt>(
      d.VarOpt, {}, scope,
      [varOptBound, varOptWindow, varFields, style](const ui::VarOpt& v, const qt::Pkg& s) {
        // Without the window or either of its two fields, a plain State carries the stored
        // options. Past this line varOptWindow is known to hold a window, which the dereference
        // below relies on.
        if (!varOptBound) return qt::UseState<ui::VarOpt>(v, {}, s);
        return Setup(*varOptWindow, v, style, varFields, s);
      });
  const qt::State<ui::VarOpt> varOpt = varOptStates.output;
  const AdvOptWindow advWindow = program.Adv;
  const qt::State<ui::AdvOpt> advOpt = optSetup<ui::AdvOpt>(
      d.AdvOpt, scope, advWindow.opt(),
      [advWindow](const ui::AdvOpt& v, const qt::Pkg& s) { return rawSetup(advWindow, v, s); });
  // Load is chosen by its argument: variable options give a SymbolConfig here, advanced options
  // give the engine's Options below.
  const qt::State<ng::SymbolConfig> symbolConfig =
      qt::UseState1(varOpt, {}, scope, [varOpt] { return Load(varOpt.Val()); });
  const qt::State<ng::Options> engineOptions =
      qt::UseState1(advOpt, {}, scope, [advOpt] { return Load(advOpt.Val()); });

  // Made before both sides that use it: the evaluation reads from this collection, and the
  // worksheet and tool windows built later receive it together with the response. That breaks the
  // circle between windows that ask and an evaluation that answers them.
  const qt::MultiState<RequestP> requests = qt::UseMultiState<RequestP>(scope);

  // The time limit of the evaluation passes follows the preferences.
  program.SettingsOutput.Watch(
      scope, [program] { program.TimeLimit->store(program.SettingsOutput.Val().Timeout.Load()); });

  // The evaluation service takes immutable copies of the configurations.
  const qt::State<CompilerConfigP> compilerConfigP =
      qt::UseState1(compilerConfig, {}, scope, [compilerConfig] {
        // Each change makes a new object instead of altering the old one, so whoever still holds
        // the previous pointer keeps a consistent configuration.
        return std::make_shared<const ui::CompilerConfig>(compilerConfig.Val());
      });
  const qt::State<SymbolConfigP> symbolConfigP =
      qt::UseState1(symbolConfig, {}, scope, [symbolConfig] {
        return std::make_shared<const ng::SymbolConfig>(symbolConfig.Val());
      });
  const qt::State<OptionsP> optionsP = qt::UseState1(engineOptions, {}, scope, [engineOptions] {
    return std::make_shared<const ng::Options>(engineOptions.Val());
  });
  const qt::State<ResponseP> response =
      Eval(requests, scope, compilerConfigP, symbolConfigP, optionsP, program.TimeLimit,
           program.Cancel.Observe(), program.Refresh.Observe());

  // The worksheet on the main window's central widget.
  const std::optional<VarOptWindow> guardWindow = program.VarOpt;
  // An accepted fix travels in a circle: it reads varOpt, sets the context State, the window is
  // bound anew with that value, output follows, and symbolConfig and the evaluation are updated
  // from it. The guard is the same variable-options window, or empty when there is none.
  const std::function<void(const FixDim*)> fixDim = DimensionQuickFix(
      guardWindow ? std::optional<qt::WindowBase>(static_cast<const qt::WindowBase&>(guardWindow->Window))
                  : std::nullopt, varOpt,
      varOptStates.context, scope);
  // The counterpart of StoreLines below: the stored lines are split into an expression and its
  // data map, which a save joins again.
  auto [initRoot, initDataMap] = LoadLines(d.Lines);
  qt::State<ExprP> root;
  qt::State<ui::DataMap> dataMap;
  if (program.Worksheet.ptr != nullptr) {
    Editor sheet;
    sheet.Type = kEditorWorksheet;
    sheet.InitExpr = initRoot;
    sheet.InitDataMap = initDataMap;
    sheet.Style = style;
    sheet.Actions = program.EditorActions;
    sheet.FixDimCallback = fixDim;
    sheet.Request = requests;
    sheet.Response = response;
    sheet.CompilerConfig = compilerConfig;
    // The editor supplies the States that hold its content, so edits in the worksheet reach data
    // through these two handles.
    std::tie(root, dataMap) = SetupEditor(program.Worksheet, scope, sheet);
  } else {
    // With no worksheet the loaded lines stay in plain States, so a save still writes them back.
    root = qt::UseState<ExprP>(initRoot, {}, scope);
    dataMap = qt::UseState<ui::DataMap>(initDataMap, {}, scope);
  }

  // The tool windows stored with the document, and new ones from the
  // Tools menu; each window's entry lives as long as the window.
  const qt::MultiState<Approx> approximations = qt::UseMultiState<Approx>(scope);
  for (const Approx& a : d.ApproxList) {
    AddApproxWindow(a, false, approximations, requests, response, style, scope);
  }
  if (program.ApproxAction) {
    // The handler runs after this function has returned, hence the capture by value. The copied
    // handles share their States, so a window added later joins the same approximations that data
    // collects.
    program.ApproxAction->OnTrigger(scope, [=] {
      AddApproxWindow(BlankApprox(), true, approximations, requests, response, style, scope);
    });
  }
  const qt::MultiState<Graph> graphs = qt::UseMultiState<Graph>(scope);
  for (const Graph& g : d.GraphList) {
    AddGraphWindow(g, false, graphs, requests, response, compilerConfig, style, scope);
  }
  if (program.GraphAction) {
    program.GraphAction->OnTrigger(scope, [=] {
      AddGraphWindow(BlankGraph(), true, graphs, requests, response, compilerConfig, style, scope);
    });
  }

  // The node list decides when data is recomputed, the lambda what goes into it. A further stored
  // State has to be added to the nodes, the capture and the assignments; left out of the nodes,
  // its edits would not trigger a new value or set the modified mark.
  const qt::State<ui::Data> data = qt::UseStateN<ui::Data>(
      {mode.node(), imagUnit.node(), varOpt.node(), advOpt.node(), constants.node(), digits.node(),
       root.node(), dataMap.node(), approximations.node(), graphs.node()},
      {}, scope,
      [mode, imagUnit, varOpt, advOpt, constants, digits, root, dataMap, approximations, graphs] {
        Data out;
        // The running program's version is written, not the one the file was loaded with.
        out.Version = kProgramVersion;
        out.Mode = mode.Val();
        out.ImagUnit = imagUnit.Val();
        out.VarOpt = varOpt.Val();
        out.AdvOpt = advOpt.Val();
        out.Constants = constants.Val();
        out.RoundNumDigits = digits.Val();
        out.Lines = StoreLines(root.Val(), dataMap.Val());
        out.ApproxList = approximations.Val();
        out.GraphList = graphs.Val();
        return out;
      });

  const qt::State<bool> modified = qt::UseState<bool>(false, {}, scope);
  // Edits of stored values set the mark. The shared style, the preferences and evaluation results
  // are not inputs of data, so a change of those alone leaves the document unmodified.
  data.OnTxnFinish(scope, [modified] { modified.Set(true); });
  // Derived from both States because a save can change either: Save As brings a new path, and a
  // successful save clears the mark.
  const qt::State<std::string> title = qt::UseState2(
      document, modified, {}, scope,
      [document, modified] { return WindowTitle(document.Val().Path, modified.Val()); });
  const qt::WindowBase window = program.MainWindow;
  title.Watch(scope, [window, title] { window.setPropString("windowTitle", title.Val()); });

  qt::OnAppStateChange(scope, [program] {
    // The state also changes when the application loses the foreground; only becoming active
    // reloads the settings.
    if (qt::AppIsActive()) ReloadSettings(program);
  });

  // Comes last because the commands need the finished document, mark and data States. Switching is
  // passed too, as opening in place sets the new file there and has this context rebuilt.
  const DocumentCommands commands(UseDocumentStates({program.Switching, document, modified, data}));
  RunQuitSteps(program.Quit.Observe(), commands, scope);
  // Quit requests are handled even when the main window has no File actions.
  if (program.FileActions) ConnectDocumentCommands(commands, *program.FileActions, scope);
  return {
      .Document = document,
      .Mode = mode,
      .ImagUnit = imagUnit,
      .Constants = constants,
      .Digits = digits,
      .VarOpt = varOpt,
      .AdvOpt = advOpt,
      .CompilerConfig = compilerConfig,
      .Style = style,
      .SymbolConfig = symbolConfig,
      .EngineOptions = engineOptions,
      .Requests = requests,
      .Response = response,
      .Root = root,
      .DataMap = dataMap,
      .Approximations = approximations,
      .Graphs = graphs,
      .Data = data,
      .Modified = modified,
      .Title = title,
      .Commands = commands,
      .VarOptContext = varOptStates.context,
      .FixDim = fixDim,
  };
}

}  // namespace ui
