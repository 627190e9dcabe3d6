#pragma once
// A worksheet editor on a real widget (offscreen) whose requests can be
// answered by the document's real evaluation service, with a new document's
// options.

#include <atomic>
#include <cstdint>
#include <memory>

#include "qt/multi_state.h"
#include "rx/subject.h"
#include "ui/editor/editor_widget_fixture.h"
#include "ui/eval/eval_pipeline.h"

namespace uitest {

class AnsweredWorksheetTest : public EditorWidgetTest {
 protected:
  AnsweredWorksheetTest();

  // The worksheet of that text, focused; its Request and Response are the
  // fixture's.
  std::shared_ptr<const ui::editorParts> sheet(const char* text);
  // The evaluation service over the requests, answering into the Response.
  void startService();

  void TearDown() override;

  qt::CreatedPkg editorScope = qt::CreateSubpkg(pkg);
  qt::CreatedPkg service = qt::CreateSubpkg(pkg);
  rx::Subject<rx::EmptyValue> never = rx::CreateSubject<rx::EmptyValue>(0);
  std::shared_ptr<std::atomic<std::int32_t>> limit =
      std::make_shared<std::atomic<std::int32_t>>(-1);
  qt::MultiState<ui::RequestP> requests;
  qt::State<ui::ResponseP> response;
};

}  // namespace uitest
