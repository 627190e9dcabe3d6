#include "ui/shell/document_context.h"

#include "qt/application.h"
#include "qt/derived_state.h"
#include "qt/switch_context_states.h"
#include "qt/toolkit.h"
#include "ui/compile/compile_const.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_var.h"
#include "ui/optsetup/optsetup.h"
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

  const Data& d = file.Data;
  // Seam: the action groups of the Mode and imaginary-unit menus, started
  // with the stored values, replace these.
  const qt::State<Mode> mode = qt::UseState<Mode>(d.Mode, {}, scope);
  const qt::State<ImagUnit> imagUnit = qt::UseState<ImagUnit>(d.ImagUnit, {}, scope);

  const ConstantsWindow constantsWindow = program.Constants;
  const qt::State<std::vector<Constant>> constants = optSetup<std::vector<Constant>>(
      d.Constants, scope, constantsWindow.opt(),
      [constantsWindow](const std::vector<Constant>& v, const qt::Pkg& s) {
        return rawSetup(constantsWindow, v, s);
      });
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
  const qt::SwitchedStates<ui::VarOpt> varOptStates = qt::UseSwitchContextStates<ui::VarOpt>(
      d.VarOpt, {}, scope,
      [varOptBound, varOptWindow, varFields, style](const ui::VarOpt& v, const qt::Pkg& s) {
        if (!varOptBound) return qt::UseState<ui::VarOpt>(v, {}, s);
        return Setup(*varOptWindow, v, style, varFields, s);
      });
  const qt::State<ui::VarOpt> varOpt = varOptStates.output;
  const AdvOptWindow advWindow = program.Adv;
  const qt::State<ui::AdvOpt> advOpt = optSetup<ui::AdvOpt>(
      d.AdvOpt, scope, advWindow.opt(),
      [advWindow](const ui::AdvOpt& v, const qt::Pkg& s) { return rawSetup(advWindow, v, s); });
  const qt::State<ng::SymbolConfig> symbolConfig =
      qt::UseState1(varOpt, {}, scope, [varOpt] { return Load(varOpt.Val()); });
  const qt::State<ng::Options> engineOptions =
      qt::UseState1(advOpt, {}, scope, [advOpt] { return Load(advOpt.Val()); });

  // The worksheet, the approximation and graph windows and the evaluation
  // service join here as they arrive; until then the lines and the tool
  // windows' lists are the stored ones.
  const qt::State<ui::Data> data = qt::UseStateN<ui::Data>(
      {mode.node(), imagUnit.node(), varOpt.node(), advOpt.node(), constants.node(), digits.node()},
      {}, scope, [d, mode, imagUnit, varOpt, advOpt, constants, digits] {
        Data out = d;
        out.Version = kProgramVersion;
        out.Mode = mode.Val();
        out.ImagUnit = imagUnit.Val();
        out.VarOpt = varOpt.Val();
        out.AdvOpt = advOpt.Val();
        out.Constants = constants.Val();
        out.RoundNumDigits = digits.Val();
        return out;
      });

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
  if (program.FileActions) ConnectDocumentCommands(commands, *program.FileActions, scope);
  return {document,      mode,   imagUnit,       constants, digits,
          varOpt,        advOpt, compilerConfig, style,     symbolConfig,
          engineOptions, data,   modified,       title,     commands,
          varOptStates.context};
}

}  // namespace ui
