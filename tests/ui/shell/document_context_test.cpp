#include "ui/shell/document_context.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "qt/derived_state.h"
#include "qt/main_window.h"
#include "qt/switch_context_states.h"
#include "qt/text_services.h"
#include "qt/widget_record.h"
#include "ui/document/data_json.h"
#include "ui/document/data_lines.h"
#include "ui/document/var_dim.h"
#include "ui/editor/editor_actions.h"
#include "ui/editor/editor_widget_fixture.h"
#include "ui/expr/expr_text.h"
#include "ui/options/field_stand_ins.h"
#include "ui/shell/dimension_fix.h"
#include "ui/shell/document_file.h"
#include "ui/shell/shared_style.h"
#include "ui/shell/shell_testing.h"
#include "ui/typeset/a11y.h"

namespace {

using namespace shelltest;

using texts = std::vector<std::string>;

// The document's lines in their text form.
texts lineTexts(const ui::DocumentContext& doc) {
  texts out;
  for (const ui::Line& line : doc.Data.Val().Lines) out.push_back(ui::exprS(line.Expr));
  return out;
}

class DocumentContexts : public ::testing::Test {
 protected:
  void SetUp() override {
    pkg_ = qt::CreatePkg().pkg;
    const auto settings = qt::UseSwitchContextStates<ui::Settings>(
        ui::DefaultSettings(), {}, pkg_, [](const ui::Settings& s, const qt::Pkg& scope) {
          return qt::UseState<ui::Settings>(s, {}, scope);
        });
    const qt::State<ui::Settings> output = settings.output;
    const ui::EditorActionsP actions = ui::CreateEditorActions(pkg_);
    shell_ = ui::CreateMainWindow(ui::EmptyWorksheetMenus(), pkg_);
    program_ = {
        .Switching = qt::UseState<ui::File>(ui::BlankFile(), {}, pkg_),
        .MainWindow = shell_.Window,
        .SettingsOutput = settings.output,
        .SettingsContext = settings.context,
        .Sync = std::make_shared<ui::SettingsSync>(),
        .SharedStyle = qt::UseState1(
            output, {}, pkg_, [this, output] { return ui::LoadSharedStyle(output.Val(), pkg_); }),
        .Constants = ui::CreateConstantsWindow(ui::DefaultSettings().UiFont, pkg_),
        .Round = ui::CreateRoundOptWindow(pkg_),
        .Adv = ui::CreateAdvOptWindow(pkg_),
        .VarOpt = std::nullopt,
        .VarFields = {},
        .TimeLimit = std::make_shared<std::atomic<int>>(-5),
        .Cancel = rx::CreateSubject<rx::EmptyValue>(0),
        .Refresh = rx::CreateSubject<rx::EmptyValue>(0),
        .Quit = rx::CreateSubject<rx::EmptyValue>(0),
        .FileActions = std::nullopt,
        .Worksheet = shell_.Window.Widgets->CentralWidget,
        .EditorActions = actions,
        .ModeChoice = shell_.Actions.Mode,
        .ImagUnitChoice = shell_.Actions.ImagUnit,
        .ApproxAction = shell_.Actions.Approx,
        .GraphAction = shell_.Actions.Graph,
    };
  }
  void TearDown() override {
    pkg_.dispose();
    varnel_testing::flushDeferredDeletions();
  }

  static ui::File fileAt(const std::string& path) {
    ui::File f = ui::BlankFile();
    f.Path = path;
    return f;
  }

  // The document at the path, opened and given its context.
  ui::DocumentContext openContext(const std::string& path) {
    std::optional<ui::File> opened = ui::Open(path);
    EXPECT_TRUE(opened) << path;
    if (opened) program_.Switching.Set(std::move(*opened));
    return ui::BuildDocumentContext(program_, pkg_);
  }

