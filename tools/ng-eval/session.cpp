/*
 * Answers one command line at a time, turning text into engine expressions and turning results or
 * refusals back into a line of text. Answer splits off the command and attempt runs it, mapping
 * what is thrown to an answer; expressions are read, then checked for range and dimension, and
 * only then evaluated. The session keeps the configuration, the options and the texts of the
 * definitions, while the engine made from them is disposable: rebuild creates a fresh one and
 * replays the definitions. That happens after a declaration, after an option, and after a failed
 * line in a crowded run.
 */
#include "session.h"

#include <charconv>
#include <optional>
#include <unordered_map>
#include <utility>

#include "ng/analysis/dimension_inference.h"
#include "ng/analysis/inspect.h"
#include "ng/analysis/range_inference.h"
#include "ng/eval/entry.h"
#include "ng/eval/error.h"
#include "ng/numeric/numeric_available.h"
#include "ng/symbols/symbol_code.h"
#include "ng/text/sexpr.h"
#include "ng/text/numeric_text.h"
#include "util/panic.h"

namespace ng_eval {

const char kUsage[] = R"(usage: ng-eval [--help]

Reads lines on standard input and answers each with one line on standard
output. Expressions are engine S-expressions (the grammar of ng/text/sexpr.h):
  (Add x (Mul 2 y))   (Pow x (Div 1 2))   (Mat [a b] [c d])   (Qty 9.8 m s^-2)
  integers, decimals (a quantity of that exact value), e i pi, names x x_12.

Commands:
  exact E                          the exact value in display form
  numeric E                        the decimal value and its unit
  approx X ORDER [large] [pole] E  the series of E in X about 0 (about
                                   infinity with large; negative powers
                                   allowed with pole) to ORDER (0 to 30):
                                   "start S: C0 C1 ..." for the sum of
                                   Cj X^(S+j)
  def NAME E                       defines NAME as the value of E for the
                                   lines after it; answers the exact value
  range NAME RANGE                 NAME's range: complex real integer real+
                                   integer+ real- integer- (a declaration)
  declare D                        a declaration of ng/text/sexpr.h:
                                   (Dimension v L T^-1) (Depends y x)
                                   (DefaultRange complex) ...
  option NAME VALUE                expand 0|1|2, denominator 0|1|2, or a
                                   switch on|off: tangent sinesquared
                                   mergepower arctrig numericintegral
Declarations and options re-evaluate the definitions made so far. A new
session starts as a new document does: real scalars, real 3 x 1 matrices,
names longer than "matrix" that begin with it are matrices, expand 1 and
denominator 2.
Blank lines and lines starting with ";" answer with an empty line.

Answers: the exact value as an S-expression; "error N" for an engine failure
with code N; "range N" for an expression that range inference refuses before
it is evaluated, as the worksheet does (N the range error: 14 for a division
by zero, 25 for a trigonometric function of a complex number, 28 for a
substituted value outside the variable's range, ...); "dimension error N" for
an expression whose dimensions contradict each other (N the kind of
contradiction: 1 for a sum of different dimensions, ...), which the worksheet
refuses as well; "unreadable: ..." for a line that cannot be read; "ok" for a
declaration or an option. Each node is checked after its operands, its range
before its dimension, and the first refusal answers.

Example:
  $ printf 'def a (Add x 1)\nexact (Mul a a)\nnumeric (Div 1 3)\n' | ng-eval
  (Add 1 x)
  (Pow (Add 1 x) 2)
  0.3333333333333333333333333333333333
)";

// Everything that belongs to one run. Expressions live in its arena and use its symbol codes, so
// none may be kept across a rebuild; the session therefore stores definitions as text.
struct Session::Engine {
  explicit Engine(const ng::SymbolConfig& config, const ng::Options& options)
      : symbols(config), tmp(symbols), run(arena, symbols, tmp, options) {}

