/*
 * Walks an engine expression recursively and builds the editor tree from the leaves up. The
 * dispatcher picks a form by kind, and the helpers for products, powers, limits and the like call
 * it back for their operands. New nodes are charged to one running budget, either singly as they
 * are made or in bulk for a tree that came from a helper elsewhere. Spending the budget, nesting
 * too deep or a stop request throws through the whole recursion, and the entry function turns that
 * into an empty result. The object keeps references to its context, so it must not outlive the
 * call.
 */
#include "ui/compile/decompile.h"

#include <string>
#include <utility>
#include <vector>

#include "ng/store/builtin_symbols.h"
#include "ng/store/symbol_code.h"
#include "ui/compile/compile_const.h"
#include "ui/compile/compile_mat01.h"
#include "ui/compile/compile_quantity.h"
#include "ui/compile/compile_symbol.h"
#include "ui/compile/compile_tools.h"
#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_text.h"
#include "util/panic.h"
#include "util/trace_line.h"

namespace ui {

namespace {

using K = ng::ExprType;

// Euler's number, whatever the handle's flags (results are simplified).
bool isE(ng::Expr x) {
  return x.Type == K::Symbol && x.Value == ng::kSymE;
}

// Thrown through the recursion when the budget is spent.
struct budgetSpent {};

// Null children are empty slots, such as a missing exponent, and count nothing; a fraction of two
// leaves has size 3. A node reached twice is counted twice.
std::int64_t size(const ExprP& e) {
  std::int64_t n = 1;
  for (const ExprP& child : e->children) {
    if (child) n += size(child);
  }
  return n;
}

class decompiler {
 public:
  // The scope's context is checked before it is dereferenced, because the member is a reference
  // and could not be tested afterwards.
  explicit decompiler(const decompileContext& c)
      : c_(c), m_(c.memory), symbols_(*checked(c.scope.context())) {}