  RecordingShellUi ui_;
  qt::Pkg pkg_;
  ui::MainWindow shell_;
  ui::ProgramContext program_;
};

TEST_F(DocumentContexts, TheTitleFollowsTheDocumentAndItsMark) {
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);
  EXPECT_FALSE(doc.Modified.Val());
  EXPECT_EQ(program_.MainWindow.Title(), "Zentrivo");
  doc.Modified.Set(true);
  EXPECT_EQ(program_.MainWindow.Title(), "Zentrivo - *");
  // Save As: the document State takes the file, the mark is cleared.
  doc.Document.Set(fileAt("/tmp/x/b.vexil"));
  doc.Modified.Set(false);
  EXPECT_EQ(program_.MainWindow.Title(), "Zentrivo - b.vexil");
}

TEST_F(DocumentContexts, EachDocumentGetsAContextOfItsOwn) {
  const qt::State<ui::File> switching = program_.Switching;
  switching.Set(fileAt("/d/a.vexil"));
  int built = 0;
  switching.SwitchContext(pkg_, [&](const qt::Pkg& scope) {
    ++built;
    ui::BuildDocumentContext(program_, scope).Modified.Set(true);
  });
  EXPECT_EQ(program_.MainWindow.Title(), "Zentrivo - * a.vexil");
  // Open in place: a new context, its mark clear at first.
  switching.Set(fileAt("/d/c.vexil"));
  EXPECT_EQ(built, 2);
  EXPECT_EQ(program_.MainWindow.Title(), "Zentrivo - * c.vexil");
  // One quit step per request, the old context no longer listens: the
  // question names the file on a line of its own.
  program_.Quit.Null();
  EXPECT_EQ(ui_.questions, std::vector<std::string>{"ファイルを保存しますか？\nc.vexil"});
  EXPECT_TRUE(ui_.exits.empty());
}

TEST_F(DocumentContexts, EveryChangeOfTheDataMarksTheDocument) {
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);
  EXPECT_FALSE(doc.Modified.Val());
  // Nothing to save: a quit ends the loop at once.
  program_.Quit.Null();
  EXPECT_EQ(ui_.exits, std::vector<int>{0});
  // Setting the same value counts too.
  doc.Data.Set(doc.Data.Val());
  EXPECT_TRUE(doc.Modified.Val());
  EXPECT_EQ(program_.MainWindow.Title(), "Zentrivo - *");
}

TEST_F(DocumentContexts, TheTimeLimitFollowsThePreferences) {
  ui::BuildDocumentContext(program_, pkg_);
  EXPECT_EQ(program_.TimeLimit->load(), 10000);
  ui::Settings s = program_.SettingsContext.Val();
  s.Timeout.Seconds = 1;
  program_.SettingsContext.Set(s);
  EXPECT_EQ(program_.TimeLimit->load(), 1000);
  s.Timeout.Enabled = false;
  program_.SettingsContext.Set(s);
  EXPECT_EQ(program_.TimeLimit->load(), -1);
}

TEST_F(DocumentContexts, CommittedOptionsReachTheDataAndMarkTheDocument) {
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);
  EXPECT_EQ(doc.Style.Val().NumDigits, 8);
  EXPECT_EQ(doc.CompilerConfig.Val().Constants.size(), 1u);
  EXPECT_FALSE(doc.Modified.Val());

  const auto& constants = *program_.Constants.Window.Widgets;
  constants.ElectronMass.SetChecked(true);
  EXPECT_FALSE(doc.Modified.Val());  // not applied yet
  constants.Ok.Click();
  EXPECT_TRUE(doc.Modified.Val());
  EXPECT_EQ(doc.Data.Val().Constants.size(), 2u);
  EXPECT_EQ(doc.CompilerConfig.Val().Constants.size(), 2u);

  const auto& round = *program_.Round.Window.Widgets;
  round.RoundingDisabled.SetChecked(true);
  round.Apply.Click();
  EXPECT_EQ(doc.Data.Val().RoundNumDigits, -1);
  EXPECT_EQ(doc.Style.Val().NumDigits, std::nullopt);
}

