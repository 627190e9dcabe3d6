/*
 * Translates an editor tree by recursive descent: compile enters a node on the path, translate
 * picks the function for its type, that function compiles the children, and the finished node's
 * range and dimension are checked before the step ends. The functions share the context, whose
 * arena takes the new nodes, whose error record takes the failures and whose state holds the range
 * and dimension last inferred. A failure does not stop the descent; callers go on with a
 * placeholder. compile1 handles a whole line, and compileExtraVar follows it on the same context.
 */
#include "ui/compile/compile.h"

#include <span>

#include "ng/store/builtin_symbols.h"
#include "ng/store/optimize.h"
#include "ui/compile/compile_const.h"
#include "ui/compile/compile_mat01.h"
#include "ui/compile/compile_quantity.h"
#include "ui/compile/compile_rules.h"
#include "ui/compile/compile_symbol.h"

namespace ui {

namespace {

using T = compileErrorType;

// A valid expression, so that a parent can go on building after a failure. It does not itself
// signal one, since a formula 0 gives the same expression; ask the error record.
constexpr ng::Expr kEmpty = ng::Expr::Integer(0);

ng::Expr unsupported(compileContext& c) {
  c.throw_(T::Unsupported);
  return kEmpty;
}

ng::Expr number(const ExprP& n, compileContext& c) {
  std::int32_t value = 0;
  if (!compileNumber2(n->content, value, c)) return kEmpty;
  return ng::Expr::Integer(value);
}

// compileQuantity reports into a record of its own, which is handed to the context here. The
// quantity itself is kept in the scope, and the expression refers to it by a symbol code.
ng::Expr quantity(const ExprP& n, compileContext& c) {
  quantityCompileError failure;
  const ng::Quantity q = compileQuantity(n->content, failure);
  if (failure.failed()) {
    c.throwQuantityError(failure);
    return kEmpty;
  }
  return ng::Expr::Symbol(c.scope.AddQty(q));
}

ng::Expr symbol(const ExprP& n, compileContext& c) {
  // Constants come first and so hide variables of the same name: while the constant c is enabled,
  // a plain c never reaches compileSymbol.
  if (const std::optional<constBuilder> constant = compileConst(n, nullptr, c)) {
    return (*constant)();
  }
  const std::int32_t code = compileSymbol(n, c);
  return code != 0 ? ng::Expr::Symbol(code) : kEmpty;
}

// The scripted base as a special matrix, a constant, a named symbol or an
// indexed symbol, in that order; none when no reading applies.
std::optional<ng::Expr> scriptedBase(const ExprP& n, compileContext& c) {
  const ExprP& base = n->children[0];
  const ExprP& subscript = n->children[1];
  if (const auto [m, ok] = compileSpecialMatrix(base, subscript, c); ok) return m;
  if (const std::optional<constBuilder> constant = compileConst(base, subscript, c)) {
    return (*constant)();
  }
  if (const std::int32_t s = compileSymbol1(base, subscript, n, c); s != 0) {
    return ng::Expr::Symbol(s);
  }
  if (const auto [x, ok] = compileParamSymbol1(base, subscript, n, c); ok) return x;
  return std::nullopt;
}

ng::Expr scripts(const ExprP& n, compileContext& c) {
  const ExprP& base = n->children[0];
  const ExprP& subscript = n->children[1];
  const ExprP& superscript = n->children[2];
  if (base->type == ExprType::Infinity) {
    c.error.throw1(T::MisplacedInfinity, base);
    return kEmpty;
  }
  if (const std::optional<ng::Expr> t = scriptedBase(n, c)) {
    // With a subscript alone the reading above is already the whole value; only a superscript
    // makes a power of it.
    if (superscript == nullptr) return *t;
    const ng::Expr y = compile(superscript, c);
    return powerRule(*t, y, c);
  }
  // No reading took the subscript, and going on would silently drop it. Below this point there is
  // none, so the code relies on the superscript being present: compile reads the node without a
  // null test.
  if (subscript != nullptr) {
    c.error.throw1(T::UnsupportedSubscript, base);
    return kEmpty;
  }
  const ng::Expr x = compile(base, c);
  const ng::Expr y = compile(superscript, c);
  return powerRule(x, y, c);
}

ng::Expr radical(const ExprP& n, compileContext& c) {
  const ng::Expr radicand = compile(n->children[1], c);
  const ExprP& index = n->children[0];
  ng::Expr exponent;
  // A missing index means a square root, exponent 1/2; an index of 3 gives 1/3. Going through
  // powerRule treats a root just like the same power written out.
  if (index == nullptr) {
    exponent = c.memory.Div(ng::Expr::Integer(1), ng::Expr::Integer(2));
  } else {
    // Div gives the integer 1 itself over a denominator of 1.
    exponent = c.memory.Div(ng::Expr::Integer(1), compile(index, c));
  }
  return powerRule(radicand, exponent, c);
}

ng::Expr fraction(const ExprP& n, compileContext& c) {
  const ng::Expr u = compile(n->children[0], c);
  const ng::Expr v = compile(n->children[1], c);
  // A matrix numerator is scaled instead of divided: A over 2 becomes (1/2)·A.
  if (c.isMatrix(u)) return c.memory.SclMul(c.memory.Div(ng::Expr::Integer(1), v), u);
  return c.memory.Div(u, v);
}

ng::Expr negation(const ExprP& n, compileContext& c) {
  const ng::Expr x = compile(n->children[0], c);
  return c.isMatrix(x) ? c.memory.MinusMatrix(x) : c.memory.Minus(x);
}

// A list constructor's result, or the empty expression after recording code.
ng::Expr listResult(std::pair<ng::Expr, bool> built, T code, compileContext& c) {
  if (built.second) return built.first;
  c.throw_(code);
  return kEmpty;
}

// The children translated, or none after recording code for too many.
std::optional<std::vector<ng::Expr>> operands(const ExprP& n, T code, compileContext& c) {
  std::optional<std::vector<ng::Expr>> xs = compileAll(n->children, c);
  if (!xs) c.throw_(code);
  return xs;
}

ng::Expr sum(const ExprP& n, compileContext& c) {
  const std::optional<std::vector<ng::Expr>> terms = operands(n, T::TooManyOperands, c);
  if (!terms) return kEmpty;
  // The count settles which sum is meant: none is a scalar sum, all a matrix sum, and anything
  // between is an error. For x + A with a matrix A it is 1 of 2, hence MatrixPlusScalar.
  std::size_t matrices = 0;
  for (const ng::Expr t : *terms) matrices += c.isMatrix(t) ? 1 : 0;
  if (matrices == 0) return listResult(c.memory.AddL(*terms), T::TooManyOperands, c);
  if (matrices == terms->size()) {
    return listResult(c.memory.MatAddL(*terms), T::TooManyOperands, c);
  }
  c.throwRangeError(ng::RangeError{ng::RangeErrorType::MatrixPlusScalar, {}});
  return kEmpty;
}

// Separates scalar from matrix factors, multiplies each group and joins the two products. Matrices
// keep their written order, as their product does not commute, while scalars may move to the
// front: 2·A·x·B becomes (2·x) times (A·B).
ng::Expr product(const ExprP& n, compileContext& c) {
  const std::optional<std::vector<ng::Expr>> factors = operands(n, T::TooManyOperands, c);
  if (!factors) return kEmpty;
  std::vector<ng::Expr> scalars, matrices;
  // The rows of the first matrix and the columns of the last give the shape of the whole matrix
  // product: a 1 × 3 by a 3 × 1 leaves 1 and 1, the case that needs the scalar product at the end.
  int firstRows = 0, lastCols = 0;
  for (const ng::Expr f : *factors) {
    const ng::Range r = c.rangeOf(f);
    if (!r.IsMatrix()) {
      scalars.push_back(f);
      continue;
    }
    if (matrices.empty()) firstRows = r.Rows();
    lastCols = r.Cols();
    matrices.push_back(f);
  }
  if (matrices.empty()) return listResult(c.memory.MulL(scalars), T::TooManyOperands, c);
  const auto [m, mOk] = c.memory.MatMulL(matrices);
  if (!mOk) return listResult({m, false}, T::TooManyOperands, c);
  if (scalars.empty()) return m;
  const auto [s, sOk] = c.memory.MulL(scalars);
  if (!sOk) return listResult({s, false}, T::TooManyOperands, c);
  // A row times a column is 1 × 1, which ranges count as a scalar.
  if (firstRows == 1 && lastCols == 1) return c.memory.Mul({s, m});
  return c.memory.SclMul(s, m);
}

ng::Expr matrix(const ExprP& n, compileContext& c) {
  const std::optional<std::vector<ng::Expr>> cells = operands(n, T::MatrixTooLarge, c);
  if (!cells) return kEmpty;
  return listResult(c.memory.Mat(n->rowSize, *cells), T::MatrixTooLarge, c);
}

ng::Expr vectorProduct(const ExprP& n, compileContext& c) {
  const ng::Expr a = compile(n->children[0], c);
  const ng::Expr b = compile(n->children[1], c);
  // Only "×" selects the cross product; any other content is taken as the dot product.
  return n->content == "×" ? c.memory.Crs(a, b) : c.memory.Dot(a, b);
}

ng::Expr translate(const ExprP& n, compileContext& c) {
  ng::Memory& m = c.memory;
  switch (n->type) {
    case ExprType::Number:
      return number(n, c);
    case ExprType::Quantity:
      return quantity(n, c);
    case ExprType::Symbol:
      return symbol(n, c);
    case ExprType::Fraction:
      return fraction(n, c);
    case ExprType::Scripts:
      return scripts(n, c);
    case ExprType::Radical:
      return radical(n, c);
    case ExprType::Negation:
      return negation(n, c);
    case ExprType::Sum:
      return sum(n, c);
    case ExprType::Product:
      return product(n, c);
    case ExprType::Matrix:
      return matrix(n, c);
    case ExprType::Equation:
      // The equation of a definition does not come here, since compile1 passes on only its right
      // side. What does is an equation inside a formula, one with a sign other than "=", or one on
      // a line that allows no definitions.
      c.throw_(T::MisplacedEquation);
      return kEmpty;
    case ExprType::VectorProduct:
      return vectorProduct(n, c);
    case ExprType::Substitution:
    case ExprType::Function:
    case ExprType::BigOperator:
    case ExprType::Derivative:
    case ExprType::Del:
      return translateOperator(n, c);
    case ExprType::Conjugate:
      return m.Conj(compile(n->children[0], c));
    case ExprType::ConjugateTranspose:
      return m.Hrm(compile(n->children[0], c));
    case ExprType::Abs:
      return m.Abs(compile(n->children[0], c));
    case ExprType::Norm:
      return m.Norm(compile(n->children[0], c));
    case ExprType::Infinity:
      c.throw_(T::MisplacedInfinity);
      return kEmpty;
    case ExprType::ZeroMatrix:
    case ExprType::UnitMatrix:
      return compileSpecialMatrix(n, nullptr, c).first;
    case ExprType::SuperPlus:
    case ExprType::SuperMinus:
      c.throw_(T::MisplacedSuperSign);
      return kEmpty;
    // These types have no value of their own and end as Unsupported. Listing them in place of a
    // default lets a compiler with switch warnings point out a type added later.
    case ExprType::Blank:
    case ExprType::Sheet:
    case ExprType::List:
      break;
  }
  return unsupported(c);
}

}  // namespace

// Chooses how a power is built. A matrix base goes to MatPow. Pow takes the cases where neither
// side has the general complex range, a complex base with an integer exponent, and the base e with
// any exponent. With a complex z, z^2 and e^z therefore use Pow, while z^(1/2) and 2^z are
// rewritten through the logarithm below.
ng::Expr powerRule(ng::Expr x, ng::Expr y, compileContext& c) {
  const ng::Range a = c.rangeOf(x);
  if (a.IsMatrix()) return c.memory.MatPow(x, y);
  const ng::Range b = c.rangeOf(y);
  const auto generalComplex = [](ng::Range r) { return r == ng::kRangeComplex; };
  const bool eBase = x.Type == ng::ExprType::Symbol && x.Value == ng::kSymE;
  if ((!generalComplex(b) && (!generalComplex(a) || b.Integer())) || eBase) {
    return c.memory.Pow(x, y);
  }
  // e^(y·Log x): the power of a complex base or exponent on its principal
  // branch.
  c.macro();
  const ng::Expr log = c.memory.Clog(x);
  return c.memory.Cexp(c.memory.Mul({y, log}));
}

ng::Expr compile(const ExprP& e, compileContext& c) {
  // The step lives until the function returns, so translation and check both run inside it.
  // Children go through compile themselves and are thus checked before their parent.
  const pathStep step(c, e);
  const ng::Expr result = translate(e, c);
  c.checkRangeDimension(result);
  return result;
}

compiledLine compile1(const ExprP& e, bool definitionAllowed, compileContext& c) {
  if (const ExprP blank = findBlank(e)) {
    c.error.throwBlankError(blank);
    return {};
  }
  const bool definition = definitionAllowed && e->type == ExprType::Equation && e->content == "=";
  const ExprP& rhs = definition ? e->children[1] : e;
  std::optional<pathStep> whole;
  // The equation node is entered by hand, because only its right side goes through compile. The
  // optional keeps the step open to the end of the function, so the left side is handled inside it
  // as well.
  if (definition) whole.emplace(c, e);
  const ng::Expr x = compile(rhs, c);
  // Leaves before the optimiser sees x, which may hold placeholder zeros after a failure.
  if (c.error.failed()) return {};
  // A fresh table each time: sharing never crosses Elements.
  std::optional<ng::HashConsTable> table;
  const ng::Expr shared = ng::Optimize(c.memory, x, table);
  // Copied at once: compileLhsVar below runs its own range check and leaves the left side's values
  // in c.state.
  rangeAnyDim rhsRangeDim{c.state.range_, c.state.dimension};
  if (!definition) return compiledLine{0, std::nullopt, shared, rhsRangeDim};
  const std::int32_t v = compileLhsVar(e->children[0], c);
  if (v == 0) return {};
  // On the expression as translated: the path's caches hold its range and
  // dimension, not those of the shared form.
  std::optional<rangeDim> lhsRangeDim = c.checkAssignmentRangeDimension(v, x);
  if (!lhsRangeDim) return {};
  return compiledLine{v, lhsRangeDim, shared, rhsRangeDim};
}

std::int32_t compileLhsVar(const ExprP& lhs, compileContext& c) {
  const pathStep step(c, lhs);
  const auto [v, ok] = compileFixedVar2(lhs, c);
  if (!ok) c.error.throw1(T::InvalidDefinition, lhs);
  c.checkRangeDimension(ng::Expr::Symbol(v));
  return v;
}

// Compiles each entry even after one has failed, so that both result lists stay parallel to vars,
// entry by entry.
compiledExtraVars compileExtraVar(const std::vector<ExprP>& vars, compileContext& c) {
  compiledExtraVars out;
  std::vector<bool> blanks(vars.size(), false);
  for (std::size_t k = 0; k < vars.size(); ++k) {
    bool blank = false;
    const std::int32_t code = compileExtraVar1(vars[k], blank, c);
    blanks[k] = blank;
    out.codes.push_back(code);
    if (code == 0) {
      out.rangeDims.push_back(std::nullopt);
    } else {
      // Must be read before the next pass, as c.state describes only the variable just checked.
      out.rangeDims.push_back(rangeDim{c.state.range_, ng::V(c.state.dimension)});
    }
  }
  std::size_t blankCount = 0;
  for (const bool b : blanks) blankCount += b ? 1 : 0;
  // Recorded after the loop, when the count is complete: one blank of two passes false, two of two
  // pass true. An empty list has no blanks and records nothing.
  if (blankCount > 0) c.error.throwBlankExtraVarError(blankCount == vars.size());
  return out;
}

std::int32_t compileExtraVar1(const ExprP& var, bool& blank, compileContext& c) {
  const pathStep step(c, var);
  std::int32_t code = 0;
  if (var->type == ExprType::Blank) {
    blank = true;
  } else {
    code = compileFixedVar(var, c);
  }
  c.checkRangeDimension(ng::Expr::Symbol(code));
  return code;
}

}  // namespace ui