  // The depth grows with each recursion. Callers pass d + 1 instead of d where an extra editor
  // node, such as an equation or a list, will stand between this node and the operand.
  ExprP dec(ng::Expr x, int depth) {
    // Engine nesting runs ahead of editor nesting only where products are
    // merged; the exact editor nesting is measured at the end.
    if (depth > 4 * kMaxExprDepth) throw budgetSpent{};
    const int d = depth + 1;
    switch (x.Type) {
      case K::Integer:
        return counted(decompileNumber(x.Value));
      case K::Symbol:
        return symbol(x.Value);
      case K::SymN1:
      case K::SymN2:
      case K::SymN3:
      case K::SymN4:
        return indexed(x, d);
      case K::Pow:
        return power(x, d);
      case K::Mul:
        return product(x, d);
      case K::Add:
        return sorted(x, &ng::DisplayAddSort, d);
      case K::Div:
        return node(ExprType::Fraction, decList(m_.Operands(x), d));
      case K::Log: {
        const auto [b, a] = m_.Take2(x);
        // A null first child stands for base e, so a natural logarithm carries no base and any
        // other shows its own.
        ExprP base = isE(b) ? nullptr : dec(b, d);
        return fn("log", {std::move(base), dec(a, d)});
      }
      case K::Sin:
        // The first child of sin, cos and tan is the slot for an exponent. It starts empty, and
        // power fills it when the function is raised to something.
        return fn("sin", {nullptr, dec(m_.Take1(x), d)});
      case K::Cos:
        return fn("cos", {nullptr, dec(m_.Take1(x), d)});
      case K::Tan:
        return fn("tan", {nullptr, dec(m_.Take1(x), d)});
      case K::Subst: {
        const auto [v, value, body] = m_.Take3(x);
        ExprP eq = equation(dec(v, d + 1), dec(value, d + 1));
        return node(ExprType::Substitution, {std::move(eq), dec(body, d)});
      }
      case K::Lim3:
      case K::Lim3l:
      case K::Lim3r:
      case K::Lim2:
      case K::Lim2l:
      case K::Lim2r:
        return limit(x, d);
      case K::Sum:
      case K::Prod: {
        const auto [k, first, last, body] = m_.Take4(x);
        ExprP eq = equation(dec(k, d + 1), dec(first, d + 1));
        return make(ExprType::BigOperator, x.Type == K::Sum ? "∑" : "∏",
                    {std::move(eq), dec(last, d), dec(body, d)});
      }
      case K::Diff:
      case K::Pdiff:
      case K::Patom:
        return derivative(x, d);
      case K::Int4:
      case K::Int3r:
      case K::Int3l:
      case K::Int2:
        return integral(x, d);
      case K::Mat:
        return matrix(x, d);
      case K::SclMul:
        return scalarTimesMatrix(x, d);
      case K::MatMul:
        // Factors keep their engine order here, since matrix products do not commute; only the
        // sums and the scalar products are sorted for display.
        return node(ExprType::Product, decList(m_.List(x), d));
      case K::MatAdd:
        return sorted(x, &ng::DisplayMatAddSort, d);
      case K::MatPow: {
        const auto [a, n] = m_.Take2(x);
        // Scripts holds base, subscript and superscript in this order, and null leaves a slot
        // empty.
        return node(ExprType::Scripts, {dec(a, d), nullptr, dec(n, d)});
      }
      case K::Dot: {
        std::vector<ng::Expr> ab{m_.Child(x, 0), m_.Child(x, 1)};
        // A dot product may swap its operands for display. The cross product below keeps them as
        // they are, because swapping would change its sign.
        ng::DisplayMulSort(m_, ab, c_.localOrder.get(), symbols_);
        return make(ExprType::VectorProduct, "⋅", decList(ab, d));
      }
      case K::Crs:
        return make(ExprType::VectorProduct, "×", decList(m_.Operands(x), d));
      case K::Vxl:
        // The operand is child 3; the children before it are not shown. The other del forms read
        // it from the same place, and DotVxl adds child 4.
        return make(ExprType::Del, "∇", {dec(m_.Child(x, 3), d)});
      case K::VxlDot:
        return make(ExprType::Del, "∇⋅", {dec(m_.Child(x, 3), d)});
      case K::VxlCrs:
        return make(ExprType::Del, "∇×", {dec(m_.Child(x, 3), d)});
      case K::DotVxl:
        return make(ExprType::Del, "⋅∇", {dec(m_.Child(x, 3), d), dec(m_.Child(x, 4), d)});
      case K::Vxl2Scl:
      case K::Vxl2Vec:
        return make(ExprType::Del, "∇²", {dec(m_.Child(x, 3), d)});
      default:
        break;
    }
    // Kinds without a case above are tried as one-operand forms, and only what fails here too
    // becomes the placeholder symbol.
    if (const auto u = unary(x.Type)) return wrap(*u, m_.Take1(x), d);
    return make(ExprType::Symbol, "unimplemented", {});
  }

 private:
  // How a one-operand kind is shown: a node kind, or a function name.
  struct unaryForm {
    ExprType type;
    // Null means that the node kind alone shows the operation; otherwise the kind is Function and
    // this is its name.
    const char* function = nullptr;
  };
  // Sin, cos and tan are left out because their nodes need the extra exponent slot, which wrap
  // does not make.
  static std::optional<unaryForm> unary(K kind) {
    switch (kind) {
      case K::Asin:
        return unaryForm{ExprType::Function, "arcsin"};
      case K::Acos:
        return unaryForm{ExprType::Function, "arccos"};
      case K::Atan:
        return unaryForm{ExprType::Function, "arctan"};
      case K::Abs:
        return unaryForm{ExprType::Abs};
      case K::Arg:
        return unaryForm{ExprType::Function, "Arg"};
      case K::Real:
        return unaryForm{ExprType::Function, "Real"};
      case K::Imag:
        return unaryForm{ExprType::Function, "Imag"};
      case K::Conj:
        return unaryForm{ExprType::Conjugate};
      case K::Cexp:
        return unaryForm{ExprType::Function, "Exp"};
      case K::Clog:
        return unaryForm{ExprType::Function, "Log"};
      case K::Det:
        return unaryForm{ExprType::Function, "det"};
      case K::Tr:
        return unaryForm{ExprType::Function, "tr"};
      case K::Hrm:
        return unaryForm{ExprType::ConjugateTranspose};
      case K::Norm:
        return unaryForm{ExprType::Norm};
      case K::Ai:
        return unaryForm{ExprType::Function, "Ai"};
      case K::Bi:
        return unaryForm{ExprType::Function, "Bi"};
      case K::AiDiff:
        return unaryForm{ExprType::Function, "Aiprime"};
      case K::BiDiff:
        return unaryForm{ExprType::Function, "Biprime"};
      default:
        return std::nullopt;
    }
  }