TEST_F(DocumentContexts, TheOptionWindowsFollowTheDocumentOpenedInPlace) {
  const qt::State<ui::File> switching = program_.Switching;
  std::optional<ui::DocumentContext> doc;
  switching.SwitchContext(pkg_, [&](const qt::Pkg& scope) {
    doc.emplace(ui::BuildDocumentContext(program_, scope));
  });
  const auto& constants = *program_.Constants.Window.Widgets;
  EXPECT_TRUE(constants.ElementaryCharge.Checked());
  ui::File other = fileAt("/d/other.vexil");
  other.Data.Constants.clear();
  switching.Set(other);
  EXPECT_FALSE(constants.ElementaryCharge.Checked());
  EXPECT_FALSE(doc->Modified.Val());
  // Edits reach the new document's context.
  constants.SpeedOfLight.SetChecked(true);
  constants.Apply.Click();
  EXPECT_EQ(doc->Data.Val().Constants.size(), 1u);
  EXPECT_TRUE(doc->Modified.Val());
}

TEST_F(DocumentContexts, TheVariableOptionsWindowBindsToTheContextValue) {
  ui::testing::FieldStandIns fields;
  program_.VarOpt = ui::CreateVarOptWindow(pkg_);
  program_.VarFields = fields.fields();
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);
  const auto& w = *program_.VarOpt->Window.Widgets;

  // A value set on the context State (as a dimension quick fix does).
  ui::VarOpt value = ui::VarOpt_Default();
  value.Items = {ui::VarOptItem_Blank()};
  value.Items[0].VarKey = {ui::ParseExpr("v").value, 0};
  doc.VarOptContext.Set(value);
  EXPECT_EQ(doc.Data.Val().VarOpt.Items.size(), 1u);
  EXPECT_TRUE(doc.Modified.Val());

  // An item inserted through the window reaches the document with Apply.
  program_.VarOpt->Window.Display();
  w.Insert.Click();
  fields.name.Set(ui::ParseExpr("w").value);
  ui::VarOptItemWidgets item;
  ASSERT_FALSE(qt::reflectAssignChildren(fields.nameWidget.Window(), item));
  item.Ok.Click();
  EXPECT_EQ(doc.VarOpt.Val().Items.size(), 1u) << "not until Apply";
  w.Apply.Click();
  EXPECT_EQ(doc.Data.Val().VarOpt.Items.size(), 2u);
  program_.VarOpt->Window.Hide();
}


bool checked(const qt::Action& a) {
  return a.getPropBool("checked");
}

TEST_F(DocumentContexts, TheModeAndImaginaryUnitChoicesFollowTheDocument) {
  const qt::State<ui::File> switching = program_.Switching;
  ui::File stored = fileAt("/d/a.vexil");
  stored.Data.Mode = ui::Mode{"numeric"};
  stored.Data.ImagUnit = ui::ImagUnit{"large_j"};
  switching.Set(stored);
  std::optional<ui::DocumentContext> doc;
  switching.SwitchContext(pkg_, [&](const qt::Pkg& scope) {
    doc.emplace(ui::BuildDocumentContext(program_, scope));
  });
  const ui::MainWindowActions& a = shell_.Actions;
  EXPECT_TRUE(checked(a.Mode.Numeric));
  EXPECT_FALSE(checked(a.Mode.Hybrid));
  EXPECT_TRUE(checked(a.ImagUnit.LargeJ));
  EXPECT_FALSE(doc->Modified.Val());

  // i, j and back to i: the value is what it was, the document is changed.
  a.ImagUnit.SmallJ.Trigger();
  EXPECT_FALSE(checked(a.ImagUnit.LargeJ));
  EXPECT_EQ(doc->Data.Val().ImagUnit.V, "small_j");
  EXPECT_EQ(doc->CompilerConfig.Val().ImagUnit, "j");
  EXPECT_TRUE(doc->Modified.Val());
  EXPECT_EQ(program_.MainWindow.Title(), "Zentrivo - * a.vexil");
  a.Mode.Hybrid.Trigger();
  EXPECT_EQ(doc->Data.Val().Mode.V, "hybrid");

  // Another document: its own values are checked, an unknown one checks
  // none and is kept as stored.
  ui::File other = fileAt("/d/b.vexil");
  other.Data.Mode = ui::Mode{"quantum"};
  switching.Set(other);
  EXPECT_FALSE(checked(a.Mode.Hybrid));
  EXPECT_FALSE(checked(a.Mode.Numeric));
  EXPECT_TRUE(checked(a.ImagUnit.SmallI));
  EXPECT_EQ(doc->Data.Val().Mode.V, "quantum");
  EXPECT_FALSE(doc->Modified.Val());
}

