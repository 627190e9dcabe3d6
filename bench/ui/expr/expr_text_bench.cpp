// The text form at document scale: reading and writing a 50-line worksheet
// (about 20 KB, as a document open or save does for its lines) and the deep
// copy of one long line (as a paste or a crash record does).

#include <benchmark/benchmark.h>

#include <string>

#include "ui/expr/expr_text.h"

namespace {

// A worksheet line of about 400 bytes: a definition with quantities, scripts,
// functions, a radical, a derivative and a matrix.
std::string line(int i) {
  const std::string n = std::to_string(i);
  std::string s = "(= (# v : ";
  s += n;
  s += ") (+ (* $9.81$m,1,1$s,-2,1 (# t : 2)) (/ (sin 2 (* 2 pi x)) (~ : (+ a b))) ";
  s += "(- (* m (# v : 2))) (diff x : (* (exp (* k x)) (cos : (* omega t)))) (log : (+ 1 (/ x ";
  s += n;
  s += "))) (* $6.62607015e-34$J,1,1$s,1,1 nu) (matrix.2x2 a b c d) (sum (= k 1) N (/ 1 (# k : "
       "2))) ";
  s += "(int 0 'inf x (exp (- (# x : 2)))) (+ (^ z) (!! w) (% (= x 1) (* 2 x)) (^^ (matrix.1x2 p "
       "q))) ";
  s += "(fn!f : : (+ x y ";
  s += n;
  s += "))))";
  return s;
}

std::string worksheet() {
  std::string text = "(sheet";
  for (int i = 0; i < 50; ++i) {
    text += ' ';
    text += line(i);
  }
  return text + ")";
}

void BM_ParseExprWorksheet(benchmark::State& state) {
  const std::string text = worksheet();
  for (auto _ : state) {
    auto r = ui::ParseExpr(text);
    benchmark::DoNotOptimize(r.value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseExprWorksheet)->Unit(benchmark::kMicrosecond);

void BM_ExprSWorksheet(benchmark::State& state) {
  const ui::ExprP sheet = ui::ParseExpr(worksheet()).value;
  for (auto _ : state) {
    std::string text = ui::exprS(sheet);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ExprSWorksheet)->Unit(benchmark::kMicrosecond);

// One line of 200 terms.
void BM_CloneExprLongLine(benchmark::State& state) {
  std::string text = "(+";
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    text += " (* ";
    text += n;
    text += " (# x : ";
    text += n;
    text += "))";
  }
  const ui::ExprP longLine = ui::ParseExpr(text + ")").value;
  for (auto _ : state) {
    ui::ExprP copy = ui::CloneExpr(longLine);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CloneExprLongLine)->Unit(benchmark::kMicrosecond);

}  // namespace
