// Factors: parenthesised expressions and particles with their decorations
// (subscripts, superscripts, conjugates, dot and cross products, trailing
// digits), and function application, with or without parentheses.

#include <string>
#include <utility>

#include "ui/input/expr_input_grammar.h"

namespace ui {

namespace {

bool startsWithDigit(std::string_view s) {
  return !s.empty() && s.front() >= '0' && s.front() <= '9';
}

}  // namespace

ExprP inputGrammar::enclosureP(Input& in) {
  const Input start = in;
  if (!in.MatchString("(")) return nullptr;
  // Counts this level of nesting. Past the limit `ok` is false and the content is not read, which
  // bounds the recursion on long runs of "(".
  groupScope group(*this);
  ExprP inner = group.ok ? inputExprP(in) : nullptr;
  // The "(" is given back too, so the caller can try another reading from the same place.
  if (!inner) {
    in = start;
    return nullptr;
  }
  // A missing ")" is no error: the text may still be being typed.
  in.MatchString(")");
  return inner;
}

decoratedSmallFactor inputGrammar::smallFactor1P(Input& in) {
  // Backtracking comes back to the same position through several rules; the remembered outcome
  // saves reading a nested group again each time.
  return remembered(rule::smallFactor1, false, in, [this](Input& at) {
    if (ExprP inner = enclosureP(at)) return decoratedSmallFactor{std::move(inner), true};
    return decoratedSmallFactor{particleP(at), false};
  });
}

ExprP inputGrammar::smallFactorP(Input& in) {
  return smallFactor1P(in).expr;
}

decoratedSmallFactor inputGrammar::decoratedSmallFactor2P(Input& in, bool variableMode) {
  // `variableMode` is part of the key, because the same position can give a longer expression
  // without it.
  return remembered(rule::decorated, variableMode, in, [this, variableMode](Input& at) {
    decoratedSmallFactor f = smallFactor1P(at);
    if (!f.expr) return f;
    // Each round wraps the result of the one before and uses up some input, so the loop ends.
    // `enclosed` keeps its first value: a name in brackets stays an ordinary operand however it is
    // decorated.
    while (ExprP decorated = decorateByNextP(at, f.expr, f.enclosed, variableMode)) {
      f.expr = std::move(decorated);
    }
    return f;
  });
}

ExprP inputGrammar::decoratedSmallFactorP(Input& in, bool variableMode) {
  return decoratedSmallFactor2P(in, variableMode).expr;
}

// Reads one decoration and wraps `e` in it; null, with the input unmoved, when there is none. In
// variable mode only "_" counts, and digits under preferSubscript, so that in "d/dx2 f" the 2 is
// left for diffP to read as the order.
ExprP inputGrammar::decorateByNextP(Input& in, const ExprP& e, bool enclosed, bool variableMode) {
  const Input start = in;
  // A subscript never merges into existing scripts; a superscript fills an
  // empty superscript slot.
  const auto subscript = [&](ExprP s) {
    return node(ExprType::Scripts, {e, std::move(s), nullptr});
  };
  const auto superscript = [&](ExprP p) {
    // "x_1^2" becomes one node with both scripts. In "x^2^3" the slot is taken, so the second
    // superscript goes on a new node around the first.
    if (e->type == ExprType::Scripts && !e->children[2]) {
      return node(ExprType::Scripts, {e->children[0], e->children[1], std::move(p)});
    }
    return node(ExprType::Scripts, {e, nullptr, std::move(p)});
  };
  // A decoration sign with nothing readable after it still counts: "x^" gives x with a blank
  // superscript, ready for further typing.
  const auto factorOrBlank = [&] {
    ExprP f = smallFactorP(in);
    return f ? f : ExprBlank();
  };
  // Asked only for bare digits. An explicit "_" or "^" does go on a function name, as in "sin^2
  // x", and checkLargeFactor takes the name and its scripts apart again.
  const bool noBuilder = checkLargeFactor(e, enclosed).kind == largeFactor::builder::none;

  ExprP r;
  if (in.MatchString("_")) {
    ExprP s = listOf(in, [this](Input& at) { return smallFactorP(at); });
    r = subscript(s ? std::move(s) : ExprBlank());
  } else if (!variableMode && in.MatchString("^")) {
    if (in.MatchString("-")) {
      ExprP negated = node(ExprType::Negation, {factorOrBlank()});
      if (negated) r = superscript(std::move(negated));
    } else if (in.MatchString("_")) {
      r = node(ExprType::Conjugate, {e});
    } else if (in.MatchString("*")) {
      r = node(ExprType::ConjugateTranspose, {e});
    } else {
      r = superscript(factorOrBlank());
    }
  } else if (!variableMode && in.MatchString("**vexil")) {
    // The two longer signs come before "**", which both begin with; the other way round, the rest
    // of the sign would be read as the operand.
    r = node(ExprType::Del, "⋅∇", {e, factorOrBlank()});
  } else if (!variableMode && in.MatchString("***")) {
    r = node(ExprType::VectorProduct, "×", {e, factorOrBlank()});
  } else if (!variableMode && in.MatchString("**")) {
    r = node(ExprType::VectorProduct, "⋅", {e, factorOrBlank()});
  } else if (startsWithDigit(in.Read())) {
    // Trailing digits never decorate a function or radical name: they are
    // its argument.
    if (ctx_.opts.preferSubscript) {
      ExprP digits = subscriptDigitsP(in);
      if (noBuilder) r = subscript(std::move(digits));
    } else if (!variableMode) {
      ExprP number = inputNumberP(in);
      if (noBuilder) r = superscript(std::move(number));
    }
  }
  // Also reached when the wrapped node would be too deep or digits were read after a function
  // name: all that was read goes back, and `e` stays as it was.
  if (!r) in = start;
  return r;
}

largeFactor inputGrammar::checkLargeFactor(const ExprP& e, bool enclosed) const {
  largeFactor f;
  // Brackets make a name an ordinary operand: with funcApplyByEnclosure "f(x)" is an application,
  // "(f)(x)" is not.
  if (enclosed) return f;
  if (e->type == ExprType::Symbol) {
    f.name = e->content;
  } else if (e->type == ExprType::Scripts && e->children[0] &&
             e->children[0]->type == ExprType::Symbol) {
    f.name = e->children[0]->content;
    f.sub = e->children[1];
    f.super = e->children[2];
  } else {
    return f;
  }
  if (f.name.empty()) return largeFactor{};
  // `named` is set for any plain or scripted symbol, while `kind` leaves none only for names found
  // in one of the two tables.
  f.named = true;
  if (auto it = builtinFunctions().find(f.name); it != builtinFunctions().end()) {
    f.kind = largeFactor::builder::function;
    f.flags = it->second;
  } else if (auto r = radicalHeaders().find(f.name); r != radicalHeaders().end()) {
    f.kind = largeFactor::builder::radical;
    f.header = r->second;
  }
  return f;
}

// Null means that the scripts do not fit the name or that the node would be too deep; callers then
// rewind to before the name.
ExprP inputGrammar::applyLargeFactor(const largeFactor& f, ExprP argument) {
  if (f.kind == largeFactor::builder::radical) {
    if (f.sub) return nullptr;  // redundant subscript
    ExprP index;
    if (f.header.generic) {
      index = f.super;
    } else {
      if (f.super) return nullptr;  // redundant superscript
      // A fixed order of 3 gives the index "3"; order 2 leaves the slot null.
      if (f.header.order != 2) index = Expr0(ExprType::Number, std::to_string(f.header.order));
    }
    return node(ExprType::Radical, {std::move(index), std::move(argument)});
  }
  std::vector<ExprP> children;
  if (f.flags.sub && f.flags.super) {
    // A slot the function has but the text did not fill stays null, so the argument is always the
    // last child.
    children = {f.sub, f.super, std::move(argument)};
  } else if (f.flags.sub) {
    if (f.super) return nullptr;  // redundant superscript
    children = {f.sub, std::move(argument)};
  } else if (f.flags.super) {
    if (f.sub) return nullptr;  // redundant subscript
    children = {f.super, std::move(argument)};
  } else {
    if (f.super || f.sub) return nullptr;
    children = {std::move(argument)};
  }
  return node(ExprType::Function, f.name, std::move(children));
}

ExprP inputGrammar::factorP(Input& in) {
  return rememberedExpr(rule::factor, in, [this](Input& at) -> ExprP {
    const Input start = at;
    const decoratedSmallFactor f = decoratedSmallFactor2P(at, false);
    if (!f.expr) return nullptr;
    const largeFactor large = checkLargeFactor(f.expr, f.enclosed);
    if (large.kind != largeFactor::builder::none) {
      // Without an argument a blank takes its place, so a bare "sin" is already an application.
      ExprP argument = largeFactorArgP(at);
      // A builder that refuses its scripts ends the product before this
      // factor.
      ExprP applied = applyLargeFactor(large, argument ? std::move(argument) : ExprBlank());
      if (!applied) at = start;
      return applied;
    }
    if (large.named && ctx_.opts.funcApplyByEnclosure) {
      const Input beforeEnclosure = at;
      if (ExprP inner = enclosureP(at)) {
        if (ExprP applied = node(ExprType::Function, large.name, {large.sub, large.super, inner})) {
          return applied;
        }
        // Only the brackets are given back: the name stays read and is returned as a plain factor.
        at = beforeEnclosure;
      }
    }
    return f.expr;
  });
}

ExprP inputGrammar::largeFactorArgP(Input& in) {
  return rememberedExpr(rule::largeFactorArg, in, [this](Input& at) -> ExprP {
    // A chain such as "sin sin sin x" recurses without any "(", so each level counts as a group.
    // Past the limit the caller gets null and puts a blank in.
    groupScope group(*this);
    if (!group.ok) return nullptr;
    const Input start = at;
    const decoratedSmallFactor first = decoratedSmallFactor2P(at, false);
    if (!first.expr) return nullptr;
    const largeFactor large = checkLargeFactor(first.expr, first.enclosed);
    if (large.kind != largeFactor::builder::none) {
      // «sin cos x»: the first applies to the second with its argument.
      ExprP argument = largeFactorArgP(at);
      ExprP applied = applyLargeFactor(large, argument ? std::move(argument) : ExprBlank());
      if (!applied) at = start;
      return applied;
    }
    // Juxtaposed factors up to a "*", the end, or a function name.
    std::vector<ExprP> factors{first.expr};
    int deepest = depthOf(first.expr);
    for (;;) {
      const Input before = at;
      const decoratedSmallFactor next = decoratedSmallFactor2P(at, false);
      // In "sin a b cos c" the argument of sin is the product of a and b; cos is put back and
      // starts a factor of its own. The depth test is the one node makes, done beforehand, so a
      // factor that would make the product too deep is left unread instead of failing the whole
      // argument.
      if (!next.expr ||
          checkLargeFactor(next.expr, next.enclosed).kind != largeFactor::builder::none ||
          std::max(deepest, depthOf(next.expr)) + 1 > kMaxExprDepth) {
        at = before;
        break;
      }
      deepest = std::max(deepest, depthOf(next.expr));
      factors.push_back(next.expr);
    }
    // A single factor is returned bare, so a product has at least two children.
    if (factors.size() == 1) return std::move(factors.front());
    return node(ExprType::Product, std::move(factors));
  });
}

}  // namespace ui