TEST_F(DocumentContexts, TheWorksheetHoldsTheStoredLinesAndSavesItsEdits) {
  ui::File stored = fileAt("/d/a.vexil");
  stored.Data.Lines = {{ui::ParseExpr("(= x 2)").value, nullptr},
                       {ui::ParseExpr("(+ x 1)").value, nullptr}};
  program_.Switching.Set(stored);
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);
  EXPECT_EQ(ui::exprS(doc.Root.Val()), "(sheet (= x 2) (+ x 1))");
  EXPECT_FALSE(doc.Modified.Val());
  ASSERT_EQ(doc.Data.Val().Lines.size(), 2u);
  EXPECT_EQ(ui::exprS(doc.Data.Val().Lines[1].Expr), "(+ x 1)");

  // An edit in the editor reaches what a save writes.
  doc.Root.Set(ui::ParseExpr("(= x 3)").value);
  ASSERT_EQ(doc.Data.Val().Lines.size(), 1u);
  EXPECT_EQ(ui::exprS(doc.Data.Val().Lines[0].Expr), "(= x 3)");
  EXPECT_TRUE(doc.Modified.Val());
}

// A line written by a newer program shows as unreadable. It keeps its
// stored text byte for byte through edits of the other lines, undo and
// redo, copy and paste and Save As, and the copy warns again when opened;
// replacing the line drops it.
TEST_F(DocumentContexts, AnUnreadableLineKeepsItsStoredTextUntilItIsReplaced) {
  TempFolder dir;
  const std::string stored = "(frobnicate x : (* (# x : 3) (sin : x)))";
  writeFile(dir / "notes.vexil", "{\"version\": 10010, \"lines\": [{\"expr\": \"" + stored +
                                     "\"}, {\"expr\": \"(+ x 1)\"}]}");
  const ui::DocumentContext doc = openContext(dir / "notes.vexil");
  const ui::EditorActions& a = *program_.EditorActions;
  const auto lines = [&doc] { return lineTexts(doc); };
  EXPECT_EQ(lines(), (texts{stored, "(+ x 1)"}));
  EXPECT_EQ(doc.Root.Val()->children[0]->content, "frobnicate") << "shown by its operator";

  // Another line: a new one below the first (the caret starts there),
  // filled by a paste.
  a.NewLineBelow.Trigger();
  qt::ClipboardWriteText("(# y : 2)");
  a.Paste.Trigger();
  const texts edited{stored, "(# y : 2)", "(+ x 1)"};
  EXPECT_EQ(lines(), edited);

  // Saved: the notice, then Save As; the copy holds the text as stored.
  {
    const auto states = std::make_shared<FakeStates>();
    states->document = doc.Document.Val();
    states->data = doc.Data.Val();
    states->modified = true;
    const ui::DocumentCommands commands(states);
    ui_.infos.clear();
    ui_.fileAnswers.push_back(dir / "copy.vexil");
    runCommand(commands.Save());
    EXPECT_EQ(ui_.infos.size(), 1u);
    EXPECT_EQ(states->document.Path, dir / "copy.vexil");
  }
  const std::string copy = readFile(dir / "copy.vexil");
  EXPECT_NE(copy.find("\"expr\": \"" + stored + "\""), std::string::npos) << copy;
  ui_.infos.clear();
  const std::optional<ui::File> reopened = ui::Open(dir / "copy.vexil");
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(reopened->KeepFile);
  ASSERT_EQ(ui_.infos.size(), 1u);
  EXPECT_NE(ui_.infos[0].find("1 行目（演算子「frobnicate」）"), std::string::npos) << ui_.infos[0];
  EXPECT_EQ(ui::exprS(reopened->Data.Lines[0].Expr), stored);

  // Undo and redo.
  a.Undo.Trigger();
  a.Undo.Trigger();
  EXPECT_EQ(lines(), (texts{stored, "(+ x 1)"}));
  a.Redo.Trigger();
  a.Redo.Trigger();
  EXPECT_EQ(lines(), edited);

  // Copy writes the stored text; a paste of it reads as unreadable again
  // and keeps it.
  a.SelectAll.Trigger();
  a.Copy.Trigger();
  const std::string copied = qt::ClipboardReadText();
  EXPECT_EQ(copied, "(sheet " + stored + " (# y : 2) (+ x 1))");
  qt::ClipboardWriteText(stored);
  a.SelectAll.Trigger();
  a.Paste.Trigger();
  EXPECT_EQ(lines(), (texts{stored}));
  EXPECT_EQ(doc.Root.Val()->content, "frobnicate");

  // Replaced, the text is gone.
  qt::ClipboardWriteText("z");
  a.SelectAll.Trigger();
  a.Paste.Trigger();
  EXPECT_EQ(lines(), (texts{"z"}));
  a.Undo.Trigger();
  EXPECT_EQ(lines(), (texts{stored}));
}

