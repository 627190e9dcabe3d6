#include "ui/typeset/typesetting3.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/expr/expr_lang.h"
#include "ui/typeset/displayname.h"
#include "ui/typeset/typesetting2.h"
#include "util/panic.h"
#include "util/text.h"

namespace ui {

namespace {

// The gap between the lines of a sheet shown as one column (the worksheet
// itself lays its lines out with their results and its own spacing).
constexpr double kSheetLineSpacing = 8.0;

// What the recursion hands down. It is copied wherever a field changes, so a
// change is seen by the subtree below and not by siblings.
struct exprToNodeContext {
  // The base of the scripts node whose subscript is the nearest enclosing
  // list, set by every list for its own subtree (none unless the list is a
  // subscript).
  const Expr* subscriptBase = nullptr;
  // The same, set by every product.
  const Expr* productSubscriptBase = nullptr;
  // Set for the left operand of a vector product whose right operand used a
  // bracket; inherited by the whole left subtree.
  bool forceParen = false;
  // Per factor of the nearest enclosing product: whether it is in the
  // trailing run of function applications.
  std::vector<bool> funcTail;
  const LineCache* oldCache = nullptr;
  LineCache* newCache = nullptr;
};

// Filled by the conversion of a node's children; one per converted node,
// shared by all its children.
struct childState {
  // 0 no bracket inside, 1 the outermost bracket inside is a pair of
  // parentheses, 2 square brackets or braces.
  int bracketLevel = 0;
  // A centred dot was put between two factors of this product.
  bool hasDot = false;
};

bool is(const ExprP& e, ExprType t) {
  return e && e->type == t;
}

// A scripts node whose base is of kind t.
bool scriptsOn(const ExprP& e, ExprType t) {
  return is(e, ExprType::Scripts) && is(e->children[0], t);
}

// The larger, the more loosely a node binds.
int bindingLevel(const Expr& e) {
  switch (e.type) {
    case ExprType::Fraction:
    case ExprType::Scripts:
    case ExprType::Radical:
      return 1;
    case ExprType::Del:
      return 2;
    case ExprType::Function:
      return 3;
    case ExprType::Quantity:
    case ExprType::Product:
      return 4;
    case ExprType::VectorProduct:
      return 5;
    case ExprType::BigOperator:
    case ExprType::Derivative:
      return 6;
    case ExprType::Negation:
    case ExprType::Sum:
      return 7;
    case ExprType::Substitution:
      return 8;
    case ExprType::Equation:
      return 9;
    case ExprType::List:
      return 10;
    default:
      return 0;
  }
}

// The parent's base when the parent is a scripts node and e its subscript.
const Expr* inSubscript(const Expr* parent, const Expr* e) {
  if (parent && parent->type == ExprType::Scripts && parent->children[1].get() == e)
    return parent->children[0].get();
  return nullptr;
}

bool hasChildOfType(const Expr& e, ExprType t) {
  return std::any_of(e.children.begin(), e.children.end(),
                     [t](const ExprP& c) { return is(c, t); });
}

bool parenthesised(const Expr& p, std::size_t i, const Expr& c, int level, const childState& s,
                   const exprToNodeContext& ctx) {
  const std::size_t last = p.children.size() - 1;
  switch (p.type) {
    case ExprType::Fraction:
      return c.type == ExprType::Fraction;
    case ExprType::Scripts:
      return i == 0 && level > 0;
    case ExprType::Negation:
      return level >= 7;
    case ExprType::Sum:
      return level >= 7 && c.type != ExprType::Negation;
    case ExprType::Product:
      if (c.type == ExprType::Function) return !(i < ctx.funcTail.size() && ctx.funcTail[i]);
      return level >= 2;
    case ExprType::Equation:
      return level >= 9;
    case ExprType::VectorProduct:
      return level >= 2 || ctx.forceParen || c.type == ExprType::Blank ||
             c.type == ExprType::Number;
    case ExprType::Substitution:
      return i == 1 && level >= 8;
    case ExprType::Function:
      if (i != last) return false;
      if (OneLetterSymbol(p.content)) return true;
      if (c.type == ExprType::Product)
        return s.bracketLevel > 0 || s.hasDot || hasChildOfType(c, ExprType::Function);
      return level >= 5;
    case ExprType::BigOperator:
      return i == last && level >= 7;
    case ExprType::Derivative:
      return i == 2 && level >= 7;
    case ExprType::Del:
      return level >= 3;
    case ExprType::ConjugateTranspose:
    case ExprType::SuperPlus:
    case ExprType::SuperMinus:
      return level > 0;
    default:
      return false;
  }
}

enum class separator { None, Dot, Space };

// Between factor i − 1 and factor i (c, of binding level `level`) of a
// product.
separator productSeparator(const Expr& product, std::size_t i, bool wrapped, int level,
                           const exprToNodeContext& ctx) {
  const ExprP& prev = product.children[i - 1];
  const ExprP& c = product.children[i];
  const bool prevSymbol = is(prev, ExprType::Symbol);
  const bool prevScript = scriptsOn(prev, ExprType::Symbol);
  if (wrapped)
    return prevSymbol || prevScript || is(prev, ExprType::Blank) ? separator::Dot : separator::None;
  if (prevSymbol) {
    if (NotOneLetterSymbol(prev->content)) return separator::Dot;
    if (ctx.productSubscriptBase && is(c, ExprType::Symbol)) return separator::Dot;
    if ((prev->content == "Delta" || prev->content == "delta") &&
        (is(c, ExprType::Symbol) || scriptsOn(c, ExprType::Symbol)))
      return separator::Dot;
  } else if (prevScript) {
    if (NotOneLetterSymbol(prev->children[0]->content)) return separator::Dot;
  } else if (is(prev, ExprType::Function) && is(c, ExprType::Function)) {
    return separator::Space;
  }
  if (is(c, ExprType::Number) || scriptsOn(c, ExprType::Number)) return separator::Dot;
  if (level >= 2 && is(prev, ExprType::Number)) return separator::Space;
  if (is(prev, ExprType::Blank) || is(c, ExprType::Blank)) return separator::Dot;
  return separator::None;
}

NodeP exprToNode(const ExprP& e, childState& s, const Expr* parent, const exprToNodeContext& ctx);

// The brackets and product separator around the converted child i of p.
// Out of line (noinline), as is every leaf: only the conversion of the
// children recurses, so each level of a deep tree takes a small frame.
[[gnu::noinline]] NodeP decorated(NodeP node, const ExprP& p, std::size_t i, childState& own,
                                  childState& s, const exprToNodeContext& ctx) {
  const ExprP& c = p->children[i];
  int level = bindingLevel(*c);
  if (c->type == ExprType::Derivative && isCompactDiff(*c, p.get())) level = 1;

  const bool wrapped = parenthesised(*p, i, *c, level, own, ctx);
  if (wrapped) {
    NodeP w;
    switch (own.bracketLevel) {
      case 0:
        w = ParenN(node, 1);
        own.bracketLevel = 1;
        break;
      case 1:
        w = BracketN(node, 1);
        own.bracketLevel = 2;
        break;
      default:
        w = BraceN(node, 1);
        break;
    }
    // A blank, and a sum in a sum, keep their own link so that the cursor
    // sits inside the brackets.
    const bool innerKeeps =
        c->type == ExprType::Blank ||
        (c->type == p->type && (c->type == ExprType::Sum || c->type == ExprType::List));
    if (!innerKeeps) w->exprInfo = std::exchange(node->exprInfo, {});
    node = std::move(w);
  }

  // Fraction bars, radicals, lists, matrices and script slots start the
  // nesting of brackets afresh.
  switch (p->type) {
    case ExprType::Fraction:
    case ExprType::Radical:
    case ExprType::List:
    case ExprType::Matrix:
      break;
    case ExprType::Scripts:
      if (i == 0) s.bracketLevel = std::max(s.bracketLevel, own.bracketLevel);
      break;
    default:
      s.bracketLevel = std::max(s.bracketLevel, own.bracketLevel);
      break;
  }

  if (p->type == ExprType::Product && i > 0) {
    switch (productSeparator(*p, i, wrapped, level, ctx)) {
      case separator::Dot:
        node = LeftDotN(std::move(node));
        s.hasDot = true;
        break;
      case separator::Space:
        node = LeftPadN(std::move(node));
        break;
      case separator::None:
        break;
    }
  }
  return node;
}

// Converts child i of p and puts the brackets and product separators around
// it; s is p's own state, shared by all of p's children.
NodeP childExprToNode(const ExprP& p, std::size_t i, childState& s, const exprToNodeContext& ctx) {
  util::Assert(i < p->children.size(), "invalid node");
  const ExprP& c = p->children[i];
  childState own;
  NodeP node = exprToNode(c, own, p.get(), ctx);
  node->exprInfo = {c, p, static_cast<int>(i)};
  if (!c) return node;
  return decorated(std::move(node), p, i, own, s, ctx);
}

// The converted children of e, in position order.
std::vector<NodeP> convertChildren(const ExprP& e, childState& s, const exprToNodeContext& ctx) {
  std::vector<NodeP> nodes;
  nodes.reserve(e->children.size());
  for (std::size_t i = 0; i < e->children.size(); ++i)
    nodes.push_back(childExprToNode(e, i, s, ctx));
  return nodes;
}

[[gnu::noinline]] NodeP sheetToNode(const ExprP& sheet, childState& s,
                                    const exprToNodeContext& ctx) {
  std::vector<NodeP> lines;
  lines.reserve(sheet->children.size());
  for (std::size_t i = 0; i < sheet->children.size(); ++i) {
    const ExprP& line = sheet->children[i];
    const bool cacheable = ctx.newCache && line && line->type != ExprType::Sheet;
    // A line met twice in one sheet gets a node of its own each time: a node
    // stores its position and can sit at one place only.
    if (cacheable && !ctx.newCache->contains(line)) {
      if (auto hit = ctx.oldCache->find(line); hit != ctx.oldCache->end()) {
        hit->second->exprInfo = {line, sheet, static_cast<int>(i)};
        ctx.newCache->emplace(line, hit->second);
        lines.push_back(hit->second);
        continue;
      }
    }
    NodeP node = childExprToNode(sheet, i, s, ctx);
    if (cacheable) ctx.newCache->emplace(line, node);
    lines.push_back(std::move(node));
  }
  return LeftAlignedColumnN(kSheetLineSpacing, std::move(lines));
}

[[gnu::noinline]] NodeP sumToNode(const ExprP& e, childState& s, const exprToNodeContext& ctx) {
  std::vector<NodeP> terms = convertChildren(e, s, ctx);
  for (std::size_t i = 1; i < terms.size(); ++i)
    if (!is(e->children[i], ExprType::Negation)) terms[i] = PlusN(std::move(terms[i]));
  return TermsN(std::move(terms));
}

[[gnu::noinline]] NodeP productToNode(const ExprP& e, childState& s, const Expr* parent,
                                      const exprToNodeContext& ctx) {
  exprToNodeContext inner = ctx;
  inner.productSubscriptBase = inSubscript(parent, e.get());
  inner.funcTail.assign(e->children.size(), false);
  for (std::size_t i = e->children.size(); i-- > 0 && is(e->children[i], ExprType::Function);)
    inner.funcTail[i] = true;
  return MulN(convertChildren(e, s, inner));
}

[[gnu::noinline]] NodeP listToNode(const ExprP& e, childState& s, const Expr* parent,
                                   const exprToNodeContext& ctx) {
  exprToNodeContext inner = ctx;
  inner.subscriptBase = inSubscript(parent, e.get());
  return ListN(convertChildren(e, s, inner));
}

NodeP symbolToNode(const Expr& e, const Expr* parent, const exprToNodeContext& ctx) {
  const Expr* base = inSubscript(parent, &e);
  if (!base) base = ctx.subscriptBase;
  const bool symbolBase = base && base->type == ExprType::Symbol;
  return SymbolN(e.content, symbolBase ? std::string_view(base->content) : std::string_view());
}

[[gnu::noinline]] NodeP vectorProductToNode(const ExprP& e, childState& s,
                                            const exprToNodeContext& ctx) {
  NodeP right = childExprToNode(e, 1, s, ctx);
  NodeP left;
  if (s.bracketLevel > 0 && !ctx.forceParen) {
    exprToNodeContext inner = ctx;
    inner.forceParen = true;
    left = childExprToNode(e, 0, s, inner);
  } else {
    left = childExprToNode(e, 0, s, ctx);
  }
  return BinProdN(std::move(left), e->content, std::move(right));
}

[[gnu::noinline]] NodeP functionToNode(const ExprP& e, childState& s,
                                       const exprToNodeContext& ctx) {
  auto child = [&](std::size_t i) { return childExprToNode(e, i, s, ctx); };
  const auto builtin = builtinFunctions().find(e->content);
  if (builtin == builtinFunctions().end()) {
    NodeP sub = child(0);
    NodeP super = child(1);
    return FuncN(e->content, std::move(sub), std::move(super), child(2));
  }
  const builtinFunction& f = builtin->second;
  if (f.sub && f.super) util::Panic("unimplemented");
  if (f.sub) {
    NodeP sub = child(0);
    return FuncN(e->content, std::move(sub), EmptyN(), child(1));
  }
  if (f.super) {
    NodeP super = child(0);
    return FuncN(e->content, EmptyN(), std::move(super), child(1));
  }
  return FuncN(e->content, EmptyN(), EmptyN(), child(0));
}

[[gnu::noinline]] NodeP bigOperatorToNode(const ExprP& e, childState& s,
                                          const exprToNodeContext& ctx) {
  std::vector<NodeP> c = convertChildren(e, s, ctx);
  if (e->content == "lim") return LimitN(c.at(0), c.at(1), c.at(2));
  if (e->content == "∫") return IntegralN(c.at(0), c.at(1), c.at(3), c.at(2));
  if (e->content == "∑" || e->content == "∏")
    return BigPiSigmaN(e->content, c.at(0), c.at(1), c.at(2));
  util::Panic("");
}

[[gnu::noinline]] NodeP delToNode(const ExprP& e, childState& s, const exprToNodeContext& ctx) {
  if (e->content == "⋅∇") {
    s.bracketLevel = 1;  // the builder draws its own parentheses
    NodeP a = childExprToNode(e, 0, s, ctx);
    return DotGradN(std::move(a), childExprToNode(e, 1, s, ctx));
  }
  NodeP operand = childExprToNode(e, 0, s, ctx);
  if (e->content == "∇") return GradN(std::move(operand));
  if (e->content == "∇²") return LaplaceN(std::move(operand));
  auto [op, ok] = util::MatchPrefix(e->content, "∇");
  if (!ok) util::Panic("");
  return DivCurlN(std::move(operand), std::string(op));
}

[[gnu::noinline]] NodeP derivativeToNode(const ExprP& e, childState& s, const Expr* parent,
                                         const exprToNodeContext& ctx) {
  std::vector<NodeP> c = convertChildren(e, s, ctx);
  return DiffN(c.at(0), c.at(1), c.at(2), e->content == "∂", isCompactDiff(*e, parent));
}

// One operand with a mark raised after it.
[[gnu::noinline]] NodeP raisedMark(const ExprP& e, childState& s, const exprToNodeContext& ctx,
                                   const char* mark) {
  return SubsuperN(childExprToNode(e, 0, s, ctx), EmptyN(), TextN(mark));
}

[[gnu::noinline]] NodeP leafToNode(const Expr& e, const Expr* parent,
                                   const exprToNodeContext& ctx) {
  switch (e.type) {
    case ExprType::Blank:
      return PlaceholderN();
    case ExprType::Number:
      return NumberN(e.content);
    case ExprType::Quantity:
      return QuantityN(e.content);
    case ExprType::Symbol:
      return symbolToNode(e, parent, ctx);
    case ExprType::Infinity:
      return TextN("∞");
    case ExprType::ZeroMatrix:
      return TextBoldN("0");
    case ExprType::UnitMatrix:
      return TextBoldN("1");
    default:
      util::Panic("");
  }
}

// The node of a kind whose children are converted in order and used as
// they are.
[[gnu::noinline]] NodeP plainToNode(const Expr& e, std::vector<NodeP> c) {
  switch (e.type) {
    case ExprType::Fraction:
      return FracN(std::move(c.at(0)), std::move(c.at(1)));
    case ExprType::Scripts:
      return SubsuperN(c.at(0), c.at(1), c.at(2));
    case ExprType::Radical:
      return RadicalN(std::move(c.at(1)), std::move(c.at(0)));
    case ExprType::Negation:
      return MinusN(std::move(c.at(0)));
    case ExprType::Matrix:
      return MatrixN(e.rowSize, std::move(c));
    case ExprType::Equation:
      return RelationN(std::move(c.at(0)), e.content, std::move(c.at(1)));
    case ExprType::Substitution:
      return SubstN(std::move(c.at(1)), std::move(c.at(0)));
    case ExprType::Conjugate:
      return OverlinedN(std::move(c.at(0)));
    case ExprType::Abs:
      return BarN(std::move(c.at(0)));
    case ExprType::Norm:
      return DoubleBarN(std::move(c.at(0)));
    default:
      util::Panic("");
  }
}

NodeP exprToNode(const ExprP& e, childState& s, const Expr* parent, const exprToNodeContext& ctx) {
  if (!e) return EmptyN();
  switch (e->type) {
    case ExprType::Blank:
    case ExprType::Number:
    case ExprType::Quantity:
    case ExprType::Symbol:
    case ExprType::Infinity:
    case ExprType::ZeroMatrix:
    case ExprType::UnitMatrix:
      return leafToNode(*e, parent, ctx);
    case ExprType::Fraction:
    case ExprType::Scripts:
    case ExprType::Radical:
    case ExprType::Negation:
    case ExprType::Matrix:
    case ExprType::Equation:
    case ExprType::Substitution:
    case ExprType::Conjugate:
    case ExprType::Abs:
    case ExprType::Norm:
      return plainToNode(*e, convertChildren(e, s, ctx));
    case ExprType::Sheet:
      return sheetToNode(e, s, ctx);
    case ExprType::Sum:
      return sumToNode(e, s, ctx);
    case ExprType::Product:
      return productToNode(e, s, parent, ctx);
    case ExprType::List:
      return listToNode(e, s, parent, ctx);
    case ExprType::VectorProduct:
      return vectorProductToNode(e, s, ctx);
    case ExprType::Function:
      return functionToNode(e, s, ctx);
    case ExprType::BigOperator:
      return bigOperatorToNode(e, s, ctx);
    case ExprType::Derivative:
      return derivativeToNode(e, s, parent, ctx);
    case ExprType::Del:
      return delToNode(e, s, ctx);
    case ExprType::ConjugateTranspose:
      return raisedMark(e, s, ctx, "∗");
    case ExprType::SuperPlus:
      return raisedMark(e, s, ctx, "+");
    case ExprType::SuperMinus:
      return raisedMark(e, s, ctx, "−");
  }
  util::Panic("");
}

NodeP rootExprToNode(const ExprP& e, const exprToNodeContext& ctx) {
  childState s;
  NodeP n = exprToNode(e, s, nullptr, ctx);
  n->exprInfo = {e, nullptr, -1};
  return n;
}

}  // namespace

bool isCompactDiff(const Expr& d, const Expr* parent) {
  if (d.type != ExprType::Derivative) util::Panic("invalid argument");
  if (d.children.size() != 3 || d.children[1]) return false;
  if (parent && parent->type == ExprType::Derivative && parent->content == d.content) return false;
  const ExprP& operand = d.children[2];
  return is(operand, ExprType::Symbol) ||
         (scriptsOn(operand, ExprType::Symbol) && !operand->children[2]);
}

NodeP ExprToNode2(const ExprP& e, LineCache* cache) {
  if (!cache) return rootExprToNode(e, {});
  const LineCache old = std::move(*cache);
  LineCache fresh;
  exprToNodeContext ctx;
  ctx.oldCache = &old;
  ctx.newCache = &fresh;
  const bool cacheable = e && e->type != ExprType::Sheet;
  NodeP n;
  if (auto hit = cacheable ? old.find(e) : old.end(); hit != old.end()) {
    n = hit->second;
    n->exprInfo = {e, nullptr, -1};
  } else {
    n = rootExprToNode(e, ctx);
  }
  if (cacheable) fresh.emplace(e, n);
  *cache = std::move(fresh);
  return n;
}

NodeP ExprToNode(const ExprP& e) {
  return ExprToNode2(e, nullptr);
}

}  // namespace ui