  static const ng::SymbolContext* checked(const ng::SymbolContext* s) {
    util::Assert(s != nullptr, "invalid usage");
    return s;
  }

  // Adds n nodes to the running total. A total of exactly 1,000,000 still passes, and one more
  // throws.
  void spend(std::int64_t n) {
    nodes_ += n;
    if (nodes_ > kMaxDecompiledNodes) throw budgetSpent{};
    // A large tree takes a while: whoever asked may no longer want it.
    if (nodes_ >= nextStopCheck_) {
      // The next check is set from the current total, not from the last mark, since a counted tree
      // can jump past it. Going from 4,000 to 5,000 nodes triggers the check at 4,096 and puts the
      // next one at 9,096.
      nextStopCheck_ = nodes_ + kStopCheckInterval;
      if (c_.stopped && c_.stopped()) throw budgetSpent{};
    }
  }
  // A tree made by a helper of another file, counted.
  ExprP counted(ExprP e) {
    // The helper has already built the tree, so it can only be charged afterwards, in one step.
    spend(size(e));
    return e;
  }
  // Single nodes are made here so that none escapes the budget. Only matrix passes a row size.
  ExprP make(ExprType type, std::string content, std::vector<ExprP> children,
             std::int32_t rowSize = 0) {
    spend(1);
    return makeExpr(type, std::move(content), rowSize, std::move(children));
  }
  ExprP node(ExprType type, std::vector<ExprP> children) {
    return make(type, {}, std::move(children));
  }
  // ExprL: one operand is the tree itself.
  ExprP nodeL(ExprType type, std::vector<ExprP> children) {
    // An empty list has neither a node nor a lone operand to give back, so callers must pass at
    // least one child.
    if (children.empty()) util::Panic("invalid argument");
    if (children.size() == 1) return std::move(children.front());
    return node(type, std::move(children));
  }
  ExprP fn(const char* name, std::vector<ExprP> children) {
    return make(ExprType::Function, name, std::move(children));
  }
  ExprP wrap(const unaryForm& form, ng::Expr operand, int d) {
    if (form.function != nullptr) return fn(form.function, {dec(operand, d)});
    return node(form.type, {dec(operand, d)});
  }
  ExprP negation(ExprP e) { return node(ExprType::Negation, {std::move(e)}); }
  ExprP equation(ExprP left, ExprP right) {
    return make(ExprType::Equation, "=", {std::move(left), std::move(right)});
  }
  template <class List>
  std::vector<ExprP> decList(const List& list, int d) {
    // Operands are converted from left to right, so the children stand in the order of the list;
    // any sorting must be done before.
    std::vector<ExprP> out;
    out.reserve(list.size());
    for (const ng::Expr e : list) out.push_back(dec(e, d));
    return out;
  }

  const std::string& nameText(ng::SymbolName32 id) const {
    const auto it = symbols_.strMap().find(id);
    if (it == symbols_.strMap().end()) util::Panic("");
    return it->second;
  }

