// One vertical step of a hand drag on a real graph window, offscreen: the
// mouse move, the two offsets, the curves of ten answered items moved
// without a new request, and the painted frame of a 1920-pixel view.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "df/elementary.h"
#include "qt/multi_state.h"
#include "qt/toolkit.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"
#include "ui/win_graph/win_graph.h"

namespace {

namespace vt = varnel_testing;

// Widens the window until the view is that wide, by the share of each
// change the splitter gives the view.
void widenView(const ui::graphWindowP& w, double width) {
  double k = 1;
  for (int i = 0; i < 60; ++i) {
    const double v = w->window.Widgets->View.Size().width;
    if (v == width) return;
    const double step = std::round((width - v) / k);
    const qt::Extent win = w->window.Size();
    w->window.Resize(win.width + (step != 0 ? step : (width > v ? 1 : -1)), win.height);
    vt::processPendingEvents();
    const double after = w->window.Widgets->View.Size().width;
    if (after != v && step != 0) k = std::max(0.1, (after - v) / step);
  }
}

void BM_GraphDragFrame(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static const bool started = (qt::Init(), true);
  (void)started;
  auto [pkg, dispose] = qt::CreatePkg();
  const auto graphs = qt::UseMultiState<ui::Graph>(pkg);
  const auto requests = qt::UseMultiState<ui::RequestP>(pkg);
  const auto response = qt::UseState(ui::ResponseP(), {}, pkg);
  const auto cfg = qt::UseState(ui::CompilerConfig{}, {}, pkg);
  ui::Style style;
  style.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  // The window's fields make input popups, which need their font.
  style.ImeInputFont =
      qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
  const auto styleState = qt::UseState(style, {}, pkg);

  ui::Graph g = ui::BlankGraph();
  g.Variable = ui::ParseExpr("x").value;
  for (int k = 1; k <= 10; ++k) {
    ui::GraphItem item;
    item.Function = ui::ParseExpr("(* " + std::to_string(k) + " (sin : x))").value;
    item.LineStyle.V = "solid_line";
    item.Color = util::Color{static_cast<std::uint16_t>(k * 360), 1000, 500, 0};
    g.Items.push_back(item);
  }
  const ui::graphWindowP w =
      ui::openGraphWindow(g, false, graphs, requests, response, cfg, styleState, pkg);
  vt::processPendingEvents();
  widenView(w, 1920);

  // k·sin(x) at every sample, as the evaluator would answer.
  ui::Response answers;
  for (const ui::ElementP& e : requests.Val().at(0)->List) {
    const auto& p = std::get<std::shared_ptr<const ui::GraphP>>(e->ExtraParams);
    const int k = static_cast<int>(&e - requests.Val().at(0)->List.data()) + 1;
    std::vector<df::Complex> v;
    for (const df::Complex& s : p->VariableSamples)
      v.push_back(df::Complex{df::Mul(df::Number(k), df::Sin(s.X, nullptr), nullptr), df::Zero});
    ui::ElementResponse r;
    r.Status = ui::ResponseStatus::Result;
    r.Data = ng::Numeric::Scalar(ng::EmptyUnit(), ng::ComplexList::Copy(v));
    answers = answers.Inserted(e, std::make_shared<const ui::ElementResponse>(std::move(r)));
  }
  response.Set(std::make_shared<const ui::Response>(answers));
  vt::processPendingEvents();

  const qt::Widget view = w->window.Widgets->View;
  const std::vector<ui::ElementP> before = requests.Val().at(0)->List;
  vt::sendMouse(view.ptr, vt::MouseAction::Press, QtMouseButton_Left, 960, 200);
  int y = 200;
  for (auto _ : state) {
    y = y == 200 ? 201 : 200;
    vt::sendMouse(view.ptr, vt::MouseAction::Move, 0, 960, y, 0, QtMouseButton_Left);
    vt::processPendingEvents();
  }
  vt::sendMouse(view.ptr, vt::MouseAction::Release, QtMouseButton_Left, 960, y);
  vt::processPendingEvents();
  if (view.Size().width != 1920) state.SkipWithError("the view is not 1920 pixels wide");
  if (requests.Val().at(0)->List != before) state.SkipWithError("a vertical drag asked again");
  state.counters["view_width"] = view.Size().width;
  w->close();
  dispose();
}
BENCHMARK(BM_GraphDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
