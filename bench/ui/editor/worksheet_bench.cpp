// The worksheet editor at work with every line answered (a fixed Response
// set here; no evaluation service runs): a key press into the middle line
// through edit, commit, the line-cached conversion, the merge of answers,
// layout, node map, cursor following and the new Request; and one paint of
// a window-sized sheet scrolled to its middle.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/multi_state.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"
#include "ui/editor/editor.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;

// Line i: i·3 + x_i over 2, answered by a fraction.
ui::ExprP sheetOf(int lines) {
  std::vector<ui::ExprP> children;
  for (int i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i + 1);
    children.push_back(ui::ParseExpr("(/ (+ (* " + n + " 3) x" + ") 2)").value);
  }
  return ui::ExprL(ui::ExprType::Sheet, children);
}

ui::ElementResponseP answerFor(int i) {
  ui::ElementResponse r;
  r.Status = ui::ResponseStatus::Result;
  r.Expr = ui::ParseExpr("(+ (/ " + std::to_string(3 * (i + 1)) + " 2) (/ x 2))").value;
  return std::make_shared<const ui::ElementResponse>(std::move(r));
}

// A worksheet of that many lines on a shown widget, every line answered.
struct answeredSheet {
  explicit answeredSheet(int lines, int width, int height) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static const bool started = (qt::Init(), true);
    (void)started;
    ui::Style st;
    st.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
    st.ColorPalette = ui::DefaultColorPalette();
    st.ImeInputFont =
        qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
    window = vt::makeWidget("QWidget");
    widget = vt::makeWidget("QWidget", window);
    const qt::Widget w(qt::Object{widget});
    w.setPropInt("focusPolicy", 0xb);
    vt::resizeWidget(window, width, height);
    vt::resizeWidget(widget, width, height);
    vt::showWidget(window);
    requests = qt::UseMultiState<ui::RequestP>(pkg);
    response = qt::UseState<ui::ResponseP>(std::make_shared<const ui::Response>(), {}, pkg);
    ui::Editor editor;
    editor.Type = ui::kEditorWorksheet;
    editor.InitExpr = sheetOf(lines);
    editor.Style = qt::UseState<ui::Style>(st, {}, pkg);
    editor.Actions = ui::CreateEditorActions(pkg);
    editor.Request = requests;
    editor.Response = response;
    parts = ui::setupEditorParts(w, pkg, editor);
    vt::focusWidget(widget);
    ui::Response r;
    const std::vector<ui::ElementP> list = requests.Val().front()->List;
    for (std::size_t i = 0; i < list.size(); ++i)
      r = r.Inserted(list[i], answerFor(static_cast<int>(i)));
    response.Set(std::make_shared<const ui::Response>(std::move(r)));
    vt::processPendingEvents();
  }
  ~answeredSheet() {
    dispose();
    vt::deleteObject(window);
    vt::flushDeferredDeletions();
  }
  answeredSheet(const answeredSheet&) = delete;
  answeredSheet& operator=(const answeredSheet&) = delete;

  qt::CreatedPkg created = qt::CreatePkg();
  const qt::Pkg& pkg = created.pkg;
  const qt::PkgDispose& dispose = created.dispose;
  void* window = nullptr;
  void* widget = nullptr;
  qt::MultiState<ui::RequestP> requests;
  qt::State<ui::ResponseP> response;
  std::shared_ptr<const ui::editorParts> parts;
};

// Line 100 of 200 (the middle line of other sizes): "+" adds a blank term
// after the caret, Backspace takes it away again, so every iteration edits
// the same tree; each press makes a new Element for the line.
void BM_WorksheetKeystroke(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  answeredSheet sheet(lines, 1280, 800);
  const ui::editorParts& e = *sheet.parts;
  const ui::ExprP line = e.states.root.Val()->children[static_cast<std::size_t>(lines / 2 - 1)];
  e.states.cursors.Set(ui::CollapsedCursors({true, line->children[0]}));
  vt::processPendingEvents();
  const ui::ElementP before = sheet.requests.Val().front()->List[static_cast<std::size_t>(lines / 2 - 1)];

  std::fflush(stderr);
  const int saved = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  bool plus = true;
  for (auto _ : state) {
    vt::pressKey(sheet.widget, plus ? '+' : QtKey_Backspace, 0, plus ? "+" : "");
    plus = !plus;
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(null);
  close(saved);
  const std::vector<ui::ElementP> list = sheet.requests.Val().front()->List;
  if (e.states.undo.Val().undo.empty() || list[static_cast<std::size_t>(lines / 2 - 1)] == before) {
    state.SkipWithError("a key press did not edit the line");
  }
  if (e.respNodes.Val().Size() != lines) {
    state.SkipWithError("a line lost its answer");
  }
}
BENCHMARK(BM_WorksheetKeystroke)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// One paint of a 1280×800 worksheet of 200 lines scrolled to line 100.
void BM_WorksheetPaint(benchmark::State& state) {
  answeredSheet sheet(200, 1280, 800);
  const ui::editorParts& e = *sheet.parts;
  const ui::ExprP line = e.states.root.Val()->children[99];
  e.scroll.Set(ui::Scroll{0, e.nodeMap.Val().at(line).y});
  vt::processPendingEvents();
  for (auto _ : state) QtWidgetRepaint(sheet.widget);
  if (e.scroll.Val().y <= 0) state.SkipWithError("the sheet did not scroll");
}
BENCHMARK(BM_WorksheetPaint)->Unit(benchmark::kMillisecond);

}  // namespace