// The lines of a document, one of them written by a newer program, go
// through the worksheet's own actions and keys line for line: cut whole and
// pasted back they save byte for byte as they were; two of them copied
// onto a blank line come back as those two lines, in their order.
TEST_F(DocumentContexts, LinesWithAnUnreadableOneCutOrCopiedPasteBackLineForLine) {
  TempFolder dir;
  writeFile(dir / "three.vexil",
            R"j({"version":10010,"mode":"hybrid","lines":[{"expr":"(= a 2)"},)j"
            R"j({"expr":"(frob a (+ b 1))"},{"expr":"(+ a 1)"}]})j");
  ::testing::internal::CaptureStderr();
  const ui::DocumentContext doc = openContext(dir / "three.vexil");
  const ui::EditorActions& a = *program_.EditorActions;
  const auto lines = [&doc] { return lineTexts(doc); };
  const texts three{"(= a 2)", "(frob a (+ b 1))", "(+ a 1)"};
  ASSERT_EQ(lines(), three);
  const auto saveAs = [&](const std::string& name) {
    const auto states = std::make_shared<FakeStates>();
    states->document = doc.Document.Val();
    states->data = doc.Data.Val();
    states->modified = true;
    ui_.fileAnswers.push_back(dir / name);
    runCommand(ui::DocumentCommands(states).SaveAs());
    return readFile(dir / name);
  };
  const std::string before = saveAs("before.vexil");

  a.SelectAll.Trigger();
  a.Cut.Trigger();
  EXPECT_EQ(lines(), texts{"?"});
  a.Paste.Trigger();
  EXPECT_EQ(lines(), three);
  EXPECT_EQ(saveAs("after.vexil"), before) << "byte for byte";

  // The first two lines (the caret ends the paste on the last one), copied
  // and pasted onto a new blank line below.
  ASSERT_TRUE(varnel_testing::focusWidget(program_.Worksheet.ptr));
  for (const char* k : {"Up", "Up", "S-Down"}) uitest::sendKeyName(program_.Worksheet, k);
  a.Copy.Trigger();
  EXPECT_EQ(qt::ClipboardReadText(), "(sheet (= a 2) (frob a (+ b 1)))");
  uitest::sendKeyName(program_.Worksheet, "Down");
  a.NewLineBelow.Trigger();
  ASSERT_EQ(lines(), (texts{"(= a 2)", "(frob a (+ b 1))", "(+ a 1)", "?"}));
  a.Paste.Trigger();
  EXPECT_EQ(lines(),
            (texts{"(= a 2)", "(frob a (+ b 1))", "(+ a 1)", "(= a 2)", "(frob a (+ b 1))"}));
  ::testing::internal::GetCapturedStderr();
}

