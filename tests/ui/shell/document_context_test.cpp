#include "ui/shell/document_context.h"

#include <gtest/gtest.h>

#include "bridge/testing/loop.h"
#include "qt/derived_state.h"
#include "qt/main_window.h"
#include "qt/switch_context_states.h"
#include "qt/widget_record.h"
#include "ui/expr/expr_text.h"
#include "ui/options/field_stand_ins.h"
#include "ui/shell/shared_style.h"
#include "ui/shell/shell_testing.h"

namespace {

using namespace shelltest;

class DocumentContexts : public ::testing::Test {
 protected:
  void SetUp() override {
    pkg_ = qt::CreatePkg().pkg;
    const auto settings = qt::UseSwitchContextStates<ui::Settings>(
        ui::DefaultSettings(), {}, pkg_, [](const ui::Settings& s, const qt::Pkg& scope) {
          return qt::UseState<ui::Settings>(s, {}, scope);
        });
    const qt::State<ui::Settings> output = settings.output;
    program_ = {
        .Switching = qt::UseState<ui::File>(ui::BlankFile(), {}, pkg_),
        .MainWindow = qt::CreateMainWindow(0, "", "", 300, 200, {}, pkg_),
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

  RecordingShellUi ui_;
  qt::Pkg pkg_;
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

}  // namespace