  // The order of these members matters: tmp is built from symbols, and run from arena, symbols and
  // tmp, and C++ initialises members in the order of declaration.
  ng::Memory arena;
  ng::SymbolContext symbols;
  ng::Scope tmp;
  ng::MemoryContext run;
  // The dimensions and ranges of the defined names' values, which the
  // dimension check takes for those names as the worksheet's compiler does
  // (a name defined as a matrix has a determinant).
  std::unordered_map<ng::SymbolKey32, ng::Dimension> definedDimensions;
  // Keyed by the symbol code itself, unlike the dimensions above, which are keyed by SymbolToKey
  // of the code.
  std::unordered_map<std::int32_t, ng::Range> definedRanges;
};

namespace {

// Returns a view into the caller's text. The carriage return counts as blank, so lines that end in
// CR LF read the same as others.
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The first blank-separated word and the rest.
std::pair<std::string_view, std::string_view> word(std::string_view s) {
  // The leading blanks must go first, or the word would come out empty. For "a  (Add x 1)" the
  // result is "a" and "(Add x 1)"; a single word leaves an empty rest, which callers use to detect
  // a missing argument.
  s = trim(s);
  std::size_t end = 0;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  return {s.substr(0, end), trim(s.substr(end))};
}

std::string unreadable(std::string_view why) {
  return "unreadable: " + std::string(why);
}

// Thrown for a line that cannot be read; answered as unreadable.
struct Unreadable {
  std::string Why;
};

// Thrown for an expression whose dimensions contradict each other.
struct DimensionRefused {
  ng::DimensionErrorType Type;
};

ng::Expr read(ng::Memory& m, ng::Scope& scope, std::string_view text) {
  // Tested before the reader runs so that a missing argument gets its own message instead of a
  // syntax error.
  if (trim(text).empty()) throw Unreadable{"expression missing"};
  ng::SexprResult<ng::Expr> r = ng::SexprReader(m, scope, ng::SexprSource::Input).Read(text);
  if (!r.Ok()) throw Unreadable{r.Error.Text()};
  return *r.Value;
}

// An engine integer: -2147483647 to 2147483647.
std::optional<std::int32_t> engineInteger(std::string_view text) {
  // Parsed in 64 bits so that a number such as 3000000000 is read first and then refused by
  // IsInt32. Comparing end with the end of the text refuses "2x"; from_chars itself refuses empty
  // text, leading blanks and a plus sign.
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !ng::IsInt32(v)) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(v);
}

// The code of a named symbol written as in the expression grammar.
std::int32_t namedSymbol(ng::Memory& m, ng::Scope& scope, std::string_view name) {
  // The name goes through the expression reader, so it gets the same code here as inside an
  // expression. Something like (Add x 1) reads well but is not a symbol and is refused below.
  const ng::Expr x = read(m, scope, name);
  if (x.Type != ng::ExprType::Symbol || !ng::IsEncodedSymbol(x.Value)) {
    throw Unreadable{"not a name: " + std::string(name)};
  }
  return x.Value;
}

std::string errorText(const ng::Error& e) {
  // The number is the enumerator's own value, so renumbering the engine's error types would change
  // the answers of this tool.
  return "error " + std::to_string(static_cast<int>(e.Type));
}

// Thrown for an expression that range inference refuses.
struct RangeRefused {
  ng::RangeErrorType Type;
};

// The checks that the worksheet's compiler makes of each node it compiles,
// children first: the node's range, then its dimension. The first failure
// refuses the line before it is evaluated, as the worksheet refuses it, so
// that no value is made of it (|p| at p = -1 for a positive p would be -1, a
// sum of metres and seconds NaN metres).
class lineCheck {
 public:
  explicit lineCheck(const Session::Engine& e)
      : e_(e), nc_(e.symbols.numericContext()), ri_(e.symbols.rangeInfo()) {
    // The dimension and range found for a defined name take the place of any entry the context
    // already has for it.
    for (const auto& [key, dimension] : e.definedDimensions) nc_.keyDimension[key] = dimension;
    for (const auto& [code, range] : e.definedRanges) ri_.symbolRange[code] = range;
  }

  // The dimension of x.
  ng::Dimension Of(ng::Expr x) { return ng::V(check(x)); }

