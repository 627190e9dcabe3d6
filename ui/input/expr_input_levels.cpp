// The operator levels, loosest first: lists (","), one equation ("="), the
// substitution suffix ("|"), sums and quotients (which binds tighter depends
// on bigDiv), then a derivative or del operator, else a product.

#include <utility>

#include "ui/input/expr_input_grammar.h"

namespace ui {

ExprP inputGrammar::inputExprP(Input& in) {
  return rememberedExpr(rule::inputExpr, in, [this](Input& at) {
    return listOf(at, [this](Input& i) { return relationP(i); });
  });
}

ExprP inputGrammar::relationP(Input& in) {
  const Input start = in;
  ExprP left = sideP(in);
  if (!left) return nullptr;
  // Only one "=": in «a=b=c» the rest «=c» is left.
  if (!in.MatchString("=")) return left;
  ExprP right = sideP(in);
  if (!right) right = ExprBlank();
  if (ExprP e = node(ExprType::Equation, "=", {std::move(left), std::move(right)})) return e;
  in = start;
  return nullptr;
}

ExprP inputGrammar::sideP(Input& in) {
  const Input start = in;
  ExprP e = substOperandP(in);
  if (!e) {
    // «|x=1»: a substitution with a blank operand.
    if (!in.MatchString("|")) return nullptr;
    in.MatchString("|");
    groupScope group(*this);
    ExprP s = group.ok ? inputExprP(in) : nullptr;
    if (s) e = node(ExprType::Substitution, {std::move(s), ExprBlank()});
    if (!e) {
      in = start;
      return nullptr;
    }
  }
  const Input beforeSuffix = in;
  if (in.MatchString("|")) {
    groupScope group(*this);
    ExprP s = group.ok ? inputExprP(in) : nullptr;
    ExprP suffixed = s ? node(ExprType::Substitution, {std::move(s), e}) : nullptr;
    if (suffixed) return suffixed;
    in = beforeSuffix;
  }
  return e;
}

ExprP inputGrammar::substOperandP(Input& in) {
  return rememberedExpr(rule::substOperand, in, [this](Input& at) {
    // Without bigDiv quotients bind tighter than sums; with it "/" divides
    // whole sums.
    if (ctx_.opts.bigDiv) return divP(at, &inputGrammar::addOfBlocks);
    return addP(at, &inputGrammar::divOfBlocks);
  });
}

ExprP inputGrammar::addOfBlocks(Input& in) {
  return addP(in, &inputGrammar::blockP);
}

ExprP inputGrammar::divOfBlocks(Input& in) {
  return divP(in, &inputGrammar::blockP);
}

// A sum: the operands with "+" or "-" between them, a missing operand a
// blank. Only a sum built so far takes in the terms of a sum operand:
// «(a+b)+c» is one sum of three, «a+(b+c)» a sum of two.
ExprP inputGrammar::addP(Input& in, operandRule operand) {
  const Input start = in;
  const bool minus = in.MatchString("-");
  ExprP head = (this->*operand)(in);
  if (head && minus) head = node(ExprType::Negation, {std::move(head)});
  if (!head) {
    in = start;
    return nullptr;
  }
  // The terms of the sum built so far; empty while there is only the head.
  std::vector<ExprP> terms;
  int deepest = 0;  // of the terms
  for (;;) {
    const Input beforePair = in;
    const auto [op, matched] = in.MatchChars("+-");
    if (!matched) break;
    ExprP item = (this->*operand)(in);
    if (!item) item = ExprBlank();
    const ExprP t = op == U'-' ? node(ExprType::Negation, {std::move(item)}) : std::move(item);
    if (!t) {
      in = beforePair;
      break;
    }
    const bool accIsSum = !terms.empty() || head->type == ExprType::Sum;
    std::vector<ExprP> firstTerms;
    if (terms.empty()) firstTerms = accIsSum ? head->children : std::vector<ExprP>{head};
    const std::vector<ExprP> added =
        accIsSum && t->type == ExprType::Sum ? t->children : std::vector<ExprP>{t};
    int d = deepest;
    for (const ExprP& a : firstTerms) d = std::max(d, depthOf(a));
    for (const ExprP& a : added) d = std::max(d, depthOf(a));
    if (d + 1 > kMaxExprDepth) {  // the sum would nest too deep: it ends here
      in = beforePair;
      break;
    }
    if (terms.empty()) terms = std::move(firstTerms);
    terms.insert(terms.end(), added.begin(), added.end());
    deepest = d;
  }
  if (terms.empty()) return head;
  return node(ExprType::Sum, std::move(terms));
}

// A quotient chain folded to the left, «a/b/c» as (a/b)/c; a leading "-"
// negates the whole chain.
ExprP inputGrammar::divP(Input& in, operandRule operand) {
  const Input start = in;
  const bool minus = in.MatchString("-");
  ExprP acc = (this->*operand)(in);
  if (!acc) {
    in = start;
    return nullptr;
  }
  // Room for the negation when there is one.
  const int bound = kMaxExprDepth - (minus ? 1 : 0);
  for (;;) {
    const Input beforePair = in;
    if (!in.MatchString("/")) break;
    ExprP item = (this->*operand)(in);
    if (!item) item = ExprBlank();
    if (1 + std::max(depthOf(acc), depthOf(item)) > bound) {
      in = beforePair;
      break;
    }
    acc = node(ExprType::Fraction, {std::move(acc), std::move(item)});
  }
  if (minus) acc = node(ExprType::Negation, {std::move(acc)});
  if (!acc) in = start;
  return acc;
}

ExprP inputGrammar::blockP(Input& in) {
  return rememberedExpr(rule::block, in, [this](Input& at) {
    if (ExprP d = decoratedDiffP(at)) return d;
    return mulP(at);
  });
}

ExprP inputGrammar::mulP(Input& in) {
  const Input start = in;
  ExprP first = factorP(in);
  if (!first) return nullptr;
  std::vector<ExprP> factors{std::move(first)};
  int deepest = depthOf(factors.front());
  bool star = false;
  for (;;) {
    const Input beforeFactor = in;
    star = in.MatchString("*");
    ExprP f = factorP(in);
    if (!f) break;
    const int d = std::max(deepest, depthOf(f));
    if (d + 1 > kMaxExprDepth) {  // the product would nest too deep: it ends here
      in = beforeFactor;
      star = false;
      break;
    }
    deepest = d;
    factors.push_back(std::move(f));
  }
  // «a*»: the last "*" has no factor after it.
  if (star) factors.push_back(ExprBlank());
  if (factors.size() == 1) return std::move(factors.front());
  if (ExprP e = node(ExprType::Product, std::move(factors))) return e;
  in = start;
  return nullptr;
}

}  // namespace ui
