// Building a failure message on the evaluation worker, with its plain text
// (written to the trace): a definition whose sides differ in dimension, with
// its notes and quick fix, and a matrix product of unfitting sizes with one
// note per operand.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ng/text/sexpr.h"
#include "ui/compile/decompile.h"
#include "ui/eval/compile_error_message.h"
#include "ui/expr/expr.h"

namespace {

// Argument 0 measures the dimension message, argument 1 the matrix product message. Everything
// both need is set up before the loop, so only building the message and its text is timed.
void BM_FailureMessage(benchmark::State& state) {
  ng::SymbolConfig symCfg;
  // A true result means that the declarations were not read, and the benchmark stops there. M has
  // 3 columns and A has 2 rows, which is why their product does not fit.
  if (ng::ReadDeclarations("(DefaultRange real) (Dimension len L) (Dimension tm T) "
                           "(Range M (Matrix complex 2 3)) (Range A (Matrix complex 2 2))",
                           symCfg)) {
    state.SkipWithError("declarations");
    return;
  }
  symCfg.MatrixPrefix = "mat";
  const std::unique_ptr<ng::SymbolContext> symbols = ng::CreateSymbolContext(symCfg);
  const std::unique_ptr<ng::Scope> scope = ng::CreateScope(*symbols);
  ng::Memory m;
  ng::SexprReader reader(m, *scope);
  // Dereferences the value unchecked, so each text must parse. The reader shares its memory and
  // scope with the context c that the messages are built from.
  const auto read = [&](const char* text) { return *reader.Read(text).Value; };
  ui::CompilerConfig config;
  config.ImagUnit = "i";
  const ui::ConstKeyMap constSymbols;
  const ui::decompileContext c{m, nullptr, *scope, config, constSymbols};
  const ui::ExprP at = ui::Expr0(ui::ExprType::Symbol, "len");

  const bool dimension = state.range(0) == 0;
  // The left side has length to the power 1, the right side tm tm has time to the power 2.
  const ng::DimensionError sides{ng::DimensionErrorType::DefinitionSidesDiffer,
                                 {{read("len"), ng::dim1(ng::kBaseLength, 1)},
                                  {read("(Mul tm tm)"), ng::dim1(ng::kBaseTime, 2)}}};
  // The ranges are written out by hand and must agree with those declared for M and A above.
  const ng::RangeError product{ng::RangeErrorType::MatMulShape,
                               {{read("M"), ng::Matrix(ng::kRangeComplex, 2, 3)},
                                {read("A"), ng::Matrix(ng::kRangeComplex, 2, 2)}}};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ui::MessageP msg = dimension
                                 ? ui::dimensionErrorMessage(sides.Type, sides.SrcList, at, c)
                                 : ui::rangeErrorMessage(product.Type, product.SrcList, at, c);
    const std::string text = msg->String();
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetLabel(dimension ? "dimension 14 with quick fix" : "range 3, two sources");
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_FailureMessage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