  ExprP symbol(std::int32_t v) {
    if (v == ng::kSymPi) return make(ExprType::Symbol, "pi", {});
    if (v == ng::kSymI) return make(ExprType::Symbol, c_.config.ImagUnit, {});
    // A lone e is shown as exp of 1, the same function that power uses for e with an exponent.
    if (v == ng::kSymE) return fn("exp", {make(ExprType::Number, "1", {})});
    if (v < 0) util::Panic("");
    if (ng::IsEncodedSymbol(v)) {
      const ng::DecodedSymbol s = ng::SymbolDecode(v);
      const std::string& text = nameText(s.Name);
      // A name containing an underscore is handed to a helper that may return several nodes, hence
      // the counting; any other name is one symbol node.
      ExprP base = text.find('_') != std::string::npos ? counted(decompileMultiSymbol(text))
                                                       : make(ExprType::Symbol, text, {});
      if (s.Subscripts.Count == 0) return base;
      // Each subscript becomes a number of its own. Subscripts 1 and 2 end up in a list, while a
      // single 1 stands directly in the subscript slot.
      std::vector<ExprP> digits;
      for (const ng::Int32 digit : s.Subscripts.View()) {
        digits.push_back(make(ExprType::Number, std::to_string(digit.V), {}));
      }
      return node(ExprType::Scripts,
                  {std::move(base), nodeL(ExprType::List, std::move(digits)), nullptr});
    }
    if (ng::IsQuantitySymbol(v)) {
      // Physical constants are quantity symbols too, so they are tried first. Null means an
      // ordinary quantity, which is shown by its value and unit.
      if (ExprP constant = decompileConst(v, c_)) return counted(std::move(constant));
      const auto& values = symbols_.numericContext().quantitySymbolValue;
      const auto it = values.find(v);
      if (it == values.end()) util::Panic("quantity not found");
      return counted(decompileQuantity(it->second.Value, it->second.Unit, c_.config));
    }
    if (v == 0) util::Panic("");
    util::Panic("temp symbol leak");
  }

  ExprP indexed(ng::Expr x, int d) {
    const auto [name, args] = m_.TakeSymN(x);
    if (args.size() == 0) util::Panic("");
    ExprP base = make(ExprType::Symbol, nameText(name), {});
    // The arguments are one level deeper because of the list. A single argument has no list, so
    // the depth is then one too high, which the loose limit in dec absorbs.
    return node(ExprType::Scripts,
                {std::move(base), nodeL(ExprType::List, decList(args, d + 1)), nullptr});
  }

  // Tries the special forms in turn: exp for base e, a radical for an exponent 1/n, an exponent
  // inside a function, one joined to existing subscripts, and last a plain superscript.
  ExprP power(ng::Expr x, int d) {
    const auto [b, e] = m_.Take2(x);
    if (isE(b)) return fn("exp", {dec(e, d)});
    if (e.Type == K::Div) {
      const auto [one, n] = m_.Take2(e);
      // Only a numerator of one and an integer denominator make a radical. The exponent 1/2 gives
      // one without an index, 1/3 one with index 3, and 2/3 stays a superscript.
      if (ng::IsOne(one) && n.Type == K::Integer) {
        ExprP index = n.Value == 2 ? nullptr : counted(decompileNumber(n.Value));
        return node(ExprType::Radical, {std::move(index), dec(b, d)});
      }
    }
    ExprP base = dec(b, d);
    ExprP exponent = dec(e, d);
    // For sin x squared the base is sin with children null and x, and the result is sin with
    // children 2 and x. A natural logarithm has the same shape, but its first slot is the base, so
    // the super flag of the function table must decide.
    if (base->type == ExprType::Function && base->children.size() == 2 &&
        base->children[0] == nullptr) {
      const auto builtin = builtinFunctions().find(base->content);
      if (builtin != builtinFunctions().end() && builtin->second.super) {
        return make(ExprType::Function, base->content, {std::move(exponent), base->children[1]});
      }
    }
    // A base that has subscripts but no superscript takes the exponent into its free slot: x with
    // subscript 1, squared, is one node with x, 1 and 2. If the slot is taken, the whole base is
    // wrapped instead.
    if (base->type == ExprType::Scripts && base->children[2] == nullptr) {
      return node(ExprType::Scripts, {base->children[0], base->children[1], std::move(exponent)});
    }
    return node(ExprType::Scripts, {std::move(base), nullptr, std::move(exponent)});
  }

