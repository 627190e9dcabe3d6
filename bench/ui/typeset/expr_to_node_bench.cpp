// Editor trees to display nodes at the sizes the worksheet meets: one long
// line converted afresh (a paste, or the first display of a document), and
// one edited line of a 50-line worksheet with the line cache (every
// keystroke).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/expr/expr_text.h"
#include "ui/typeset/typesetting3.h"

namespace {

// One of ten kinds of term, numbered by i.
std::string term(int i) {
  const std::string n = std::to_string(i);
  switch (i % 10) {
    case 0:
      return "(* " + n + " (# x " + n + " 2))";
    case 1:
      return "(- (* a (+ b c)))";
    case 2:
      return "(/ (sin 2 (* 2 x)) (~ : (+ y " + n + ")))";
    case 3:
      return "$9.81$m,1,1$s,-2,1";
    case 4:
      return "(diff x : f)";
    case 5:
      return "(* Deltat (fn!g : : (& u v)))";
    case 6:
      return "(* (sin : x) (cos : x))";
    case 7:
      return "(sum (= k 1) N (/ 1 (# k : 2)))";
    case 8:
      return "(!! (cross a (+ b c)))";
    default:
      return "(matrix.2x2 p q r s)";
  }
}

std::string line(int terms, int seed) {
  std::string s = "(+";
  for (int i = 0; i < terms; ++i) s += " " + term(seed + i);
  return s + ")";
}

ui::ExprP parse(const std::string& text) {
  return ui::ParseExpr(text).value;
}

void BM_ExprToNodeLongLine(benchmark::State& state) {
  const ui::ExprP e = parse(line(200, 0));
  for (auto _ : state) {
    ui::NodeP n = ui::ExprToNode(e);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ExprToNodeLongLine)->Unit(benchmark::kMicrosecond);

void BM_ExprToNodeWorksheet50(benchmark::State& state) {
  std::vector<ui::ExprP> lines;
  for (int i = 0; i < 50; ++i) lines.push_back(parse(line(10, i)));
  // The line being edited, in two versions taken in turn, so that every
  // conversion finds exactly that line missing from the cache.
  const ui::ExprP versions[2] = {parse(line(10, 25)), parse(line(10, 26))};
  ui::LineCache cache;
  ui::ExprToNode2(ui::ExprL(ui::ExprType::Sheet, lines), &cache);
  int turn = 0;
  for (auto _ : state) {
    lines[25] = versions[turn];
    turn ^= 1;
    ui::NodeP n = ui::ExprToNode2(ui::ExprL(ui::ExprType::Sheet, lines), &cache);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ExprToNodeWorksheet50)->Unit(benchmark::kMicrosecond);

}  // namespace