 private:
  // Works from the leaves up, one level of recursion for each level of the expression. In (Add x
  // (Div 1 0)) the division is refused before the sum itself is looked at, so the answer names the
  // innermost failure.
  std::optional<ng::Dimension> check(ng::Expr x) {
    // A node met again is not checked again. Both caches must hold it: the range is written before
    // the dimension is checked, so a range alone does not show that both checks passed.
    if (const auto* known = dimensions_.Read(x); known != nullptr && ranges_.Read(x) != nullptr) {
      return *known;
    }
    for (const ng::Expr o : e_.arena.Operands(x)) {
      // The head of an indexed symbol is a name, not an expression.
      if (o.Type != ng::ExprType::FuncName) check(o);
    }
    ng::RangeError rangeError;
    const ng::Range r = ng::InferRange(x, e_.arena, ri_, &ranges_, &ranges_, &rangeError);
    if (rangeError.Failed()) throw RangeRefused{rangeError.Type};
    // Has to come before InferDimension, which is given the same range cache.
    ranges_.Write(x, r);
    ng::DimensionError dimensionError;
    const std::optional<ng::Dimension> d = ng::InferDimension(
        x, e_.arena, nc_, &dimensions_, &dimensions_, ri_, &ranges_, nullptr, &dimensionError);
    if (dimensionError.Failed()) throw DimensionRefused{dimensionError.Type};
    dimensions_.Write(x, d);
    return d;
  }

  // A reference, so a checker must not outlive its engine; checkedDimension makes one for each
  // call.
  const Session::Engine& e_;
  ng::NumericContext nc_;
  ng::RangeInfo ri_;
  // Both caches last only as long as the checker, so a later definition or declaration never meets
  // entries made under the old ones.
  ng::Cache<ng::Range> ranges_;
  ng::DimensionCache dimensions_;
};

// Throws RangeRefused or DimensionRefused for a refused expression. exact, numeric and approx call
// it only for that; defineIn also keeps the dimension.
ng::Dimension checkedDimension(const Session::Engine& e, ng::Expr x) {
  return lineCheck(e).Of(x);
}

}  // namespace

Session::Session() {
  // What a new document starts with.
  config_.MatrixPrefix = "matrix";
  config_.DefaultRange = ng::kRangeReal;
  config_.DefaultMatrixRange = ng::Matrix(ng::kRangeReal, 3, 1);
  options_.ExpandPolicy = 1;
  options_.DenominatorPolicy = 2;
  // Comes last because the engine is built from config_ and options_ as they stand at this point.
  rebuild();
}

// Defined here, where Engine is a complete type, because the owning pointer needs that to delete
// it.
Session::~Session() = default;

// Replays the definitions in the order they were made, since a later one may use an earlier name.
// One that the new settings refuse is dropped without a message, and for good, because the kept
// list replaces the old one; definitions after it then see its name as undefined.
void Session::rebuild() {
  // The old engine is freed before the new one is built, so two arenas are not held at once.
  engine_.reset();
  engine_ = std::make_unique<Engine>(config_, options_);
  std::vector<Definition> kept;
  for (const Definition& d : definitions_) {
    try {
      defineIn(*engine_, d.Name, d.Value);
      kept.push_back(d);
    } catch (const Unreadable&) {
    } catch (const RangeRefused&) {
    } catch (const DimensionRefused&) {
    } catch (const ng::Error&) {
    }
  }
  definitions_ = std::move(kept);
}

std::string Session::Answer(std::string_view line) {
  const std::string_view text = trim(line);
  if (text.empty() || text.front() == ';') return "";
  const auto [command, rest] = word(text);
  bool failed = false;
  std::string out = attempt(command, rest, failed);
  // Every line leaves its names and cells in the session's run, failed ones
  // too. A line that fails in a run close to its limits gets a fresh run
  // (with the definitions made so far) and one more try, so that names or
  // cells used up by earlier lines never make later lines unreadable.
  if (failed && crowded()) {
    // The command and its arguments are views into the caller's line, not into the engine, so they
    // stay valid across the rebuild. The second answer stands even if it is a failure again.
    rebuild();
    out = attempt(command, rest, failed);
  }
  return out;
}

