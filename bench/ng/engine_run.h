#pragma once
// One evaluation run over a fresh arena and symbol table for the engine
// benchmarks, with expressions read from their S-expression form.

#include <string>

#include "ng/run/memory_context.h"
#include "ng/text/sexpr.h"

namespace bench_ng {

struct Run {
  Run() : Run(config()) {}
  explicit Run(const ng::SymbolConfig& c, const ng::Options& options = {})
      : symbols(c), tmp(symbols), ctx(m, symbols, tmp, options) {}
  static ng::SymbolConfig config() {
    ng::SymbolConfig c;
    c.MatrixPrefix = "mat";
    return c;
  }
  ng::Expr read(const std::string& text) { return *ng::SexprReader(m, tmp).Read(text).Value; }

  ng::Memory m;
  ng::SymbolContext symbols;
  ng::Scope tmp;
  ng::MemoryContext ctx;
};

}  // namespace bench_ng