  ExprP product(ng::Expr x, int d) {
    std::vector<ng::Expr> factors;
    for (const ng::Expr f : m_.List(x)) factors.push_back(f);
    int integers = 0;
    for (const ng::Expr f : factors) integers += f.Type == K::Integer ? 1 : 0;
    bool negative = false;
    // The sign moves out only when the product holds a single integer and it comes first. A
    // product with several integers keeps its signs where they are.
    if (integers == 1 && factors[0].Type == K::Integer && factors[0].Value < 0) {
      const std::int32_t c = factors[0].Value;
      negative = true;
      // Engine integers exclude the one value whose negation overflows.
      util::Assert(c != INT32_MIN, "");
      // For −1 the factor disappears, so −1·x becomes the negation of x. For −3·x the factor turns
      // into 3 and the negation goes around 3·x.
      if (c == -1) {
        factors.erase(factors.begin());
      } else {
        factors[0] = ng::Expr::Integer(-c);
      }
    }
    // Sorting follows the sign step, which relies on the integer still being in front.
    ng::DisplayMulSort(m_, factors, c_.localOrder.get(), symbols_);
    // The extra level leaves room for the negation node, whether or not one is added.
    ExprP tree = nodeL(ExprType::Product, decList(factors, d + 1));
    return negative ? negation(std::move(tree)) : tree;
  }

  using sortFn = void (*)(const ng::Memory&, std::vector<ng::Expr>&, const ng::LocalOrder*,
                          const ng::SymbolContext&);
  ExprP sorted(ng::Expr x, sortFn sort, int d) {
    // The sort works in place, so it gets a copy and the engine's list stays untouched. Scalar and
    // matrix sums share this path and differ only in the sort passed in.
    std::vector<ng::Expr> terms;
    for (const ng::Expr t : m_.List(x)) terms.push_back(t);
    sort(m_, terms, c_.localOrder.get(), symbols_);
    return nodeL(ExprType::Sum, decList(terms, d));
  }

  ExprP limit(ng::Expr x, int d) {
    const ng::LimParts p = m_.TakeLim(x);
    ExprP target;
    if (p.Point) {
      // One level is kept for the node that marks a side: a limit at 0 from the left has as its
      // target 0 inside SuperMinus.
      target = dec(*p.Point, d + 1);
      if (x.Type == K::Lim3l) target = node(ExprType::SuperMinus, {std::move(target)});
      if (x.Type == K::Lim3r) target = node(ExprType::SuperPlus, {std::move(target)});
    } else {
      // Without a point the limit is at infinity, negative for Lim2l and positive for the other
      // kinds.
      target = counted(infinity(x.Type == K::Lim2l ? -1 : 1));
    }
    return make(ExprType::BigOperator, "lim",
                {dec(p.Variable, d), std::move(target), dec(p.Body, d)});
  }

  ExprP derivative(ng::Expr x, int d) {
    const ng::DiffAParts p = m_.TakeDiffA(x);
    if (x.Type == K::Pdiff) {
      // The compiler never builds one, and no result should hold one; shown
      // like the partial derivative of an atom rather than stopping.
      util::WriteTraceLine("decompile: a partial derivative of an expression is shown as ∂");
    }
    // A first derivative leaves the order slot empty; a second one holds 2.
    ExprP order = ng::IsOne(p.Order) ? nullptr : dec(p.Order, d);
    return make(ExprType::Derivative, p.Partial ? "∂" : "d",
                {dec(p.Variable, d), std::move(order), dec(p.Function, d)});
  }

