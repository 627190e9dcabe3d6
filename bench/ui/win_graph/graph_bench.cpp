// The graph window's own work per change: samples and parameters for a wide
// view, answers turned into curves (every vertical pan or zoom), a request
// evaluated through the evaluator up to its curves, and a full paint.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/testing/painting.h"
#include "df/elementary.h"
#include "df/text.h"
#include "ng/text/sexpr.h"
#include "qt/painter.h"
#include "qt/toolkit.h"
#include "ui/eval/eval_pass.h"
#include "ui/expr/expr_text.h"
#include "../offscreen_toolkit.h"
#include "ui/typeset/fontpalette.h"
#include "ui/win_graph/graph_draw.h"
#include "ui/win_graph/graph_response.h"
#include "ui/win_graph/graph_samples.h"

namespace {

void BM_GraphSamples1920(benchmark::State& state) {
  const ui::GraphOffset offset = ui::IntoGraphOffset(df::MustLoad("1.2345"));
  for (auto _ : state) {
    ng::ComplexList s = ui::graphSamples(offset, ui::GraphScale{7}, 1920);
    ui::GraphPP p = ui::makeGraphP(s, ng::EmptyUnit(), ng::Dimension(), ng::Dimension());
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_GraphSamples1920)->Unit(benchmark::kMicrosecond);

// Values of 8·sin(x + k/2) + k/3 at 1921 samples (x from −19.2 to 19.2): ten
// curves across the view, their peaks beyond its top.
ng::ComplexList sineValues(int k) {
  const ng::ComplexList x =
      ui::graphSamples(ui::IntoGraphOffset(df::Zero), ui::GraphScale{0}, 1920);
  std::vector<df::Complex> v;
  v.reserve(x.size());
  // At x = 0 with k = 3 the argument is 1.5, and y = 8·sin(1.5), about 7.98, is raised by 1 to
  // 8.98. The values are real, so the imaginary part is zero.
  for (const df::Complex& s : x) {
    const df::Real arg = df::Add(s.X, df::Div(df::Number(k), df::Number(2), nullptr), nullptr);
    const df::Real y = df::Mul(df::Sin(arg, nullptr), df::Number(8), nullptr);
    v.push_back(
        df::Complex{df::Add(y, df::Div(df::Number(k), df::Number(3), nullptr), nullptr), df::Zero});
  }
  return ng::ComplexList::Copy(v);
}

// Ten requests with ready-made answers, so no evaluator is needed. reqs[i] and elements[i] belong
// together, and the response is keyed by the elements. The functions k·x only tell the requests
// apart: the answers hold sineValues(k).
struct curvesFixture {
  std::vector<ui::reqDataT> reqs;
  std::vector<ui::ElementP> elements;
  ui::Response response;

  curvesFixture() {
    const ui::GraphPP p = ui::makeGraphP(ng::ComplexList(), ng::EmptyUnit(), {}, {});
    const ui::ExprP x = ui::ParseExpr("x").value;
    for (int k = 1; k <= 10; ++k) {
      const ui::ExprP f = ui::ParseExpr("(* " + std::to_string(k) + " x)").value;
      reqs.push_back(ui::reqDataT{f, x, p});
      auto e = std::make_shared<const ui::Element>(ui::Element{f, ui::MiscEval::Graph, {x}, p});
      elements.push_back(e);
      ui::ElementResponse r;
      r.Status = ui::ResponseStatus::Result;
      r.Data = ng::Numeric::Scalar(ng::EmptyUnit(), sineValues(k));
      // Inserted gives back the extended response, so it has to be assigned. The key is the
      // pointer also stored in elements, through which elementOf leads from a request to its
      // answer.
      response = response.Inserted(e, std::make_shared<const ui::ElementResponse>(std::move(r)));
    }
  }

  // The result points into this fixture, through &response and the captured this, so the fixture
  // must stay alive and in place while the inputs are used. A request that equals none of the ten
  // gets a null element.
  ui::graphRespInputs inputs(double height) const {
    ui::graphRespInputs in;
    in.response = &response;
    in.elementOf = [this](const ui::reqDataT& r) -> ui::ElementP {
      for (std::size_t i = 0; i < reqs.size(); ++i)
        if (reqs[i] == r) return elements[i];
      return nullptr;
    };
    in.functionUnit = ng::EmptyUnit();
    in.functionScale = ui::GraphScale{0};
    in.viewHeight = height;
    return in;
  }
};

// Times update alone: requests, inputs and aux are made once, and one keeper serves the whole
// loop.
void BM_GraphCurves(benchmark::State& state) {
  const curvesFixture fx;
  const ui::graphRespInputs in = fx.inputs(1080);
  ui::graphRespKeeper keeper;
  const ui::auxInfoP aux = std::make_shared<ui::auxInfoT>();
  for (auto _ : state) benchmark::DoNotOptimize(keeper.update(fx.reqs, in, aux));
}
BENCHMARK(BM_GraphCurves)->Unit(benchmark::kMicrosecond);

// The evaluator and the parsed function are made once; each iteration runs a pass for one element
// and turns its answer into curves.
void BM_GraphEval1000(benchmark::State& state) {
  auto cpCfg = std::make_shared<ui::CompilerConfig>();
  cpCfg->ImagUnit = "i";
  auto symCfg = std::make_shared<ng::SymbolConfig>();
  ng::ReadDeclarations("(DefaultRange real) (DefaultMatrixRange (Matrix complex 3 3))", *symCfg);
  symCfg->MatrixPrefix = "mat";
  ui::evaluatorHooks hooks;
  hooks.trace = [](std::string_view) {};
  const auto evaluator =
      std::make_shared<ui::Evaluator>(cpCfg, symCfg, std::make_shared<ng::Options>(),
                                      std::make_shared<std::atomic<std::int32_t>>(-1), hooks);
  const auto parsed = ui::ParseExpr("(* (sin : x) (exp (- (/ x 3))))");
  if (parsed.err) {
    state.SkipWithError(parsed.err->Error().c_str());
    return;
  }
  const ui::ExprP f = parsed.value;
  const ui::ExprP x = ui::ParseExpr("x").value;
  // Taken modulo 7 this gives the offsets 0 to 6 in turn, so two consecutive passes do not share
  // their samples.
  int step = 0;
  for (auto _ : state) {
    // A horizontal pan: new samples, a new Element.
    const ng::ComplexList s =
        ui::graphSamples(ui::IntoGraphOffset(df::Number(step++ % 7)), ui::GraphScale{0}, 999);
    const ui::GraphPP p = ui::makeGraphP(s, ng::EmptyUnit(), {}, {});
    const ui::reqDataT r{f, x, p};
    auto e = std::make_shared<const ui::Element>(ui::Element{f, ui::MiscEval::Graph, {x}, p});
    std::mutex m;
    ui::ResponseP last;
    ui::passPublisher pub;
    // Each Next replaces last under the lock, so the newest response remains. The callback refers
    // to locals of this iteration, and last is read below without the lock, so Next must not be
    // called once Pass has returned.
    pub.Next = [&](ui::ResponseP resp) {
      const std::lock_guard lock(m);
      last = std::move(resp);
    };
    pub.Complete = [] {};
    evaluator->Pass({e}, pub);
    ui::graphRespInputs in;
    in.response = last.get();
    in.elementOf = [&](const ui::reqDataT&) -> ui::ElementP { return e; };
    in.functionUnit = ng::EmptyUnit();
    in.viewHeight = 600;
    ui::respDataP d = ui::makeRespData(r, in);
    // Without a curve the time would not be that of a whole request, so the run is marked as
    // failed.
    if (!d || d->lines.empty()) state.SkipWithError("no curve");
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_GraphEval1000)->Unit(benchmark::kMillisecond);

void BM_GraphPaint(benchmark::State& state) {
  bench_ui::StartOffscreenToolkit();
  auto [pkg, dispose] = qt::CreatePkg();
  const curvesFixture fx;
  ui::graphRespKeeper keeper;
  auto aux = std::make_shared<ui::auxInfoT>();
  aux->gridSize = {50, 50};
  aux->viewSize = {1920, 1080};
  const ui::respContentP content = keeper.update(fx.reqs, fx.inputs(1080), aux);
  const int shown = static_cast<int>(state.range(0));
  std::vector<ui::GraphItem> items(10);
  for (int i = 0; i < 10; ++i) {
    // Items from shown on are hidden: Arg(10) hides none and Arg(0) all ten, while the content is
    // built from the same ten requests in both runs.
    items[i].Hidden = i >= shown;
    items[i].Function = fx.reqs[i].f;
    items[i].LineStyle.V = "solid_line";
    items[i].Color = util::Color{static_cast<std::uint16_t>(i * 360), 1000, 500, 0};
  }
  ui::Style style;
  style.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  ui::CompilerConfig cfg;
  ui::graphPaintInputs in;
  in.content = content;
  in.config = ui::BlankGraph().Config;
  // Finds the item by its function, the same expression the request carries, and gives null if
  // there is none. The pointer leads into items, which must not be resized while in is used.
  in.itemOf = [&](const ui::ExprP& f) -> const ui::GraphItem* {
    for (const ui::GraphItem& i : items)
      if (i.Function == f) return &i;
    return nullptr;
  };
  in.compilerConfig = &cfg;
  in.style = &style;
  // What the view paints on, not an export image.
  _QtPaintDevice* surface = varnel_testing::createViewSurface(1920, 1080);
  for (auto _ : state) {
    // Each frame has a package of its own, ended before the next frame opens a painter on the same
    // surface, because Qt allows one active painter per device. Opening and closing the painter
    // are thus part of the time.
    auto [scope, end] = qt::CreatePkg();
    const qt::Painter p = qt::paintDevice(surface, scope);
    ui::paintGraph(p, 1920, 1080, in);
    end();
  }
  // The surface was not made in pkg, so it is deleted by hand, after the last frame's package has
  // ended.
  varnel_testing::deleteViewSurface(surface);
  dispose();
}
BENCHMARK(BM_GraphPaint)->Arg(10)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