std::string Session::attempt(std::string_view command, std::string_view rest, bool& failed) {
  // Set first and cleared only after answer has returned, so the handlers below need not touch it.
  failed = true;
  // The refusal structs have no std::exception base, so each needs a handler of its own; without
  // one it would pass the last handler and end the session.
  try {
    std::string out = answer(command, rest);
    failed = false;
    return out;
  } catch (const Unreadable& u) {
    return unreadable(u.Why);
  } catch (const RangeRefused& r) {
    return "range " + std::to_string(static_cast<int>(r.Type));
  } catch (const DimensionRefused& d) {
    return "dimension error " + std::to_string(static_cast<int>(d.Type));
  } catch (const ng::Error& e) {
    return errorText(e);
  } catch (const util::ProgrammingError& e) {
    return std::string("internal error: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("internal error: ") + e.what();
  }
}

bool Session::crowded() const {
  const Engine& e = *engine_;
  // Crowded means that more than half of the names or of the cells is used up. Answer asks only
  // after a failure, so successful lines never cause a rebuild by this test.
  return e.symbols.strMap().size() > ng::SymbolContext::kNameIdBound / 2 ||
         e.arena.Length() > e.arena.CellLimit() / 2;
}

std::string Session::answer(std::string_view command, std::string_view rest) {
  if (command == "exact") return exact(rest);
  if (command == "numeric") return numeric(rest);
  if (command == "approx") return approx(rest);
  if (command == "def") return define(rest);
  if (command == "range") {
    const auto [name, range] = word(rest);
    if (name.empty() || range.empty()) throw Unreadable{"range NAME RANGE"};
    // Shorthand for a declaration: "range x real+" is passed on as "(Range x real+)", so both
    // forms share one reader and one set of errors.
    return declare("(Range " + std::string(name) + " " + std::string(range) + ")");
  }
  if (command == "declare") return declare(rest);
  if (command == "option") return option(rest);
  throw Unreadable{"unknown command: " + std::string(command)};
}

std::string Session::exact(std::string_view text) {
  Engine& e = *engine_;
  const ng::Expr x = read(e.arena, e.tmp, text);
  // Must come before the evaluation, which would otherwise make a value of an expression that is
  // to be refused.
  checkedDimension(e, x);
  int stage = 0;
  const ng::Expr r = ng::EvalSymbolic(e.run, x, stage);
  return ng::PrintExpr(e.arena, &e.symbols, r);
}

std::string Session::numeric(std::string_view text) {
  Engine& e = *engine_;
  const ng::Expr x = read(e.arena, e.tmp, text);
  checkedDimension(e, x);
  int stage = 0;
  // This command has nothing to answer without a number. defineIn asks numericAvailable instead,
  // because a definition still has its exact value.
  ng::RequireNumericAvailable(e.run, x, nullptr, stage);
  return ng::NumericText(ng::EvalNumeric(e.run, x, std::nullopt, stage));
}

std::string Session::approx(std::string_view rest) {
  Engine& e = *engine_;
  const auto [variable, afterVariable] = word(rest);
  const auto [orderText, afterOrder] = word(afterVariable);
  if (variable.empty() || orderText.empty()) throw Unreadable{"approx X ORDER [large] [pole] E"};
  const std::int32_t code = namedSymbol(e.arena, e.tmp, variable);
  // Any engine integer passes here and is handed to EvalApprox as read.
  const std::optional<std::int32_t> order = engineInteger(orderText);
  if (!order) throw Unreadable{"order is not an integer: " + std::string(orderText)};
  bool large = false, pole = false;
  std::string_view body = afterOrder;
  for (;;) {
    const auto [flag, after] = word(body);
    // The flags may come in either order. A flag word counts only if something follows it: in
    // "approx x 3 large" nothing does, so "large" is read as the expression, a plain name.
    if (after.empty() || (flag != "large" && flag != "pole")) break;
    (flag == "large" ? large : pole) = true;
    body = after;
  }
  const ng::Expr x = read(e.arena, e.tmp, body);
  checkedDimension(e, x);
  int stage = 0;
  const ng::Series s = ng::EvalApprox(e.run, x, code, large, *order, pole, stage);
  // The coefficients follow in rising powers from the start: "start -1: 1 0 2" stands for 1/X + 2
  // X.
  std::string out = "start " + std::to_string(s.Start) + ":";
  for (const ng::Expr c : s.Coefficients) {
    out += ' ';
    out += ng::PrintExpr(e.arena, &e.symbols, c);
  }
  return out;
}

// Shared by define and rebuild, hence the engine parameter. Reading, checking and evaluating come
// before the first write to the engine's tables, so a line refused in those steps leaves an
// earlier definition of the name in place.
std::string Session::defineIn(Engine& e, std::string_view name, std::string_view value) {
  const std::int32_t code = namedSymbol(e.arena, e.tmp, name);
  const ng::Expr x = read(e.arena, e.tmp, value);
  const ng::Dimension dimension = checkedDimension(e, x);
  int stage = 0;
  // The value is worked out now, with the definitions made so far. After "def a 1", the line "def
  // a (Add a 1)" therefore defines a as 2 and does not refer to itself.
  const ng::Expr exactValue = ng::EvalSymbolic(e.run, x, stage);
  // The numeric value too, as the mixed mode computes it for a definition.
  std::optional<ng::Numeric> numericValue;
  if (ng::numericAvailable(e.run, exactValue, nullptr).first) {
    numericValue = ng::EvalNumeric(e.run, exactValue, std::nullopt, stage);
  }
  e.run.defs[code] = exactValue;
  // The dimension is that of the expression as typed, while the range below is inferred from the
  // evaluated value.
  e.definedDimensions[ng::SymbolToKey(code)] = dimension;
  e.definedRanges[code] = ng::inferRange(e.run, exactValue);
  if (numericValue) {
    e.run.defsN[code] = *numericValue;
  } else {
    // Without this, a name redefined by a value that has no number would keep the number of its
    // former definition beside the new exact value.
    e.run.defsN.erase(code);
  }
  return ng::PrintExpr(e.arena, &e.symbols, exactValue);
}

std::string Session::define(std::string_view rest) {
  const auto [name, value] = word(rest);
  if (name.empty() || value.empty()) throw Unreadable{"def NAME E"};
  std::string answer = defineIn(*engine_, name, value);
  // Recorded only after defineIn has succeeded, so a failed line is not replayed by a rebuild. The
  // texts are copied because the views point into the caller's line. A redefinition is added, not
  // substituted: the earlier entry may be needed to work out the later one.
  definitions_.push_back({std::string(name), std::string(value)});
  return answer;
}

std::string Session::declare(std::string_view text) {
  // Read into a copy, so text that fails partway leaves the configuration in force untouched and
  // causes no rebuild by itself.
  ng::SymbolConfig changed = config_;
  if (trim(text).empty()) throw Unreadable{"declaration missing"};
  if (const auto error = ng::ReadDeclarations(text, changed)) throw Unreadable{error->Text()};
  config_ = std::move(changed);
  rebuild();
  // Reports only that the declaration was read; definitions dropped by the rebuild are not
  // mentioned.
  return "ok";
}

std::string Session::option(std::string_view rest) {
  const auto [name, value] = word(rest);
  // Changed in a copy as in declare: a bad value or an unknown option throws before options_ is
  // assigned.
  ng::Options changed = options_;
  // value is a structured binding, so it is captured through an initialiser. The field is passed
  // by reference, which lets one check serve both policies; "option expand 3" is refused here.
  const auto policy = [&, value = value](std::int32_t& field) {
    const std::optional<std::int32_t> v = engineInteger(value);
    if (!v || *v < 0 || *v > 2) throw Unreadable{"a policy is 0, 1 or 2"};
    field = *v;
  };
  const auto flag = [&, value = value](bool& field) {
    if (value != "on" && value != "off") throw Unreadable{"a switch is on or off"};
    field = value == "on";
  };
  if (name == "expand") {
    policy(changed.ExpandPolicy);
  } else if (name == "denominator") {
    policy(changed.DenominatorPolicy);
  } else if (name == "tangent") {
    flag(changed.IndependentTangent);
  } else if (name == "sinesquared") {
    flag(changed.PreferSineSquared);
  } else if (name == "mergepower") {
    flag(changed.AlwaysMergePower);
  } else if (name == "arctrig") {
    flag(changed.CancelArcTrig);
  } else if (name == "numericintegral") {
    flag(changed.NumericIntegralEnabled);
  } else {
    throw Unreadable{"unknown option: " + std::string(name)};
  }
  options_ = changed;
  // The options are given to the engine when it is built, so a change takes effect only through a
  // new one.
  rebuild();
  return "ok";
}

}  // namespace ng_eval
