// A worksheet editor in a real window on an X display (run under xvfb-run)
// with the document's real evaluation service: lines typed with xdotool as
// a user types them, the answers read back from the editor and seen on the
// screen below their lines. The screen grab is kept.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/widget.h"
#include "rx/spawn.h"
#include "rx/subject.h"
#include "ui/document/data.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_var.h"
#include "ui/editor/editor.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/expr/expr_text.h"
#include "ui/helpers/screen_style.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;

bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// The spoken answer shown for each line, "" for none.
std::vector<std::string> answers(const ui::editorParts& e) {
  std::vector<std::string> out;
  const ui::RespNodesMap m = e.respNodes.Val();
  const ui::ExprP root = e.states.root.Val();
  const std::vector<ui::ExprP> lines =
      root->type == ui::ExprType::Sheet ? root->children : std::vector<ui::ExprP>{root};
  for (const ui::ExprP& line : lines) {
    const ui::respNodes* r = m.Lookup(line);
    out.push_back(r && r->altText ? r->altText() : "");
  }
  return out;
}

// How many pixels of the screen rectangle are dark (text).
int darkPixels(const vt::Image& screen, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const std::uint32_t p = screen.argb[static_cast<std::size_t>(y * screen.width + x)];
      const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (r + g + b < 3 * 128) ++n;
    }
  return n;
}

TEST(WorksheetScreen, TypedLinesAreAnsweredBelowThemselves) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is needed";
  qt::CreatedPkg created = qt::CreatePkg();
  const qt::Pkg& pkg = created.pkg;
  const qt::State<ui::Style> style = qt::UseState<ui::Style>(uitest::TestStyle(pkg), {}, pkg);

  // The document's evaluation service with a new document's options.
  const qt::MultiState<ui::RequestP> requests = qt::UseMultiState<ui::RequestP>(pkg);
  const ui::Data d = ui::BlankData();
  const ui::CompilerConfig config = ui::LoadCompilerConfig(d.Mode, d.ImagUnit, d.Constants);
  const rx::Subject<rx::EmptyValue> never = rx::CreateSubject<rx::EmptyValue>(0);
  const qt::State<ui::ResponseP> response = ui::Eval(
      requests, pkg,
      qt::UseState<ui::CompilerConfigP>(std::make_shared<const ui::CompilerConfig>(config), {}, pkg),
      qt::UseState<ui::SymbolConfigP>(std::make_shared<const ng::SymbolConfig>(ui::Load(d.VarOpt)),
                                      {}, pkg),
      qt::UseState<ui::OptionsP>(std::make_shared<const ng::Options>(ui::Load(d.AdvOpt)), {}, pkg),
      std::make_shared<std::atomic<std::int32_t>>(-1), never.Observe(), never.Observe());

  qt::Widget window(qt::Object{QtCreateWindow(nullptr, nullptr, 640, 400, nullptr)});
  window.Move(100, 80);
  const qt::Widget widget(qt::Object{vt::makeWidget("QWidget", window.ptr)});
  widget.setPropInt("focusPolicy", 0xb);
  widget.Move(0, 0);
  widget.Resize(640, 400);

  qt::CreatedPkg editorScope = qt::CreateSubpkg(pkg);
  ui::Editor e;
  e.Type = ui::kEditorWorksheet;
  e.InitExpr = ui::ExprL(ui::ExprType::Sheet, {ui::ExprBlank()});
  ASSERT_NE(e.InitExpr, nullptr);
  e.Style = style;
  e.Actions = ui::CreateEditorActions(editorScope.pkg);
  e.Request = requests;
  e.Response = response;
  e.CompilerConfig = qt::UseState<ui::CompilerConfig>(config, {}, editorScope.pkg);
  const auto sheet = ui::setupEditorParts(widget, editorScope.pkg, e);

  window.Show();
  ASSERT_TRUE(vt::runLoopUntil([&] { return window.Visible(); }));
  vt::runLoopFor(300);
  ASSERT_TRUE(vt::focusWidget(widget.ptr));

  // The first key opens the input popup; the rest of the line goes to it,
  // Return hands it to the sheet, a second Return opens a line below.
  const auto typeLine = [&](const std::string& first, const std::string& rest) {
    ASSERT_TRUE(run("xdotool type '" + first + "'"));
    ASSERT_TRUE(vt::runLoopUntil([&] { return sheet->ime->Visible(); }));
    vt::runLoopFor(200);
    ASSERT_TRUE(run("xdotool type --delay 30 '" + rest + "'"));
    vt::runLoopFor(200);
    ASSERT_EQ(sheet->ime->buffer.Val(), first + rest) << "the popup got every key";
    // Return closes the popup even though the sheet has a shortcut for it.
    ASSERT_TRUE(run("xdotool key Return"));
    ASSERT_TRUE(vt::runLoopUntil([&] { return !sheet->ime->Visible(); }));
  };
  typeLine("1", "+2");
  ASSERT_TRUE(run("xdotool key Return"));
  ASSERT_TRUE(vt::runLoopUntil([&] { return sheet->states.root.Val()->children.size() == 2; }));
  typeLine("9", ".8m/s/s");

  ASSERT_EQ(ui::exprS(sheet->states.root.Val()->children[0]), "(+ 1 2)");
  ASSERT_TRUE(vt::runLoopUntil(
      [&] {
        const std::vector<std::string> a = answers(*sheet);
        return a.size() == 2 && a[0] == "3" && a[1].find("9.8") != std::string::npos;
      },
      30000))
      << answers(*sheet)[0] << " / " << answers(*sheet)[1];
  vt::runLoopFor(400);  // until the server shows what was painted
  const vt::Image screen = vt::grabScreen();
  screen.save(SCREENSHOT_DIR "/worksheet_answers.png");

  // On the screen: each result's box holds text, below its line and
  // left-aligned with it.
  const ui::NodeP merged = sheet->rootNode.Val();
  ASSERT_EQ(merged->children.size(), 2u);
  const ui::Pad pad = sheet->pad.Val();
  const qt::Point origin = widget.MapToGlobal(0, 0);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const ui::NodeP& row = merged->children[i];
    ASSERT_EQ(row->children.size(), 6u);
    const ui::NodeP& line = row->children[1];
    const ui::NodeP& result = row->children[5];
    EXPECT_EQ(result->left, line->left);
    EXPECT_GT(result->top, line->top + line->height);
    const int x = static_cast<int>(origin.x + pad.left + merged->left + row->left + result->left);
    const int y = static_cast<int>(origin.y + pad.top + merged->top + row->top + result->top);
    EXPECT_GT(darkPixels(screen, x, y, static_cast<int>(result->width) + 1,
                         static_cast<int>(result->height) + 1),
              10)
        << "the answer is painted";
    // Between the line and its result the spacer row is blank.
    const int lineBottom =
        static_cast<int>(origin.y + pad.top + merged->top + row->top + line->top + line->height);
    EXPECT_EQ(darkPixels(screen, x, lineBottom + 2, static_cast<int>(result->width),
                         std::max(0, y - lineBottom - 3)),
              0);
  }

  editorScope.dispose();
  created.dispose();
  rx::JoinTasks();
  vt::deleteObject(window.ptr);
  vt::flushDeferredDeletions();
}

}  // namespace
