// The kinds that apply named operations or bind variables: function
// applications, ∑, ∏, ∫, lim, derivatives, the del operators and
// substitutions. Bound variables are ordinary symbols of the Element's scope
// here; the engine scopes them when it evaluates.

#include <optional>
#include <unordered_map>

#include "ng/store/builtin_symbols.h"
#include "ng/store/memory.h"
#include "ui/compile/compile.h"
#include "ui/compile/compile_rules.h"
#include "ui/expr/expr_lang.h"
#include "ui/expr/text_map.h"

namespace ui {

namespace {

using T = compileErrorType;

// Returned once a failure is recorded. An integer 0 is also a proper result, so only the recorded
// code tells the two apart.
constexpr ng::Expr kEmptyOperand = ng::Expr::Integer(0);

// How one builtin is made: build points to the Memory method that takes the compiled argument and
// returns the finished expression.
struct builtinRule {
  ng::Expr (ng::Memory::*build)(ng::Expr);
  // The function is built from elementary nodes, not a node of its own.
  bool macro;
};

// The builtins of one argument; "exp" and "log" have rules of their own.
const TextMap<builtinRule>& builtinRules() {
  using M = ng::Memory;
  // Case counts in the keys: sin builds Sin, while Sin builds ComplexSin. Each name in
  // builtinFunctions() other than exp and log needs an entry here, because function asserts that
  // it finds one.
  static const TextMap<builtinRule> rules = {
      {"det", {&M::Det, false}},
      {"tr", {&M::Tr, false}},
      {"Real", {&M::Real, false}},
      {"Imag", {&M::Imag, false}},
      {"Arg", {&M::Arg, false}},
      {"Exp", {&M::Cexp, false}},
      {"Log", {&M::Clog, false}},
      {"sin", {&M::Sin, false}},
      {"cos", {&M::Cos, false}},
      {"tan", {&M::Tan, false}},
      {"arcsin", {&M::Asin, false}},
      {"arccos", {&M::Acos, false}},
      {"arctan", {&M::Atan, false}},
      {"csc", {&M::Csc, true}},
      {"sec", {&M::Sec, true}},
      {"cot", {&M::Cot, true}},
      {"sinh", {&M::Sinh, true}},
      {"cosh", {&M::Cosh, true}},
      {"tanh", {&M::Tanh, true}},
      {"csch", {&M::Csch, true}},
      {"sech", {&M::Sech, true}},
      {"coth", {&M::Coth, true}},
      {"arsinh", {&M::Asinh, true}},
      {"arcosh", {&M::Acosh, true}},
      {"artanh", {&M::Atanh, true}},
      {"Sin", {&M::ComplexSin, true}},
      {"Cos", {&M::ComplexCos, true}},
      {"Tan", {&M::ComplexTan, true}},
      {"Csc", {&M::ComplexCsc, true}},
      {"Sec", {&M::ComplexSec, true}},
      {"Cot", {&M::ComplexCot, true}},
      {"Sinh", {&M::ComplexSinh, true}},
      {"Cosh", {&M::ComplexCosh, true}},
      {"Tanh", {&M::ComplexTanh, true}},
      {"Csch", {&M::ComplexCsch, true}},
      {"Sech", {&M::ComplexSech, true}},
      {"Coth", {&M::ComplexCoth, true}},
      {"Arcsin", {&M::ComplexAsin, true}},
      {"Arccos", {&M::ComplexAcos, true}},
      {"Arctan", {&M::ComplexAtan, true}},
      {"Arsinh", {&M::ComplexAsinh, true}},
      {"Arcosh", {&M::ComplexAcosh, true}},
      {"Artanh", {&M::ComplexAtanh, true}},
      {"Ai", {&M::Ai, false}},
      {"Bi", {&M::Bi, false}},
      {"Aiprime", {&M::AiDiff, false}},
      {"Biprime", {&M::BiDiff, false}},
  };
  return rules;
}

// The superscript −1, which would read as the inverse function.
bool isMinusOne(const ExprP& e) {
  if (e->type != ExprType::Negation) return false;
  const ExprP& n = e->children[0];
  if (n->type != ExprType::Number) return false;
  // Leading zeros are skipped: 001 is cut to 1 and matches, while 10 stays 10 and does not. A
  // number of zeros alone has no such position, and the npos test must come before substr, which
  // throws on it.
  const std::size_t first = n->content.find_first_not_of('0');
  return first != std::string::npos && n->content.substr(first) == "1";
}

// The argument is the last child and is compiled before the name is looked up, so a failure inside
// it is kept ahead of Unsupported. Child 0 holds the base for log and the superscript for the
// builtins marked super; it is null when the user wrote none.
ng::Expr function(const ExprP& n, compileContext& c) {
  ng::Memory& m = c.memory;
  const ng::Expr x = compile(n->children.back(), c);
  const std::string& name = n->content;
  const auto builtin = builtinFunctions().find(name);
  if (builtin == builtinFunctions().end()) {
    c.throw_(T::Unsupported);
    return kEmptyOperand;
  }
  // exp of exactly 1 becomes the builtin symbol itself, not an Exp node.
  if (name == "exp") return ng::IsOne(x) ? ng::Expr::Symbol(ng::kSymE) : m.Exp(x);
  if (name == "log") {
    const ExprP& base = n->children[0];
    if (base == nullptr) return m.LogE(x);
    return m.Log(compile(base, c), x);
  }
  const auto rule = builtinRules().find(name);
  util::Assert(rule != builtinRules().end(), "");
  const ng::Expr f = (m.*rule->second.build)(x);
  if (rule->second.macro) c.macro();
  if (!builtin->second.super) return f;
  const ExprP& superscript = n->children[0];
  if (superscript == nullptr) return f;
  // Recording does not stop the translation: the power is still built below, and the line fails on
  // the code.
  if (isMinusOne(superscript)) c.error.throw1(T::Ambiguous, superscript);
  // sin² x is the square of the sine itself, never the complex power.
  return m.Pow(f, compile(superscript, c));
}

bool isEquation(const ExprP& e) {
  return e->type == ExprType::Equation && e->content == "=";
}

// Child 0 is the equation under the sign, child 1 the upper bound and child 2 the body. For k = 1
// below and 5 above, k is the bound variable, 1 the lower bound and 5 the upper. Without an
// equation there is no variable to bind, so nothing else is compiled.
ng::Expr sumOrProduct(const ExprP& n, bool sum, compileContext& c) {
  const ExprP& equation = n->children[0];
  if (!isEquation(equation)) {
    c.error.throw1(sum ? T::SumNotEquation : T::ProductNotEquation, equation);
    return kEmptyOperand;
  }
  const auto [lower, hasLower] = compileBound(-1, equation->children[1], c);
  const auto [upper, hasUpper] = compileBound(1, n->children[1], c);
  // Built anyway from what is at hand; the line fails on the code.
  if (!hasLower || !hasUpper) c.throw_(sum ? T::InfiniteSum : T::InfiniteProduct);
  const ng::Expr k = compileVar(equation->children[0], c);
  const ng::Expr body = compile(n->children[2], c);
  return sum ? c.memory.Sum(k, lower, upper, body) : c.memory.Prod(k, lower, upper, body);
}

ng::Expr integral(const ExprP& n, compileContext& c) {
  const auto [lower, hasLower] = compileBound(-1, n->children[0], c);
  const auto [upper, hasUpper] = compileBound(1, n->children[1], c);
  const ng::Expr variable = compileVar(n->children[2], c);
  const ng::Expr body = compile(n->children[3], c);
  // A bound without a value is no failure here, unlike under ∑ and ∏; Int receives nullopt for
  // that side.
  return c.memory.Int(variable, hasLower ? std::optional(lower) : std::nullopt,
                      hasUpper ? std::optional(upper) : std::nullopt, body);
}

// An empty point means that the variable tends to infinity, and direction then holds the sign.
// With a point, direction is the side of approach: x → 0⁺ gives point 0 and direction 1, x → 0⁻
// gives −1, and a plain x → 0 leaves it at 0.
ng::Expr limit(const ExprP& n, compileContext& c) {
  const ExprP& target = n->children[1];
  std::optional<ng::Expr> point;
  int direction = 0;
  if (const int inf = matchInfinity(target); inf != 0) {
    direction = inf;
  } else if (target->type == ExprType::SuperPlus || target->type == ExprType::SuperMinus) {
    point = compile(target->children[0], c);
    direction = target->type == ExprType::SuperPlus ? 1 : -1;
  } else {
    point = compile(target, c);
  }
  // The variable must be compiled before the test below, which asks for its range.
  const ng::Expr variable = compileVar(n->children[0], c);
  // A general complex variable tends to the unsigned infinity.
  if (!point && direction == 1 && c.rangeOf(variable) == ng::kRangeComplex) direction = 0;
  const ng::Expr body = compile(n->children[2], c);
  return c.memory.Lim(variable, direction, point, body);
}

// Whatever is not ∑, ∏ or ∫ is taken for a limit, so a further operator needs its own test ahead
// of the last line.
ng::Expr bigOperator(const ExprP& n, compileContext& c) {
  if (n->content == "∑") return sumOrProduct(n, true, c);
  if (n->content == "∏") return sumOrProduct(n, false, c);
  if (n->content == "∫") return integral(n, c);
  return limit(n, c);
}

// What ∂ may act on: a function named by one symbol (with expression
// subscripts), or such a partial derivative itself.
bool isAtom(ng::Expr e) {
  switch (e.Type) {
    case ng::ExprType::Symbol:
    case ng::ExprType::SymN1:
    case ng::ExprType::SymN2:
    case ng::ExprType::SymN3:
    case ng::ExprType::SymN4:
    case ng::ExprType::Patom:
      return true;
    default:
      return false;
  }
}

ng::Expr derivative(const ExprP& n, compileContext& c) {
  const ng::Expr variable = compileVar(n->children[0], c);
  const ng::Expr body = compile(n->children[2], c);
  // A missing order counts as 1. The order is compiled after the variable and the body, so when
  // several of them fail, the code from one of those two is kept.
  const ng::Expr order = n->children[1] ? compile(n->children[1], c) : ng::Expr::Integer(1);
  if (n->content != "∂") return c.memory.VanillaDiff(variable, order, body);
  // The test looks at the compiled body, not at the editor node, and applies to ∂ alone: ∂ of a
  // plain symbol f passes, ∂ of f + g is refused, and the ordinary derivative above takes either.
  if (!isAtom(body)) {
    c.throw_(T::InvalidPartial);
    return kEmptyOperand;
  }
  return c.memory.DiffA(variable, true, true, order, body);
}

ng::Expr del(const ExprP& n, compileContext& c) {
  const auto [x, y, z] = compileXYZ(c);
  ng::Memory& m = c.memory;
  const std::string& op = n->content;
  // This operator alone has two operands, the one before the dot and the one acted on; the others
  // below read child 0 only.
  if (op == "⋅∇") {
    const ng::Expr a = compile(n->children[0], c);
    const ng::Expr f = compile(n->children[1], c);
    return m.DotVxl(x, y, z, a, f);
  }
  const ng::Expr f = compile(n->children[0], c);
  if (op == "∇") return m.Vxl(x, y, z, f);
  if (op == "∇⋅") return m.VxlDot(x, y, z, f);
  if (op == "∇×") return m.VxlCrs(x, y, z, f);
  // Any remaining operator lands here. The compiled operand decides between the vector and the
  // scalar form, so f has to be compiled before the choice is made.
  return c.isMatrix(f) ? m.Vxl2Vec(x, y, z, f) : m.Vxl2Scl(x, y, z, f);
}

ng::Expr substitution(const ExprP& n, compileContext& c) {
  const std::vector<ExprP> items = fromListOr1(n->children[0]);
  // The body is compiled once and then wrapped from the last item to the first. For the items x =
  // 1, y = 2 the loop builds Subst(y, 2, body) and then Subst(x, 1, …) around it.
  ng::Expr body = compile(n->children[1], c);
  // The first item becomes the outermost substitution.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const ExprP& item = *it;
    if (!isEquation(item)) {
      // An item that is no equation ends the loop, and the wrappers built so far are dropped.
      c.error.throw1(T::SubstitutionNotEquation, item);
      return kEmptyOperand;
    }
    const ng::Expr value = compile(item->children[1], c);
    const ng::Expr variable = compileVar(item->children[0], c);
    body = c.memory.Subst(variable, value, body);
  }
  return body;
}

}  // namespace

// Sends each of the five node kinds handled here to its translator. The caller must pick by kind
// beforehand, as any other kind panics.
ng::Expr translateOperator(const ExprP& n, compileContext& c) {
  switch (n->type) {
    case ExprType::Function:
      return function(n, c);
    case ExprType::BigOperator:
      return bigOperator(n, c);
    case ExprType::Derivative:
      return derivative(n, c);
    case ExprType::Del:
      return del(n, c);
    case ExprType::Substitution:
      return substitution(n, c);
    default:
      util::Panic("invalid argument");
  }
}

}  // namespace ui