// A document line nested as deep as the text form reads, one table row per
// kind of node and nested slot: it opens, is painted before and after its
// answer (answers highlight parts of the line), and saves back unchanged.
// Enclosures grow by a fixed share of their content per level, so such
// lines reach sizes the toolkit must never be handed whole.
TEST_F(DocumentContexts, TheDeepestLinesOfEveryKindOpenPaintAndSave) {
  struct nesting {
    const char* open;   // before the nested child
    const char* close;  // after it
  };
  const nesting rows[] = {
      {"(/ ", " 2)"},         {"(/ 2 ", ")"},         {"(# ", " 2 :)"},
      {"(# ", " : 2)"},       {"(# x ", " :)"},       {"(# x : ", ")"},
      {"(~ : ", ")"},         {"(~ ", " x)"},         {"(- ", ")"},
      {"(+ 1 ", ")"},         {"(* 2 ", ")"},         {"(* ", " 2)"},
      {"(& 1 ", ")"},         {"(matrix.2x1 1 ", ")"}, {"(= x ", ")"},
      {"(dot x ", ")"},       {"(cross ", " x)"},     {"(% y ", ")"},
      {"(% ", " x)"},         {"(sin : ", ")"},       {"(sin ", " x)"},
      {"(log ", " x)"},       {"(exp ", ")"},         {"(fn!f : : ", ")"},
      {"(fn!f ", " : x)"},    {"(sum n 3 ", ")"},     {"(prod n ", " n)"},
      {"(int 0 1 x ", ")"},   {"(int ", " 1 x x)"},   {"(lim x 0 ", ")"},
      {"(diff x : ", ")"},    {"(pdiff x ", " y)"},   {"(grad ", ")"},
      {"(div ", ")"},         {"(curl ", ")"},        {"(laplace ", ")"},
      {"(dotvxl x ", ")"},    {"(^ ", ")"},           {"(^^ ", ")"},
      {"(! ", ")"},           {"(!! ", ")"},          {"(++ ", ")"},
      {"(-- ", ")"},
  };
  TempFolder dir;
  ui::Settings quick = program_.SettingsContext.Val();
  quick.Timeout = {true, 1};
  program_.SettingsContext.Set(quick);
  std::optional<ui::DocumentContext> doc;
  program_.Switching.SwitchContext(
      pkg_, [&](const qt::Pkg& scope) { doc = ui::BuildDocumentContext(program_, scope); });
  for (const nesting& r : rows) {
    // A file each: the document open holds its file.
    const std::string path = dir.path() / (std::to_string(&r - rows) + ".vexil");
    std::string text;
    for (int i = 0; i < ui::kMaxExprDepth; ++i) text += r.open;
    text += "x";
    for (int i = 0; i < ui::kMaxExprDepth; ++i) text += r.close;
    SCOPED_TRACE(std::string(r.open) + "…" + r.close);
    const util::Result<ui::ExprP> line = ui::ParseExpr(text);
    ASSERT_EQ(line.err, nullptr) << line.err->Error();
    // What the rest of the program walks it with: the spoken text, the
    // deep copy of the input popup's "@".
    EXPECT_FALSE(ui::ExprAltText(line.value, nullptr).empty());
    EXPECT_EQ(ui::exprS(ui::CloneExpr(line.value)), text);
    ui::Data stored;
    stored.Lines = {{line.value, nullptr}};
    writeFile(path, ui::EncodeData(stored).value);

    std::optional<ui::File> opened = ui::Open(path);
    ASSERT_TRUE(opened);
    program_.Switching.Set(std::move(*opened));
    EXPECT_TRUE(varnel_testing::grabWidget(program_.Worksheet.ptr).anyInk());
    ASSERT_TRUE(varnel_testing::runLoopUntil(
        [&] {
          const ui::ResponseP answers = doc->Response.Val();
          bool loading = !answers || answers->Size() == 0;
          if (answers) {
            answers->ForEach([&](const ui::ElementP&, const ui::ElementResponseP& a) {
              loading = loading || a->Status == ui::ResponseStatus::Loading;
              return true;
            });
          }
          return !loading;
        },
        60000));
    EXPECT_TRUE(varnel_testing::grabWidget(program_.Worksheet.ptr).anyInk());

    ui::File file = doc->Document.Val();
    ASSERT_TRUE(ui::Save(file, doc->Data.Val()));
    const util::Result<ui::Data> saved = ui::DecodeData(readFile(path), nullptr);
    ASSERT_EQ(saved.err, nullptr) << saved.err->Error();
    ASSERT_EQ(saved.value.Lines.size(), 1u);
    EXPECT_EQ(ui::exprS(saved.value.Lines[0].Expr), text);
  }
}

