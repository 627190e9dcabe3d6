/*
 * Implements the shared fixture that turns text into editor trees, compiles them, and condenses
 * the result or failure into a comparable outcome. Compile and Compile1 parse the text, run the
 * compiler on the one context, and pass the expression to Outcome, which consults err to decide
 * between success and failure. The arena, scope, configuration and constant maps are shared by all
 * calls within a test, so state lasts until it is reset.
 */
#include "compile_fixture.h"

#include <ostream>

namespace ui::testing {

namespace {

ng::SymbolConfig config(std::string_view declarations) {
  ng::SymbolConfig c;
  c.MatrixPrefix = "mat";
  // A bad declaration marks the test as failed but does not stop it; the configuration is returned
  // as far as it was read.
  if (const auto error = ng::ReadDeclarations(declarations, c)) {
    ADD_FAILURE() << "cannot read declarations: " << error->Text();
  }
  return c;
}

}  // namespace

// Shapes failure messages: code 21 on c prints as {code 21 on c}, while a success prints its
// engine text.
std::ostream& operator<<(std::ostream& out, const outcome& o) {
  out << "{" << (o.code == 0 ? o.engine : "code " + std::to_string(o.code));
  for (const std::string& h : o.highlighted) out << " on " << h;
  return out << "}";
}

outcome ok(std::string engine) {
  return outcome{std::move(engine), 0, {}};
}

outcome fails(int code, std::vector<std::string> highlighted) {
  return outcome{{}, code, std::move(highlighted)};
}

// Members are initialized in the order the class declares them, whatever the order here. The
// symbol context needs symCfg, the scope needs the symbol context, and ctx needs the arena, scope,
// cfg, err and constMap, so ctx must stay declared after them.
CompileTest::CompileTest(std::string_view declarations, std::string imagUnit)
    : symCfg(config(declarations)),
      symbols(ng::CreateSymbolContext(symCfg)),
      scope(ng::CreateScope(*symbols)),
      cfg{false,
          std::move(imagUnit),
          {Expr0(ExprType::Symbol, "x"), Expr0(ExprType::Symbol, "y"),
           Expr0(ExprType::Symbol, "z")},
          {}},
      ctx(m, *scope, cfg, err, constMap) {}

ExprP Parse(std::string_view text) {
  auto r = ParseExpr(text);
  EXPECT_EQ(r.err, nullptr) << text << ": " << (r.err ? r.err->Error() : "");
  return r.value;
}

std::string CompileTest::Show(ng::Expr x) const {
  return ng::PrintExpr(m, symbols.get(), x);
}

ng::Expr CompileTest::X(std::string_view text) {
  ng::SexprReader reader(m, *scope);
  const ng::SexprResult<ng::Expr> r = reader.Read(text);
  if (!r.Ok()) {
    ADD_FAILURE() << "cannot read " << text << ": " << r.Error.Text();
    // The default expression lets the caller go on after the recorded failure, since there is no
    // value to dereference.
    return ng::Expr{};
  }
  return *r.Value;
}

outcome CompileTest::Outcome(ng::Expr x) {
  EXPECT_TRUE(ctx.state.path.empty()) << "the compile path is not empty";
  // On failure x is ignored and the engine text stays empty, which matches what fails() builds.
  if (!err.failed()) return ok(Show(x));
  outcome o{{}, static_cast<int>(err.type), {}};
  for (const ExprP& h : err.expr) o.highlighted.push_back(exprS(h));
  return o;
}

outcome CompileTest::Compile(std::string_view text) {
  return Compile(Parse(text));
}

outcome CompileTest::Compile(const ExprP& e) {
  return Outcome(compile(e, ctx));
}

// The arena and scope are kept, so expressions and symbols made earlier remain usable. Of cfg only
// the constants are cleared.
void CompileTest::Reset() {
  cfg.Constants = {};
  constMap.clear();
  constSymbols.clear();
  err = compileError{};
  ctx.state = compileContextState{};
}

void CompileTest::EnableConstants(std::initializer_list<ng::ConstKey> keys) {
  for (const ng::ConstKey k : keys) {
    cfg.Constants.Insert(k);
    const std::int32_t symbol = scope->AddQty(ng::Qty(k));
    constMap[k] = symbol;
    constSymbols[symbol] = k;
  }
}

void CompileTest::ExpectRows(std::span<const compileRow> rows) {
  for (const compileRow& r : rows) {
    // Only the error record is renewed for each row; the rest of the context state, such as
    // hasMacro, carries over.
    err = compileError{};
    EXPECT_EQ(Compile(r.text), r.expected) << r.text;
  }
}

compiledLine CompileTest::Compile1(std::string_view text, bool definitionAllowed, outcome* out) {
  const compiledLine line = compile1(Parse(text), definitionAllowed, ctx);
  *out = Outcome(line.rhs);
  return line;
}

}  // namespace ui::testing
