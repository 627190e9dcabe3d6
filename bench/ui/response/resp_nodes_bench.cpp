// The answers of a 50-line worksheet turned into display nodes and spoken
// text, as the worksheet does after a Response: half of them results with
// an exact and a numeric part, a quarter failures with two notes, the rest
// exact results and "N/A".

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "../typeset/sample_lines.h"
#include "df/text.h"
#include "ng/units/unit.h"
#include "ui/compile/compile_quantity.h"
#include "ui/response/resp_nodes.h"

namespace {

using namespace ui;

std::vector<ElementResponseP> sheetAnswers() {
  CompilerConfig cfg;
  cfg.ImagUnit = "i";
  std::vector<ElementResponseP> answers;
  for (int i = 0; i < 50; ++i) {
    ElementResponse r;
    if (i % 4 == 1) {
      auto e = std::make_shared<Error>();
      e->Msg = ConcatMessages(
          {ErrorMessagePreset().Msg("${1} の次元が一致しません", {benchui::sampleLine(2, i)}),
           NoteMessagePreset().Msg("左辺の次元： ${1}", {benchui::sampleLine(1, i + 1)}),
           NoteMessagePreset().Msg("右辺の次元： ${1}", {benchui::sampleLine(1, i + 2)})});
      r.Status = ResponseStatus::Error;
      r.Error = std::move(e);
    } else {
      r.Status = ResponseStatus::Result;
      r.Expr = benchui::sampleLine(3, i);
      if (i % 2 == 0) {
        const ng::Numeric n = ng::Numeric::Scalar(
            ng::unit2("m", 1, "s", -1),
            {df::Complex{df::MustLoad("0.2777777777777777777777777777777778"),
                         df::MustLoad(std::to_string(i))}});
        r.ExprN = decompileNumericGood(n, cfg);
        r.Data = n;
      } else if (i % 4 == 3 && i % 8 == 3) {
        r.ExprN = ExprP();
      }
    }
    answers.push_back(std::make_shared<const ElementResponse>(std::move(r)));
  }
  return answers;
}

void BM_RespToNodes(benchmark::State& state) {
  const std::vector<ElementResponseP> answers = sheetAnswers();
  const ElementP element = std::make_shared<const Element>();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const ElementResponseP& r : answers) {
      respNodes n = respToNodes(r, element, kMessageQuickFixes);
      bytes += n.altText().size();
      benchmark::DoNotOptimize(n);
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RespToNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