TEST_F(DocumentContexts, ToolWindowsOpenWithTheDocumentAndCloseWithIt) {
  const qt::State<ui::File> switching = program_.Switching;
  ui::File stored = fileAt("/d/a.vexil");
  ui::Approx approx = ui::BlankApprox();
  approx.Order = 3;
  stored.Data.ApproxList = {approx};
  ui::Graph graph = ui::BlankGraph();
  stored.Data.GraphList = {graph, graph};
  switching.Set(stored);
  std::optional<ui::DocumentContext> doc;
  switching.SwitchContext(pkg_, [&](const qt::Pkg& scope) {
    doc.emplace(ui::BuildDocumentContext(program_, scope));
  });
  varnel_testing::runLoopFor(50);
  EXPECT_EQ(doc->Data.Val().ApproxList.size(), 1u);
  EXPECT_EQ(doc->Data.Val().ApproxList[0].Order, 3);
  EXPECT_EQ(doc->Data.Val().GraphList.size(), 2u);
  EXPECT_FALSE(doc->Modified.Val()) << "opening the stored windows changes nothing";

  // The Tools menu adds windows, and the document notes them.
  shell_.Actions.Approx.Trigger();
  shell_.Actions.Graph.Trigger();
  EXPECT_EQ(doc->Data.Val().ApproxList.size(), 2u);
  EXPECT_EQ(doc->Data.Val().GraphList.size(), 3u);
  EXPECT_TRUE(doc->Modified.Val());

  // Open in place: the old windows close, the new document has none.
  switching.Set(fileAt("/d/b.vexil"));
  varnel_testing::runLoopFor(50);
  EXPECT_TRUE(doc->Approximations.Val().empty());
  EXPECT_TRUE(doc->Graphs.Val().empty());
  EXPECT_FALSE(doc->Modified.Val());
  shell_.Actions.Graph.Trigger();
  EXPECT_EQ(doc->Data.Val().GraphList.size(), 1u) << "the action acts on the new document only";
}

TEST_F(DocumentContexts, TheEvaluationServiceAnswersTheRequestsAndStartsAgainOnRefresh) {
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);
  auto element = std::make_shared<ui::Element>();
  element->Expr = ui::ParseExpr("(+ 1 2)").value;
  const ui::ElementP line = element;
  qt::UsePartialState<ui::RequestP>(
      doc.Requests, std::make_shared<const ui::Request>(ui::Request{{line}}), pkg_);
  const auto answer = [&]() -> std::string {
    const ui::ResponseP r = doc.Response.Val();
    const ui::ElementResponseP* e = r ? r->Lookup(line) : nullptr;
    if (!e || (*e)->Status != ui::ResponseStatus::Result) return "";
    return ui::exprS((*e)->Expr);
  };
  ASSERT_TRUE(varnel_testing::runLoopUntil([&] { return !answer().empty(); }, 20000));
  EXPECT_EQ(answer(), "3");

  // Ctrl+Home: a new evaluator starts from the empty answer and answers
  // again.
  std::vector<std::size_t> sizes;
  doc.Response.Watch(pkg_, [&] { sizes.push_back(doc.Response.Val()->Size()); });
  program_.Refresh.Null();
  ASSERT_TRUE(varnel_testing::runLoopUntil([&] { return !answer().empty(); }, 20000));
  EXPECT_EQ(answer(), "3");
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), 0u), sizes.end()) << "shown empty in between";
}

