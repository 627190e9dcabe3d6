// The S-expression reader on any text: reading never stops the program, and
// a form that builds prints to a text that reads back and prints the same.
// Declarations are read into a configuration on the way.

#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ng/text/sexpr.h"
#include "util/panic.h"

namespace fuzz {

namespace {

void roundTrip(ng::Memory& m, ng::SymbolContext& symbols, ng::Scope& scope, std::string_view text,
               ng::SexprSource source) {
  const ng::SexprResult<ng::Expr> r = ng::SexprReader(m, scope, source).Read(text);
  if (!r.Ok()) return;
  const ng::PrintOptions flags{.Flags = true};
  const std::string printed = ng::PrintExpr(m, &symbols, *r.Value, flags);
  const ng::SexprResult<ng::Expr> back = ng::SexprReader(m, scope).Read(printed);
  if (!back.Ok())
    Fail("printed form does not read back: " + printed + " (" + back.Error.Text() + ")");
  const std::string again = ng::PrintExpr(m, &symbols, *back.Value, flags);
  if (again != printed) Fail("printed form reads back as another: " + printed + " then " + again);
}

}  // namespace

int SexprRoundTrip(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    ng::SymbolConfig config;
    config.MatrixPrefix = "matrix";
    config.DefaultRange = ng::kRangeReal;
    config.DefaultMatrixRange = ng::Matrix(ng::kRangeReal, 3, 1);
    ng::SymbolConfig declared = config;
    (void)ng::ReadDeclarations(text, declared);
    ng::Memory m;
    ng::SymbolContext symbols(declared);
    ng::Scope scope(symbols);
    roundTrip(m, symbols, scope, text, ng::SexprSource::Table);
    roundTrip(m, symbols, scope, text, ng::SexprSource::Input);
  } catch (const util::ProgrammingError& e) {
    Fail(std::string("programming error: ") + e.what());
  }
  return 0;
}

}  // namespace fuzz
