/*
 * Joins a worksheet editor and the evaluation service through two shared states. The editor and
 * the service are given the same requests, and the service's results are copied into the response
 * that the editor reads. Each side has its own subpackage, so teardown can dispose of them before
 * the base fixture ends.
 */
#include "ui/editor/answered_worksheet_fixture.h"

#include <gtest/gtest.h>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "rx/spawn.h"
#include "ui/document/data.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_var.h"
#include "ui/expr/expr_text.h"

namespace uitest {

namespace vt = varnel_testing;

AnsweredWorksheetTest::AnsweredWorksheetTest() {
  requests = qt::UseMultiState<ui::RequestP>(pkg);
  response = qt::UseState<ui::ResponseP>(std::make_shared<const ui::Response>(), {}, pkg);
}

std::shared_ptr<const ui::editorParts> AnsweredWorksheetTest::sheet(const char* text) {
  ui::Editor e;
  e.Type = ui::kEditorWorksheet;
  e.InitExpr = ui::ParseExpr(text).value;
  // A text that does not parse is reported here, but the setup still goes on.
  EXPECT_NE(e.InitExpr, nullptr) << text;
  e.Style = styleState;
  e.Actions = ui::CreateEditorActions(pkg);
  e.Request = requests;
  e.Response = response;
  const qt::Widget w = focusableView(600, 400);
  auto parts = ui::setupEditorParts(w, editorScope.pkg, e);
  EXPECT_TRUE(vt::focusWidget(w.ptr));
  vt::processPendingEvents();
  return parts;
}

void AnsweredWorksheetTest::startService() {
  const ui::Data d = ui::BlankData();
  const qt::State<ui::ResponseP> result = ui::Eval(
      requests, service.pkg,
      qt::UseState<ui::CompilerConfigP>(std::make_shared<const ui::CompilerConfig>(
                                            ui::LoadCompilerConfig(d.Mode, d.ImagUnit, d.Constants)),
                                        {}, service.pkg),
      qt::UseState<ui::SymbolConfigP>(std::make_shared<const ng::SymbolConfig>(ui::Load(d.VarOpt)),
                                      {}, service.pkg),
      qt::UseState<ui::OptionsP>(std::make_shared<const ng::Options>(ui::Load(d.AdvOpt)), {},
                                 service.pkg),
      limit, never.Observe(), never.Observe());
  // The watch forwards later results, and the line after it copies the current one, so the
  // response does not wait for a change.
  result.Watch(service.pkg, [this, result] { response.Set(result.Val()); });
  response.Set(result.Val());
}

void AnsweredWorksheetTest::TearDown() {
  // Both scopes are disposed of before the tasks are joined, and the events processed last take up
  // what those tasks still posted.
  editorScope.dispose();
  service.dispose();
  rx::JoinTasks();
  vt::processPendingEvents();
  EditorWidgetTest::TearDown();
}

}  // namespace uitest