class DimensionQuickFixes : public DocumentContexts {
 protected:
  static ui::FixDim fix(std::string_view name, ng::BaseUnit base) {
    return {{ui::ParseExpr(name).value, 0}, ng::Dimension{}.WithNewPower(base, ng::OneF())};
  }
  static ui::VarOptItem item(std::string_view name) {
    ui::VarOptItem i = ui::VarOptItem_Blank();
    i.VarKey = {ui::ParseExpr(name).value, 0};
    i.RangeDefault = false;
    i.ScalarRange = ui::ScalarRange{"positive"};
    i.Dependencies = {{ui::ParseExpr("t").value, 0}};
    return i;
  }
  static std::vector<std::string> names(const ui::VarOpt& v) {
    std::vector<std::string> out;
    for (const ui::VarOptItem& i : v.Items) out.push_back(ui::exprS(i.VarKey.Name));
    return out;
  }
};

TEST_F(DimensionQuickFixes, AVariableWithoutSettingsGetsAnItemInKeyOrder) {
  ui::testing::FieldStandIns fields;
  program_.VarOpt = ui::CreateVarOptWindow(pkg_);
  program_.VarFields = fields.fields();
  ui::File stored = ui::BlankFile();
  stored.Data.VarOpt.Items = {item("a"), item("z")};
  program_.Switching.Set(stored);
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);

  const ui::FixDim f = fix("m", ng::kBaseMass);
  doc.FixDim(&f);
  EXPECT_TRUE(ui_.questions.empty());
  const ui::VarOpt v = doc.Data.Val().VarOpt;
  ASSERT_EQ(names(v), (std::vector<std::string>{"a", "m", "z"}));
  EXPECT_TRUE(v.Items[1].RangeDefault);
  EXPECT_EQ(ui::LoadDimension(v.Items[1].Dimension), f.Dim);
  EXPECT_TRUE(doc.Modified.Val());
  doc.FixDim(nullptr);  // nothing to fix
  EXPECT_EQ(doc.Data.Val().VarOpt.Items.size(), 3u);
}

TEST_F(DimensionQuickFixes, AVariableWithSettingsIsChangedOnlyWhenTheUserAgrees) {
  ui::File stored = ui::BlankFile();
  stored.Data.VarOpt.Items = {item("v")};
  program_.Switching.Set(stored);
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);
  const ui::FixDim f = fix("v", ng::kBaseLength);

  doc.FixDim(&f);  // answered No
  EXPECT_EQ(ui_.questions,
            std::vector<std::string>{"変数の次元は既に設定されています。上書きしますか？"});
  EXPECT_EQ(ui::LoadDimension(doc.VarOpt.Val().Items[0].Dimension), ng::Dimension{});
  EXPECT_FALSE(doc.Modified.Val());

  ui_.yesNoAnswers = {true};
  doc.FixDim(&f);
  ASSERT_EQ(doc.VarOpt.Val().Items.size(), 1u);
  const ui::VarOptItem changed = doc.VarOpt.Val().Items[0];
  EXPECT_EQ(ui::LoadDimension(changed.Dimension), f.Dim);
  // Its ranges and dependencies stay.
  EXPECT_FALSE(changed.RangeDefault);
  EXPECT_EQ(changed.ScalarRange.V, "positive");
  ASSERT_EQ(changed.Dependencies.size(), 1u);
  EXPECT_TRUE(doc.Modified.Val());
}

TEST_F(DimensionQuickFixes, UnappliedVariableEditsRefuseTheFix) {
  ui::testing::FieldStandIns fields;
  program_.VarOpt = ui::CreateVarOptWindow(pkg_);
  program_.VarFields = fields.fields();
  const ui::DocumentContext doc = ui::BuildDocumentContext(program_, pkg_);
  program_.VarOpt->Window.SetDirty(true);
  const ui::FixDim f = fix("m", ng::kBaseMass);
  doc.FixDim(&f);
  EXPECT_EQ(ui_.errors,
            std::vector<std::string>{
                "修正を実行できません：変数の設定には適用されていない変更があります"});
  EXPECT_TRUE(doc.VarOpt.Val().Items.empty());
  EXPECT_FALSE(doc.Modified.Val());
  program_.VarOpt->Window.SetDirty(false);
}

}  // namespace
