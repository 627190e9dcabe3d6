/*
 * Keeps the path of nodes under translation with their inference caches, and supplies the shared
 * readers of numbers, variables and bounds. checkRangeDimension looks results up in the current
 * node's caches and stores them in the parent's, so children must be checked before their parent,
 * and rangeOf and readDimension1 then find them there. The variable readers refuse physical
 * constants first and then ask compileSymbol for a code; compileVar goes on to the indexed form.
 */
#include "ui/compile/compile_tools.h"

#include "ui/compile/compile.h"
#include "ui/compile/compile_const.h"
#include "ui/compile/compile_symbol.h"
#include "util/panic.h"

namespace ui {

// The members of the same names are references, so all five objects must outlive the context.
compileContext::compileContext(ng::Memory& memory, ng::Scope& scope, const CompilerConfig& config,
                               compileError& error, const ConstSymbolMap& constMap)
    : memory(memory), scope(scope), config(config), error(error), constMap(constMap) {}

// The new element starts with empty caches. Growing the vector can move its elements, so a
// reference from current() or a pointer from parent() must not be kept across this call.
void compileContext::stepIn(ExprP node) {
  state.path.push_back(pathElement{std::move(node), {}, {}});
}

// The node's caches go with it; just what was written to the parent's caches survives.
void compileContext::stepOut() {
  util::Assert(!state.path.empty(), "index out of range");
  state.path.pop_back();
}

const ExprP& compileContext::current() const {
  if (state.path.empty()) util::Panic("index out of range");
  return state.path.back().expr;
}

pathElement* compileContext::parent() {
  const std::size_t n = state.path.size();
  return n < 2 ? nullptr : &state.path[n - 2];
}

// A miss is inferred without caches or an error record, so asking for a range neither stores
// anything nor reports a failure.
ng::Range compileContext::rangeOf(ng::Expr e) const {
  if (!state.path.empty()) {
    if (const ng::Range* hit = state.path.back().rangeCache.Read(e)) return *hit;
  }
  return ng::InferRange(e, memory, scope.RangeInfo(), nullptr, nullptr, nullptr);
}

// Two kinds of absence must be kept apart: a null pointer means that e was never stored here,
// while a stored empty optional means any dimension.
const std::optional<ng::Dimension>& compileContext::readDimension1(ng::Expr e) const {
  const std::optional<ng::Dimension>* hit =
      state.path.empty() ? nullptr : state.path.back().dimCache.Read(e);
  if (hit == nullptr) util::Panic("invalid argument");
  return *hit;
}

// Needs a node on the path. For the outermost node there is no parent, and the result is left in
// the state alone.
void compileContext::checkRangeDimension(ng::Expr e) {
  pathElement& here = state.path.back();
  pathElement* up = parent();
  ng::RangeError rangeError;
  state.range_ = ng::InferRange(e, memory, scope.RangeInfo(), &here.rangeCache,
                                up ? &up->rangeCache : nullptr, &rangeError);
  // An expression that only passes a child's result on is a hit in this
  // node's cache, which the inference does not store again: the parent must
  // still find it.
  if (up) up->rangeCache.Write(e, state.range_);
  // Dimension inference reads the ranges, so it runs just for an expression whose ranges agree.
  if (rangeError.Failed()) {
    throwRangeError(std::move(rangeError));
    return;
  }
  bool overflow = false;
  ng::DimensionError dimensionError;
  state.dimension = ng::InferDimension(e, memory, scope.NumericContext(), &here.dimCache,
                                       up ? &up->dimCache : nullptr, scope.RangeInfo(),
                                       &here.rangeCache, &overflow, &dimensionError);
  if (up) up->dimCache.Write(e, state.dimension);
  // Overflow is tested first, so one check records at most one of the two dimension failures.
  if (overflow) {
    throw_(compileErrorType::DimensionOverflow);
  } else if (dimensionError.Failed()) {
    throwDimensionError(std::move(dimensionError));
  }
}

std::optional<rangeDim> compileContext::checkAssignmentRangeDimension(std::int32_t v, ng::Expr r) {
  const ng::Expr symbol = ng::Expr::Symbol(v);
  const ng::Range a = rangeOf(symbol);
  const ng::Range b = rangeOf(r);
  // The right side may be narrower than the variable but not wider: an integer value fits a real
  // variable, a real value does not fit an integer one.
  if (!b.Subset(a)) {
    throwRangeError(ng::RangeError{ng::RangeErrorType::RhsOutsideLhs, {{symbol, a}, {r, b}}});
    return std::nullopt;
  }
  // The variable's side reads "any" as dimensionless, while the right side keeps "any" as an empty
  // optional.
  const ng::Dimension dl = readDimension(symbol);
  const std::optional<ng::Dimension>& dr = readDimension1(r);
  // The failure below dereferences dr, so it relies on an empty one having passed as compatible
  // here.
  if (ng::DimensionCompatible(dl, dr)) return rangeDim{a, dl};
  throwDimensionError(
      ng::DimensionError{ng::DimensionErrorType::DefinitionSidesDiffer, {{symbol, dl}, {r, *dr}}});
  return std::nullopt;
}

std::vector<ExprP> fromListOr1(const ExprP& e) {
  if (e->type == ExprType::List) return e->children;
  return {e};
}

std::optional<std::vector<ng::Expr>> compileAll(const std::vector<ExprP>& nodes,
                                                compileContext& c) {
  if (nodes.size() > kMaxCompiledOperands) return std::nullopt;
  std::vector<ng::Expr> out;
  out.reserve(nodes.size());
  // Keep the order: translating a node can register names in the scope, which happens as they are
  // met.
  for (const ExprP& n : nodes) out.push_back(compile(n, c));
  return out;
}

ExprP findBlank(const ExprP& e) {
  return FindInExpr(e, [](const ExprP& n) { return n->type == ExprType::Blank; });
}

// The flag reports overflow, not syntax. "0042" gives 42 and true, "2147483647" still fits, and
// "2147483648" gives 0 and false.
std::pair<std::int32_t, bool> compileNumber(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return {0, true};
  digits.remove_prefix(first);
  // Ten digits reach at most 9999999999, which fits the 64-bit sum, so the loop cannot overflow
  // before the final comparison.
  if (digits.size() > 10) return {0, false};
  std::int64_t value = 0;
  for (const char d : digits) {
    if (d < '0' || d > '9') util::Panic("");
    value = value * 10 + (d - '0');
  }
  // 2147483648 (whose negation is the one 32-bit value) and above overflow.
  if (value > INT32_MAX) return {0, false};
  return {static_cast<std::int32_t>(value), true};
}

// On failure value is left as it was, so the caller must test the result before using it.
bool compileNumber2(std::string_view digits, std::int32_t& value, compileContext& c) {
  const auto [n, ok] = compileNumber(digits);
  if (!ok) {
    c.throw_(compileErrorType::IntegerTooLarge);
    return false;
  }
  value = n;
  return true;
}

ExprP decompileNumber(std::int32_t n) {
  // Widened before negating, because the magnitude of -2147483648 does not fit in 32 bits.
  const std::int64_t magnitude = n < 0 ? -std::int64_t{n} : std::int64_t{n};
  ExprP number = Expr0(ExprType::Number, std::to_string(magnitude));
  return n < 0 ? Expr1(ExprType::Negation, std::move(number)) : number;
}

bool isConst(const ExprP& e, compileContext& c) {
  if (e->type == ExprType::Symbol) return compileConst(e, nullptr, c).has_value();
  if (e->type == ExprType::Scripts && e->children[2] == nullptr) {
    return compileConst(e->children[0], e->children[1], c).has_value();
  }
  return false;
}

bool checkConst(const ExprP& e, compileContext& c) {
  if (!isConst(e, c)) return true;
  c.error.throw1(compileErrorType::ConstantAsVariable, e);
  return false;
}

std::pair<std::int32_t, bool> compileFixedVar2(const ExprP& e, compileContext& c) {
  if (!checkConst(e, c)) return {0, false};
  const std::int32_t s = compileSymbol(e, c);
  // Named symbols have codes above 0, so this refuses the negative built-ins such as pi along with
  // 0.
  if (s > 0) return {s, true};
  return {0, false};
}

std::int32_t compileFixedVar(const ExprP& e, compileContext& c) {
  const auto [s, ok] = compileFixedVar2(e, c);
  if (ok) return s;
  // A constant also arrives here, after checkConst has already recorded ConstantAsVariable for it.
  c.error.throw1(compileErrorType::NotPlainVariable, e);
  return 0;
}

ng::Expr compileVar(const ExprP& e, compileContext& c) {
  if (checkConst(e, c)) {
    const std::int32_t s = compileSymbol(e, c);
    if (s > 0) return ng::Expr::Symbol(s);
    // Tried after the plain reading has failed, so a with subscript 1 stays a named symbol and a
    // with subscript n becomes an indexed one.
    if (e->type == ExprType::Scripts && e->children[2] == nullptr &&
        e->children[0]->type == ExprType::Symbol) {
      return compileParamSymbol(e, c).first;
    }
  }
  c.error.throw1(compileErrorType::NotVariable, e);
  return ng::Expr::Integer(0);
}

std::array<ng::Expr, 3> compileXYZ(compileContext& c) {
  std::array<ng::Expr, 3> out;
  // Goes through compileVar, so each configured coordinate must pass the same tests as a variable
  // typed by the user.
  for (int i = 0; i < 3; ++i) out[i] = compileVar(c.config.VexilXYZ[i], c);
  return out;
}

int matchInfinity(const ExprP& e) {
  if (e->type == ExprType::Infinity) return 1;
  // Looks through one negation: a doubly negated infinity gives 0 and is translated like another
  // node.
  if (e->type == ExprType::Negation && e->children[0]->type == ExprType::Infinity) return -1;
  return 0;
}

// The side must be -1 or +1, since 0 would match each node that is not an infinity. A lower bound
// of ∞ gives 1, which differs from -1, so it is translated and not taken as absent.
std::pair<ng::Expr, bool> compileBound(int side, const ExprP& e, compileContext& c) {
  if (matchInfinity(e) == side) return {ng::Expr::Integer(0), false};
  return {compile(e, c), true};
}

// Builds the trees that matchInfinity recognizes, so a sign of -1 or +1 survives the round trip; 0
// gives ∞.
ExprP infinity(int sign) {
  ExprP inf = Expr0(ExprType::Infinity, {});
  return sign < 0 ? Expr1(ExprType::Negation, std::move(inf)) : inf;
}

}  // namespace ui