  ExprP bound(int sign, const std::optional<ng::Expr>& b, int d) {
    return b ? dec(*b, d) : counted(infinity(sign));
  }

  ExprP integral(ng::Expr x, int d) {
    const ng::IntParts p = m_.TakeInt(x);
    // The sign matters only when a bound is absent: a missing lower bound becomes −∞ and a missing
    // upper one +∞. The node therefore gets four children for each integral kind.
    ExprP lower = bound(-1, p.Lower, d);
    ExprP upper = bound(1, p.Upper, d);
    return make(ExprType::BigOperator, "∫",
                {std::move(lower), std::move(upper), dec(p.Variable, d), dec(p.Integrand, d)});
  }

  ExprP matrix(ng::Expr x, int d) {
    // Matrices carry a negative Size, from which Size2 reads rows and columns, so any other value
    // is refused before it is decoded.
    if (x.Size >= 0) util::Panic("invalid argument");
    const auto [rows, cols] = ng::Memory::Size2(x);
    // One by one is not accepted as a matrix, while one by two is.
    if (rows * cols < 2 || cols < 1) util::Panic("");
    // A matrix with a short form of its own comes back as a finished tree; null means that the
    // entries must be written out.
    if (ExprP special = decompileSpecialMatrix(x, c_)) return counted(std::move(special));
    // The entries form one flat list and the column count tells where rows end: a 2×3 matrix has
    // six children and row size 3.
    return make(ExprType::Matrix, {}, decList(m_.List(x), d), cols);
  }

  // The factors of a product tree, or the tree alone.
  static void appendFactors(const ExprP& e, std::vector<ExprP>& out) {
    if (e->type == ExprType::Product) {
      out.insert(out.end(), e->children.begin(), e->children.end());
    } else {
      out.push_back(e);
    }
  }

  ExprP scalarTimesMatrix(ng::Expr x, int d) {
    const auto [s, a] = m_.Take2(x);
    // Handled first, so that no factor 1 is left in front of the matrix.
    if (ng::IsMinusOne(s)) return negation(dec(a, d + 1));
    ExprP scalar = dec(s, d);
    const bool negative = scalar->type == ExprType::Negation;
    // The scalar's own negation is taken off here and put around the whole product at the end, so
    // the sign does not stay inside the factors.
    if (negative) scalar = scalar->children[0];
    std::vector<ExprP> factors;
    // Both sides are flattened so that no product sits inside another. A scalar −2·x times the
    // product A·B becomes one negation around the factors 2, x, A and B.
    appendFactors(scalar, factors);
    appendFactors(dec(a, d), factors);
    ExprP tree = nodeL(ExprType::Product, std::move(factors));
    return negative ? negation(std::move(tree)) : tree;
  }

  const decompileContext& c_;
  const ng::Memory& m_;
  const ng::SymbolContext& symbols_;
  std::int64_t nodes_ = 0;
  static constexpr std::int64_t kStopCheckInterval = 4096;
  std::int64_t nextStopCheck_ = kStopCheckInterval;
};

}  // namespace

std::optional<ExprP> decompile(ng::Expr x, const decompileContext& c) {
  // A new object for each call means that the budget starts from zero each time.
  decompiler d(c);
  ExprP tree;
  try {
    tree = d.dec(x, 0);
  } catch (const budgetSpent&) {
    return std::nullopt;
  }
  // Inside dec only a limit four times as large was applied to the recursion depth, so the
  // finished tree is measured here against the real one.
  if (exprDepth(tree) > kMaxExprDepth) return std::nullopt;
  return tree;
}

std::optional<ExprP> decompileBound(int sign, ng::Expr x, bool present, const decompileContext& c) {
  // An absent bound is answered without looking at x.
  if (!present) return infinity(sign);
  return decompile(x, c);
}

}  // namespace ui
