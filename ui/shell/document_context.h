#pragma once
// The per-document context: everything that belongs to one document, built
// in a scope of its own for every value of the switching State, so that
// opening another document in place disposes all of it and builds it anew.
// It binds to what start-up made for the whole run (ProgramContext).

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ng/run/options.h"
#include "ng/symbols/symbol_config.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/widget.h"
#include "qt/window.h"
#include "rx/empty_value.h"
#include "rx/subject.h"
#include "ui/compile/compiler_config.h"
#include "ui/document/data.h"
#include "ui/document/settings.h"
#include "ui/editor/editor_actions.h"
#include "ui/eval/quickfix.h"
#include "ui/eval/response.h"
#include "ui/expr/expr_data.h"
#include "ui/options/win_advopt.h"
#include "ui/options/win_constants.h"
#include "ui/options/win_roundopt.h"
#include "ui/options/win_varopt.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/document_file.h"
#include "ui/shell/settings_sync.h"
#include "ui/typeset/style.h"
#include "ui/windows/mainwindow.h"

namespace ui {

// The root-scope values a per-document context binds to.
struct ProgramContext {
  // Every value gets a context of its own; Open in place sets it.
  qt::State<File> Switching;
  // Its title follows the document.
  qt::WindowBase MainWindow;
  // The preferences: the output State follows the preferences binding; the
  // context State takes what another copy wrote (see ReloadSettings).
  qt::State<Settings> SettingsOutput;
  qt::State<Settings> SettingsContext;
  std::shared_ptr<SettingsSync> Sync;
  // Derived from the preferences.
  qt::State<ui::Style> SharedStyle;
  // The option windows of the whole run, bound to each document in turn.
  ConstantsWindow Constants;
  RoundOptWindow Round;
  AdvOptWindow Adv;
  // The variable-options window, bound to each document once the typeset
  // name and dimension fields its item windows need are given (until then
  // the document keeps its stored variable options).
  std::optional<VarOptWindow> VarOpt;
  VarOptFields VarFields;
  // Milliseconds, -1 for none; read by each evaluation pass at its start.
  std::shared_ptr<std::atomic<int>> TimeLimit;
  // Ctrl+End, Ctrl+Home and the three quit sources.
  rx::Subject<rx::EmptyValue> Cancel, Refresh, Quit;
  // The File menu's actions, run on the current document when given.
  std::optional<DocumentActions> FileActions;
  // The worksheet editor of every document takes this widget (the main
  // window's central widget) and these actions; its "編集" and "数式"
  // menus are built over the same actions.
  qt::Widget Worksheet;
  EditorActionsP EditorActions;
  // The main window's calculation-mode and imaginary-unit choices and its
  // Tools menu; without them the document keeps its stored mode and unit
  // and no tool window can be added.
  std::optional<ModeActions> ModeChoice;
  std::optional<ImagUnitActions> ImagUnitChoice;
  std::optional<qt::Action> ApproxAction, GraphAction;
};

// The per-document States the rest of the shell reads.
struct DocumentContext {
  // The switching State's file; Save As replaces it.
  qt::State<File> Document;
  // Held by the main window's exclusive action groups.
  qt::State<ui::Mode> Mode;
  qt::State<ui::ImagUnit> ImagUnit;
  // Committed values of the option windows' bindings.
  qt::State<std::vector<Constant>> Constants;
  qt::State<std::int32_t> Digits;
  // The variable options: the window's committed value, and the State
  // that rebinds the window to a value set on it (one transaction).
  qt::State<ui::VarOpt> VarOpt;
  qt::State<ui::AdvOpt> AdvOpt;
  // What the evaluation service and the typesetter get.
  qt::State<ui::CompilerConfig> CompilerConfig;
  qt::State<ui::Style> Style;
  qt::State<ng::SymbolConfig> SymbolConfig;
  qt::State<ng::Options> EngineOptions;
  // What the worksheet and every tool window contribute, and the
  // evaluation service's answers to it.
  qt::MultiState<RequestP> Requests;
  qt::State<ResponseP> Response;
  // The worksheet editor's content.
  qt::State<ExprP> Root;
  qt::State<ui::DataMap> DataMap;
  // One entry per open approximation or graph window, in the order they
  // were opened.
  qt::MultiState<Approx> Approximations;
  qt::MultiState<Graph> Graphs;
  // What a save writes, recomputed from the States above.
  qt::State<ui::Data> Data;
  // False once the context is built; set by every later transaction of the
  // data State, cleared by a save.
  qt::State<bool> Modified;
  qt::State<std::string> Title;
  // New, Open, Save and Save As on these States, for the File menu.
  DocumentCommands Commands;
  qt::State<ui::VarOpt> VarOptContext;
  // The worksheet's dimension quick fix: sets the variable's dimension in
  // the variable options (asking before it replaces one), refused while
  // the variable-options window has unapplied edits.
  std::function<void(const ui::FixDim*)> FixDim;
};

// Builds the context of the switching State's file in the scope.
DocumentContext BuildDocumentContext(const ProgramContext& program, const qt::Pkg& scope);

// Takes over settings.json when it changed since this copy last read or
// wrote it: the settings context State gets the record read.
void ReloadSettings(const ProgramContext& program);

}  // namespace ui
