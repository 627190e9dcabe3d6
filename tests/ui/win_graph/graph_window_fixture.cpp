/*
 * Runs a graph window together with an evaluator that answers only when a test asks for it. The
 * constructor creates the states that the window and the test share, and open hands them to the
 * window. The window's Elements are then read back from requests, and answer evaluates them and
 * puts the outcome into response, so a window has to be open before answer is called. Pending
 * events are processed after each such change, because the window reacts to it through the event
 * loop.
 */
#include "ui/win_graph/graph_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/loop.h"
#include "ng/symbols/symbol_config.h"
#include "ng/text/sexpr.h"
#include "ui/expr/expr_text.h"
#include "qt/glyph_run.h"
#include "ui/typeset/embedded_fonts.h"

namespace uitest {

namespace vt = varnel_testing;

// The same cfg goes to the window's state and to the evaluator, so both agree on the imaginary
// unit and on x, y and z.
GraphWindowFixture::GraphWindowFixture() {
  const qt::Pkg& pkg = created.pkg;
  graphs = qt::UseMultiState<ui::Graph>(pkg);
  requests = qt::UseMultiState<ui::RequestP>(pkg);
  response = qt::UseState(ui::ResponseP(), {}, pkg);
  ui::CompilerConfig cfg;
  cfg.ImagUnit = "i";
  cfg.VexilXYZ = {ui::Expr0(ui::ExprType::Symbol, "x"), ui::Expr0(ui::ExprType::Symbol, "y"),
                  ui::Expr0(ui::ExprType::Symbol, "z")};
  compilerConfig = qt::UseState(cfg, {}, pkg);
  // The function editors' input popup needs its font.
  style.ImeInputFont =
      qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
  styleState = qt::UseState(style, {}, pkg);
  auto symCfg = std::make_shared<ng::SymbolConfig>();
  // ADD_FAILURE is used because the fatal assertions of GoogleTest cannot be used in a
  // constructor.
  if (const auto error = ng::ReadDeclarations(
          "(DefaultRange real) (DefaultMatrixRange (Matrix complex 3 3))", *symCfg))
    ADD_FAILURE() << error->Text();
  symCfg->MatrixPrefix = "mat";
  evaluator = std::make_shared<ui::Evaluator>(
      std::make_shared<const ui::CompilerConfig>(cfg), symCfg, std::make_shared<ng::Options>(),
      std::make_shared<std::atomic<std::int32_t>>(10000),
      ui::evaluatorHooks{[](std::string_view) {}, {}, {}, 0});
}

// Leftovers are only reported and do not fail this test, since an earlier one left them.
void GraphWindowFixture::SetUp() {
  if (const int n = vt::hidePopupsAndModals(); n > 0) {
    std::fprintf(stderr, "%d popup or modal window(s) were left open before this test\n", n);
  }
}

void GraphWindowFixture::TearDown() {
  vt::hidePopupsAndModals();
}

ui::Graph GraphWindowFixture::graphOf(std::vector<const char*> functions) {
  ui::Graph g = ui::BlankGraph();
  g.Variable = ui::ParseExpr("x").value;
  for (const char* f : functions) {
    ui::GraphItem i;
    i.Function = ui::ParseExpr(f).value;
    i.LineStyle.V = "solid_line";
    i.Color = util::Color{120, 1000, 500, 0};
    g.Items.push_back(i);
  }
  return g;
}

ui::graphWindowP GraphWindowFixture::open(const ui::Graph& g, int w, int h) {
  ui::graphWindowP win = ui::openGraphWindow(g, false, graphs, requests, response, compilerConfig,
                                             styleState, created.pkg);
  vt::processPendingEvents();
  // w alone decides: at its default of 0 the window keeps the size it opened with. The events
  // before this have settled the layout that sizeView measures.
  if (w > 0) sizeView(win, w, h);
  return win;
}

// For example, a view 300 wide that should be 400 first grows the window by 100. If the view takes
// only 50 of that, kx becomes 0.5 and the remaining 50 are requested as 50 / 0.5 = 100.
void GraphWindowFixture::sizeView(const ui::graphWindowP& w, int width, int height) {
  // The splitter shares a change of the window's size between its parts:
  // each axis is stepped by the remaining difference scaled by the share the
  // view took of the last change, and by single pixels when that is stuck
  // (the view's size never shrinks as the window grows).
  double kx = 1, ky = 1;
  for (int tries = 0; tries < 60; ++tries) {
    const qt::Extent v = w->window.Widgets->View.Size();
    const double dw = width - v.width, dh = height - v.height;
    if (dw == 0 && dh == 0) return;
    // An axis that already fits has d = 0 and gets a step of 0, so it stays put while the other
    // one is adjusted.
    const auto by = [](double d, double k) {
      const double s = std::round(d / k);
      return s != 0 ? s : (d > 0) - (d < 0);
    };
    const double sx = by(dw, kx), sy = by(dh, ky);
    const qt::Extent win = w->window.Size();
    w->window.Resize(win.width + sx, win.height + sy);
    vt::processPendingEvents();
    const qt::Extent after = w->window.Widgets->View.Size();
    // The share is kept when the view did not move. Its lower bound of 0.1 limits a step to ten
    // times the remaining difference and rules out a division by zero or a reversed direction.
    if (after.width != v.width && sx != 0) kx = std::max(0.1, (after.width - v.width) / sx);
    if (after.height != v.height && sy != 0) ky = std::max(0.1, (after.height - v.height) / sy);
  }
  ADD_FAILURE() << "the view does not take " << width << " x " << height;
}

std::vector<ui::ElementP> GraphWindowFixture::elements() const {
  const std::vector<ui::RequestP> list = requests.Val();
  // Not fatal, as a function that returns a value cannot use ASSERT; the empty list below then
  // avoids reading list[0].
  EXPECT_EQ(list.size(), 1u);
  return list.empty() ? std::vector<ui::ElementP>{} : list[0]->List;
}

// Pass may publish more than once and from other threads, hence the lock; only the last response
// is kept. The callback refers to locals, so publishing has to be over when Pass returns.
void GraphWindowFixture::answer() {
  std::mutex m;
  ui::ResponseP last;
  ui::passPublisher pub;
  pub.Next = [&](ui::ResponseP r) {
    const std::lock_guard lock(m);
    last = std::move(r);
  };
  pub.Complete = [] {};
  evaluator->Pass(elements(), pub);
  ASSERT_TRUE(last);
  response.Set(last);
  vt::processPendingEvents();
}

}  // namespace uitest
